/*
 * Builds the window in which an operator assembles a group of ads, and edits that group in a
 * ten-column grid. A click in the library list remembers a file name, Add or Insert turns it into
 * a grid row, and a click on a row fills one of two panels whose OK button writes back to the
 * current row. Edits set a changed flag held in a hidden label; saving reads the whole grid into
 * the group file and clears the flag. Yes/no and text questions are answered later through
 * registered reply routes, which look the window up again by name.
 */
#include "frmMakeScript.h"

#include "AdDates.h"
#include "AdGroupFile.h"
#include "AdRequests.h"
#include "core/AppGlobals.h"
#include "core/Forms.h"
#include "core/Settings.h"
#include "core/SettingsFile.h"
#include "platform/ErrorTrap.h"
#include "platform/SafeFileName.h"
#include "platform/SharedHelpers.h"
#include "platform/VbValue.h"
#include "schedule/FileListBox.h"
#include "ui/Screenshot.h"
#include "ui/Twips.h"
#include "ui/TypedDateEdit.h"
#include "ui/VirtualKey.h"
#include "ui/WindowIcon.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QColor gridGreen(128, 255, 128);
const QColor notDueRed(255, 0, 0);
// One width per heading, in the same order, converted by twips() when the grid is built. The 0
// belongs to From Time, a column that is hidden but still holds data.
constexpr int columnWidths[] = { 600, 1365, 1200, 0, 1200, 900, 1400, 700, 700, 2000 };
// Disabling an ad has no cell of its own: Command5_Click writes this past date into the To Date
// column instead.
const QString disabledDate = QStringLiteral("31-Dec-2000");
const QString tag = QStringLiteral("Error when editing the Ad Group MKSC");

// A new row runs a year from today: a last date already past would leave
// the operator's first ad refused on air as out of date.
QString newRowToDate() { return AdDates::text(QDate::currentDate().addYears(1)); }

QPushButton* button(const QString& caption, const char* name, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

QLineEdit* box(const char* name, QWidget* parent)
{
    auto* b = new QLineEdit(parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

// The UK English locale keeps month names English whatever the system language, so the picker
// shows dates in the same form as the grid, such as 31-Dec-2000.
QDateEdit* datePicker(const char* name, QWidget* parent)
{
    auto* d = new TypedDateEdit(QDate::currentDate(), parent);
    d->setObjectName(QLatin1String(name));
    d->setLocale(QLocale(QLocale::English, QLocale::UnitedKingdom));
    d->setDisplayFormat(QStringLiteral("dd-MMM-yyyy"));
    d->setCalendarPopup(true);
    return d;
}

// Gives null when the window is not open, so the reply routes test the result before using it.
frmMakeScript* builder() { return Forms::find<frmMakeScript>(QLatin1String(frmMakeScript::WindowName)); }

}

// Looks at the last three characters without the dot and ignores case, so "promo.swf" and
// "PROMO.SWF" both match.
bool frmMakeScript::isMovieOrAnimation(const QString& name)
{
    const QString last = name.right(3).toUpper();
    return last == QLatin1String("FLC") || last == QLatin1String("SWF");
}

// The order is the grid's column order, 0 to 9, and the export writes the same list as its first
// row. A change here has to be matched by the column numbers used throughout the class.
const QStringList& frmMakeScript::headings()
{
    static const QStringList h { "Sno", "Ad", "From Date", "From Time", "To Date", "Play Time", "Advertiser",
        "Billed", "Recd", "Remark" };
    return h;
}

frmMakeScript::frmMakeScript()
{
    setObjectName(QLatin1String(WindowName));
    // Closing destroys the window and its grid, which is why replies and callbacks find it by name
    // instead of keeping a pointer.
    setAttribute(Qt::WA_DeleteOnClose);
    // Customising the frame with just a title leaves out the close button, so leaving normally
    // goes through Exit, which asks about unsaved edits.
    setWindowFlags(
        Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(twips(15270), twips(11040));
    Screenshot::attach(this, QStringLiteral("\\ad-makeScript.bmp"));

    auto* row = new QHBoxLayout(this);
    auto* left = new QWidget(this);
    auto* middle = new QWidget(this);
    auto* right = new QWidget(this);
    row->addWidget(left);
    row->addWidget(middle);
    row->addWidget(right, 1);
    buildLibraryColumn(left);
    buildMiddle(middle);

    auto* rightColumn = new QVBoxLayout(right);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Ads Selected in Group :"), right));
    Label5 = new QLabel(right);
    Label5->setObjectName(QStringLiteral("Label5"));
    top->addWidget(Label5, 1);
    Command4 = button(QStringLiteral("Validate Ads"), "Command4", right);
    top->addWidget(Command4);
    rightColumn->addLayout(top);

    FlexGrid1 = new QTableWidget(0, 10, right);
    FlexGrid1->setObjectName(QStringLiteral("FlexGrid1"));
    FlexGrid1->setHorizontalHeaderLabels(headings());
    FlexGrid1->verticalHeader()->hide();
    FlexGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A selection is one unbroken block, matching Copy, which takes all rows between the press and
    // the release.
    FlexGrid1->setSelectionMode(QAbstractItemView::ContiguousSelection);
    for (int c = 0; c < 10; ++c)
        FlexGrid1->setColumnWidth(c, twips(columnWidths[c]));
    // Hidden from the operator, yet entries() still reads it, so From Time is saved and exported
    // with the other cells.
    FlexGrid1->setColumnHidden(3, true);
    // Two filters are needed: key presses arrive at the table itself, while mouse events go to its
    // viewport.
    FlexGrid1->installEventFilter(this);
    FlexGrid1->viewport()->installEventFilter(this);
    rightColumn->addWidget(FlexGrid1, 1);

    auto* panels = new QWidget(right);
    buildPanels(panels);
    rightColumn->addWidget(panels);

    auto* bottom = new QHBoxLayout;
    cmdSave = button(QStringLiteral("&Save"), "cmdSave", right);
    Command7 = button(QStringLiteral("&Export"), "Command7", right);
    cmdExit = button(QStringLiteral("E&xit"), "cmdExit", right);
    // Escape acts as a click on Exit and so meets the same question about unsaved changes.
    cmdExit->setShortcut(QKeySequence(Qt::Key_Escape));
    bottom->addStretch();
    for (QPushButton* b : { cmdSave, Command7, cmdExit })
        bottom->addWidget(b);
    rightColumn->addLayout(bottom);

    // These widgets are never shown; they carry the window's state as text or a tick, and other
    // methods read it back from them.
    lblSeqFile = new QLabel(this);
    lblSeqFile->setObjectName(QStringLiteral("lblSeqFile"));
    lblChanged = new QLabel(QStringLiteral("0"), this);
    lblChanged->setObjectName(QStringLiteral("lblChanged"));
    Label15 = new QLabel(this);
    Label15->setObjectName(QStringLiteral("Label15"));
    Check1 = new QCheckBox(QStringLiteral("Auto Refresh Scrolls"), this);
    Check1->setObjectName(QStringLiteral("Check1"));
    GridCopy = new QTableWidget(0, 11, this);
    GridCopy->setObjectName(QStringLiteral("GridCopy"));
    for (QWidget* hidden :
        std::initializer_list<QWidget*> { lblSeqFile, lblChanged, Label15, Check1, GridCopy })
        hidden->hide();

    // Takes a pointer to a member without arguments, so the checked flag that clicked() sends is
    // dropped. Each handler runs under ErrorTrap with this window's tag.
    auto on = [this](QPushButton* b, void (frmMakeScript::*handler)()) {
        ErrorTrap::connect(b, &QPushButton::clicked, this, tag, [this, handler] { (this->*handler)(); });
    };
    on(cmdAdd, &frmMakeScript::cmdAdd_Click);
    on(cmdIns, &frmMakeScript::cmdIns_Click);
    on(cmdRemove, &frmMakeScript::cmdRemove_Click);
    on(cmdCopy, &frmMakeScript::cmdCopy_Click);
    on(cmdPaste, &frmMakeScript::cmdPaste_Click);
    on(Command5, &frmMakeScript::Command5_Click);
    on(Command6, &frmMakeScript::Command6_Click);
    on(cmdSave, &frmMakeScript::cmdSave_Click);
    on(cmdExit, &frmMakeScript::cmdExit_Click);
    on(Command7, &frmMakeScript::Command7_Click);
    on(Command4, &frmMakeScript::Command4_Click);
    on(Command1, &frmMakeScript::Command1_Click);
    on(Command2, &frmMakeScript::Command2_Click);
    on(Command3, &frmMakeScript::Command3_Click);
    on(Command9, &frmMakeScript::Command9_Click);
    ErrorTrap::connect(UpDown1Up, &QToolButton::clicked, this, tag, [this] { UpDown1_UpClick(); });
    ErrorTrap::connect(UpDown1Down, &QToolButton::clicked, this, tag, [this] { UpDown1_DownClick(); });
    ErrorTrap::connect(File1, &QListWidget::itemClicked, this, tag, [this] { File1_Click(); });
    ErrorTrap::connect(File1, &QListWidget::itemDoubleClicked, this, tag, [this] { File1_DblClick(); });
    ErrorTrap::connect(FlexGrid1, &QTableWidget::cellClicked, this, tag, [this] { FlexGrid1_Click(); });
    // Connected before Form_Load ticks the box, so loading also passes through here: a stored
    // value of 5 ticks the box and becomes 1. The value reaches the settings file in SaveSeq.
    ErrorTrap::connect(
        Check1, &QCheckBox::toggled, this, tag, [](bool on) { Settings.scroll.RefreshScrolls = on ? 1 : 0; });
}

frmMakeScript::~frmMakeScript() = default;

void frmMakeScript::buildLibraryColumn(QWidget* column)
{
    auto* layout = new QVBoxLayout(column);
    layout->addWidget(new QLabel(QStringLiteral("Ad Files Designed"), column));
    File1 = new FileListBox(QStringLiteral("File1"), column);
    layout->addWidget(File1, 1);
    Command1 = button(QStringLiteral("Open Ad File"), "Command1", column);
    Command3 = button(QStringLiteral("Delete Ad File"), "Command3", column);
    Command2 = button(QStringLiteral("Make New Ad File"), "Command2", column);
    Command9 = button(QStringLiteral("Replicate Ad File"), "Command9", column);
    for (QPushButton* b : { Command1, Command3, Command2, Command9 })
        layout->addWidget(b);
}

// Everything starts disabled because there is nothing to act on yet: File1_Click enables Add and
// Insert, and FlexGrid1_Click the rest.
void frmMakeScript::buildMiddle(QWidget* column)
{
    auto* layout = new QVBoxLayout(column);
    layout->addStretch();
    cmdAdd = button(QStringLiteral("A&dd >"), "cmdAdd", column);
    cmdAdd->setToolTip(QStringLiteral("Add the selected file to display during the session"));
    cmdIns = button(QStringLiteral("&Insert"), "cmdIns", column);
    cmdRemove = button(QStringLiteral("&Remove <"), "cmdRemove", column);
    cmdRemove->setToolTip(QStringLiteral("Remove the selection"));
    cmdCopy = button(QStringLiteral("Copy"), "cmdCopy", column);
    cmdPaste = button(QStringLiteral("Paste"), "cmdPaste", column);
    for (QPushButton* b : { cmdAdd, cmdIns, cmdRemove, cmdCopy, cmdPaste }) {
        layout->addWidget(b);
        b->setEnabled(false);
    }
    layout->addWidget(new QLabel(QStringLiteral("Move"), column));
    UpDown1 = new QWidget(column);
    UpDown1->setObjectName(QStringLiteral("UpDown1"));
    auto* arrows = new QVBoxLayout(UpDown1);
    UpDown1Up = new QToolButton(UpDown1);
    UpDown1Up->setToolTip(QStringLiteral("Move the selected ad up"));
    UpDown1Up->setArrowType(Qt::UpArrow);
    UpDown1Down = new QToolButton(UpDown1);
    UpDown1Down->setToolTip(QStringLiteral("Move the selected ad down"));
    UpDown1Down->setArrowType(Qt::DownArrow);
    arrows->addWidget(UpDown1Up);
    arrows->addWidget(UpDown1Down);
    // Disabling the container disables both arrow buttons in it.
    UpDown1->setEnabled(false);
    layout->addWidget(UpDown1);
    layout->addStretch();
}

// Both panels share one row at the bottom right, and FlexGrid1_Click decides which is visible from
// the column clicked.
void frmMakeScript::buildPanels(QWidget* area)
{
    auto* stack = new QHBoxLayout(area);
    picAdvDetails = new QFrame(area);
    picAdvDetails->setObjectName(QStringLiteral("picAdvDetails"));
    auto* adv = new QGridLayout(picAdvDetails);
    txtAdvName = box("txtAdvName", picAdvDetails);
    txtAmtBilled = box("txtAmtBilled", picAdvDetails);
    txtAmtRecd = box("txtAmtRecd", picAdvDetails);
    txtRemark = box("txtRemark", picAdvDetails);
    // Counts the rows used: the four fields take rows 0 to 3, which leaves r at 4 for the check
    // box and OK button.
    int r = 0;
    for (auto [caption, edit] :
        std::initializer_list<std::pair<const char*, QLineEdit*>> { { "Advertiser :", txtAdvName },
            { "Billed Rs:", txtAmtBilled }, { "Received Rs:", txtAmtRecd }, { "Remark :", txtRemark } }) {
        adv->addWidget(new QLabel(QLatin1String(caption), picAdvDetails), r, 0);
        adv->addWidget(edit, r++, 1);
    }
    chkDisable = new QCheckBox(QStringLiteral("Disable Ad"), picAdvDetails);
    chkDisable->setObjectName(QStringLiteral("chkDisable"));
    Command5 = button(QStringLiteral("OK"), "Command5", picAdvDetails);
    adv->addWidget(chkDisable, r, 0);
    adv->addWidget(Command5, r, 1);

    picTimeDetails = new QFrame(area);
    picTimeDetails->setObjectName(QStringLiteral("picTimeDetails"));
    auto* time = new QGridLayout(picTimeDetails);
    DTPicker1 = datePicker("DTPicker1", picTimeDetails);
    DTPicker2 = datePicker("DTPicker2", picTimeDetails);
    Text1 = box("Text1", picTimeDetails);
    Text1->setPlaceholderText(QStringLiteral("HH:MM:SS"));
    Command6 = button(QStringLiteral("OK"), "Command6", picTimeDetails);
    time->addWidget(new QLabel(QStringLiteral("Select Dates"), picTimeDetails), 0, 0, 1, 2);
    time->addWidget(new QLabel(QStringLiteral("From"), picTimeDetails), 1, 0);
    time->addWidget(DTPicker1, 1, 1);
    time->addWidget(new QLabel(QStringLiteral("To"), picTimeDetails), 2, 0);
    time->addWidget(DTPicker2, 2, 1);
    time->addWidget(new QLabel(QStringLiteral("Platytime :"), picTimeDetails), 3, 0);
    time->addWidget(Text1, 3, 1);
    time->addWidget(Command6, 4, 1);
    stack->addWidget(picAdvDetails);
    stack->addWidget(picTimeDetails);
    // Nothing to edit before the first click on a row.
    picAdvDetails->hide();
    picTimeDetails->hide();
}

void frmMakeScript::Form_Load()
{
    // In these three editions .flc files are left out of the list, while .swf files stay in it.
    const bool noAnimations = App.EditionVideo || App.EditionNewsPro || App.EditionHD;
    File1->setPattern(noAnimations ? QStringLiteral("*.ad;*.swf") : QStringLiteral("*.ad;*.flc;*.swf"));
    // A failure to read the ads folder is passed over so that the rest of the window still loads.
    ErrorTrap::ignore(
        QStringLiteral("MKSCLOAD"), [this] { File1->setFolder(App.DataFolder + QStringLiteral("\\ads")); });
    IconMain::SetIcon(this, QStringLiteral("AAA"), false);
    Check1->setChecked(Settings.scroll.RefreshScrolls != 0);
    setWindowTitle(App.EditionDisplayName + QStringLiteral(" - Group Builder"));
    // The new-ad window hands its name to this window's library.
    AdRequests::get().GoaheadNF = [](const QString& textFileName, const QString& name) {
        frmMakeScript* w = builder();
        if (!w) w = Forms::load<frmMakeScript>(QLatin1String(WindowName));
        bool taken = false;
        ErrorTrap::show(tag, [&] { taken = w->GoaheadNF(textFileName, name); });
        return taken;
    };
}

void frmMakeScript::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    refreshAdList();
}

void frmMakeScript::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Coming back from another window rereads the folder, so ads made or removed in the meantime
    // show up.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) refreshAdList();
}

// Turns raw key and mouse events into row edits and the row range for Copy. Only Delete is
// swallowed; the other events still reach the table, so its own selection keeps working.
bool frmMakeScript::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == FlexGrid1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        ErrorTrap::show(tag, [&] { FlexGrid1_KeyDown(key == Qt::Key_Delete ? VirtualKey::Delete : key); });
        return key == Qt::Key_Delete;
    }
    if (watched == FlexGrid1->viewport()
        && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease)) {
        // The rows Copy takes: where the press began and where the release ended.
        const int at = FlexGrid1->rowAt(static_cast<QMouseEvent*>(event)->position().toPoint().y());
        // Changes a table row into an entry number: table row 2 becomes 3. A press or release
        // below the last row counts as the last entry, so in a grid of 5 it gives 5, and in an
        // empty grid 0.
        const qint16 row = qint16(at < 0 ? FlexGrid1->rowCount() : at + 1);
        (event->type() == QEvent::MouseButtonPress ? SelStartRow : SelEndRow) = row;
    }
    return QWidget::eventFilter(watched, event);
}

void frmMakeScript::refreshAdList()
{
    // The choice is kept by name, not position, because files added or removed shift the rows of
    // the list.
    const QString selected = File1->fileName();
    File1->refresh();
    if (!selected.isEmpty()) File1->select(selected);
}

// The grid: entry r is table row r - 1.

int frmMakeScript::entryCount() const { return FlexGrid1->rowCount(); }

// Qt reports -1 when there is no current cell, which becomes 0 here; callers treat anything below
// 1 as no entry.
int frmMakeScript::currentRow() const { return FlexGrid1->currentRow() + 1; }

QString frmMakeScript::cell(int row, int column) const
{
    // Qt returns null for a row outside the table or a cell without an item, so both read as empty
    // text.
    const QTableWidgetItem* item = FlexGrid1->item(row - 1, column);
    return item ? item->text() : QString();
}

void frmMakeScript::setCell(int row, int column, const QString& text)
{
    // Changes only the text of an existing item, so its colour and alignment survive. A missing
    // item is not created; fillEntry is what gives every row its ten items.
    if (QTableWidgetItem* item = FlexGrid1->item(row - 1, column)) item->setText(text);
}

// Save and export both take the group from here, so they see what the grid holds now, in display
// order.
QList<QStringList> frmMakeScript::entries() const
{
    QList<QStringList> rows;
    for (int r = 1; r <= entryCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < 10; ++c)
            cells << cell(r, c);
        rows << cells;
    }
    return rows;
}

// Rows from `row` downwards move one down. The entry number may be one past the last, which
// appends.
void frmMakeScript::insertEntry(int row, const QStringList& cells)
{
    FlexGrid1->insertRow(row - 1);
    fillEntry(row, cells);
}

void frmMakeScript::fillEntry(int row, const QStringList& cells)
{
    for (int c = 0; c < 10; ++c) {
        // value(c) gives an empty string past the end of the list, so a short list still yields
        // ten items. cmdCopy_Click relies on this when it clones every cell.
        auto* item = new QTableWidgetItem(cells.value(c));
        item->setBackground(gridGreen);
        if (c == 1)
            item->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        else if (c >= 2 && c <= 5)
            item->setTextAlignment(Qt::AlignLeft | Qt::AlignBottom);
        // The table takes ownership of the item and deletes the one that was there before.
        FlexGrid1->setItem(row - 1, c, item);
    }
}

void frmMakeScript::removeEntry(int row) { FlexGrid1->removeRow(row - 1); }

void frmMakeScript::swapEntries(int a, int b)
{
    for (int c = 0; c < 10; ++c) {
        // takeItem detaches an item without deleting it. Both must be out before either is put
        // back, because setItem deletes whatever item still occupies the cell. Text and colours
        // travel together.
        QTableWidgetItem* first = FlexGrid1->takeItem(a - 1, c);
        QTableWidgetItem* second = FlexGrid1->takeItem(b - 1, c);
        FlexGrid1->setItem(a - 1, c, second);
        FlexGrid1->setItem(b - 1, c, first);
    }
}

// Clears first, so selection, panels and buttons start over with the new group. Painting is off
// while rows are filled to avoid drawing each one.
void frmMakeScript::setEntries(const QList<QStringList>& rows, const QList<bool>& notDue)
{
    clearEntries();
    FlexGrid1->setUpdatesEnabled(false);
    FlexGrid1->setRowCount(int(rows.size()));
    for (int i = 0; i < rows.size(); ++i) {
        fillEntry(i + 1, rows[i]);
        // A list shorter than the rows reads as false, which leaves the remaining serials green.
        if (notDue.value(i)) FlexGrid1->item(i, 0)->setBackground(notDueRed);
    }
    FlexGrid1->setUpdatesEnabled(true);
}

// Also forgets the clicked and dragged rows, since their numbers mean nothing in another group.
// GridCopy is left alone, so rows copied from one group can be pasted into the next.
void frmMakeScript::clearEntries()
{
    FlexGrid1->setRowCount(0);
    SelectedRow = SelStartRow = SelEndRow = 0;
    showAdvertiserPanel(false);
    showTimePanel(false);
    cmdRemove->setEnabled(false);
    UpDown1->setEnabled(false);
}

void frmMakeScript::markChanged() { lblChanged->setText(QStringLiteral("1")); }

// Renumbers column 0 from 1 after rows have been added, removed or swapped. The current row is
// kept, but the current cell moves to the Ad column; with no current row, or one past the end, it
// is left as it is.
void frmMakeScript::UpdateSerialNos()
{
    const int remembered = FlexGrid1->currentRow();
    for (int r = 1; r <= entryCount(); ++r)
        setCell(r, 0, QString::number(r));
    if (remembered >= 0 && remembered < entryCount()) FlexGrid1->setCurrentCell(remembered, 1);
}

void frmMakeScript::showAdvertiserPanel(bool show) { picAdvDetails->setVisible(show); }
void frmMakeScript::showTimePanel(bool show) { picTimeDetails->setVisible(show); }

// Remembers the name in Label15, which Add, Insert and GetVarsFromTad read later. Open is switched
// off for movies and animations.
void frmMakeScript::File1_Click()
{
    const QString name = File1->fileName();
    Label15->setText(name);
    cmdAdd->setEnabled(true);
    cmdIns->setEnabled(true);
    Command1->setEnabled(!isMovieOrAnimation(name));
}

// Picks the panel by column: 2, 4 and 5 open dates and play time, 1 and 6 onwards open the
// advertiser details. A click on the serial in column 0 only hides the advertiser panel. The
// clicked row is stored for Insert and Move.
void frmMakeScript::FlexGrid1_Click()
{
    const int row = currentRow();
    const int column = FlexGrid1->currentColumn();
    if (row < 1) return;
    cmdRemove->setEnabled(true);
    SelectedRow = qint16(row);
    if (column >= 6) {
        showAdvertiserPanel(true);
        showTimePanel(false);
    } else {
        showAdvertiserPanel(false);
    }
    if (column == 2 || column == 4 || column == 5) {
        const QDate from = AdDates::parse(cell(row, 2));
        const QDate to = AdDates::parse(cell(row, 4));
        // A cell that does not parse as a date leaves its picker on the date it already shows.
        if (from.isValid()) DTPicker1->setDate(from);
        if (to.isValid()) DTPicker2->setDate(to);
        Text1->setText(cell(row, 5));
        showTimePanel(true);
        showAdvertiserPanel(false);
        // The arrows work from the Ad and advertiser columns only; a click in a date or time
        // column turns them off.
        UpDown1->setEnabled(false);
    }
    if (column == 1 || column >= 6) {
        showAdvertiserPanel(true);
        showTimePanel(false);
        txtAdvName->setText(cell(row, 6));
        // An empty cell shows as 0, and the cast drops any fraction, so 1500.75 shows as 1500.
        txtAmtBilled->setText(QString::number(qint64(Vb::Val(cell(row, 7)))));
        txtAmtRecd->setText(QString::number(qint64(Vb::Val(cell(row, 8)))));
        txtRemark->setText(cell(row, 9));
        cmdCopy->setEnabled(true);
        cmdPaste->setEnabled(true);
        UpDown1->setEnabled(true);
    }
}

// Shared by the key filter and the Remove button. A code other than VirtualKey::Delete only
// renumbers.
void frmMakeScript::FlexGrid1_KeyDown(int key)
{
    if (key != VirtualKey::Delete) {
        UpdateSerialNos();
        return;
    }
    const int n = entryCount();
    if (n == 0) return;
    // A single entry is removed even when no cell is current; with more entries a current row is
    // required.
    if (n == 1) {
        FlexGrid1->setRowCount(0);
        markChanged();
        return;
    }
    const int row = currentRow();
    if (row < 1) return;
    removeEntry(row);
    markChanged();
    UpdateSerialNos();
}

void frmMakeScript::cmdAdd_Click()
{
    markChanged();
    // Both counts are read before the row goes in, so in a group of 4 the new entry is number 5.
    // It starts with a fixed From Date, the hidden From Time and a To Date one year ahead; the
    // rest is empty.
    insertEntry(entryCount() + 1,
        { QString::number(entryCount() + 1), Label15->text(), QStringLiteral("01-Jan-2021"),
            QStringLiteral("0001"), newRowToDate(), {}, {}, {}, {}, {} });
    UpdateSerialNos();
}

// Puts the new ad in the place of the clicked row and pushes that row down. SelectedRow can be out
// of range after removals, so it is clamped: with 4 entries, 0 becomes 1 and 9 becomes 5.
void frmMakeScript::cmdIns_Click()
{
    markChanged();
    // Before any click the row goes first; past the last row it is added at the end.
    const int at = std::clamp<int>(SelectedRow, 1, entryCount() + 1);
    // The serial is left empty because UpdateSerialNos numbers every row right afterwards.
    insertEntry(at,
        { {}, Label15->text(), QStringLiteral("01-Jan-2021"), QStringLiteral("0001"), newRowToDate(), {}, {},
            {}, {}, {} });
    UpdateSerialNos();
}

void frmMakeScript::cmdRemove_Click()
{
    markChanged();
    // Takes the same path as the Delete key, so it removes the table's current row, not
    // SelectedRow.
    FlexGrid1_KeyDown(VirtualKey::Delete);
}

// Works on the row clicked last. With SelectedRow 3, move(-1) swaps entries 3 and 2, renumbers
// them, makes table row 1 current and sets SelectedRow to 2, so pressing again carries the same ad
// further.
void frmMakeScript::move(int step)
{
    const int from = SelectedRow;
    const int to = from + step;
    // Stops at the first and last entry, and also covers a SelectedRow of 0 or one left past the
    // end by a removal.
    if (from < 1 || from > entryCount() || to < 1 || to > entryCount()) return;
    markChanged();
    // The row's live cells change places with its neighbour's, so nothing
    // edited since the click is lost.
    swapEntries(from, to);
    // The old serials travelled with the swapped cells and have to be put back in order.
    UpdateSerialNos();
    FlexGrid1->setCurrentCell(to - 1, 1);
    SelectedRow = qint16(to);
}

void frmMakeScript::UpDown1_DownClick() { move(1); }
void frmMakeScript::UpDown1_UpClick() { move(-1); }

// Copies the rows between the mouse press and release into GridCopy. In an empty group it empties
// the clipboard; with a range outside the group it leaves the earlier copy in place.
void frmMakeScript::cmdCopy_Click()
{
    if (entryCount() == 0) {
        GridCopy->setRowCount(0);
        return;
    }
    if (SelStartRow < 1 || SelEndRow < 1 || SelStartRow > entryCount() || SelEndRow > entryCount()) return;
    GridCopy->setRowCount(0);
    // A drag may go upwards: a press on 4 and a release on 2 still copies entries 2, 3 and 4, in
    // that order.
    const int first = std::min(SelStartRow, SelEndRow);
    const int last = std::max(SelStartRow, SelEndRow);
    GridCopy->setRowCount(last - first + 1);
    for (int r = first; r <= last; ++r)
        for (int c = 0; c < 10; ++c)
            GridCopy->setItem(r - first, c, FlexGrid1->item(r - 1, c)->clone());
}

// Appends the copied rows at the end of the group, wherever the current row is. GridCopy is not
// emptied, so the same rows can be pasted again.
void frmMakeScript::cmdPaste_Click()
{
    for (int i = 0; i < GridCopy->rowCount(); ++i) {
        QStringList cells { QString() };
        for (int c = 1; c < 10; ++c)
            cells << (GridCopy->item(i, c) ? GridCopy->item(i, c)->text() : QString());
        const int row = entryCount() + 1;
        insertEntry(row, cells);
        // insertEntry paints the whole row green; the serial and ad cells then get back their
        // copied colours, which are the ones that mark rows not due and ads that failed
        // validation.
        for (int c : { 0, 1 })
            if (const QTableWidgetItem* from = GridCopy->item(i, c))
                FlexGrid1->item(row - 1, c)->setBackground(from->background());
        markChanged();
        // Lets the window repaint between rows. The end of the grid is worked out anew on each
        // pass, as events handled here can change it.
        QCoreApplication::processEvents();
    }
    // Numbers the rows directly instead of through UpdateSerialNos, which would move the current
    // cell.
    for (int r = 1; r <= entryCount(); ++r)
        setCell(r, 0, QString::number(r));
}

// Writes the advertiser details to the current row. An empty advertiser name writes nothing at
// all, not even the disable date.
void frmMakeScript::Command5_Click()
{
    const int row = currentRow();
    if (txtAdvName->text().isEmpty() || row < 1) return;
    markChanged();
    setCell(row, 6, txtAdvName->text());
    setCell(row, 7, txtAmtBilled->text());
    setCell(row, 8, txtAmtRecd->text());
    setCell(row, 9, txtRemark->text());
    // Only To Date changes; From Date and the play time stay as they were.
    if (chkDisable->isChecked()) setCell(row, 4, disabledDate);
    // The fields are emptied once used, so a second OK does nothing until a name is there again,
    // and the disable tick is not carried over to the next ad.
    txtAdvName->clear();
    txtAmtBilled->setText(QStringLiteral("0"));
    txtAmtRecd->setText(QStringLiteral("0"));
    txtRemark->clear();
    chkDisable->setChecked(false);
}

void frmMakeScript::Command6_Click()
{
    const int row = currentRow();
    if (row < 1) return;
    markChanged();
    setCell(row, 2, AdDates::text(DTPicker1->date()));
    setCell(row, 4, AdDates::text(DTPicker2->date()));
    setCell(row, 5, Text1->text());
}

// Stores the scroll setting first, then the group, so the setting is written even when the group
// file fails.
bool frmMakeScript::SaveSeq()
{
    SettingsFile::writeSetting(QStringLiteral("RefreshScrolls"), Settings.scroll.RefreshScrolls,
        qint16(Check1->isChecked() ? 1 : 0));
    bool saved = false;
    ErrorTrap::show(QStringLiteral("Error when saving the Ad Group SSEQ"), [&] {
        // The name is checked before it becomes part of a path. `saved` turns true only after the
        // write has returned, so an error at either step gives false.
        SafeFileName::require(lblSeqFile->text());
        const QString path
            = App.DataFolder + QStringLiteral("\\scripts\\") + lblSeqFile->text() + QStringLiteral(".sc");
        AdGroupFile::write(path, AdGroupFile::fromGrid(entries()));
        saved = true;
    });
    return saved;
}

void frmMakeScript::cmdSave_Click()
{
    // The flag is cleared only after a successful write, so a failed save still makes Exit ask.
    if (SaveSeq()) lblChanged->setText(QStringLiteral("0"));
}

// With unsaved edits this only asks; the closing is done by the route registered under "3".
void frmMakeScript::cmdExit_Click()
{
    if (lblChanged->text() != QLatin1String("0"))
        SharedHelpers::ShowYesNo(QStringLiteral("Exit Ad File"),
            QStringLiteral("Ad File is not saved after changes...\n Exit anyway?"), QStringLiteral("3"));
    else
        close();
}

// Ties each question key to its follow-up: "3" closes after cmdExit_Click, "4" deletes after
// Command3_Click, "5" picks the export format after GoaheadED, "ED" takes the export name and "DA"
// the replica's name. A key must match the one passed when asking. When the window has gone, the
// reply does nothing.
void frmMakeScript::registerReplies()
{
    ReplyRoutes::setYesNo(QStringLiteral("3"), [](qint32&) {
        if (frmMakeScript* w = builder()) w->close();
    });
    ReplyRoutes::setYesNo(QStringLiteral("4"), [](qint32&) {
        if (frmMakeScript* w = builder()) w->GA4();
    });
    ReplyRoutes::setYesNo(QStringLiteral("5"), [](qint32& answer) {
        if (frmMakeScript* w = builder()) w->GA5(answer);
    });
    ReplyRoutes::setInput(QStringLiteral("ED"), [](QString& name) {
        if (frmMakeScript* w = builder()) w->GoaheadED(name);
    });
    ReplyRoutes::setInput(QStringLiteral("DA"), [](QString& name) {
        if (frmMakeScript* w = builder()) w->GoaheadDA(name);
    });
}
