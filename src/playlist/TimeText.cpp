#include "TimeText.h"

#include "platform/RuntimeError.h"
#include "platform/VbValue.h"

#include <QRegularExpression>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>

namespace TimeText {

namespace {

QString twoDigits(qint64 value)
{
    if (value >= 0 && value < 100) {
        const QChar digits[2] { QChar(char16_t(u'0' + value / 10)), QChar(char16_t(u'0' + value % 10)) };
        return QString(digits, 2);
    }
    return value < 0 ? QStringLiteral("-%1").arg(-value, 2, 10, QLatin1Char('0'))
                     : QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

// A piece's leading decimal number (blanks skipped), 0 when there is none.
double leadingNumber(QStringView piece)
{
    piece = piece.trimmed();
    qsizetype digits = 0;
    while (digits < piece.size() && piece[digits].isDigit())
        ++digits;
    return digits == 0 ? 0 : piece.left(digits).toDouble();
}

}

QString SecondsToHMS(qint32 seconds)
{
    if (seconds >= 0 && seconds < 24 * 3600) {
        const int parts[3] { seconds / 3600, seconds / 60 % 60, seconds % 60 };
        QString text(8, u':');
        for (int i = 0; i < 3; ++i) {
            text[i * 3] = QChar(char16_t(u'0' + parts[i] / 10));
            text[i * 3 + 1] = QChar(char16_t(u'0' + parts[i] % 10));
        }
        return text;
    }
    const qint64 s = seconds;
    const qint64 h = qint64(std::floor(double(s) / 3600));
    const qint64 m = qint64(std::floor(double(s - h * 3600) / 60));
    const qint64 sec = s % 60;
    QString hours = twoDigits(h);
    if (hours == u"24") hours = QStringLiteral("00");
    return hours + u':' + twoDigits(m) + u':' + twoDigits(sec);
}

double HMSToSeconds(const QString& text)
{
    const qsizetype n = text.size();
    if (n < 6) raiseError(Err::InvalidCall, "Invalid procedure call or argument");
    const QStringView view(text);
    return leadingNumber(view.left(n - 6)) * 3600 + leadingNumber(view.mid(n - 5, 2)) * 60
        + leadingNumber(view.right(2));
}

QDate dayZero() { return QDate(1899, 12, 30); }

QDateTime at(const QDate& date, const QTime& time) { return QDateTime(date, time, Qt::UTC); }

// The C library looks up the zone's file at each local time it gives (a
// clock ticking every second would ask each time); a zone's offset changes
// only at a whole minute, so it is asked once a minute, and at once when
// TZ changes. A new zone file is seen from the next minute on.
QDateTime now()
{
    thread_local qint64 offsetsMinute = std::numeric_limits<qint64>::min();
    thread_local std::optional<std::string> offsetsZone;
    thread_local qint64 offsetMs = 0;
    const qint64 utc = QDateTime::currentMSecsSinceEpoch();
    const qint64 minute = utc / 60000 - (utc % 60000 < 0 ? 1 : 0);
    // Read as the C library reads it (unset and empty differ).
    const char* zone = std::getenv("TZ");
    if (minute != offsetsMinute || bool(zone) != offsetsZone.has_value() || (zone && *offsetsZone != zone)) {
        offsetMs = 1000LL * QDateTime::fromMSecsSinceEpoch(utc).offsetFromUtc();
        offsetsMinute = minute;
        offsetsZone = zone ? std::optional<std::string>(zone) : std::nullopt;
    }
    const QDateTime local = QDateTime::fromMSecsSinceEpoch(utc + offsetMs, Qt::UTC);
    const QTime t = local.time();
    return at(local.date(), QTime(t.hour(), t.minute(), t.second()));
}

QString general(const QDateTime& value)
{
    if (value.date() == dayZero()) return Vb::timeText(value.time());
    if (value.time() == QTime(0, 0)) return Vb::dateText(value.date());
    return full(value);
}

QString full(const QDateTime& value)
{
    const QDate d = value.date();
    const QTime t = value.time();
    if (d.year() < 1000 || d.year() > 9999) return Vb::dateText(d) + u' ' + Vb::timeText(t);
    // Written digit by digit: a recalculation formats one per playlist row.
    QString text(QStringLiteral("00/00/0000 00:00:00"));
    auto put = [&](int at, int value, int digits) {
        for (int i = at + digits - 1; i >= at; --i, value /= 10)
            text[i] = QChar(char16_t(u'0' + value % 10));
    };
    put(0, d.day(), 2);
    put(3, d.month(), 2);
    put(6, d.year(), 4);
    put(11, t.hour(), 2);
    put(14, t.minute(), 2);
    put(17, t.second(), 2);
    return text;
}

QDateTime parse(const QString& text)
{
    static const QRegularExpression form(
        QStringLiteral(R"(^\s*(?:(\d{1,2})/(\d{1,2})/(\d{2,4}))?\s*(?:(\d{1,2}):(\d{1,2})(?::(\d{1,2}))?)?\s*$)"));
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch() || (m.capturedLength(1) == 0 && m.capturedLength(4) == 0))
        raiseError(Err::TypeMismatch, "Type mismatch");
    QDate date = dayZero();
    if (m.capturedLength(1)) {
        int year = m.captured(3).toInt();
        if (m.capturedLength(3) == 2) year += year < 30 ? 2000 : 1900;
        date = QDate(year, m.captured(2).toInt(), m.captured(1).toInt());
    }
    QTime time(0, 0);
    if (m.capturedLength(4)) time = QTime(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt());
    if (!date.isValid() || !time.isValid()) raiseError(Err::TypeMismatch, "Type mismatch");
    return at(date, time);
}

QString compact(const QTime& time) { return time.toString(QStringLiteral("HHmmss")); }

}
