#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

class QDate;
class QTime;

// The value rules the program's files and settings rely on, independent of
// the system's locale: numbers read from text, rounding, integer ranges,
// number and date texts, and the Windows-1252 code page.
namespace Vb {

// The leading numeric value of a text: blanks, tabs and line feeds are dropped
// wherever they stand; then an optional sign, digits with at most one ".",
// and an optional E or D exponent; "&H" and "&O" read hexadecimal and octal
// digits. No leading number gives 0; beyond the Double range raises error 6.
double Val(const QString& text);

// The leading number as Val reads it, for a reader that keeps the number
// within its own range: kept within low..high (bounds may be infinite). A
// number beyond the Double range is kept like any other (it takes the bound
// on its side) instead of raising error 6.
double ValWithin(const QString& text, double low, double high);
// The same, rounded half to even.
double wholeWithin(const QString& text, double low, double high);

// Nearest whole number, a half going to the even neighbour (2.5 -> 2, 3.5 -> 4).
double roundHalfEven(double value);

// Rounded half to even, then range-checked; out of range raises error 6.
quint8 toByte(double value);
qint16 toInteger(double value);
qint32 toLong(double value);

// A number as text with one leading blank when it is not negative (" 6", "-2", " 2.5").
QString Str(double value);

// The text without leading and trailing spaces (other blanks such as tabs stay).
QString Trim(const QString& text);

QString dateText(const QDate& date);        // "DD/MM/YYYY"
QString timeText(const QTime& time);        // "HH:MM:SS"
QString logDateName(const QDate& date);     // "DDMMMYYYY", English month: "07Mar2026"
QString ampmTime(const QTime& time);        // "HH:MM AM" on the twelve-hour clock

// Windows-1252, the code page of every text the program stores; a character
// the code page lacks is written as "?".
QString fromCp1252(QByteArrayView bytes);
QByteArray toCp1252(const QString& text);

}
