#include "platform/Rfc3339.h"

namespace {

QString withOffset(const QDateTime& time, const char* clockFormat) {
    if (!time.isValid())
        return {};
    const int offset = time.offsetFromUtc();
    const QDateTime there = time.toUTC().addSecs(offset);
    const int minutes = (offset < 0 ? -offset : offset) / 60;
    return there.toString(QLatin1String(clockFormat))
        + (offset < 0 ? u'-' : u'+')
        + QStringLiteral("%1:%2").arg(minutes / 60, 2, 10, QChar(u'0')).arg(minutes % 60, 2, 10, QChar(u'0'));
}

} // namespace

QString rfc3339(const QDateTime& time) {
    return withOffset(time, "yyyy-MM-ddTHH:mm:ss");
}

QString rfc3339WithMs(const QDateTime& time) {
    return withOffset(time, "yyyy-MM-ddTHH:mm:ss.zzz");
}

QDateTime fromRfc3339(const QString& text) {
    const bool zoned = text.endsWith(u'Z') || text.endsWith(u'z')
        || (text.size() > 6 && (text.at(text.size() - 6) == u'+' || text.at(text.size() - 6) == u'-'));
    if (!zoned)
        return {};
    QDateTime time = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!time.isValid())
        time = QDateTime::fromString(text, Qt::ISODate);
    return time;
}
