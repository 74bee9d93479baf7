// The day-schedule panel: building it into the operator window, the day and
// its file, the grid's handlers and placing lists into slots.
#include "DaySchedulePanel.h"

#include "DayFile.h"
#include "DayGridMarks.h"
#include "DayGridModel.h"
#include "ListChecks.h"
#include "SchedulePaths.h"
#include "ScheduleWindows.h"
#include "SlotPlacement.h"
#include "WizardSlots.h"
#include "core/AppGlobals.h"
#include "core/DebugCheckpoint.h"
#include "core/Forms.h"
#include "core/Settings.h"
#include "frmTBPLSelect.h"
#include "platform/ErrorTrap.h"
#include "platform/Log.h"
#include "platform/RuntimeError.h"
#include "platform/SharedHelpers.h"
#include "platform/VbValue.h"
#include "platform/WinPath.h"
#include "playlist/TimeText.h"
#include "playlist/frmMovieData.h"
#include "ui/CalendarButtons.h"

#include <QCalendarWidget>
#include <QCoreApplication>
#include <QCursor>
#include <QEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Keeps the panel laid over the operator window's playlist page.
class OverlayFollower : public QObject {
public:
    OverlayFollower(QWidget* page, QWidget* overlay)
        : QObject(overlay)
        , m_overlay(overlay)
    {
        page->installEventFilter(this);
        m_overlay->setGeometry(page->rect());
        m_overlay->raise();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Resize) m_overlay->setGeometry(static_cast<QWidget*>(watched)->rect());
        return false;
    }

private:
    QWidget* m_overlay;
};

QPushButton* button(const char* name, const char* caption, QWidget* parent)
{
    auto* b = new QPushButton(QString::fromLatin1(caption), parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

QLabel* label(const char* name, QWidget* parent)
{
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

}

DaySchedulePanel* DaySchedulePanel::find()
{
    frmMovieData* window = frmMovieData::loaded();
    return window && window->Picture16 ? window->Picture16->findChild<DaySchedulePanel*>() : nullptr;
}

void DaySchedulePanel::attach(frmMovieData& window)
{
    QWidget* area = window.Picture16;
    if (!area->layout()) new QVBoxLayout(area);
    area->layout()->setContentsMargins(0, 0, 0, 0);
    auto* panel = new DaySchedulePanel(window);
    area->layout()->addWidget(panel);
    if (area->parentWidget()) new OverlayFollower(area->parentWidget(), area);
    panel->connectWindowButtons();

    if (Settings.playout.TimeBasedPlayout != 1 || App.EditionLive) return;
    ErrorTrap::show(QStringLiteral("Error when Loading Time Based Schedule LTBS"), [&] {
        panel->loadtflex();
        const QDate today = QDate::currentDate();
        panel->MonthView1->setSelectedDate(today);
        panel->m_shown = today;
        panel->varLblDate->setText(SchedulePaths::dateText(today));
        panel->loadShownDay();
        panel->Command43_Click();
        QCoreApplication::processEvents();
        panel->setTopRow(QTime::currentTime().hour() * 12 + DayGrid::FirstSlotRow);
    });
}

DaySchedulePanel::DaySchedulePanel(frmMovieData& window)
    : QWidget(window.Picture16)
    , m_window(window)
    , m_shown(QDate::currentDate())
{
    setObjectName(QStringLiteral("DaySchedulePanel"));
    buildControls();
    applyEditionLayout();
    connectHandlers();
}

void DaySchedulePanel::buildControls()
{
    auto* top = new QVBoxLayout(this);
    auto* head = new QHBoxLayout;
    top->addLayout(head);
    MonthView1 = new QCalendarWidget(this);
    MonthView1->setObjectName(QStringLiteral("MonthView1"));
    nameCalendarButtons(*MonthView1);
    MonthView1->setMaximumSize(280, 200);
    head->addWidget(MonthView1);

    auto* side = new QVBoxLayout;
    head->addLayout(side, 1);
    varLblDate = label("varLblDate", this);
    Label26 = label("Label26", this);
    lblStatus = label("lblStatus", this);
    for (QLabel* l : { varLblDate, Label26, lblStatus })
        side->addWidget(l);
    auto* buttons = new QGridLayout;
    side->addLayout(buttons);
    Command41 = button("Command41", "Save", this);
    Command45 = button("Command45", "Go to Top", this);
    Command46 = button("Command46", "Clear", this);
    Command18 = button("Command18", "Go to Current Hour", this);
    Command47 = button("Command47", "Remove", this);
    Command49 = button("Command49", "Copy Track", this);
    Command50 = button("Command50", "Paste Track", this);
    Command31 = button("Command31", "Copy Day Schedule", this);
    cmdExportSchedule = button("cmdExportSchedule", "Export Schedule", this);
    Command11 = button("Command11", "Manage Schedules", this);
    Command42 = button("Command42", "Playlist", this);
    int n = 0;
    for (QPushButton* b : { Command41, Command45, Command46, Command18, Command47, Command49, Command50,
             Command31, cmdExportSchedule, Command11, Command42 }) {
        buttons->addWidget(b, n / 4, n % 4);
        ++n;
    }
    side->addStretch(1);

    MSHFlexGrid1 = new QTableView(this);
    MSHFlexGrid1->setObjectName(QStringLiteral("MSHFlexGrid1"));
    m_model = new DayGridModel(m_grid, MSHFlexGrid1);
    MSHFlexGrid1->setModel(m_model);
    MSHFlexGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    MSHFlexGrid1->setSelectionBehavior(QAbstractItemView::SelectItems);
    MSHFlexGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    MSHFlexGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    MSHFlexGrid1->verticalHeader()->hide();
    MSHFlexGrid1->verticalHeader()->setDefaultSectionSize(18);
    top->addWidget(MSHFlexGrid1, 1);

    mnuTimeBased = new QMenu(QStringLiteral("TimeBased"), this);
    mnuTimeBased->setObjectName(QStringLiteral("mnuTimeBased"));
    mnuPlayNS = mnuTimeBased->addAction(QStringLiteral("Play Non-Stop (Skip Wiz Ads)"));
    mnuPlayNS->setObjectName(QStringLiteral("mnuPlayNS"));
    mnuRemovePlayNS = mnuTimeBased->addAction(QStringLiteral("Remove Play Non-Stop"));
    mnuRemovePlayNS->setObjectName(QStringLiteral("mnuRemovePlayNS"));
}

void DaySchedulePanel::applyEditionLayout()
{
    QString movieHeading = QStringLiteral("Movie Track");
    if (App.EditionLive) movieHeading = QStringLiteral("Live Track");
    if (App.EditionNews || App.EditionNewsPro) movieHeading = QStringLiteral("News Track");
    if (App.EditionRadio) movieHeading = QStringLiteral("Program Track");
    m_grid.setHeadings(movieHeading);
    // Widths in twips; 0 hides a column.
    const int live = App.EditionLive ? 0 : 3000;
    const int widths[DayGrid::ColumnCount] = { 1200, live, 3000, 0, 0, 0, 0, 0, live, 0 };
    for (int c = 0; c < DayGrid::ColumnCount; ++c) {
        MSHFlexGrid1->setColumnHidden(c, widths[c] == 0);
        if (widths[c]) MSHFlexGrid1->setColumnWidth(c, widths[c] / 15);
    }
    m_model->refresh();
}

void DaySchedulePanel::connectHandlers()
{
    auto on = [this](QPushButton* b, const char* tag, std::function<void()> handler) {
        onClick(b, tag, std::move(handler));
    };
    on(Command41, "SVTL", [this] { SaveTimeList(); });
    on(Command45, "GTOP", [this] { setTopRow(1); });
    on(Command46, "CLR", [] { SharedHelpers::ShowYesNo("Clear!", "Clear Full List?", "10"); });
    on(Command18, "GTCH", [this] { Command18_Click(); });
    on(Command47, "REM", [this] { Command47_Click(); });
    on(Command49, "CPTR", [this] { Command49_Click(); });
    on(Command50, "PSTR", [this] { Command50_Click(); });
    on(Command31, "CPDY", [this] { Command31_Click(); });
    on(cmdExportSchedule, "EXSC", [this] { cmdExportSchedule_Click(); });
    on(Command11, "MNSC", [this] { Command11_Click(); });
    on(Command42, "PLST", [this] { Command42_Click(); });
    ErrorTrap::connect(mnuPlayNS, &QAction::triggered, this, QStringLiteral("Error in Day Schedule PLNS"),
        [this](auto&&...) { mnuPlayNS_Click(); });
    ErrorTrap::connect(mnuRemovePlayNS, &QAction::triggered, this,
        QStringLiteral("Error in Day Schedule RMNS"), [this](auto&&...) { mnuRemovePlayNS_Click(); });
    ErrorTrap::connect(MonthView1, &QCalendarWidget::clicked, this,
        QStringLiteral("Error in Day Schedule DTCH"),
        [this](const QDate& date) { MonthView1_DateClick(date); });
    ErrorTrap::connect(MSHFlexGrid1, &QTableView::clicked, this, QStringLiteral("Error in Day Schedule GRCL"),
        [this](auto&&...) { MSHFlexGrid1_Click(); });
    ErrorTrap::connect(MSHFlexGrid1, &QTableView::doubleClicked, this,
        QStringLiteral("Error in Day Schedule GRDC"), [this](auto&&...) { MSHFlexGrid1_DblClick(); });
    ErrorTrap::connect(MSHFlexGrid1, &QWidget::customContextMenuRequested, this,
        QStringLiteral("Error in Day Schedule GRMD"), [this](const QPoint& at) {
            const QModelIndex index = MSHFlexGrid1->indexAt(at);
            if (index.isValid()) MSHFlexGrid1->setCurrentIndex(index);
            MSHFlexGrid1_RightClick();
        });
}

void DaySchedulePanel::onClick(QPushButton* button, const char* tag, std::function<void()> handler)
{
    ErrorTrap::connect(button, &QPushButton::clicked, this,
        QStringLiteral("Error in Day Schedule ") + QLatin1String(tag),
        [handler = std::move(handler)](bool) { handler(); });
}

void DaySchedulePanel::setCell(int row, int column, const QString& text)
{
    m_grid.setCell(row, column, text);
    m_model->refresh();
}

int DaySchedulePanel::Row() const
{
    const QModelIndex current = MSHFlexGrid1->currentIndex();
    return current.isValid() ? DayGridModel::gridRow(current) : 0;
}

int DaySchedulePanel::Col() const
{
    const QModelIndex current = MSHFlexGrid1->currentIndex();
    return current.isValid() ? current.column() : 0;
}

void DaySchedulePanel::setCurrentCell(int row, int column)
{
    if (row < 1 || row >= DayGrid::RowCount) return;
    MSHFlexGrid1->selectionModel()->setCurrentIndex(
        m_model->index(row - 1, column), QItemSelectionModel::ClearAndSelect);
}

int DaySchedulePanel::TopRow() const { return MSHFlexGrid1->rowAt(0) + 1; }

void DaySchedulePanel::setTopRow(int row)
{
    if (row < 1 || row >= DayGrid::RowCount) return;
    MSHFlexGrid1->scrollTo(m_model->index(row - 1, 0), QAbstractItemView::PositionAtTop);
}

MediaFolders DaySchedulePanel::mediaFolders() const
{
    return MediaFolders::fromSettings(m_window.ExtraFolderPaths);
}

void DaySchedulePanel::refresh() { m_model->refresh(); }

void DaySchedulePanel::checkpoint(const QString& marker) const
{
    DebugCheckpoint::write(App.DataFolder, Settings.playout.DebugVersion, marker);
}

// ---- The day and its file.

void DaySchedulePanel::loadtflex()
{
    m_grid = DayGrid();
    applyEditionLayout();
    m_grid.setCell(DayGrid::FirstSlotRow, DayGrid::TimeColumn, QStringLiteral("00:00:00"));
    FillSlotTimes();
    setTopRow(74);
}

void DaySchedulePanel::FillSlotTimes()
{
    m_grid.fillSlotTimes();
    refresh();
}

void DaySchedulePanel::ClearDayGrid()
{
    m_grid.clearTracks();
    refresh();
    checkpoint(QStringLiteral("CALCLK-10.1"));
}

void DaySchedulePanel::openTlimeList()
{
    const QString date = SchedulePaths::dateText(m_shown);
    lblStatus->setText("Loading Schedule for " + date);
    ErrorTrap::show(QStringLiteral("Error when Loading Time List OTL"), [&] {
        const QList<DayScheduleSlot> records = DayFile::read(SchedulePaths::dayFile(m_shown));
        // The caption names the day shown, a new one as much as a saved one.
        Label26->setText("Program  Date :   " + date);
        if (!records.isEmpty()) {
            m_grid.load(records);
            lblStatus->setText("Done Loading Schedule for " + date);
            checkpoint(QStringLiteral("CALCLK-10.2"));
        } else {
            lblStatus->setText("Making New Play List for " + date);
            m_grid.fillSlotTimes();
            lblStatus->setText("Finished Making New Play List for " + date);
        }
    });
    refresh();
}

bool DaySchedulePanel::SaveTimeList()
{
    checkpoint(QStringLiteral("CALCLK-11.C"));
    // A grid that was never loaded (playlist mode) would write a day without slot times.
    if (!m_grid.holdsDay()) return true;
    const QString date = SchedulePaths::dateText(m_shown);
    const DayGrid::SaveRecords save = m_grid.toRecords();
    if (save.badRow >= 0) {
        SharedHelpers::ShowMessage("Schedule for " + date + " Not Saved.... The length "
            + m_grid.cell(save.badRow, save.badColumn) + " in the slot "
            + m_grid.cell(save.badRow, DayGrid::TimeColumn) + " is too large\rThe saved schedule is kept");
        return false;
    }
    for (int row : save.tooLongRows)
        SharedHelpers::ShowMessage("Cannot add this playlist "
            + Vb::Trim(m_grid.cell(row, DayGrid::MovieColumn))
            + " as its too Long....\rShorten the playlist to 8 Hrs and try again");
    try {
        DayFile::write(SchedulePaths::dayFile(m_shown), save.records);
    } catch (const RuntimeError& e) {
        qCWarning(logSchedule) << "day file not saved" << date << e.number();
        SharedHelpers::ShowMessage("Error when Saving Schedule for " + date + " STL" + Vb::Str(e.number())
            + "\rThe saved schedule is kept");
        return false;
    }
    ErrorTrap::show(QStringLiteral("Error when Saving Time List copy STLT"),
        [&] { DayFile::writeTextCopy(SchedulePaths::dayTextCopy(m_shown), save.records); });
    checkpoint(QStringLiteral("CALCLK-11.D"));
    return true;
}

void DaySchedulePanel::PaintGrid()
{
    checkpoint(QStringLiteral("CALCLK-PG.1"));
    DayGridMarks::clearRuns(m_grid);
    checkpoint(QStringLiteral("CALCLK-PG.2"));
    DayGridMarks::paintAdRuns(m_grid);
    checkpoint(QStringLiteral("CALCLK-12"));
    if (!DayGridMarks::paintMovieRuns(m_grid)) {
        refresh();
        SharedHelpers::ShowMessage(DayGridMarks::oldFormatText());
        return;
    }
    checkpoint(QStringLiteral("CALCLK-13"));
    ValidateDayLists();
    checkpoint(QStringLiteral("CALCLK-14"));
    refresh();
}

void DaySchedulePanel::ValidateDayLists()
{
    ListChecker lists(mediaFolders());
    const QStringList bad = DayGridMarks::validate(m_grid, lists);
    refresh();
    if (!bad.isEmpty()) SharedHelpers::ShowMessage(DayGridMarks::warningText(bad));
}

void DaySchedulePanel::GA10()
{
    ClearDayGrid();
    PaintGrid();
}

void DaySchedulePanel::MonthView1_DateClick(const QDate& date)
{
    // The day shown is saved first; when it cannot be, it stays on screen
    // so that its edits are not lost.
    if (!SaveTimeList()) {
        MonthView1->setSelectedDate(m_shown);
        return;
    }
    m_shown = date;
    varLblDate->setText(SchedulePaths::dateText(date));
    checkpoint(QStringLiteral("CALCLK-10"));
    ClearDayGrid();
    loadShownDay();
    Command41->setEnabled(true);
    checkpoint(QStringLiteral("CALCLK-15"));
}

// ---- The grid's handlers.

void DaySchedulePanel::MSHFlexGrid1_Click()
{
    const int row = Row();
    const int seconds = int(Vb::roundHalfEven(
        m_grid.number(row, Col() == DayGrid::MovieColumn ? DayGrid::MovDurColumn : DayGrid::AdDurnColumn)));
    if (seconds > 0)
        lblStatus->setText(m_grid.cell(row, Col()) + " - Duration " + TimeText::SecondsToHMS(seconds));
}

void DaySchedulePanel::MSHFlexGrid1_RightClick()
{
    const int column = Col();
    if ((column == DayGrid::MovieColumn || column == DayGrid::AdColumn)
        && !Vb::Trim(cell(Row(), column)).isEmpty())
        mnuTimeBased->popup(QCursor::pos());
}

void DaySchedulePanel::MSHFlexGrid1_DblClick()
{
    const int row = Row();
    const int column = Col();
    if (row <= 1 || frmTBPLSelect::ListSelectBusy == 1) return;
    if ((App.EditionLive || App.EditionSports)
        && (column == DayGrid::MovieColumn || column == DayGrid::FillerColumn))
        return;
    if (column == DayGrid::FillerColumn) {
        ScheduleWindows::open(QStringLiteral("frmNSetFillerCat"));
        return;
    }
    if (column != DayGrid::MovieColumn && column != DayGrid::AdColumn) return;
    if (column == DayGrid::MovieColumn && m_grid.coverage(row) == DayGrid::Coverage::Covered)
        SharedHelpers::ShowMessage(
            QStringLiteral("Note that this Time slot is already taken by Movie Or Ad Track...."));
    auto* chooser = static_cast<frmTBPLSelect*>(ScheduleWindows::open(QStringLiteral("frmTBPLSelect")));
    if (column == DayGrid::MovieColumn)
        chooser->chooseFrom(SchedulePaths::movieLists(), QStringLiteral("Movie Lists"), QStringLiteral("M"));
    else
        chooser->chooseFrom(SchedulePaths::adLists(), QStringLiteral("Ad Lists"), QStringLiteral("A"));
}

// ---- Placing lists.

void DaySchedulePanel::REFSelected(
    const QString& path, const QString& title, const QString& kind, qint32 seconds)
{
    if (QWidget* chooser = Forms::find(QStringLiteral("frmTBPLSelect"))) chooser->close();
    // Nothing is placed outside the slot rows (the headings, row 1).
    if (path.isEmpty() || Row() < DayGrid::FirstSlotRow) {
        PaintGrid();
        return;
    }
    const bool movie = kind == u"M";
    const qint64 length = title == u"LIVE+" ? seconds : ListLengths::getDurationOfREF(path, mediaFolders());
    // The chosen list lands in its own track of the current row.
    const SlotPlacement::Result placed = SlotPlacement::place(
        m_grid, Row(), movie ? DayGrid::MovieColumn : DayGrid::AdColumn, title, movie, length);
    if (placed.refused) {
        SharedHelpers::ShowMessage("Cannot add this playlist " + Vb::Trim(path)
            + " as its too Long....\rShorten the playlist to 8 Hrs and try again");
        return;
    }
    setCurrentCell(placed.row, placed.column);
    PaintGrid();
    if (placed.carried >= 1) {
        setCurrentCell(DayGrid::LastSlotRow, placed.column);
        SpillToNextDay(placed.carried);
    }
}

void DaySchedulePanel::SpillToNextDay(int count)
{
    ErrorTrap::show(QStringLiteral("Error when Writing Next Day Schedule STND"), [&] {
        DayFile::writeFirst(
            SchedulePaths::dayFile(m_shown.addDays(1)), SlotPlacement::spillRecord(m_grid, count));
    });
}

// ---- Fixed-time wizard entries.

void DaySchedulePanel::CheckSlotzDayAllDays()
{
    checkpoint(QStringLiteral("CALCLK-11.0"));
    WizardSlots::superimposeDaily(m_grid, SlotListFolder());
    checkpoint(QStringLiteral("CALCLK-11.5"));
    refresh();
}

void DaySchedulePanel::CheckSlotzDaySpecific()
{
    checkpoint(QStringLiteral("CALCLK-11.A"));
    WizardSlots::superimposeWeekday(m_grid, SlotListFolder(), m_shown);
    checkpoint(QStringLiteral("CALCLK-11.B"));
    refresh();
}

bool DaySchedulePanel::superimposeWizardEntries()
{
    const DayGrid before = m_grid;
    ErrorTrap::show(QStringLiteral("Error when Setting Wizard Ads SIAW"), [&] {
        CheckSlotzDayAllDays();
        CheckSlotzDaySpecific();
    });
    return !(m_grid == before);
}

void DaySchedulePanel::SuperImposeAdWizardList()
{
    const bool changed = superimposeWizardEntries();
    // Passes that changed nothing leave a saved day as it is (the operator's
    // edits wait for Save); a damaged one is saved from what was read of it
    // (and kept beside it).
    const QString day = SchedulePaths::dayFile(m_shown);
    if (!changed && WinPath::fileExists(day) && DayFile::readsWhole(day)) return;
    SaveTimeList();
}

void DaySchedulePanel::loadShownDay()
{
    openTlimeList();
    superimposeWizardEntries();
    // Marked after the wizard's entries, so that their runs are marked too and
    // the next load of the same day finds nothing to change.
    PaintGrid();
    // The file takes the day as its load leaves it when that differs from
    // what it holds, and is left alone otherwise.
    if (!DayFile::holdsRecords(SchedulePaths::dayFile(m_shown), m_grid.toRecords().records)) SaveTimeList();
}
