// The operator window's grid and its transfers to and from playlist files.
#include "OnAirEntry.h"
#include "PlaylistGrid.h"
#include "PlaylistModel.h"
#include "PlaylistRead.h"
#include "SequenceLogs.h"
#include "SessionState.h"
#include "TimeText.h"
#include "core/AppGlobals.h"
#include "core/DataFiles.h"
#include "core/PlaylistFile.h"
#include "core/Settings.h"
#include "frmMovieData.h"
#include "platform/FileWriteQueue.h"
#include "platform/Log.h"
#include "platform/RuntimeError.h"
#include "platform/SharedHelpers.h"
#include "platform/VbValue.h"
#include "platform/WinPath.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QSet>
#include <QTableView>
#include <QTimer>

using namespace PlaylistGrid;

namespace {

QString currentPlaylist() { return DataFiles::currentPlaylist(App.DataFolder); }
QString backupPlaylist() { return DataFiles::playlistBackup(App.DataFolder); }

// Whether grid row `row` (from 0) holds `entry`; a row no record can hold holds none.
bool rowIsEntry(const PlaylistModel& rows, int row, const PlaylistEntry& entry)
{
    try {
        return OnAirEntry::same(entryOf(rows.cells(row)), entry);
    } catch (const RuntimeError&) {
        return false;
    }
}

bool isCurrentPlaylist(const QString& path)
{
    return path.compare(currentPlaylist(), Qt::CaseInsensitive) == 0;
}

// A start time as a date and time; none for a text that is no time.
std::optional<QDateTime> timeOf(const QString& text)
{
    try {
        return TimeText::parse(text);
    } catch (const RuntimeError&) {
        return std::nullopt;
    }
}

// Which media files exist, one folder listing per folder for a whole load.
class FolderIndex {
public:
    bool has(const QString& folder, const QString& file)
    {
        if (folder.isEmpty() || file.isEmpty()) return false;
        auto it = m_folders.find(folder);
        if (it == m_folders.end()) {
            Listing names;
            try {
                WinPath::requireDrive(folder, Err::PathNotFound);
                const QDir dir(WinPath::toLocal(folder));
                for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden)) {
                    names.asWritten.insert(name);
                    names.lowerCase.insert(name.toLower());
                }
            } catch (const RuntimeError&) {
            }
            it = m_folders.insert(folder, names);
        }
        // A list names the same files again and again: each name is looked up once.
        auto known = it->answers.constFind(file);
        if (known != it->answers.constEnd()) return *known;
        // A name with a sub-folder ("<subfolder>\<file>") is looked up whole;
        // one on a drive that is not there is missing.
        bool found = false;
        try {
            found = file.contains(u'\\') || file.contains(u'/')
                ? WinPath::fileExists(folder + "\\" + file)
                : it->asWritten.contains(file) || it->lowerCase.contains(file.toLower());
        } catch (const RuntimeError&) {
        }
        it->answers.insert(file, found);
        return found;
    }

private:
    struct Listing {
        QSet<QString> asWritten;
        QSet<QString> lowerCase;
        QHash<QString, bool> answers;
    };
    QHash<QString, Listing> m_folders;
};

// The media folders of the categories as a load finds them, and which files
// they hold: the rows of that load look there whenever they are first shown.
class LoadedFolders {
public:
    explicit LoadedFolders(const QStringList& extraFolders)
        : m_extras(extraFolders)
    {
        for (int cat = 0; cat <= 10; ++cat)
            m_categories[cat] = Settings.run.CategoryFolders[cat];
        m_ads = Settings.run.AdFolder;
    }

    // The look of a loaded row's File cell: its background by the entry's
    // kind, red text when its media file is not in its folder.
    void look(PlaylistModel::Row& row, const PlaylistSlot& record)
    {
        const QString file = record.File();
        row.fileBackground = fileBackground(record.CAT(), record.COMT(), record.VDOT(), file);
        if (!m_files.has(folderOf(record.CAT()), file)) row.fileText = MissingText;
    }

private:
    QString folderOf(int cat) const
    {
        if (cat >= CategoryCode::FirstExtra) return m_extras.value(cat - CategoryCode::FirstExtra - 1);
        if (cat > 10) return m_ads;
        if (cat < 0) return {};
        return m_categories[cat];
    }

    std::array<QString, 11> m_categories;
    QString m_ads;
    QStringList m_extras;
    FolderIndex m_files;
};
}

int frmMovieData::Rows() const { return FlexGModel->size() + 1; }

QString frmMovieData::cell(int row, int col) const
{
    return row >= 1 ? FlexGModel->text(row - 1, col) : heading(col);
}

void frmMovieData::setCell(int row, int col, const QString& text) { FlexGModel->setText(row - 1, col, text); }

void frmMovieData::PutGRIDHeadings()
{
    for (int c = 0; c < ColumnCount; ++c) {
        FlexG->setColumnHidden(c, widthTwips(c) == 0);
        if (widthTwips(c)) FlexG->setColumnWidth(c, widthTwips(c) / 15);
    }
}

void frmMovieData::scrollGridTo(int topRow)
{
    if (topRow < 1 || topRow >= Rows()) return;
    // The scroll range is that of the rows there now, also while a load
    // keeps the grid hidden and its layout waits for the event loop.
    FlexG->doItemsLayout();
    FlexG->scrollTo(FlexGModel->index(topRow - 1, 0), QAbstractItemView::PositionAtTop);
}

void frmMovieData::markOnAir(const QColor& colour, bool bold) { FlexGModel->setFileText(0, colour, bold); }

void frmMovieData::SavePL(const QString& path, qint16 IsThisTheMainone)
{
    FlexG->hide();
    const int rows = Rows();
    if (rows > 1) FlexG->setCurrentIndex(FlexGModel->index(0, File));
    // A current playlist that could not be read stays as it is until the
    // operator has built a list to put in its place.
    if (rows == 1 && m_playlistUnreadable && isCurrentPlaylist(path)) {
        FlexG->show();
        return;
    }

    // Every row is converted before the file is touched, so a value its
    // field cannot hold leaves the old file whole. A row converts once until
    // it changes.
    QByteArray bytes;
    SequenceLogs logs(App.EditionDisplayName, TimeText::now());
    try {
        bytes.reserve(qsizetype(rows - 1) * PlaylistEntry::SlotLength);
        QByteArray gbars, time, file;
        for (int r = 0; r < rows - 1; ++r) {
            const qsizetype at = bytes.size();
            FlexGModel->appendSlot(r, bytes);
            if (IsThisTheMainone == 1) {
                const PlaylistSlot saved(bytes.constData() + at);
                logs.add(FlexGModel->storedText(r, GBARS, gbars), FlexGModel->storedText(r, Time, time),
                    FlexGModel->storedText(r, File, file), saved.COMT() == 1, saved.CAT() == CategoryCode::SpotAd);
            }
        }
        // The file is replaced whole off the UI thread, after any pop still on
        // its way; every reader of it sees the new content meanwhile.
        QPointer<PlaylistModel> model = FlexGModel;
        FileWriteQueue::replace(path, bytes, [model](const QString&) {
            // The old file stayed whole: the rows no longer match it.
            if (model) model->forgetFileImage();
            SharedHelpers::ShowMessage("Error when Saving Playlist SAVPL" + Vb::Str(Err::PathFileAccess));
        });
        FlexGModel->setFileImage(path, bytes.size());
        if (isCurrentPlaylist(path)) {
            m_playlistUnreadable = false;
            m_rowOneIsQueueTop = true;
            m_listOpenedOnAir = false;
        }
        if (IsThisTheMainone == 1)
            logs.write(App.DataFolder);
        PlaylistModified = 0;
    } catch (const RuntimeError& e) {
        SharedHelpers::ShowMessage("Error when Saving Playlist SAVPL" + Vb::Str(e.number()));
    }
    QCoreApplication::processEvents();
    FlexG->show();
}

void frmMovieData::OpenREF(const QString& path, qint16 IsThisTheMainFile)
{
    if (IsThisTheMainFile == 0) firstEntryReplaced();
    // On air the list opened plays after the entry on air, which stays row 1.
    const std::optional<PlaylistEntry> onAir
        = IsThisTheMainFile == 0 && queueOnAir() ? OnAirEntry::current() : std::nullopt;
    FlexG->hide();
    try {
        // The old rows go before the file is read, so the new ones take their memory.
        showRows(path, [&] { return readRows(path); });
        // A list whose times were worked out again has been saved whole already.
        if (onAir && !gridShowsQueue()) {
            putFirst(*onAir);
            m_rowOneIsQueueTop = true;
            m_listOpenedOnAir = true;
            PlaylistModified = -1;
        }
    } catch (const RuntimeError&) {
        FlexG->show();
        throw;
    }
    FlexG->show();
}

bool frmMovieData::queueOnAir() const
{
    return Session.SessionRunning && Settings.playout.TimeBasedPlayout != 1 && OnAirEntry::current();
}

void frmMovieData::putFirst(const PlaylistEntry& entry)
{
    if (Rows() >= 2) unmarkFirst();
    PlaylistModel::Row row;
    row.cells = cellsOf(entry);
    const QByteArray slot = entry.encode();
    LoadedFolders(ExtraFolderPaths).look(row, PlaylistSlot(slot.constData()));
    FlexGModel->insertRow(0, std::move(row));
    FlexGModel->paintDays();
    showTotals(false);
}

void frmMovieData::unmarkFirst()
{
    PlaylistModel::Row looks;
    try {
        const QByteArray slot = entryOf(FlexGModel->cells(0)).encode();
        LoadedFolders(ExtraFolderPaths).look(looks, PlaylistSlot(slot.constData()));
    } catch (const RuntimeError&) {
        // A row no record can hold keeps the grid's own text colour.
    }
    FlexGModel->setFileText(0, looks.fileText, false);
}

void frmMovieData::followQueue()
{
    PlaylistEntry next;
    const bool hasNext = PlaylistFile::readFirst(currentPlaylist(), next);
    // The row of the entry that was on air (or was to be) has left the queue.
    if (std::exchange(m_rowOneIsQueueTop, false) && Rows() >= 2) FlexGModel->removeBlock(0, 1);
    if (!hasNext) {
        if (Rows() >= 2) showTotals(false);
        return;
    }
    m_rowOneIsQueueTop = true;
    // An opened list follows the entry on air whole. The queue's own rows,
    // edited, hold the next entry already: it moves up before the rows put in ahead of it.
    if (!m_listOpenedOnAir) {
        for (int row = 0; row < FlexGModel->size(); ++row) {
            if (!rowIsEntry(*FlexGModel, row, next)) continue;
            if (row > 0) {
                PlaylistModel::Row moved = FlexGModel->row(row);
                FlexGModel->removeBlock(row, 1);
                FlexGModel->insertRow(0, std::move(moved));
                FlexGModel->paintDays();
            }
            showTotals(false);
            return;
        }
    }
    putFirst(next);
}

void frmMovieData::showRows(const QString& path, const std::function<PlaylistRows()>& read)
{
    try {
        qint64 size = 0;
        QList<int> damaged;
        const auto folders = std::make_shared<LoadedFolders>(ExtraFolderPaths);
        FlexGModel->load([&](QList<PlaylistModel::Row>& rows, StoredRecords& records) {
            PlaylistRows list = read();
            for (int i : list.ownRows)
                folders->look(list.rows[i], list.records.fields(i));
            rows = std::move(list.rows);
            records = std::move(list.records);
            size = list.fileSize;
            damaged = std::move(list.damagedRows);
        }, [folders](PlaylistModel::Row& row, const PlaylistSlot& record) { folders->look(row, record); });
        FlexGModel->paintDays();
        FlexGModel->setFileImage(path, size);
        m_rowOneIsQueueTop = isCurrentPlaylist(path);
        m_listOpenedOnAir = false;
        if (isCurrentPlaylist(path)) m_playlistUnreadable = false;
        reportDamagedRows(path, damaged);
        showFirstStart();
        if (Rows() >= 2) showTotals();
    } catch (const RuntimeError&) {
        // A file read half way leaves no rows of it behind.
        FlexGModel->setRows({});
        if (isCurrentPlaylist(path)) m_playlistUnreadable = true;
        throw;
    }
}

void frmMovieData::reportDamagedRows(const QString& path, const QList<int>& rows)
{
    if (rows.isEmpty()) return;
    // Told once for the same damage: the queue's pops load the list again and again.
    QByteArray damage = path.toUtf8();
    for (int row : rows)
        damage += FlexGModel->imageSlot(row);
    const size_t key = qHash(damage);
    if (m_damageTold == key) return;
    m_damageTold = key;
    QStringList numbers;
    for (int row : rows.first(std::min<qsizetype>(rows.size(), 10)))
        numbers << QString::number(row + 1);
    if (rows.size() > 10) numbers << QStringLiteral("...");
    SharedHelpers::ShowMessage(QStringLiteral("%1 damaged record(s) in %2 (%3): shown in dark red, the others play.")
                                   .arg(rows.size())
                                   .arg(path, numbers.join(u", ")));
    qCWarning(logPlaylist).noquote() << "damaged records in" << path << ":" << rows.size() << "of"
                                     << FlexGModel->size() << "- records" << numbers.join(u' ');
}

bool frmMovieData::showPlaylistBehind()
{
    // A write of the file still on its way: the file is read as it will be, here.
    if (FileWriteQueue::pendingSize(currentPlaylist())) return false;
    // The rows go in at a turn of the event loop of their own: not at the
    // one that paints the window for the first time.
    m_playlistRead = std::make_unique<PlaylistReadBehind>(PlaylistFile::localFile(currentPlaylist()),
        currentPlaylist(), this, [this] { QTimer::singleShot(0, this, [this] { takePlaylistRead(); }); });
    FlexGModel->awaitRows([this] { takePlaylistRead(); });
    return true;
}

void frmMovieData::takePlaylistRead()
{
    if (!m_playlistRead) return;
    const std::unique_ptr<PlaylistReadBehind> read = std::move(m_playlistRead);
    FlexGModel->awaitRows({});
    try {
        showRows(currentPlaylist(), [&] { return read->take(); });
        showListLoaded();
    } catch (const RuntimeError& e) {
        reportLoadError(e.number(), e.text());
    }
}

void frmMovieData::showTotals(bool recalculateMarkedTimes)
{
    const qint64 first = FlexGModel->duration(0);
    lblTotalDurn->setText(QString::number(first));
    lblUnplayedDurn->setText(QString::number(first - Settings.run.PlayPosition));
    // The unplayed part of the entry on air and every later duration.
    const qint64 running = FlexGModel->durationTotal() - Settings.run.PlayPosition;

    const QString lastTime = cell(Rows() - 1, Time);
    if (isTimeMarker(lastTime)) {
        if (recalculateMarkedTimes) cmdRecalculate_Click();
    } else if (Settings.playout.TimeBasedPlayout == 1) {
        lblProgTo->setText(Vb::timeText(QTime(0, 0).addSecs(int(running % 86400))));
    } else if (const std::optional<QDateTime> last = timeOf(lastTime)) {
        // A last row with no start time (a damaged record) leaves the end time as it was.
        const qint64 lastDuration = qint64(Vb::Val(cell(Rows() - 1, Duration)));
        lblProgTo->setText(TimeText::general(last->addSecs(lastDuration)));
    }
    ListRunningSeconds = QString::number(running);
    FirstEntryPlayedSeconds = 0;
    if (Rows() >= 13) scrollGridTo(Rows() - 1);
    if (Session.SessionRunning) markOnAir(OnAirText, true);
}

void frmMovieData::showFirstStart()
{
    if (Rows() < 2 || Session.PlaylistOnAir != 0) return;
    const QString first = cell(1, Time);
    // A marker or anything else in place of a time leaves the box as it is.
    if (const std::optional<QDateTime> start = isTimeMarker(first) ? std::nullopt : timeOf(first))
        txtStartTime->setText(TimeText::compact(start->time()));
    lblProgFrom->setText(Settings.playout.TimeBasedPlayout == 1 ? "00:00:00" : first);
}

bool frmMovieData::dropPlayedRows()
{
    const std::optional<qint64> image = FlexGModel->fileImageSize(currentPlaylist());
    if (!image || isTimeMarker(cell(Rows() - 1, Time))) return false;
    // The pop that called here is usually still on its way to the disk: the
    // size it will leave counts.
    const std::optional<qint64> pending = FileWriteQueue::pendingSize(currentPlaylist());
    const QFileInfo file(WinPath::toLocal(currentPlaylist()));
    if (!pending && !file.isFile()) return false;
    const qint64 dropped = *image - (pending ? *pending : file.size());
    if (dropped <= 0 || dropped % PlaylistEntry::SlotLength != 0) return false;
    const int droppedRows = int(dropped / PlaylistEntry::SlotLength);
    const int kept = FlexGModel->size() - droppedRows;
    if (kept < 0) return false;
    // The file is the grid's image less its first rows when its first, middle
    // and last records say so; reading all of a long queue here would hold
    // the output at every change.
    for (int row : { 0, (kept - 1) / 2, kept - 1 }) {
        if (row >= 0 && row < kept
            && PlaylistFile::readSlot(currentPlaylist(), qint64(row) * PlaylistEntry::SlotLength)
                != FlexGModel->imageSlot(droppedRows + row))
            return false;
    }

    // The rows go in one step and the rest of the grid stays as it is: no
    // hiding and showing, which would lay out the whole window again.
    FlexGModel->dropFirst(droppedRows);
    showFirstStart();
    if (Rows() >= 2) showTotals();
    return true;
}

void frmMovieData::JustSave()
{
    if (Settings.playout.TimeBasedPlayout != 1) SavePL(currentPlaylist(), 1);
}

void frmMovieData::keepUnsavedList()
{
    if (PlaylistModified == 0 || m_listOpenedOnAir) return;
    qCInfo(logPlaylist).noquote() << "the list's unsaved changes are saved before the program ends";
    JustSave();
}

void frmMovieData::SHOWPLAYLIST()
{
    if (Settings.playout.TimeBasedPlayout == 1) return;
    // A list of the operator's own (opened or edited, not saved) stays on
    // air: only its row of the entry on air follows the queue.
    if (Session.SessionRunning && Rows() >= 2 && !gridShowsQueue()) return followQueue();
    showQueue();
}

void frmMovieData::showQueue()
{
    if (Settings.playout.TimeBasedPlayout == 1) return;
    // After the queue dropped its top entries the file is the grid less its
    // first rows: only those rows go.
    if (!dropPlayedRows()) OpenREF(currentPlaylist(), 1);
}
void frmMovieData::cmdSave_Click()
{
    JustSave();
    try {
        // The backup is the playlist as its pending writes leave it, written behind them.
        const QString current = currentPlaylist();
        if (FileWriteQueue::pendingSize(current) || WinPath::fileExists(current)) {
            FileWriteQueue::replace(backupPlaylist(), PlaylistFile::readBytes(current), [](const QString&) {
                SharedHelpers::ShowMessage(
                    "Error when Saving Playlist Backup SPB" + Vb::Str(Err::PathFileAccess));
            });
        }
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
            restoreBackup();
            showQueue();
        } catch (const RuntimeError& e) {
            SharedHelpers::ShowMessage("Error when Restoring Playlist RSPL" + Vb::Str(e.number()));
        }
    });
    ask->open();
}

void frmMovieData::restoreBackup()
{
    const std::optional<PlaylistEntry> onAir = queueOnAir() ? OnAirEntry::current() : std::nullopt;
    if (!onAir) return PlaylistFile::copyOver(backupPlaylist(), currentPlaylist());
    // On air the saved list follows the entry on air, which stays record 1;
    // a list saved while it played begins with it already.
    QByteArray bytes = PlaylistFile::readBytes(backupPlaylist());
    PlaylistEntry first;
    if (!PlaylistFile::readFirst(backupPlaylist(), first) || !OnAirEntry::same(first, *onAir))
        bytes.prepend(onAir->encode());
    PlaylistFile::writeBytes(currentPlaylist(), bytes);
}
