#pragma once

#include "core/PlaylistEntry.h"

#include <QColor>
#include <QString>
#include <array>

// How a playlist row's eleven cell texts and a PlaylistEntry turn into each
// other, and the colours the grid gives a row.
namespace PlaylistGrid {

enum Column { Time, File, Duration, CAT, VDOT, COMT, BLNK, From, To, Inst, GBARS, ColumnCount };

using Cells = std::array<QString, ColumnCount>;

// A column's heading, and its width in twips (0: the column is hidden).
QString heading(int column);
int widthTwips(int column);

// Record to cells: numbers as decimal text, From and To rounded to whole
// seconds as "HH:MM:SS" (error 6 when one does not fit a 32-bit number).
Cells cellsOf(const PlaylistEntry& entry);
// Cells to record: numbers rounded half to even and range-checked (error 6
// when a value does not fit its field), From and To read as "HH:MM:SS".
PlaylistEntry entryOf(const Cells& cells);
// One cell of a stored record, as cellsOf(PlaylistEntry::decode(slot)) gives
// it; a From or To that no cell can show reads DamagedText.
QString cellOf(const PlaylistSlot& slot, int column);
inline const QString DamagedText = QStringLiteral("damaged");
// A record the editor never writes: one the queue skips on air (see
// PlaylistFile::intact), or with a From or To beyond any cell's reach.
bool isDamaged(QByteArrayView slot);
// Whether a row shown from this record saves back to the very same bytes:
// the record encodes as read, and From and To are whole seconds of a day,
// as their cells show them.
bool savesAsRead(const PlaylistSlot& slot);

// The hour a Time text holds in characters 12-13 (0 when none).
int hourOf(const QString& timeText);
bool isTimeMarker(const QString& timeText); // trimmed "COPIED" or "MULTI"

inline const QColor DayColour { 250, 230, 150 };
inline const QColor NextDayColour { 255, 193, 251 };
inline const QColor MissingText { 255, 0, 0 };
inline const QColor OnAirText { 200, 0, 200 };
inline const QColor AdColour { 187, 232, 247 };
inline const QColor AnnouncedShown { 0, 255, 0 };
inline const QColor AnnouncedOnly { 250, 190, 250 };
inline const QColor ShownOnly { 255, 255, 0 };
inline const QColor BlankColour { 255, 0, 0 };
inline const QColor LiveColour { 200, 100, 220 };
inline const QColor FillerColour { 0, 0, 255 };
inline const QColor ComingUpColour { 235, 167, 75 };
inline const QColor DamagedColour { 128, 0, 0 }; // with white text

// The File cell's background of a loaded row, the rules applied in order;
// an invalid colour when none applies.
QColor fileBackground(qint16 cat, quint8 comt, quint8 vdot, const QString& file);

}
