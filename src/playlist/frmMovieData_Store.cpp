// The operator window's grid and its transfers to and from playlist files.
#include "PlaylistFile.h"
#include "PlaylistGrid.h"
#include "SessionState.h"
#include "TimeText.h"
#include "core/AppGlobals.h"
#include "core/Settings.h"
#include "frmMovieData.h"
#include "platform/RuntimeError.h"
#include "platform/SharedHelpers.h"
#include "platform/TextFile.h"
#include "platform/VbValue.h"
#include "platform/WinPath.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QSet>
#include <QTableWidget>

using namespace PlaylistGrid;

namespace {

QString currentPlaylist() { return App.DataFolder + "\\PlayList.Ref"; }
QString backupPlaylist() { return App.DataFolder + "\\PlayList.bak"; }

// Which media files exist, one folder listing per folder for a whole load.
class FolderIndex {
public:
    bool has(const QString& folder, const QString& file)
    {
        if (folder.isEmpty() || file.isEmpty()) return false;
        const QString key = folder.toLower();
        auto it = m_folders.find(key);
        if (it == m_folders.end()) {
            QSet<QString> names;
            try {
                WinPath::requireDrive(folder, Err::PathNotFound);
                const QDir dir(WinPath::toLocal(folder));
                for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden))
                    names.insert(name.toLower());
            } catch (const RuntimeError&) {
            }
            it = m_folders.insert(key, names);
        }
        // A name with a sub-folder ("<subfolder>\<file>") is looked up whole.
        if (file.contains(u'\\') || file.contains(u'/')) return WinPath::fileExists(folder + "\\" + file);
        return it->contains(file.toLower());
    }

private:
    QHash<QString, QSet<QString>> m_folders;
};

void deleteIfThere(const QString& path)
{
    const QString local = WinPath::toLocal(path);
    if (QFile::exists(local)) QFile::remove(local);
}

}

int frmMovieData::Rows() const { return FlexG->rowCount() + 1; }

QString frmMovieData::cell(int row, int col) const
{
    const QTableWidgetItem* item = row >= 1 ? FlexG->item(row - 1, col) : FlexG->horizontalHeaderItem(col);
    return item ? item->text() : QString();
}

void frmMovieData::setCell(int row, int col, const QString& text)
{
    if (row < 1) return;
    if (QTableWidgetItem* item = FlexG->item(row - 1, col)) item->setText(text);
    else FlexG->setItem(row - 1, col, new QTableWidgetItem(text));
}

void frmMovieData::PutGRIDHeadings()
{
    static const char* headings[] = { "Time", "File", "Duration", "CAT", "VDOT", "COMT", "BLNK", "From", "To",
        "Inst", "GBARS" };
    static const int widths[] = { 2000, 6090, 900, 0, 0, 0, 0, 1000, 1000, 500, 0 };
    FlexG->setColumnCount(ColumnCount);
    FlexG->setHorizontalHeaderLabels(QStringList(std::begin(headings), std::end(headings)));
    for (int c = 0; c < ColumnCount; ++c) {
        FlexG->setColumnHidden(c, widths[c] == 0);
        if (widths[c]) FlexG->setColumnWidth(c, widths[c] / 15);
    }
}

QString frmMovieData::folderForCategory(int cat) const
{
    if (cat >= CategoryCode::FirstExtra) return ExtraFolderPaths.value(cat - CategoryCode::FirstExtra - 1);
    if (cat > 10) return Settings.run.AdFolder;
    if (cat < 0) return {};
    return Settings.run.CategoryFolders[cat];
}

void frmMovieData::scrollGridTo(int topRow)
{
    if (topRow < 1 || topRow >= Rows()) return;
    FlexG->scrollToItem(FlexG->item(topRow - 1, 0), QAbstractItemView::PositionAtTop);
}

void frmMovieData::SavePL(const QString& path, qint16 IsThisTheMainone)
{
    FlexG->hide();
    const int rows = Rows();
    if (rows > 1) FlexG->setCurrentCell(0, 1);

    // Every row is converted before the file is touched, so a value its
    // field cannot hold leaves the old file whole.
    QList<PlaylistEntry> entries;
    QStringList sequence, movies, ads;
    try {
        entries.reserve(rows - 1);
        for (int r = 1; r < rows; ++r) {
            QStringList cells;
            for (int c = 0; c < ColumnCount; ++c)
                cells << cell(r, c);
            entries.append(entryOf(cells));
            if (IsThisTheMainone == 1) {
                sequence << cells[GBARS] + " - " + cells[Time] + " - " + cells[File];
                if (entries.last().COMT == 1) movies << cells[Time] + " - " + cells[File];
                if (entries.last().CAT == CategoryCode::SpotAd) ads << cells[Time] + " - " + cells[File];
            }
        }
        PlaylistFile::write(path, entries);

        if (IsThisTheMainone == 1) {
            const QString logs = App.DataFolder + "\\playLogs\\";
            const QDateTime now = TimeText::now();
            const QString rule(58, u'-');
            deleteIfThere(logs + "SEQUENCE.txt");
            sequence.prepend(rule);
            sequence.prepend(App.EditionDisplayName + " DATA SAVED ON " + TimeText::general(now) + " AT "
                + Vb::timeText(now.time()));
            TextFile::appendLine(
                logs + "SEQUENCE-" + Vb::logDateName(now.date()) + "-" + now.time().toString("HHmm") + ".txt",
                sequence.join("\r\n"));
            movies.prepend(rule);
            movies.prepend(App.EditionDisplayName + " MOVIE DATA");
            TextFile::rewrite(logs + "MOVIES.txt", movies);
            ads.prepend(rule);
            ads.prepend(App.EditionDisplayName + " AD DATA");
            TextFile::rewrite(logs + "ADS.txt", ads);
        }
        PlaylistModified = 0;
    } catch (const RuntimeError& e) {
        SharedHelpers::ShowMessage("Error when Saving Playlist SAVPL" + Vb::Str(e.number()));
    }
    QCoreApplication::processEvents();
    FlexG->show();
}

void frmMovieData::OpenREF(const QString& path, qint16 /*IsThisTheMainFile*/)
{
    FlexG->hide();
    FlexG->setUpdatesEnabled(false);
    try {
        const QList<PlaylistEntry> entries = PlaylistFile::read(path);
        FlexG->setRowCount(0);
        if (entries.isEmpty()) {
            FlexG->setUpdatesEnabled(true);
            FlexG->show();
            return;
        }
        FlexG->setRowCount(entries.size());
        const PlaylistEntry& first = entries.first();
        if (Session.PlaylistOnAir == 0) {
            // A marker in place of a time leaves the box as it is.
            if (!isTimeMarker(first.Time) && !first.Time.isEmpty())
                txtStartTime->setText(TimeText::compact(TimeText::parse(first.Time).time()));
            lblProgFrom->setText(Settings.playout.TimeBasedPlayout == 1 ? "00:00:00" : first.Time);
        }

        QColor timeColour = DayColour;
        int previousHour = 0;
        qint64 running = 0;
        FolderIndex files;
        for (int i = 0; i < entries.size(); ++i) {
            const PlaylistEntry& e = entries[i];
            const QStringList cells = cellsOf(e);
            for (int c = 0; c < ColumnCount; ++c)
                FlexG->setItem(i, c, new QTableWidgetItem(cells[c]));
            const int hour = hourOf(e.Time);
            if (!isTimeMarker(e.Time) && hour < previousHour) timeColour = NextDayColour;
            previousHour = hour;
            FlexG->item(i, Time)->setBackground(timeColour);

            QTableWidgetItem* fileCell = FlexG->item(i, File);
            if (!files.has(folderForCategory(e.CAT), e.File)) fileCell->setForeground(MissingText);
            if (const QColor bg = fileBackground(e); bg.isValid()) fileCell->setBackground(bg);

            if (i == 0) {
                lblTotalDurn->setText(QString::number(e.Duration));
                running = e.Duration - Settings.run.PlayPosition;
                lblUnplayedDurn->setText(QString::number(running));
            } else {
                running += e.Duration;
            }
        }

        const PlaylistEntry& last = entries.last();
        if (isTimeMarker(last.Time)) {
            cmdRecalculate_Click();
        } else if (Settings.playout.TimeBasedPlayout == 1) {
            lblProgTo->setText(Vb::timeText(QTime(0, 0).addSecs(int(running % 86400))));
        } else {
            lblProgTo->setText(TimeText::general(TimeText::parse(last.Time).addSecs(last.Duration)));
        }
        ListRunningSeconds = QString::number(running);
        FirstEntryPlayedSeconds = 0;
        if (Rows() >= 13) scrollGridTo(Rows() - 1);
        if (Session.SessionRunning) {
            QTableWidgetItem* onAir = FlexG->item(0, File);
            onAir->setForeground(OnAirText);
            QFont bold = onAir->font();
            bold.setBold(true);
            onAir->setFont(bold);
        }
    } catch (const RuntimeError&) {
        FlexG->setUpdatesEnabled(true);
        FlexG->show();
        throw;
    }
    FlexG->setUpdatesEnabled(true);
    FlexG->show();
}

void frmMovieData::JustSave()
{
    if (Settings.playout.TimeBasedPlayout != 1) SavePL(currentPlaylist(), 1);
}

void frmMovieData::SHOWPLAYLIST()
{
    if (Settings.playout.TimeBasedPlayout != 1) OpenREF(currentPlaylist(), 1);
}

void frmMovieData::cmdSave_Click()
{
    JustSave();
    try {
        if (WinPath::fileExists(currentPlaylist())) PlaylistFile::copyOver(currentPlaylist(), backupPlaylist());
    } catch (const RuntimeError& e) {
        SharedHelpers::ShowMessage("Error when Saving Playlist Backup SPB" + Vb::Str(e.number()));
    }
}

void frmMovieData::cmdRestore_Click()
{
    auto* ask = new QMessageBox(QMessageBox::Question, App.EditionDisplayName, "Restore Saved Playlist?",
        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, this);
    ask->setObjectName("RestoreQuestion");
    ask->setAttribute(Qt::WA_DeleteOnClose);
    connect(ask, &QMessageBox::finished, this, [this, ask](int) {
        if (ask->clickedButton() != ask->button(QMessageBox::Yes)) return;
        try {
            if (!WinPath::fileExists(backupPlaylist())) {
                auto* missing = new QMessageBox(QMessageBox::Information, App.EditionDisplayName,
                    "Playlist Backup not found!", QMessageBox::Ok, this);
                missing->setObjectName("RestoreMissing");
                missing->setAttribute(Qt::WA_DeleteOnClose);
                missing->open();
                return;
            }
            PlaylistFile::copyOver(backupPlaylist(), currentPlaylist());
            SHOWPLAYLIST();
        } catch (const RuntimeError& e) {
            SharedHelpers::ShowMessage("Error when Restoring Playlist RSPL" + Vb::Str(e.number()));
        }
    });
    ask->open();
}
