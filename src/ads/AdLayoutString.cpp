#include "AdLayoutString.h"

#include "platform/VbValue.h"

#include <algorithm>
#include <cmath>

namespace {

// The text of 1-based columns first..last.
QString columns(const QString& text, int first, int last) { return text.mid(first - 1, last - first + 1); }

int number(const QString& text) { return int(Vb::wholeWithin(text, INT_MIN, INT_MAX)); }

// A column's number, kept within what its digits can hold (a minus sign
// taking one), however damaged the text.
int numberColumn(const QString& text, int first, int last)
{
    const int width = last - first + 1;
    const double most = std::pow(10.0, width) - 1;
    const double least = width > 1 ? -(std::pow(10.0, width - 1) - 1) : 0;
    return int(Vb::wholeWithin(columns(text, first, last), least, most));
}

QString digits(int value, int width) { return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0')); }

QString padded(const QString& text, int width) { return text.left(width).leftJustified(width, u' '); }

// The value of a control kept within 0..max; the control shows it when that changed it.
int kept(QString& control, int max)
{
    const int value = number(control);
    const int inRange = std::clamp(value, 0, max);
    if (inRange != value) control = QString::number(inRange);
    return inRange;
}

}

namespace AdLayoutString {

StripAdLayout read(const QString& text)
{
    StripAdLayout l;
    l.GraphicHeight = numberColumn(text, 1, 3);
    l.OverlapFlag = columns(text, 4, 4) == u"Y";
    l.StripTop = numberColumn(text, 5, 8);
    l.ScrollSpeed = numberColumn(text, 10, 11);
    l.StripLeft = numberColumn(text, 13, 17);
    l.StripWidth = numberColumn(text, 19, 23);
    l.StripHeight = numberColumn(text, 25, 29);
    l.JpgStripFile = columns(text, 31, 54).trimmed();
    l.TextBoxHeight = numberColumn(text, 55, 58);
    l.GraphicTop = numberColumn(text, 59, 62);
    l.TextTop = numberColumn(text, 63, 66);
    l.GraphicAlpha = numberColumn(text, 67, 69);
    l.TextAlpha = numberColumn(text, 70, 72);
    l.UtfFlag = columns(text, 73, 73) == u"1";
    l.UtfFontName = columns(text, 74, 109).trimmed();
    l.UtfColour = numberColumn(text, 110, 117);
    l.UtfFontSize = numberColumn(text, 118, 119);
    l.UtfBold = columns(text, 120, 120) == u"1";
    return l;
}

QString MakeAStringOfScrollPositionVars(Controls& c, double videoFrameHeight)
{
    int speed = number(c.txtScrollSpeed);
    if (speed == 0 || speed > 10) speed = 2;
    speed = std::max(speed, -9);
    c.txtScrollSpeed = speed < 0 ? QString::number(speed) : digits(speed, 2);

    if (number(c.lblScrollLevel) > videoFrameHeight) c.lblScrollLevel = QStringLiteral("500");
    // Kept to their columns before the defaults, so that a value stored as 0
    // takes its default now and not at the next save.
    for (QString* control : { &c.lblAlphaG, &c.lblAlphaT })
        if (kept(*control, 255) == 0) *control = QStringLiteral("250");
    c.lblJPGSCROLL = padded(c.lblJPGSCROLL, 24);
    if (kept(c.lblTextBoxHeight, 9999) == 0) c.lblTextBoxHeight = QStringLiteral("50");

    QString text;
    text += digits(kept(c.labelHeight, 999), 3);
    text += c.chkOverlap ? u'Y' : u'-';
    text += digits(kept(c.lblScrollLevel, 9999), 4);
    text += u'-' + c.txtScrollSpeed;
    text += u'-' + digits(kept(c.lblScLeft, 99999), 5);
    text += u'-' + digits(kept(c.lblScWidth, 99999), 5);
    text += u'-' + digits(kept(c.lblScrollBoxHeight, 99999), 5);
    text += u'-' + c.lblJPGSCROLL;
    text += digits(kept(c.lblTextBoxHeight, 9999), 4);
    text += digits(kept(c.Label6, 9999), 4);
    text += digits(kept(c.Label5, 9999), 4);
    text += digits(kept(c.lblAlphaG, 255), 3);
    text += digits(kept(c.lblAlphaT, 255), 3);
    text += c.chkUnicode ? u'1' : u'0';
    text += padded(c.cmbFont.trimmed(), 36);
    text += padded(c.lblutfcolor.trimmed(), 8);
    text += digits(std::clamp(int(Vb::roundHalfEven(c.fontSize)), 0, 99), 2);
    text += c.fontBold ? u'1' : u'0';
    return text;
}

}
