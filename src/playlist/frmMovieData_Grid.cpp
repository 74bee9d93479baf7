// The playlist grid's selection, pop-up menu and keys: copy and paste of
// rows, deletion, moving a row, and the entry marks.
#include "PlaylistGrid.h"
#include "PlaylistModel.h"
#include "SessionState.h"
#include "TimeText.h"
#include "core/Forms.h"
#include "core/Settings.h"
#include "frmMovieData.h"
#include "platform/ErrorTrap.h"
#include "platform/SharedHelpers.h"
#include "platform/VbValue.h"
#include "ui/MouseWheel.h"
#include "ui/VirtualKey.h"

#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>

using namespace PlaylistGrid;

namespace {

// The background RemoveMarkings gives back to the File cell.
const QColor Unmarked(255, 255, 255);

// Hands the grid's keys and mouse buttons to the window's handlers. A click
// is reported on release, as the grid reports it: the row pressed becomes the
// selection's start, the row released on its end.
class GridEvents : public QObject {
public:
    // The window is the parent, so Qt deletes this filter together with it.
    explicit GridEvents(frmMovieData& window)
        : QObject(&window)
        , m_window(window)
    {
    }

    // True from a left press on the grid until its release. Row 0, a press below the last entry,
    // counts as held too; only -1 means no press.
    bool mouseHeld() const { return m_pressedRow >= 0; }
    // The day grid hands its focus and clicks here too.
    void watchDayGrid(QTableView* dayGrid)
    {
        m_dayGrid = dayGrid;
        // Qt delivers focus events to the view but mouse events to its viewport, so both need the
        // filter.
        dayGrid->installEventFilter(this);
        dayGrid->viewport()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // If the filter ends in an error, this stays false and the grid still gets the event.
        bool handled = false;
        ErrorTrap::show("Error in the Playlist Grid FLXG", [&] { handled = filter(watched, event); });
        return handled;
    }

private:
    // Qt answers -1 where there is no row, which becomes 0, the heading row, so callers can test
    // for an entry with >= 1.
    int rowAt(const QPoint& pos) const { return m_window.FlexG->rowAt(pos.y()) + 1; }

    // Returning true withholds an event from the grid. Focus changes, left clicks and releases
    // return false, so the table still does its own selecting.
    bool filter(QObject* watched, QEvent* event)
    {
        QTableView* grid = m_window.FlexG;
        const bool onAGrid = watched == grid || watched == m_dayGrid;
        switch (event->type()) {
        case QEvent::FocusIn:
            if (onAGrid) m_window.FlexG_GotFocus();
            return false;
        case QEvent::FocusOut:
            if (onAGrid) m_window.FlexG_LostFocus();
            return false;
        // 10425 / 15 is 695 pixels; the width is kept.
        case QEvent::MouseButtonDblClick:
            // The resolution label: the window at its design height.
            if (watched == m_window.Label5) m_window.resize(m_window.width(), 10425 / 15);
            return false;
        case QEvent::KeyPress:
            // Only keys from the playlist grid are commands. A key the window has handled is
            // withheld, which keeps the letters out of the table's own keyboard search.
            if (watched != grid) return false;
            return m_window.FlexG_KeyDown(VirtualKey::fromQt(static_cast<QKeyEvent*>(event)->key()), 0);
        case QEvent::MouseButtonPress: {
            // A click in the day grid makes it the one the wheel pages.
            if (m_dayGrid && watched == m_dayGrid->viewport()) m_window.WheelGrid = 1;
            if (watched != grid->viewport()) return false;
            auto* mouse = static_cast<QMouseEvent*>(event);
            const QPoint pos = mouse->position().toPoint();
            const int column = grid->columnAt(pos.x());
            // Only the left button starts a selection. A right click leaves LabelFrom and LabelTo
            // alone, so the menu commands work on the rows chosen before.
            if (mouse->button() == Qt::LeftButton) m_pressedRow = rowAt(pos);
            m_window.FlexG_MouseDown(mouse->button(), rowAt(pos), column, mouse->globalPosition().toPoint());
            // The table never sees the right press and so does not move its current row.
            return mouse->button() == Qt::RightButton;
        }
        case QEvent::MouseButtonRelease: {
            if (watched != grid->viewport() || m_pressedRow < 0) return false;
            // Cleared before the handlers run, so a row change they cause is no longer taken for a
            // drag. A press on row 3 and a release on row 6 set LabelTo to 6, then LabelFrom to 3.
            const int pressed = std::exchange(m_pressedRow, -1);
            const int released = rowAt(static_cast<QMouseEvent*>(event)->position().toPoint());
            m_window.FlexG_MouseUp(released);
            // A press below the last entry has no row to start from, so the old start and
            // HOTRECORD stay.
            if (pressed >= 1) m_window.FlexG_Click(pressed);
            return false;
        }
        default:
            return false;
        }
    }

    frmMovieData& m_window;
    // Becomes null by itself when the day grid is destroyed, and is null until watchDayGrid runs.
    QPointer<QTableView> m_dayGrid;
    int m_pressedRow = -1;
};

// A row whose category and file can carry marks, a tag or trim marks: a
// media entry of the category folders, not a filler.
bool isMediaCategory(int cat) { return cat >= 0 && cat <= 11; }

}

// Creates the controls that connectGrid connects, so it must run first. The two hidden labels are
// more than display: they hold the selection as text, from the mouse handlers to orderedSelection,
// with 0 for no row.
void frmMovieData::buildGridCommands(QWidget* page)
{
    LabelFrom = new QLabel("0", page);
    LabelFrom->setObjectName("LabelFrom");
    LabelFrom->hide();
    LabelTo = new QLabel("0", page);
    LabelTo->setObjectName("LabelTo");
    LabelTo->hide();
    UpDown4Up = new QToolButton(page);
    UpDown4Up->setObjectName("UpDown4Up");
    UpDown4Up->setArrowType(Qt::UpArrow);
    UpDown4Up->setToolTip("Move the selected entry up");
    UpDown4Down = new QToolButton(page);
    UpDown4Down->setObjectName("UpDown4Down");
    UpDown4Down->setArrowType(Qt::DownArrow);
    UpDown4Down->setToolTip("Move the selected entry down");

    mnuOptions = new QMenu("Options", this);
    mnuOptions->setObjectName("mnuOptions");
    // Takes the member pointer by reference, so each call both makes the action and stores it in
    // its member.
    auto item = [this](QAction*& slot, const char* name, const char* caption) {
        slot = mnuOptions->addAction(QString::fromLatin1(caption));
        slot->setObjectName(QString::fromLatin1(name));
    };
    item(mnuCopy, "mnuCopy", "Copy Selection");
    item(mnuPasteAdd, "mnuPasteAdd", "Paste Add");
    item(mnuPasteInsert, "mnuPasteInsert", "Paste Insert");
    mnuOptions->addSeparator();
    item(mnuCopy2File, "mnuCopy2File", "Save Selection to File");
    item(mnuAddFromFile, "mnuAddFromFile", "Add From File");
    item(mnuInsertFromFile, "mnuInsertFromFile", "Insert From File");
    mnuOptions->addSeparator();
    item(mnuFixTime, "mnuFixTime", "Play at Fixed Time");
    mnuOptions->addSeparator();
    // The letters in these captions are plain text. The keys work through FlexG_KeyDown, as the
    // actions have no shortcuts.
    item(mnuShowComing, "mnuShowComing", "Show in Coming Up Now     'C'");
    item(mnuvdoBar, "mnuvdoBar", "Show in Video Bar          'V'");
    item(mnuRemov, "mnuRemov", "Remove All Markings     'E'");
    mnuOptions->addSeparator();
    item(mnuInstruction, "mnuInstruction", "Instruction");
}

// FlexG must already have its model: setting another one later gives the view a new selection
// model, and the row-change connection below would be left on the old one.
void frmMovieData::connectGrid()
{
    auto* events = new GridEvents(*this);
    // Kept for connectDayGrid, which casts it back to GridEvents, so nothing else may be stored in
    // this member.
    m_gridEvents = events;
    FlexG->installEventFilter(events);
    FlexG->viewport()->installEventFilter(events);
    Label5->installEventFilter(events);
    // The grid pages by the wheel through the window's MouseWheel, not by itself.
    ::MouseWheel::PassWheelUp(FlexG);
    // Row changes by keyboard or by code count as a click. While the mouse is held they are
    // ignored, because a drag crosses rows and the release reports the right start.
    ErrorTrap::connect(FlexG->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
        "Error in the Playlist Grid FLXG", [this, events](const QModelIndex& current) {
            if (!events->mouseHeld()) FlexG_EnterCell(current.row() + 1);
        });
    const std::initializer_list<std::pair<QAction*, void (frmMovieData::*)()>> actions {
        { mnuCopy, &frmMovieData::CopySelection },
        { mnuPasteAdd, &frmMovieData::PasteAdd },
        { mnuPasteInsert, &frmMovieData::PasteInsert },
        { mnuFixTime, &frmMovieData::mnuFixTime_Click },
        { mnuShowComing, &frmMovieData::MarkComingUp },
        { mnuvdoBar, &frmMovieData::MarkVideoBar },
        { mnuRemov, &frmMovieData::RemoveMarkings },
    };
    // The init capture gives each lambda its own copy of the member pointer, which it needs after
    // the loop has ended.
    for (auto [action, handler] : actions)
        ErrorTrap::connect(action, &QAction::triggered, this, "Error in the Playlist Grid FLXG",
            [this, handler = handler] { (this->*handler)(); });
    ErrorTrap::connect(
        Command9, &QPushButton::clicked, this, "Error when Deleting DELR", [this] { DeleteRows(); });
    ErrorTrap::connect(
        UpDown4Up, &QToolButton::clicked, this, "Error when Moving UPDN", [this] { UpDown4_UpClick(); });
    ErrorTrap::connect(
        UpDown4Down, &QToolButton::clicked, this, "Error when Moving UPDN", [this] { UpDown4_DownClick(); });
}

// The row in the grid's counting, where the first entry is 1; 0 means that nothing is current.
int frmMovieData::currentRow() const
{
    return FlexG->currentIndex().isValid() ? FlexG->currentIndex().row() + 1 : 0;
}

void frmMovieData::FlexG_MouseDown(Qt::MouseButton button, int row, int column, const QPoint& globalPos)
{
    Q_UNUSED(row);
    if (button != Qt::RightButton) return;
    // The menu belongs to the Time column, where the grid's current column is.
    if (column == Time && Rows() >= 2) mnuOptions->popup(globalPos);
}

// Stores the end of the selection as the mouse left it, which may be above the start;
// orderedSelection sorts that out.
void frmMovieData::FlexG_MouseUp(int row) { LabelTo->setText(QString::number(row)); }

// Makes this row the start of the selection and the target of setMarks. It also takes the wheel
// back from the day grid, which sets WheelGrid to 1. LabelTo is left to FlexG_MouseUp.
void frmMovieData::FlexG_Click(int row)
{
    WheelGrid = 0;
    cmdMIMO->setEnabled(false);
    HOTRECORD = row;
    LabelFrom->setText(QString::number(row));
}

void frmMovieData::FlexG_EnterCell(int row) { FlexG_Click(row); }

// Answers whether the key is a command, not whether the command did something: a refused deletion
// still returns true and the table does not see the key.
bool frmMovieData::FlexG_KeyDown(int keyCode, int /*shift*/)
{
    switch (keyCode) {
    case 'C':
        MarkComingUp();
        return true;
    case 'V':
        MarkVideoBar();
        return true;
    case 'E':
        RemoveMarkings();
        return true;
    case 'I':
        // The key goes round the button, so the button's enabled state has to be tested here.
        if (CmdIns->isEnabled())
            CmdIns_Click();
        else
            SharedHelpers::ShowMessage("Please select a video before using this command");
        return true;
    case 'Q':
        EditEntryTag();
        return true;
    case VirtualKey::Delete:
        DeleteRows();
        return true;
    case 'R':
        RenameEntryMediaFile();
        return true;
    case 'M':
        EditEntryMarks();
        return true;
    default:
        return false;
    }
}

// Must run after connectGrid, which creates the filter used here. A window without a day grid is
// left as it is.
void frmMovieData::connectDayGrid()
{
    QTableView* day = dayGrid();
    if (!day) return;
    static_cast<GridEvents*>(m_gridEvents)->watchDayGrid(day);
    ::MouseWheel::PassWheelUp(day);
}

// Turns the labels into a range. A drag upwards, from 6 to 2, is swapped in the labels themselves
// and gives 2 and 6. The end is not checked against the list, so callers cap it at Rows() - 1. On
// false the range must not be used, as it starts at the heading row.
bool frmMovieData::orderedSelection(int& first, int& last)
{
    if (Vb::Val(LabelFrom->text()) > Vb::Val(LabelTo->text())) {
        const QString from = LabelFrom->text();
        LabelFrom->setText(LabelTo->text());
        LabelTo->setText(from);
    }
    first = int(Vb::roundHalfEven(Vb::Val(LabelFrom->text())));
    last = int(Vb::roundHalfEven(Vb::Val(LabelTo->text())));
    // Row 0 is the heading row: the selection starts nowhere (both labels
    // are 0 after a deletion).
    return first >= 1;
}

void frmMovieData::CopySelection()
{
    // The old copy goes even when no valid selection follows, and the paste commands then do
    // nothing.
    GridCopy.clear();
    int first = 0, last = 0;
    if (!orderedSelection(first, last)) return;
    // The labels can point past the last entry, for example after the list has become shorter.
    last = std::min(last, Rows() - 1);
    GridCopy.reserve(std::max(0, last - first + 1));
    for (int r = first; r <= last; ++r) {
        const PlaylistModel::Row& source = FlexGModel->row(r - 1);
        PlaylistModel::Row copy;
        copy.cells = FlexGModel->cells(r - 1);
        copy.timeBackground = source.timeBackground;
        copy.fileBackground = source.fileBackground;
        GridCopy.append(std::move(copy));
    }
}

// Appends the copied rows with their colours. Each gets the present time, and no recalculation
// runs here, so these are not real start times until one writes the Time column. GridCopy is kept
// and can be pasted again.
void frmMovieData::PasteAdd()
{
    if (GridCopy.isEmpty()) return;
    const QString now = TimeText::general(TimeText::now());
    QList<PlaylistModel::Row> rows;
    rows.reserve(GridCopy.size());
    for (const PlaylistModel::Row& copied : GridCopy) {
        PlaylistModel::Row row;
        row.cells = copied.cells;
        row.cells[Time] = now;
        row.timeBackground = copied.timeBackground;
        row.fileBackground = copied.fileBackground;
        rows.append(std::move(row));
    }
    // Asked before the insertion, since afterwards the list is no longer empty.
    if (FlexGModel->size() == 0) firstEntryReplaced();
    FlexGModel->insertBlock(FlexGModel->size(), std::move(rows));
}

// Puts the copied rows above the current row, or at the top when none is current. During a session
// the top is refused only if there is an entry to displace; an empty grid still takes the rows.
void frmMovieData::PasteInsert()
{
    const int at = std::max(1, currentRow());
    if (GridCopy.isEmpty()) return;
    // Rows put before the entry on air would play after it and be popped in
    // its place.
    if (at == 1 && Session.SessionRunning && Rows() >= 2) {
        SharedHelpers::ShowMessage("cannot insert before Live Video");
        return;
    }
    QList<PlaylistModel::Row> rows;
    rows.reserve(GridCopy.size());
    for (const PlaylistModel::Row& copied : GridCopy) {
        PlaylistModel::Row row;
        row.cells = copied.cells;
        // A word stands in the Time cell until a recalculation replaces it. The colours are not
        // taken over, so the rows keep the model's defaults.
        row.cells[Time] = QStringLiteral("      COPIED");
        rows.append(std::move(row));
    }
    if (at == 1) firstEntryReplaced();
    FlexGModel->insertBlock(at - 1, std::move(rows));
}

// Works on the range in the labels, not on the current row. The lengths are summed, the rows
// removed, the time passed to a filler and the start times worked out again, in that order.
void frmMovieData::DeleteRows()
{
    int first = 0, last = 0;
    if (!orderedSelection(first, last)) return;
    if (first >= Rows()) return;
    // Holds back the first entry only outside time-based mode and while a session runs.
    if (first == 1 && Settings.playout.TimeBasedPlayout == 0 && Session.SessionRunning) {
        SharedHelpers::ShowMessage("Cannot Delete Video currently being played...");
        return;
    }
    last = std::min(last, Rows() - 1);
    const int count = last - first + 1;
    // Taking every entry empties the grid and saves nothing: the file keeps
    // its list until the grid is saved again.
    if (count >= Rows() - 1) {
        // Clearing all entries also ends the first entry's place as the one to resume.
        forgetResumePoint();
        FlexGModel->setRows({});
        ListRunningSeconds = "0";
        if (Settings.playout.TimeBasedPlayout == 1) {
            lblProgTo->setText("00:00:00");
            lblProgFrom->setText("00:00:00");
        }
        return;
    }
    // The time the rows took goes to the first FILLER row behind them, so the
    // entries after the filler block keep their start times.
    qint64 removed = 0;
    // Summed while the rows still exist. Removing 30 and 45 seconds turns a following filler of
    // 100 into 175. Each duration is rounded on its own before it is added.
    for (int r = first; r <= last; ++r)
        removed += qint64(Vb::roundHalfEven(Vb::Val(cell(r, Duration))));
    FlexG->setCurrentIndex(FlexGModel->index(first - 1, File));
    FlexGModel->removeBlock(first - 1, count);
    // After the removal, the entry that followed the range has the number first. If no FILLER row
    // is found from there on, the later entries simply start earlier.
    for (int r = first; r < Rows(); ++r) {
        if (!cell(r, File).startsWith(u"FILLER")) continue;
        setCell(r, Duration, QString::number(qint64(Vb::Val(cell(r, Duration))) + removed));
        break;
    }
    // Another entry is now first. At least one is left, as an emptied list has returned above, and
    // its duration must be in lblUnplayedDurn before the recalculation reads it.
    if (first == 1) {
        lblUnplayedDurn->setText(cell(1, Duration));
        lblTotalDurn->setText(cell(1, Duration));
        forgetResumePoint();
    }
    cmdRecalculate_Click();
    // Cleared last, because the change of current row above can write LabelFrom through
    // FlexG_EnterCell. With both at 0 another Delete does nothing until a row is chosen again.
    LabelTo->setText("0");
    LabelFrom->setText("0");
}

// Finds the entry's folder from its category and hands the full path to the tag editor through
// Session. Without a folder nothing opens.
void frmMovieData::EditEntryTag()
{
    const int row = currentRow();
    if (row < 1) return;
    const int code = int(Vb::roundHalfEven(Vb::Val(cell(row, CAT))));
    QString folder;
    if (isMediaCategory(code)) {
        // Codes 0 to 10 have a folder of their own; code 11, or an empty setting, falls back to
        // the ad folder.
        folder = code <= 10 ? Settings.run.CategoryFolders[code] : QString();
        if (folder.isEmpty()) folder = Settings.run.AdFolder;
    } else if (code > CategoryCode::FirstExtra) {
        // The first code above FirstExtra is index 0 of the list. A code past its end gives an
        // empty path and ends the command.
        folder = ExtraFolderPaths.value(code - CategoryCode::FirstExtra - 1);
    }
    if (folder.isEmpty()) return;
    Session.TagEditorFile = folder + "\\" + cell(row, File).trimmed();
    Forms::unload("frmTag_editor"); // loaded anew, it reads this file
    Forms::show("frmTag_editor", "Tag Editor");
}

// Loads the entry's marks into Session before the mark window opens. The true at the end of
// EntryMarks tells the window's data apart from a library item, for which cmdMIMO_Click sets
// false.
void frmMovieData::EditEntryMarks()
{
    const int row = currentRow();
    if (row < 1) return;
    const int code = int(Vb::roundHalfEven(Vb::Val(cell(row, CAT))));
    if (!isMediaCategory(code)) return;
    const QString from = cell(row, From);
    Session.MarkInSeconds = qint32(TimeText::HMSToSeconds(from));
    Session.EntryMarks
        = { from, cell(row, To), qint32(Vb::roundHalfEven(Vb::Val(cell(row, Duration)))), true };
    Forms::unload("frmMark"); // loaded anew, it opens for this entry
    Forms::show("frmMark", "Video Mark-In Mark-Out");
}

void frmMovieData::UpDown4_DownClick()
{
    const int r = currentRow();
    // The last entry has nothing below it, and the first may not leave its place while a session
    // runs.
    if (r < 1 || r >= Rows() - 1 || (r == 1 && Session.SessionRunning)) return;
    // Grid row r is model row r - 1, so these are the entry and the one below it. The selection
    // then follows the moved entry, so repeated clicks carry it on.
    FlexGModel->swapTexts(r - 1, r);
    FlexG->setCurrentIndex(FlexGModel->index(r, File));
}

void frmMovieData::UpDown4_UpClick()
{
    const int r = currentRow();
    // During a session row 2 cannot move up either, as that would push the first entry down.
    if (r <= 1 || (r == 2 && Session.SessionRunning)) return;
    FlexGModel->swapTexts(r - 2, r - 1);
    FlexG->setFocus();
    FlexG->setCurrentIndex(FlexGModel->index(r - 2, File));
}

// Sets both mark cells and the colour together, so the colour keeps matching the cells. It works
// on HOTRECORD, the row last clicked or entered, which is checked against the list because rows
// may have gone since. Spot ads, categories 97 to 100 and FILLER rows are passed over without a
// message.
void frmMovieData::setMarks(const char* vdot, const char* comt, const QColor& colour)
{
    if (HOTRECORD < 1 || HOTRECORD >= Rows()) return;
    const int code = int(Vb::roundHalfEven(Vb::Val(cell(HOTRECORD, CAT))));
    if (code == CategoryCode::SpotAd || (code >= 97 && code <= 100)) return;
    if (cell(HOTRECORD, File).startsWith(u"FILLER")) return;
    setCell(HOTRECORD, VDOT, QString::fromLatin1(vdot));
    setCell(HOTRECORD, COMT, QString::fromLatin1(comt));
    FlexGModel->setFileBackground(HOTRECORD - 1, colour);
}

// Sets both cells, so an entry marked this way has the video bar's mark as well.
void frmMovieData::MarkComingUp() { setMarks("1", "1", AnnouncedShown); }

// Writes "0" to COMT, so using it on an entry marked with 'C' takes the coming-up mark away and
// leaves VDOT set.
void frmMovieData::MarkVideoBar() { setMarks("1", "0", ShownOnly); }

void frmMovieData::RemoveMarkings() { setMarks("0", "0", Unmarked); }
