#include "AdDates.h"

#include <QRegularExpression>
#include <array>

namespace {

constexpr std::array<const char*, 12> Months { "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep",
    "Oct", "Nov", "Dec" };
constexpr std::array<const char*, 12> FullMonths { "january", "february", "march", "april", "may", "june",
    "july", "august", "september", "october", "november", "december" };

int monthOf(const QString& name)
{
    const QString lower = name.toLower();
    for (int i = 0; i < 12; ++i) {
        if (lower == QLatin1String(Months[i]).toString().toLower() || lower == QLatin1String(FullMonths[i]))
            return i + 1;
    }
    return 0;
}

int fullYear(const QString& digits)
{
    const int year = digits.toInt();
    if (digits.size() > 2) return year;
    return year < 30 ? 2000 + year : 1900 + year;
}

}

namespace AdDates {

QString text(const QDate& date)
{
    if (!date.isValid()) return {};
    return QStringLiteral("%1-%2-%3")
        .arg(date.day(), 2, 10, QLatin1Char('0'))
        .arg(QLatin1String(Months[date.month() - 1]))
        .arg(date.year(), 4, 10, QLatin1Char('0'));
}

QDate parse(const QString& text)
{
    static const QRegularExpression named(
        QStringLiteral(R"(^(\d{1,2})[-\s/]+([A-Za-z]+)[-\s/,]+(\d{2}|\d{4})$)"));
    static const QRegularExpression dayFirst(
        QStringLiteral(R"(^(\d{1,2})[-/.](\d{1,2})[-/.](\d{2}|\d{4})$)"));
    static const QRegularExpression iso(QStringLiteral(R"(^(\d{4})-(\d{1,2})-(\d{1,2})$)"));
    const QString t = text.trimmed();
    QRegularExpressionMatch m = named.match(t);
    if (m.hasMatch()) return QDate(fullYear(m.captured(3)), monthOf(m.captured(2)), m.captured(1).toInt());
    m = dayFirst.match(t);
    if (m.hasMatch()) return QDate(fullYear(m.captured(3)), m.captured(2).toInt(), m.captured(1).toInt());
    m = iso.match(t);
    if (m.hasMatch()) return QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    return {};
}

}
