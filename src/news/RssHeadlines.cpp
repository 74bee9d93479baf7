#include "RssHeadlines.h"

#include "InfoLineMessage.h"
#include "platform/FileLocation.h"
#include "platform/RuntimeError.h"

#include <QHostAddress>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStringDecoder>
#include <QUrlQuery>
#include <QXmlStreamReader>

namespace RssHeadlines {

namespace {

bool isLoopback(const QUrl& url)
{
    if (url.host().compare(u"localhost", Qt::CaseInsensitive) == 0) return true;
    const QHostAddress address(url.host());
    return !address.isNull() && address.isLoopback();
}

QString decoded(const QByteArray& body, const QString& charset)
{
    QStringDecoder decoder(charset.toLatin1().constData());
    if (!decoder.isValid()) decoder = QStringDecoder(QStringDecoder::Utf8);
    return decoder.decode(body);
}

QString cleaned(QString title)
{
    static const QRegularExpression tags(QStringLiteral("<title>(<!\\[CDATA\\[)?|(\\]\\]>)?</title>"),
        QRegularExpression::CaseInsensitiveOption);
    return title.remove(tags).remove(u'\t').trimmed();
}

QStringList elementTitles(const QString& text, bool* wellFormed)
{
    QStringList titles;
    QXmlStreamReader xml(text);
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"title") {
            const QString title = xml.readElementText(QXmlStreamReader::IncludeChildElements)
                                      .replace(u'\t', u' ')
                                      .simplified();
            if (!title.isEmpty() && titles.size() < MaxTitles) titles << title;
        }
    }
    *wellFormed = !xml.hasError();
    return titles;
}

QStringList lineTitles(const QString& text)
{
    QStringList titles;
    for (QString line : text.split(u'\n')) {
        if (line.endsWith(u'\r')) line.chop(1);
        if (!line.contains(QStringLiteral("<title>"), Qt::CaseInsensitive)) continue;
        const QString title = cleaned(line.trimmed());
        if (!title.isEmpty()) titles << title;
        if (titles.size() == MaxTitles) break;
    }
    return titles;
}

}

QUrl requestUrl(const QString& relay, const QString& feed, QString* error)
{
    const QUrl feedUrl(feed.trimmed(), QUrl::TolerantMode);
    const QString feedScheme = feedUrl.scheme().toLower();
    if (!feedUrl.isValid() || feedUrl.host().isEmpty() || (feedScheme != u"http" && feedScheme != u"https")) {
        *error = QStringLiteral("The feed address must begin with http:// or https://");
        return {};
    }
    if (relay.trimmed().isEmpty()) {
        *error = QStringLiteral("no relay set");
        return {};
    }
    QUrl url(relay.trimmed(), QUrl::StrictMode);
    const bool secure = url.scheme() == u"https";
    if (!url.isValid() || url.host().isEmpty() || !(secure || (url.scheme() == u"http" && isLoopback(url)))) {
        *error = QStringLiteral("The relay address must be an https address");
        return {};
    }
    url.setPath(QStringLiteral("/software-rss/index.asp"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("url"), QString::fromLatin1(QUrl::toPercentEncoding(feed.trimmed())));
    query.addQueryItem(QStringLiteral("id"), QStringLiteral("2"));
    url.setQuery(query.query(QUrl::FullyEncoded), QUrl::StrictMode);
    return url;
}

QString charsetOf(const QByteArray& contentType)
{
    const QString header = QString::fromLatin1(contentType).toLower();
    const int at = header.indexOf(QStringLiteral("charset"));
    if (at < 0) return QStringLiteral("utf-8");
    QString value = header.mid(at).section(u'=', 1, 1).section(u';', 0, 0).trimmed();
    value.remove(u'"');
    return value.isEmpty() ? QStringLiteral("utf-8") : value;
}

QStringList titlesOf(const QByteArray& body, const QString& charset)
{
    const QString text = decoded(body, charset);
    bool wellFormed = false;
    const QStringList titles = elementTitles(text, &wellFormed);
    return wellFormed ? titles : lineTitles(text);
}

void replaceHeadlines(const QString& folder, const QStringList& titles)
{
    for (const QString& name : InfoLineMessage::namesIn(folder, QStringLiteral("*.rss")))
        InfoLineMessage::deleteMessage(folder + u'\\' + name);
    for (int i = 0; i < titles.size() && i < MaxTitles; ++i) {
        const QString path = folder + QStringLiteral("\\NEWS%1.rss").arg(i, 4, 10, QLatin1Char('0'));
        QSaveFile file(FileLocation::forWrite(path));
        if (!file.open(QIODevice::WriteOnly)) raiseError(Err::PathFileAccess);
        file.write("\xEF\xBB\xBF" + titles[i].toUtf8() + '\n');
        if (!file.commit()) raiseError(Err::PathFileAccess);
    }
}

}
