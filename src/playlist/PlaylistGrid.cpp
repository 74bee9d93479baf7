#include "PlaylistGrid.h"

#include "TimeText.h"
#include "platform/VbValue.h"

namespace PlaylistGrid {

namespace {
double secondsOf(const QString& cell)
{
    const QString t = cell.trimmed();
    return t.isEmpty() ? 0 : TimeText::HMSToSeconds(t);
}
}

QString heading(int column)
{
    static const char* const headings[ColumnCount] { "Time", "File", "Duration", "CAT", "VDOT", "COMT",
        "BLNK", "From", "To", "Inst", "GBARS" };
    return column >= 0 && column < ColumnCount ? QString::fromLatin1(headings[column]) : QString();
}

int widthTwips(int column)
{
    static const int widths[ColumnCount] { 2000, 6090, 900, 0, 0, 0, 0, 1000, 1000, 500, 0 };
    return column >= 0 && column < ColumnCount ? widths[column] : 0;
}

Cells cellsOf(const PlaylistEntry& e)
{
    return { e.Time, e.File, QString::number(e.Duration), QString::number(e.CAT), QString::number(e.VDOT),
        QString::number(e.COMT), QString::number(e.BLNK),
        TimeText::SecondsToHMS(Vb::toLong(e.From)), TimeText::SecondsToHMS(Vb::toLong(e.To)), e.Inst, e.GBARS };
}

PlaylistEntry entryOf(const Cells& c)
{
    PlaylistEntry e;
    e.Time = c[Time];
    e.File = c[File];
    e.Duration = Vb::toInteger(Vb::Val(c[Duration]));
    e.CAT = Vb::toInteger(Vb::Val(c[CAT]));
    e.VDOT = Vb::toByte(Vb::Val(c[VDOT]));
    e.COMT = Vb::toByte(Vb::Val(c[COMT]));
    e.BLNK = Vb::toByte(Vb::Val(c[BLNK]));
    e.From = secondsOf(c[From]);
    e.To = secondsOf(c[To]);
    e.Inst = c[Inst].trimmed();
    e.GBARS = c[GBARS].trimmed();
    return e;
}

int hourOf(const QString& timeText) { return int(Vb::Val(timeText.mid(11, 2))); }

bool isTimeMarker(const QString& timeText)
{
    const QString t = timeText.trimmed();
    return t == u"COPIED" || t == u"MULTI";
}

QColor fileBackground(const PlaylistEntry& e)
{
    QColor colour;
    if (e.CAT == 11) colour = AdColour;
    if (e.COMT == 1 && e.VDOT == 1) colour = AnnouncedShown;
    if (e.COMT == 1 && e.VDOT == 0) colour = AnnouncedOnly;
    if (e.COMT == 0 && e.VDOT == 1) colour = ShownOnly;
    if (CategoryCode::looksBlank(e.File)) colour = BlankColour;
    if (CategoryCode::looksLive(e.File)) colour = LiveColour;
    if (CategoryCode::isFiller(e.File)) colour = FillerColour;
    if (CategoryCode::isComingUp(e.File)) colour = ComingUpColour;
    return colour;
}

}
