#include "DayCommands.h"

#include "DayGrid.h"
#include "ListChecks.h"
#include "platform/RuntimeError.h"
#include "platform/VbValue.h"
#include "platform/WinPath.h"
#include "core/PlaylistFile.h"

namespace DayCommands {

namespace {

int titleColumn(const QString& kind)
{
    if (kind == u"MOV") return DayGrid::MovieColumn;
    if (kind == u"AD") return DayGrid::AdColumn;
    if (kind == u"FILR") return DayGrid::FillerColumn;
    return -1;
}

int valueColumn(int titleColumn)
{
    switch (titleColumn) {
    case DayGrid::MovieColumn:
        return DayGrid::MovDurColumn;
    case DayGrid::AdColumn:
        return DayGrid::AdDurnColumn;
    default:
        return DayGrid::FillerNoColumn;
    }
}

}

void copyTrack(TrackClip& clip, int column, const QList<DayScheduleSlot>& saved)
{
    switch (column) {
    case DayGrid::MovieColumn:
        clip.kind = QStringLiteral("MOV");
        break;
    case DayGrid::AdColumn:
        clip.kind = QStringLiteral("AD");
        break;
    case DayGrid::FillerColumn:
        clip.kind = QStringLiteral("FILR");
        break;
    default:
        return;
    }
    for (int r = 1; r <= saved.size() && r < int(clip.titles.size()); ++r) {
        const DayScheduleSlot& s = saved[r - 1];
        switch (column) {
        case DayGrid::MovieColumn:
            clip.titles[r] = s.MovieTrack;
            clip.values[r] = QString::number(s.MovDur);
            break;
        case DayGrid::AdColumn:
            clip.titles[r] = s.AdTrack;
            clip.values[r] = QString::number(s.AdDurn);
            break;
        default:
            clip.titles[r] = s.FillerTrack;
            clip.values[r] = QString::number(s.FillerNo);
            break;
        }
    }
}

bool pasteTrack(DayGrid& grid, int column, const TrackClip& clip)
{
    const int target = titleColumn(clip.kind);
    const bool trackColumn
        = column == DayGrid::MovieColumn || column == DayGrid::AdColumn || column == DayGrid::FillerColumn;
    if (trackColumn && column != target) return false;
    if (target < 0) return true;
    for (int r = 1; r <= 288; ++r) {
        if (clip.titles[r].isEmpty()) continue;
        grid.setCell(r + 1, target, clip.titles[r]);
        grid.setCell(r + 1, valueColumn(target), clip.values[r]);
    }
    return true;
}

RemoveResult remove(DayGrid& grid, int row, int column)
{
    const QString text = grid.cell(row, column);
    if (column == DayGrid::AdColumn && text.startsWith(u"WIZ")) return RemoveResult::WizardRefused;
    if (text.isEmpty()) return RemoveResult::Done;
    if (column == DayGrid::AdColumn || column == DayGrid::MovieColumn) {
        grid.setCell(row, column, QString());
        grid.setCell(row, valueColumn(column), QStringLiteral("0"));
    } else if (column == DayGrid::FillerColumn) {
        for (int r = row; r < DayGrid::RowCount && grid.cell(r, column) == text; ++r) {
            grid.setCell(r, column, QString());
            grid.setCell(r, DayGrid::FillerNoColumn, QStringLiteral("0"));
        }
    }
    return RemoveResult::Done;
}

QString markNonStop(const QString& text)
{
    if (Vb::Trim(text).isEmpty() || text.startsWith(u"WIZ")) return text;
    return QStringLiteral("NS:") + text;
}

QString removeNonStop(const QString& text)
{
    if (Vb::Trim(text).isEmpty()) return text;
    return QString(text).remove(QStringLiteral("NS:"));
}

FineTunePoint fineTunePoint(const DayGrid& grid, int row)
{
    FineTunePoint p;
    if (grid.cell(row, DayGrid::AdColumn).isEmpty()) return p;
    p.found = true;
    // The movie row above the break; row 0 (the headings) when there is none.
    int movieRow = row;
    while (movieRow >= 1 && grid.cell(movieRow, DayGrid::MovieColumn).isEmpty())
        --movieRow;
    movieRow = std::max(movieRow, 0);
    if (movieRow >= 1) p.title = grid.cell(movieRow, DayGrid::MovieColumn);
    double breaks = 0;
    for (int r = movieRow; r < row; ++r)
        if (!grid.cell(r, DayGrid::AdColumn).isEmpty()) breaks += grid.number(r, DayGrid::AdDurnColumn);
    p.point = qint64(Vb::roundHalfEven(double(DayGrid::SlotLength) * (row - movieRow) - breaks));
    return p;
}

QString PointInList::problem(const QString& listPath) const
{
    switch (status) {
    case Status::FileMissing:
        return "Path Problem with the content of file " + file + "\rTheres no such file in the folder "
            + folder + "\r\rPlease check the videos in the file " + listPath;
    case Status::NoFolder:
        return "Path Problem with the content of file" + listPath;
    case Status::Unreadable:
        return "Path Problem with the content of file " + file + "\rTheres no such file in the folder "
            + folder;
    default:
        return {};
    }
}

PointInList locatePoint(const QString& listPath, qint64 point, const MediaFolders& folders)
{
    PointInList p;
    p.folder = folders.category[0];
    int code = 0;
    try {
        if (listPath.endsWith(u'\\') || WinPath::folderExists(listPath)) raiseError(Err::PathFileAccess);
        if (!WinPath::fileExists(listPath)) return p;
        const QList<PlaylistEntry> entries = PlaylistFile::read(listPath);
        if (entries.isEmpty()) return p;
        for (const PlaylistEntry& e : entries) {
            p.file = e.File.trimmed();
            code = e.CAT;
            if (e.Duration >= point) break;
            point -= e.Duration;
        }
        p.point = point == 0 ? 1 : point;
        if (code >= CategoryCode::FirstExtra) {
            const int k = code - CategoryCode::FirstExtra;
            if (k < 1 || k > folders.extra.size()) {
                p.status = PointInList::Status::NoFolder;
                return p;
            }
            p.folder = folders.extra[k - 1];
        } else if (code >= 0 && code < int(folders.category.size())) {
            p.folder = folders.category[code];
        } else {
            p.status = PointInList::Status::NoFolder;
            return p;
        }
        p.status
            = WinPath::fileExists(p.path()) ? PointInList::Status::Found : PointInList::Status::FileMissing;
    } catch (const RuntimeError&) {
        p.status = PointInList::Status::Unreadable;
    }
    return p;
}

void fillFiller(DayGrid& grid, int row, double hours, const QString& caption, int code)
{
    const qint64 rows = qint64(std::floor(hours * 12));
    for (qint64 i = 0; i < rows && row < DayGrid::RowCount; ++i, ++row) {
        grid.setCell(row, DayGrid::FillerColumn, caption);
        grid.setCell(row, DayGrid::FillerNoColumn, QString::number(code));
        if (row >= DayGrid::LastSlotRow) break;
    }
}

int fillerCodeAt(int index) { return index + 1 + (index >= 10 ? 89 : 0); }

QStringList exportLines(const DayGrid& grid, const QString& shownDate)
{
    QStringList lines { QStringLiteral("Program Date : \t") + shownDate };
    for (int row = 0; row < DayGrid::RowCount; ++row) {
        if (grid.cell(row, DayGrid::MovieColumn).isEmpty() && grid.cell(row, DayGrid::AdColumn).isEmpty())
            continue;
        lines << grid.cell(row, DayGrid::TimeColumn) + u'\t' + grid.cell(row, DayGrid::MovieColumn) + u'\t'
                + grid.cell(row, DayGrid::AdColumn) + QStringLiteral("\t\t\t\t\t");
    }
    return lines;
}

}
