#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QUrl>

// Feed headlines as headline messages of a news line: the relay request,
// the titles of its reply and the NEWS####.rss files. Window-free; the
// fetch itself is RssFetch.
namespace RssHeadlines {

inline constexpr int MaxTitles = 100;

// The relay's request for `feed`: <relay>/software-rss/index.asp with the
// feed address as the one percent-encoded value of "url", then "id=2". An
// invalid address (a feed that is not http or https, a relay that is not
// https or plain http on loopback) gives an empty URL and `error` says why.
QUrl requestUrl(const QString& relay, const QString& feed, QString* error);

// The character set of a Content-Type value ("utf-8" when it names none).
QString charsetOf(const QByteArray& contentType);

// The titles of a reply, at most MaxTitles: the "title" elements of a
// well-formed document, else every line holding a title tag (lines split at
// LF, a trailing CR dropped), tags and tabs removed.
QStringList titlesOf(const QByteArray& body, const QString& charset);

// Replaces the headline messages of `folder` (a Windows path) with one
// NEWS####.rss per title; the old ones go with their end-point files.
void replaceHeadlines(const QString& folder, const QStringList& titles);

}
