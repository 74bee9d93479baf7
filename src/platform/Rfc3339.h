#pragma once

#include <QDateTime>
#include <QString>

// The one form of every time told to other programs (the control API, its
// events, the guide, the alerts): RFC 3339 with the UTC offset in force at
// that moment, "2026-12-26T05:02:59+01:00", never a bare local time or a "Z"
// on a local one. An invalid time gives an empty text.
QString rfc3339(const QDateTime& time);
// The same with milliseconds, "2026-12-26T05:02:59.250+01:00".
QString rfc3339WithMs(const QDateTime& time);
// Reads either form back (or any ISO 8601 time with an offset or "Z");
// invalid when the text is none of them.
QDateTime fromRfc3339(const QString& text);
