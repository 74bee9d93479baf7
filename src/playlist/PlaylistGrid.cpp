#include "PlaylistGrid.h"

#include "TimeText.h"
#include "core/PlaylistFile.h"
#include "platform/VbValue.h"

#include <cmath>

namespace PlaylistGrid {

namespace {
double secondsOf(const QString& cell)
{
    const QString t = cell.trimmed();
    return t.isEmpty() ? 0 : TimeText::HMSToSeconds(t);
}

QString secondsText(double seconds) { return TimeText::SecondsToHMS(Vb::toLong(seconds)); }

// Rounded to whole seconds, it fits a 32-bit number, as a cell shows it.
bool fitsCell(double seconds) { return std::isfinite(seconds) && std::abs(seconds) < 2147483647.5; }

QString storedSecondsText(double seconds) { return fitsCell(seconds) ? secondsText(seconds) : DamagedText; }
}

bool isDamaged(QByteArrayView slot)
{
    if (!PlaylistFile::intact(slot)) return true;
    const PlaylistSlot record(slot.data());
    return !fitsCell(record.From()) || !fitsCell(record.To());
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
        QString::number(e.COMT), QString::number(e.BLNK), secondsText(e.From), secondsText(e.To), e.Inst, e.GBARS };
}

QString cellOf(const PlaylistSlot& slot, int column)
{
    switch (column) {
    case Time: return slot.Time();
    case File: return slot.File();
    case Duration: return QString::number(slot.Duration());
    case CAT: return QString::number(slot.CAT());
    case VDOT: return QString::number(slot.VDOT());
    case COMT: return QString::number(slot.COMT());
    case BLNK: return QString::number(slot.BLNK());
    case From: return storedSecondsText(slot.From());
    case To: return storedSecondsText(slot.To());
    case Inst: return slot.Inst();
    case GBARS: return slot.GBARS();
    default: return {};
    }
}

bool savesAsRead(const PlaylistSlot& slot)
{
    // "HH:MM:SS" reads back as the same number only for these.
    const auto wholeSecondOfDay = [](double s) { return s >= 0 && s < 86400 && s == std::floor(s) && !std::signbit(s); };
    return slot.encodesAsRead() && wholeSecondOfDay(slot.From()) && wholeSecondOfDay(slot.To());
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

QColor fileBackground(qint16 cat, quint8 comt, quint8 vdot, const QString& file)
{
    QColor colour;
    if (cat == 11) colour = AdColour;
    if (comt == 1 && vdot == 1) colour = AnnouncedShown;
    if (comt == 1 && vdot == 0) colour = AnnouncedOnly;
    if (comt == 0 && vdot == 1) colour = ShownOnly;
    if (CategoryCode::looksBlank(file)) colour = BlankColour;
    if (CategoryCode::looksLive(file)) colour = LiveColour;
    if (CategoryCode::isFiller(file)) colour = FillerColour;
    if (CategoryCode::isComingUp(file)) colour = ComingUpColour;
    return colour;
}

}
