// List files through the copy buffer, renaming an entry's media file, and
// the commands that clear the list or leave the window.
#include "PlaylistGrid.h"
#include "PlaylistModel.h"
#include "SessionState.h"
#include "TimeText.h"
#include "core/AppGlobals.h"
#include "core/DataFiles.h"
#include "core/Forms.h"
#include "core/PlaylistFile.h"
#include "core/Settings.h"
#include "frmMovieData.h"
#include "platform/ErrorTrap.h"
#include "platform/FileWriteQueue.h"
#include "platform/Log.h"
#include "platform/RuntimeError.h"
#include "platform/SafeFileName.h"
#include "platform/SharedHelpers.h"
#include "platform/VbValue.h"
#include "platform/WinPath.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

using namespace PlaylistGrid;

namespace {

// open() returns at once and does not wait for the operator, so the box has to delete itself when
// it is closed.
void showPlatformMessage(QWidget* parent, const QString& text)
{
    auto* box
        = new QMessageBox(QMessageBox::Information, App.EditionDisplayName, text, QMessageBox::Ok, parent);
    box->setObjectName("PlaylistFileMessage");
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

// Finds the window by its object name among the top-level widgets. If there is none of that name,
// nothing happens.
void showMainWindow()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == u"frmMain") w->show();
}

}

// Ties the answers of the shared dialogs to this window. The keys must match those passed to
// ShowYesNo, ShowBrowse and ShowInputBox. Each kind of dialog has its own set: "8" is the exit
// question among the yes/no keys and the insert command among the browse keys.
void frmMovieData::connectListCommands()
{
    // The window is looked up when the answer arrives, not captured here. An answer that comes
    // after the window was unloaded is dropped instead of reaching a deleted object.
    auto onWindow = [](void (frmMovieData::*handler)()) {
        return [handler](qint32&) {
            if (frmMovieData* w = loaded()) (w->*handler)();
        };
    };
    ReplyRoutes::setYesNo("8", onWindow(&frmMovieData::GAExit8));
    ReplyRoutes::setYesNo("9", onWindow(&frmMovieData::ClearThisPlayList));
    ReplyRoutes::setYesNo("17", onWindow(&frmMovieData::ClearThisPlayList));
    auto withPath = [](void (frmMovieData::*handler)(const QString&)) {
        return [handler](QString& path) {
            if (frmMovieData* w = loaded()) (w->*handler)(path);
        };
    };
    ReplyRoutes::setBrowse("7", withPath(&frmMovieData::CD7));
    ReplyRoutes::setBrowse("8", withPath(&frmMovieData::CD8));
    ReplyRoutes::setBrowse("11", withPath(&frmMovieData::CD82));
    ReplyRoutes::setInput("RN", withPath(&frmMovieData::RenameEntryMediaFileTo));

    const QString message = QStringLiteral("Error in the Playlist Commands PLCM");
    ErrorTrap::connect(mnuCopy2File, &QAction::triggered, this, message,
        [] { SharedHelpers::ShowBrowse("Save Selection As Playlist File", "*.ref", "11"); });
    ErrorTrap::connect(mnuAddFromFile, &QAction::triggered, this, message,
        [] { SharedHelpers::ShowBrowse("Select Playlist File", "*.ref", "7"); });
    ErrorTrap::connect(mnuInsertFromFile, &QAction::triggered, this, message,
        [] { SharedHelpers::ShowBrowse("Select Playlist File", "*.ref", "8"); });
    ErrorTrap::connect(cmdClear, &QPushButton::clicked, this, message, [this] { cmdClear_Click(); });
    ErrorTrap::connect(cmdExit, &QPushButton::clicked, this, message, [this] { cmdExit_Click(); });
    ErrorTrap::connect(cmdNewPL, &QPushButton::clicked, this, message, [this] { cmdNewPL_Click(); });
}

void frmMovieData::CD7(const QString& path)
{
    // The file travels through GridCopy, so rows copied earlier are lost. After an unreadable file
    // the buffer is empty when the paste begins.
    OpenToClipBoard(path);
    PasteAdd();
}

void frmMovieData::CD8(const QString& path)
{
    OpenToClipBoard(path);
    PasteInsert();
}

void frmMovieData::CD82(const QString& path)
{
    // Must come before the save, since SaveFromClipBoard writes whatever GridCopy holds.
    CopySelection();
    QString target = path;
    if (!target.isEmpty()) {
        if (target.right(3).toUpper() != u"REF") target += ".REF";
        SaveFromClipBoard(target);
    }
    SharedHelpers::ShowMessage("Playlist saved as " + target);
}

void frmMovieData::OpenToClipBoard(const QString& path)
{
    GridCopy.clear();
    try {
        // The records that are there, however the file ends (a short last slot reads as padded with zeros).
        const QList<PlaylistEntry> entries = PlaylistFile::read(path);
        GridCopy.reserve(entries.size());
        for (const PlaylistEntry& e : entries) {
            PlaylistModel::Row row;
            row.cells = cellsOf(e);
            GridCopy.append(std::move(row));
        }
    } catch (const RuntimeError& e) {
        qCWarning(logPlaylist) << "list file" << path << "unreadable:" << e.number();
        // Rows converted before the error may already be in the buffer. Clearing it keeps a partly
        // read list from being pasted.
        GridCopy.clear();
        showPlatformMessage(this, "Invalid Playlist File...");
    }
}

void frmMovieData::SaveFromClipBoard(const QString& path)
{
    // With nothing copied, no file is created and an existing one of that name is left alone.
    if (GridCopy.isEmpty()) return;
    // Every row converts before the file is touched: a value its field
    // cannot hold leaves an older file of that name whole.
    try {
        QList<PlaylistEntry> entries;
        entries.reserve(GridCopy.size());
        for (const PlaylistModel::Row& row : GridCopy) {
            PlaylistEntry e = entryOf(row.cells);
            e.Time = e.Time.trimmed();
            e.File = e.File.trimmed();
            entries.append(e);
        }
        PlaylistFile::write(path, entries);
    } catch (const RuntimeError& e) {
        SharedHelpers::ShowMessage("Error when Saving Playlist File SFCB" + Vb::Str(e.number()));
    }
}

// First half of a rename: checks the current entry, remembers it in m_rename and asks for the new
// name. The answer comes back through the "RN" route to RenameEntryMediaFileTo.
void frmMovieData::RenameEntryMediaFile()
{
    const int row = currentRow();
    // Row 0 holds the headings, so entries start at row 1.
    if (row < 1) return;
    // The cell is text; it is read as a number and rounded half to even, so 2.5 becomes 2 and 3.5
    // becomes 4. Numbers outside 0 to 11 end the command, among them the extra categories, which
    // count from 101.
    const int cat = int(Vb::roundHalfEven(Vb::Val(cell(row, CAT))));
    if (cat < 0 || cat > 11) return;
    // Name and folder are stored now, so the answer applies to this entry even if the current row
    // has changed by then.
    m_rename = { row, cat, cell(row, File),
        cat == 11 ? Settings.run.AdFolder : Settings.run.CategoryFolders[cat] };
    SharedHelpers::ShowInputBox(App.EditionDisplayName,
        "Enter new file name without extension to rename : '" + m_rename.folder + "\\" + m_rename.oldName
            + "'",
        "RN");
}

void frmMovieData::RenameEntryMediaFileTo(const QString& answer)
{
    // Taking the request also empties it. An answer that arrives without a new question finds no
    // old name and is ignored.
    const RenameRequest request = std::exchange(m_rename, {});
    if (answer.isEmpty() || request.oldName.isEmpty()) return;
    // The answer names a file in the entry's own folder, nothing else.
    if (!SafeFileName::isBare(answer)) {
        SharedHelpers::ShowMessage("Please enter a file name only, without a folder...");
        return;
    }
    const QString extension = request.oldName.right(4);
    const QString newName = answer + extension;
    const QString oldPath = request.folder + "\\" + request.oldName;
    const QString newPath = request.folder + "\\" + newName;
    try {
        if (!WinPath::fileExists(oldPath)) {
            SharedHelpers::ShowMessage(
                "Name incomplete or file not found... Please delete this entry and select again...");
            return;
        }
        // On a file system that ignores case, the new name would be found as the old file itself.
        // A change from "clip.mpg" to "Clip.mpg" therefore skips the check for an existing file.
        const bool sameFile = newName.compare(request.oldName, Qt::CaseInsensitive) == 0;
        if (!sameFile && WinPath::fileExists(newPath)) {
            SharedHelpers::ShowMessage(
                "A file named '" + newName + "' is already there... Please choose another name");
            return;
        }
        const QString oldLocal = WinPath::toLocal(oldPath);
        // Built from the folder of the resolved old path, so the renamed file stays in the
        // directory where the old one was found.
        const QString newLocal = QFileInfo(oldLocal).dir().filePath(newName);
        // Entries are changed only after the file has its new name. If the rename fails, the
        // playlist goes on naming the file that is still there.
        if (!QFile::rename(oldLocal, newLocal)) {
            qCWarning(logPlaylist) << "rename of" << oldLocal << "to" << newLocal << "failed";
            return;
        }
    } catch (const RuntimeError& e) {
        qCWarning(logPlaylist) << "rename of" << oldPath << "failed:" << e.number();
        return;
    }
    for (int r = 1; r < Rows(); ++r) {
        if (cell(r, File).compare(request.oldName, Qt::CaseInsensitive) != 0) continue;
        const int rowCat = int(Vb::roundHalfEven(Vb::Val(cell(r, CAT))));
        // The same file name can occur in several folders, so the folder must match too. Ad
        // entries are matched by category 11, others by comparing folder texts: two categories
        // that share one folder are both updated, while a file of the same name elsewhere keeps
        // its name.
        const bool sameFolder = request.cat == 11
            ? rowCat == 11
            : rowCat >= 0 && rowCat <= 10 && Settings.run.CategoryFolders[rowCat] == request.folder;
        if (sameFolder) setCell(r, File, newName);
    }
    // The library lists were read before the rename and would go on offering the old name.
    LoadCategories();
    JustSave();
}

void frmMovieData::cmdClear_Click()
{
    // Outside time-based playout the list cannot be cleared while there is an output. Otherwise
    // the question goes out under key "9", whose route leads to ClearThisPlayList.
    if (Settings.playout.TimeBasedPlayout == 0 && m_output) return;
    SharedHelpers::ShowYesNo("Clear!", "Clear Full List?", "9");
    if (Settings.playout.TimeBasedPlayout == 1) {
        lblProgTo->setText("00:00:00");
        lblProgFrom->setText("00:00:00");
    }
}

void frmMovieData::ClearThisPlayList()
{
    firstEntryReplaced();
    FlexGModel->setRows({});
    m_rowOneIsQueueTop = m_listOpenedOnAir = false;
    // Through the writer, after any pop still on its way.
    if (Settings.playout.TimeBasedPlayout != 1) FileWriteQueue::remove(DataFiles::currentPlaylist(App.DataFolder));
    PutGRIDHeadings();
    // Any value but 0 counts as modified, so leaving after a clear brings up the question in
    // cmdExit_Click.
    PlaylistModified = -1;
    // The empty list ends where it starts, as the window shows one when it opens.
    const QString start
        = Settings.playout.TimeBasedPlayout == 1 ? QStringLiteral("00:00:00") : TimeText::full(TimeText::now());
    lblProgFrom->setText(start);
    lblProgTo->setText(start);
    lblTotalDurn->setText(QStringLiteral("0"));
    lblUnplayedDurn->setText(QStringLiteral("0"));
    ListRunningSeconds = QStringLiteral("0");
}

void frmMovieData::cmdExit_Click()
{
    // An unchanged list needs no question. Otherwise the answer to key "8" arrives at GAExit8,
    // which ends in the same leave().
    if (PlaylistModified != 0) {
        SharedHelpers::ShowYesNo("Exit!", "Exit without Saving?", "8");
        return;
    }
    leave();
}

// The window stays loaded while anything of a session is on the output,
// whichever way the operator leaves (a session begun with a filler, a blank
// slot or an empty queue has no playlist on air).
void frmMovieData::GAExit8() { leave(); }

void frmMovieData::leave()
{
    // Any one of the four conditions is enough to keep the window loaded; it is then only hidden.
    const bool sessionOn
        = Session.PlaylistOnAir == 1 || Session.LiveSessionActive == 1 || m_output || Session.SessionRunning;
    hide();
    // The window goes once the handler that asked for it has returned.
    if (!sessionOn) {
        // The zero timer runs on the next pass of the event loop. By then the window may be gone
        // or another one loaded, so the pointer is guarded and compared with loaded() before
        // unloading.
        QTimer::singleShot(0, qApp, [self = QPointer<frmMovieData>(this)] {
            if (self && loaded() == self) unload();
        });
    }
    showMainWindow();
}

// The offline editor is not part of this program: the button only keeps the
// current playlist from being saved over.
void frmMovieData::cmdNewPL_Click() { cmdSave->setEnabled(false); }
