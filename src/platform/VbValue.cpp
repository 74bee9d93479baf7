/*
 * Converts between text, numbers, dates and Windows-1252 bytes by fixed rules. Reading goes
 * through leadingNumber(), which may return infinity: Val() turns that into an overflow error,
 * while ValWithin() clamps it. Integer conversions all round through roundHalfEven() before their
 * range check, so the rounded value decides. Apart from the rounding mode, which is switched and
 * put back, the functions keep no state between calls.
 */
#include "VbValue.h"

#include "RuntimeError.h"

#include <QDate>
#include <QTime>
#include <algorithm>
#include <array>
#include <cfenv>
#include <cmath>
#include <limits>

namespace Vb {

namespace {

// Blanks inside a number go too, so "1 2" reads as 12.
QString withoutBlanks(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text)
        if (c != u' ' && c != u'\t' && c != u'\n') out.append(c);
    return out;
}

int digitValue(QChar c)
{
    const char16_t u = c.toUpper().unicode();
    if (u >= '0' && u <= '9') return u - '0';
    if (u >= 'A' && u <= 'Z') return u - 'A' + 10;
    // Larger than either radix in use, so any other character ends the number in radixValue().
    return 99;
}

double radixValue(const QString& digits, int radix)
{
    double value = 0;
    for (QChar c : digits) {
        const int d = digitValue(c);
        // Reading stops at the first character that is no digit of the radix: "1FG" in base 16
        // gives 1 * 16 + 15 = 31.
        if (d >= radix) break;
        value = value * radix + d;
    }
    return value;
}

// The length of the longest leading decimal number of `s` (sign, digits with
// at most one point, optional exponent whose digits must be present).
int decimalPrefixLength(const QString& s, QString& normalised)
{
    int i = 0;
    const int n = s.size();
    if (i < n && (s[i] == u'+' || s[i] == u'-')) ++i;
    int digits = 0;
    bool point = false;
    while (i < n && (s[i].isDigit() || (s[i] == u'.' && !point))) {
        if (s[i] == u'.') point = true;
        else ++digits;
        ++i;
    }
    // A lone sign or point is not a number, and normalised stays untouched.
    if (digits == 0) return 0;
    int end = i;
    if (i < n && (s[i] == u'E' || s[i] == u'e' || s[i] == u'D' || s[i] == u'd')) {
        int j = i + 1;
        if (j < n && (s[j] == u'+' || s[j] == u'-')) ++j;
        const int expStart = j;
        while (j < n && s[j].isDigit()) ++j;
        // An exponent counts only with digits of its own: "2E+" keeps end at 1 and reads as 2,
        // while "2E+3" takes all four characters.
        if (j > expStart) end = j;
    }
    normalised = s.left(end);
    // strtod() does not know the D exponent, so it becomes E.
    for (QChar& c : normalised)
        if (c == u'D' || c == u'd') c = u'E';
    return end;
}

// The leading number; infinite when it lies beyond the Double range.
double leadingNumber(const QString& text)
{
    // Plain whole numbers, the common case, need no general scan.
    if (!text.isEmpty() && text.size() <= 9
        && std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; })) {
        // At most nine digits get here, and 999999999 still fits an int.
        int value = 0;
        for (QChar c : text)
            value = value * 10 + (c.unicode() - u'0');
        return value;
    }
    const QString s = withoutBlanks(text);
    if (s.size() >= 2 && s[0] == u'&') {
        const QChar kind = s[1].toUpper();
        if (kind == u'H') return radixValue(s.mid(2), 16);
        if (kind == u'O') return radixValue(s.mid(2), 8);
    }
    QString number;
    // The prefix must be checked first, as strtod() also accepts words such as "inf" and "nan".
    if (decimalPrefixLength(s, number) == 0) return 0;
    return std::strtod(number.toLatin1().constData(), nullptr);
}

}

double Val(const QString& text)
{
    const double value = leadingNumber(text);
    if (std::isinf(value)) raiseError(Err::Overflow);
    return value;
}

double ValWithin(const QString& text, double low, double high)
{
    // Infinity takes the upper bound: "1E999" within 0 to 255 gives 255.
    return std::clamp(leadingNumber(text), low, high);
}

double wholeWithin(const QString& text, double low, double high)
{
    return roundHalfEven(ValWithin(text, low, high));
}

double roundHalfEven(double value)
{
    // nearbyint() follows the thread's current rounding mode, so the mode is set for this call and
    // restored for the caller.
    const int old = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const double r = std::nearbyint(value);
    std::fesetround(old);
    return r;
}

namespace {
double checkedWhole(double value, double low, double high)
{
    const double r = roundHalfEven(value);
    // Written as a negated range test so that NaN, which fails both comparisons, raises the error
    // too. For a byte, 255.4 rounds to 255 and passes; 255.5 rounds to 256 and does not.
    if (!(r >= low && r <= high)) raiseError(Err::Overflow);
    return r;
}
}

quint8 toByte(double value) { return static_cast<quint8>(checkedWhole(value, 0, 255)); }
qint16 toInteger(double value) { return static_cast<qint16>(checkedWhole(value, -32768, 32767)); }
qint32 toLong(double value) { return static_cast<qint32>(checkedWhole(value, -2147483648.0, 2147483647.0)); }

QString Trim(const QString& text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text[first] == u' ') ++first;
    while (last > first && text[last - 1] == u' ') --last;
    return text.mid(first, last - first);
}

QString Str(double value)
{
    QString body;
    // Whole numbers below 1e15 fit a qint64 exactly and are written without point or exponent.
    // Zero is caught here, so the test for small magnitudes below never sees it.
    if (value == std::floor(value) && std::fabs(value) < 1e15) {
        body = QString::number(static_cast<qint64>(value));
    } else {
        const double magnitude = std::fabs(value);
        if (magnitude >= 1e15 || magnitude < 1e-4) {
            // Scientific form: mantissa, "E", sign and at least two exponent digits.
            QString e = QString::number(value, 'E', 14);
            // Only the mantissa loses its trailing zeros; those of the exponent must stay.
            // 0.000015 goes from "1.50000000000000E-05" to "1.5E-05".
            const int at = e.indexOf(u'E');
            QString mantissa = e.left(at);
            if (mantissa.contains(u'.')) {
                while (mantissa.endsWith(u'0')) mantissa.chop(1);
                if (mantissa.endsWith(u'.')) mantissa.chop(1);
            }
            body = mantissa + e.mid(at);
        } else {
            // Fifteen significant digits hide the binary remainder: 0.1 + 0.2 comes out as 0.3,
            // then loses its leading zero below.
            body = QString::number(value, 'g', 15);
        }
        // A fraction below one has no leading zero: ".5", "-.5".
        if (body.startsWith(QLatin1String("0."))) body.remove(0, 1);
        else if (body.startsWith(QLatin1String("-0."))) body.remove(1, 1);
    }
    return value >= 0 ? u' ' + body : body;
}

namespace {
constexpr std::array<const char*, 12> kMonths = { "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep",
    "Oct", "Nov", "Dec" };

QString two(int n) { return QString::number(n).rightJustified(2, u'0'); }
}

QString dateText(const QDate& d) { return two(d.day()) + u'/' + two(d.month()) + u'/' + QString::number(d.year()); }

QString timeText(const QTime& t) { return two(t.hour()) + u':' + two(t.minute()) + u':' + two(t.second()); }

QString logDateName(const QDate& d)
{
    // The date must be valid: month() is 0 for an invalid one, which would index before the table.
    return two(d.day()) + QLatin1String(kMonths[d.month() - 1]) + QString::number(d.year());
}

QString ampmTime(const QTime& t)
{
    // Hours 0 and 12 both show as 12, so 00:05 is "12:05 AM" and 13:05 is "01:05 PM".
    const int h12 = t.hour() % 12 == 0 ? 12 : t.hour() % 12;
    return two(h12) + u':' + two(t.minute()) + (t.hour() < 12 ? QLatin1String(" AM") : QLatin1String(" PM"));
}

namespace {
// Windows-1252 bytes 0x80-0x9F; 0 marks the five unassigned bytes.
constexpr std::array<char16_t, 32> kHigh = { 0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6,
    0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0, 0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178 };
}

QString fromCp1252(QByteArrayView bytes)
{
    QString out(bytes.size(), Qt::Uninitialized);
    QChar* to = out.data();
    for (char ch : bytes) {
        // Unsigned, because a plain char may be negative from 0x80 up and would miss the table. An
        // unassigned byte such as 0x81 becomes U+0081, which toCp1252() maps back.
        const auto b = static_cast<unsigned char>(ch);
        *to++ = (b >= 0x80 && b <= 0x9F) ? QChar(kHigh[b - 0x80] ? kHigh[b - 0x80] : b) : QChar(b);
    }
    return out;
}

QByteArray toCp1252(const QString& text)
{
    // One byte for each UTF-16 unit, so a character outside the basic plane becomes two question
    // marks.
    QByteArray out(text.size(), Qt::Uninitialized);
    char* to = out.data();
    for (QChar c : text) {
        const char16_t u = c.unicode();
        // In these two ranges the code page and Unicode agree, so only the rest needs the table
        // search.
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            *to++ = static_cast<char>(u);
            continue;
        }
        char mapped = '?';
        for (int i = 0; i < 32; ++i)
            if (kHigh[i] == u || (kHigh[i] == 0 && u == 0x80 + i)) mapped = static_cast<char>(0x80 + i);
        *to++ = mapped;
    }
    return out;
}

}
