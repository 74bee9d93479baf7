#include "MPModule.h"

#include "platform/RuntimeError.h"
#include "platform/VbValue.h"

#include <cmath>

namespace MPModule {

namespace {

// At least two digits, zero-padded; a negative value keeps its minus in front.
QString twoDigits(qint64 value)
{
    const QString digits = QString::number(value < 0 ? -value : value).rightJustified(2, u'0');
    return value < 0 ? u'-' + digits : digits;
}

}

QString SecondsToHMS(qint32 seconds)
{
    const qint64 s = seconds;
    const qint64 hours = static_cast<qint64>(std::floor(s / 3600.0));
    const qint64 minutes = static_cast<qint64>(std::floor((s - hours * 3600) / 60.0));
    QString hoursText = twoDigits(hours);
    if (hoursText == u"24") hoursText = QStringLiteral("00");
    return hoursText + u':' + twoDigits(minutes) + u':' + twoDigits(s % 60);
}

double HMSToSeconds(const QString& text)
{
    const qsizetype n = text.size();
    if (n < 6) raiseError(Err::InvalidCall, QStringLiteral("Invalid procedure call or argument"));
    const double seconds = Vb::Val(text.right(2));
    const double minutes = Vb::Val(text.mid(n - 5, 2));
    const double hours = Vb::Val(text.left(n - 6));
    return hours * 3600 + minutes * 60 + seconds;
}

}
