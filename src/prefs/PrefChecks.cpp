#include "PrefChecks.h"

#include "platform/RuntimeError.h"
#include "platform/VbValue.h"

#include <QRegularExpression>
#include <cmath>
#include <limits>

namespace PrefChecks {

bool isShutDownTime(const QString& text)
{
    if (text.isEmpty()) return true;
    static const QRegularExpression hhmm(QStringLiteral("^([0-9]{2})([0-9]{2})$"));
    const QRegularExpressionMatch m = hhmm.match(text);
    return m.hasMatch() && m.captured(1).toInt() <= 23 && m.captured(2).toInt() <= 59;
}

bool isPhoneCode(const QString& text)
{
    static const QRegularExpression sevenDigits(QStringLiteral("^[0-9]{7}$"));
    return text.isEmpty() || text == u"0" || sevenDigits.match(text).hasMatch();
}

bool fitsField(const SettingField& field, double value)
{
    try {
        std::visit(
            [&](auto* f) {
                using T = std::remove_pointer_t<decltype(f)>;
                if constexpr (std::is_same_v<T, quint8>)
                    Vb::toByte(value);
                else if constexpr (std::is_same_v<T, qint16>)
                    Vb::toInteger(value);
                else if constexpr (std::is_same_v<T, qint32>)
                    Vb::toLong(value);
            },
            field);
        return std::isfinite(value);
    } catch (const RuntimeError&) {
        return false;
    }
}

QString rangeText(const SettingField& field)
{
    return std::visit(
        [](auto* f) -> QString {
            using T = std::remove_pointer_t<decltype(f)>;
            if constexpr (std::is_integral_v<T>)
                return QStringLiteral("from %1 to %2")
                    .arg(std::numeric_limits<T>::min())
                    .arg(std::numeric_limits<T>::max());
            else
                return QString();
        },
        field);
}

bool isWholeNumber(const QString& text, double* value)
{
    static const QRegularExpression number(
        QStringLiteral("^\\s*[+-]?(\\d+\\.?\\d*|\\.\\d+)([EeDd][+-]?\\d+)?\\s*$"));
    if (!number.match(text).hasMatch()) return false;
    try {
        *value = Vb::Val(text);
    } catch (const RuntimeError&) {
        return false;
    }
    return true;
}

}
