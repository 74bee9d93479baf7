#include "frmAdWizard.h"

#include "DaySchedulePanel.h"
#include "FileListBox.h"
#include "SchedulePaths.h"
#include "ScheduleWindows.h"
#include "WizardAdEntry.h"
#include "WizardSlots.h"
#include "core/AppGlobals.h"
#include "core/Settings.h"
#include "media/Cadmer.h"
#include "platform/ErrorTrap.h"
#include "platform/Log.h"
#include "platform/RuntimeError.h"
#include "platform/SharedHelpers.h"
#include "platform/VbValue.h"
#include "platform/WinPath.h"
#include "playlist/OutputWindow.h"
#include "playlist/SessionState.h"
#include "ui/CalendarButtons.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTime>
#include <cmath>

namespace {

constexpr int SlotRows = 287;
enum AdColumn { SnoColumn, FileColumn, FromColumn, ToColumn, DurColumn };
const QColor Yellow(255, 255, 0);
const QColor Green(0, 255, 0);

// A new ad runs a year from today: a last date already past would keep the
// operator's first ad off the air.
QString newAdToDate() { return SchedulePaths::dateText(QDate::currentDate().addYears(1)); }

QTableWidgetItem* itemAt(QTableWidget* table, int row, int column)
{
    QTableWidgetItem* item = table->item(row, column);
    if (!item) {
        item = new QTableWidgetItem;
        table->setItem(row, column, item);
    }
    return item;
}

}

frmAdWizard::frmAdWizard()
{
    setObjectName(QStringLiteral("frmAdWizard"));
    buildControls();
    connectHandlers();
    Form_Load();
}

// The player owns its picture widget, which sits among ours: it goes first.
frmAdWizard::~frmAdWizard() { delete Cadmer1; }

void frmAdWizard::buildControls()
{
    auto* layout = new QGridLayout(this);
    auto* days = new QLabel(QStringLiteral("Days :"), this);
    Combo1 = new QComboBox(this);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->setToolTip(QStringLiteral("Various options - Weekdays and Daily"));
    layout->addWidget(days, 0, 0);
    layout->addWidget(Combo1, 0, 1);

    layout->addWidget(new QLabel(QStringLiteral("Ad Slot"), this), 1, 0);
    MSHFlexGrid1 = new QTableWidget(SlotRows, 2, this);
    MSHFlexGrid1->setObjectName(QStringLiteral("MSHFlexGrid1"));
    MSHFlexGrid1->setToolTip(
        QStringLiteral("These are various slots for which you can set the Fixed Time Ads"));
    MSHFlexGrid1->horizontalHeader()->hide();
    MSHFlexGrid1->verticalHeader()->hide();
    MSHFlexGrid1->verticalHeader()->setDefaultSectionSize(18);
    MSHFlexGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    MSHFlexGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    layout->addWidget(MSHFlexGrid1, 2, 0, 6, 2);

    Label2 = new QLabel(QStringLiteral("Ad Slot Time"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    layout->addWidget(Label2, 0, 2);
    layout->addWidget(new QLabel(QStringLiteral("Files in Spot Ad Folder"), this), 1, 2);
    File1 = new FileListBox(QStringLiteral("File1"), this);
    File1->setEnabled(false);
    layout->addWidget(File1, 2, 2, 3, 1);
    layout->addWidget(new QLabel(QStringLiteral("Ad Preview"), this), 1, 3);
    Cadmer1 = Players::make(this);
    Cadmer1->setObjectName(QStringLiteral("Cadmer1"));
    Cadmer1->widget()->setMinimumSize(200, 150);
    layout->addWidget(Cadmer1->widget(), 2, 3, 3, 2);

    auto make = [&](QPushButton*& b, const char* name, const char* caption, const char* tip) {
        b = new QPushButton(QString::fromLatin1(caption), this);
        b->setObjectName(QString::fromLatin1(name));
        if (tip) b->setToolTip(QString::fromLatin1(tip));
    };
    make(cmdAdd, "cmdAdd", "&Add", "Add the Spot ad to the slot");
    make(cmdRemove, "cmdRemove", "&Remove", "Remove the Spot Ad");
    make(cmdSave, "cmdSave", "&Save", nullptr);
    make(cmdExit, "cmdExit", "E&xit", nullptr);
    make(Command6, "Command6", "Check", "Check if the Files are present");
    make(UpDown4Down, "UpDown4Down", "Down", nullptr);
    make(UpDown4Up, "UpDown4Up", "Up", nullptr);
    make(cmdNow, "cmdNow", "&Now", "Show the current slot in the slot list");
    const char* hours[5] = { "9 AM", "12 Noon", "3 PM", "6 PM", "9 PM" };
    for (int i = 0; i < 5; ++i) {
        make(CommandHour[i], qPrintable(QStringLiteral("Command%1").arg(i + 1)), hours[i], nullptr);
        CommandHour[i]->setToolTip("Show the " + QString::fromLatin1(hours[i]) + " slot in the slot list");
    }
    int column = 2;
    for (QPushButton* b : { cmdAdd, cmdRemove, cmdSave, Command6, cmdExit })
        layout->addWidget(b, 5, column++);
    column = 0;
    for (QPushButton* b :
        { cmdNow, CommandHour[0], CommandHour[1], CommandHour[2], CommandHour[3], CommandHour[4] })
        layout->addWidget(b, 8, column++);
    for (QPushButton* b : { cmdAdd, cmdRemove, cmdSave, Command6 })
        b->setEnabled(false);

    layout->addWidget(new QLabel(QStringLiteral("Ads for Current Slot"), this), 6, 2);
    FlexSel = new QTableWidget(0, 5, this);
    FlexSel->setObjectName(QStringLiteral("FlexSel"));
    FlexSel->setToolTip(QStringLiteral("These are the ads you have for the current slot"));
    FlexSel->verticalHeader()->hide();
    FlexSel->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FlexSel->setSelectionMode(QAbstractItemView::SingleSelection);
    layout->addWidget(FlexSel, 7, 2, 1, 3);
    layout->addWidget(UpDown4Up, 6, 5);
    layout->addWidget(UpDown4Down, 7, 5);

    layout->addWidget(new QLabel(QStringLiteral("Select From-To Ad  dates"), this), 0, 5);
    MonthView1 = new QCalendarWidget(this);
    MonthView1->setObjectName(QStringLiteral("MonthView1"));
    nameCalendarButtons(*MonthView1);
    layout->addWidget(MonthView1, 1, 5, 4, 1);

    ScheduleWindows::dress(
        this, QString(), ScheduleWindows::CloseBox, cmdExit, QStringLiteral("\\QD-TBAdWizard"));
}

void frmAdWizard::connectHandlers()
{
    const QString trap = QStringLiteral("Error in Ad Wizard ");
    ErrorTrap::connect(
        Combo1, &QComboBox::activated, this, trap + "DAY", [this](int index) { Combo1_Click(index); });
    ErrorTrap::connect(MSHFlexGrid1, &QTableWidget::cellClicked, this, trap + "SLOT",
        [this](int row, int) { MSHFlexGrid1_Click(row); });
    ErrorTrap::connect(
        File1, &QListWidget::itemClicked, this, trap + "PRV", [this](auto&&...) { File1_Click(); });
    ErrorTrap::connect(
        cmdAdd, &QPushButton::clicked, this, trap + "ADD", [this](auto&&...) { cmdAdd_Click(); });
    ErrorTrap::connect(
        cmdRemove, &QPushButton::clicked, this, trap + "REM", [this](auto&&...) { cmdRemove_Click(); });
    ErrorTrap::connect(
        UpDown4Down, &QPushButton::clicked, this, trap + "DWN", [this](auto&&...) { UpDown4_DownClick(); });
    ErrorTrap::connect(
        UpDown4Up, &QPushButton::clicked, this, trap + "UP", [this](auto&&...) { UpDown4_UpClick(); });
    ErrorTrap::connect(MonthView1, &QCalendarWidget::clicked, this, trap + "DATE",
        [this](const QDate& date) { MonthView1_DateClick(date); });
    // A date typed into the month view, or reached with the arrows, is picked with Enter.
    ErrorTrap::connect(MonthView1, &QCalendarWidget::activated, this, trap + "DATE",
        [this](const QDate& date) { MonthView1_DateClick(date); });
    ErrorTrap::connect(
        Command6, &QPushButton::clicked, this, trap + "CHK", [this](auto&&...) { Command6_Click(); });
    ErrorTrap::connect(
        cmdSave, &QPushButton::clicked, this, trap + "SAVE", [this](auto&&...) { cmdSave_Click(); });
    ErrorTrap::connect(
        cmdExit, &QPushButton::clicked, this, trap + "EXIT", [this](auto&&...) { cmdExit_Click(); });
    ErrorTrap::connect(
        cmdNow, &QPushButton::clicked, this, trap + "NOW", [this](auto&&...) { cmdNow_Click(); });
    const int topRows[5] = { 107, 143, 179, 215, 251 };
    for (int i = 0; i < 5; ++i)
        ErrorTrap::connect(CommandHour[i], &QPushButton::clicked, this, trap + "HOUR",
            [this, row = topRows[i]](auto&&...) { scrollSlotsTo(row); });
    ErrorTrap::connect(FlexSel, &QTableWidget::cellClicked, this, trap + "SEL",
        [this](int, int) { cmdRemove->setEnabled(true); });
    // A cell turns white again when the selection leaves it.
    connect(FlexSel, &QTableWidget::currentCellChanged, this,
        [this](int, int, int previousRow, int previousColumn) {
            if (previousRow >= 0 && previousColumn >= 0 && FlexSel->item(previousRow, previousColumn))
                FlexSel->item(previousRow, previousColumn)->setBackground(Qt::white);
        });
}

void frmAdWizard::Form_Load()
{
    try {
        File1->setPattern(App.MediaFilePattern);
        File1->setFolder(Settings.run.AdFolder);
    } catch (const RuntimeError& e) {
        for (QWidget* w : std::initializer_list<QWidget*> { File1, MSHFlexGrid1, FlexSel })
            w->setEnabled(false);
        if (e.number() == Err::PathNotFound)
            SharedHelpers::ShowMessage(
                "Spot Ad Path has changed...  Path : " + Settings.run.AdFolder + " as set by you is invalid");
        else if (e.number() == Err::DeviceUnavailable)
            SharedHelpers::ShowMessage(QStringLiteral("Invalid Ad Path..."));
        qCInfo(logSchedule) << "ad wizard opened without the spot-ad folder" << e.number();
        return;
    }
    setWindowTitle(QStringLiteral("Ad Wizard - Set Fixed Time Ads to play on All Days"));
    ListSaved = 1;
    Combo1->addItems(
        { "Daily", "Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday" });
    Combo1->setCurrentIndex(0);
    MonthView1->setSelectedDate(QDate::currentDate());

    FlexSel->setHorizontalHeaderLabels({ "Sno", "Ad file", "From Date", "To Date", "Dur" });
    const int widths[5] = { 700, 1500, 1500, 1500, 600 };
    for (int c = 0; c < 5; ++c) {
        FlexSel->setColumnWidth(c, widths[c] / 15);
        if (c > SnoColumn) FlexSel->horizontalHeaderItem(c)->setBackground(QColor(192, 192, 192));
    }

    for (int i = 0; i < SlotRows; ++i) {
        const QString time = Vb::timeText(QTime(0, 0).addSecs(300 * (i + 1)));
        QTableWidgetItem* item = itemAt(MSHFlexGrid1, i, 0);
        item->setText(time);
        QFont font = item->font();
        font.setBold(time.endsWith(u"00:00") || time.endsWith(u"30:00"));
        item->setFont(font);
        if (time.endsWith(u"30:00")) item->setForeground(QColor(255, 0, 0));
    }
    MarkPlannedSlots();
    cmdNow_Click();
}

int frmAdWizard::CheckIfWIZAdsAreThereForThisSlot(const QString& slotCode)
{
    const QString path = SlotListFolder::path(slotCode);
    if (!SlotListFile::read(path).isEmpty()) return 1;
    SchedulePaths::removeIfPresent(path);
    return 0;
}

void frmAdWizard::MarkPlannedSlots()
{
    const SlotListFolder lists;
    // Slot lists of this day code that hold no record are deleted.
    for (const QString& code : lists.codesOfDay(m_dayCode))
        if (lists.records(code) == 0)
            ErrorTrap::ignore(QStringLiteral("MPS"), [&] { CheckIfWIZAdsAreThereForThisSlot(code); });
    for (int i = 0; i < SlotRows; ++i) {
        const QString code = WizardSlots::hhmmOf(MSHFlexGrid1->item(i, 0)->text()) + m_dayCode;
        const bool planned = lists.records(code) > 0;
        QTableWidgetItem* mark = itemAt(MSHFlexGrid1, i, 1);
        mark->setText(planned ? QStringLiteral("PLAY") : QString());
        mark->setBackground(planned ? Green : QColor(Qt::white));
    }
}

void frmAdWizard::Combo1_Click(int index)
{
    m_dayCode = WizardSlots::dayCodeAt(index);
    MarkPlannedSlots();
    for (QWidget* w : std::initializer_list<QWidget*> { cmdAdd, cmdRemove, cmdSave, File1 })
        w->setEnabled(false);
    FlexSel->setRowCount(0);
    m_hhmm.clear();
    ListSaved = 1;
}

void frmAdWizard::MSHFlexGrid1_Click(int row)
{
    for (int i = 0; i < SlotRows; ++i)
        MSHFlexGrid1->item(i, 0)->setBackground(Qt::white);
    QTableWidgetItem* time = MSHFlexGrid1->item(row, 0);
    time->setBackground(Yellow);
    File1->setEnabled(true);
    Label2->setText(time->text());
    m_hhmm = WizardSlots::hhmmOf(time->text());
    OpenREF(m_hhmm + m_dayCode);
    cmdSave->setEnabled(true);
    Command6->setEnabled(true);
}

void frmAdWizard::OpenREF(const QString& slotCode)
{
    const QList<WizardAdEntry> entries = SlotListFile::read(SlotListFolder::path(slotCode));
    FlexSel->setRowCount(entries.size());
    for (int i = 0; i < entries.size(); ++i) {
        const WizardAdEntry& e = entries[i];
        const QString cells[5]
            = { QString::number(e.Sno), e.AdFile, e.FromDate, e.ToDate, QString::number(e.Duration) };
        for (int c = 0; c < 5; ++c) {
            QTableWidgetItem* item = itemAt(FlexSel, i, c);
            item->setText(cells[c]);
            item->setTextAlignment(
                c == FileColumn ? Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter) : Qt::Alignment(Qt::AlignCenter));
        }
    }
}

void frmAdWizard::File1_Click()
{
    cmdAdd->setEnabled(false);
    const QString name = File1->fileName();
    if (name.isEmpty()) return;
    try {
        Cadmer1->Open(File1->folder() + u'\\' + name, 0, 0.5, 0);
        Cadmer1->setVolume(0);
        Cadmer1->Play();
    } catch (const RuntimeError& e) {
        // A file the player cannot open cannot be added.
        qCInfo(logSchedule) << "ad wizard preview failed" << name << e.number();
        return;
    }
    ShowPreviewDuration();
}

void frmAdWizard::ShowPreviewDuration()
{
    cmdAdd->setEnabled(true);
    m_previewLength = int(std::floor(Cadmer1->Duration())) + 1;
}

void frmAdWizard::cmdAdd_Click()
{
    ListSaved = 0;
    const int row = FlexSel->rowCount();
    FlexSel->insertRow(row);
    const QString cells[5] = { QString::number(row + 1), File1->fileName(), QStringLiteral("01-01-2018"),
        newAdToDate(), QString::number(m_previewLength) };
    for (int c = 0; c < 5; ++c) {
        QTableWidgetItem* item = itemAt(FlexSel, row, c);
        item->setText(cells[c]);
        item->setTextAlignment(
            c == FileColumn ? Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter) : Qt::Alignment(Qt::AlignCenter));
    }
}

void frmAdWizard::renumber()
{
    for (int r = 0; r < FlexSel->rowCount(); ++r)
        itemAt(FlexSel, r, SnoColumn)->setText(QString::number(r + 1));
}

void frmAdWizard::cmdRemove_Click()
{
    ListSaved = 0;
    const int row = FlexSel->currentRow();
    if (FlexSel->rowCount() == 0 || row < 0) return;
    FlexSel->removeRow(row);
    renumber();
}

void frmAdWizard::swapAds(int a, int b)
{
    // Everything but the serial trades places; the serial stays with the position.
    for (int c = FileColumn; c <= DurColumn; ++c) {
        QTableWidgetItem* first = itemAt(FlexSel, a, c);
        QTableWidgetItem* second = itemAt(FlexSel, b, c);
        const QString text = first->text();
        first->setText(second->text());
        second->setText(text);
        if (c == FileColumn) {
            const QBrush colour = first->background();
            first->setBackground(second->background());
            second->setBackground(colour);
        }
    }
    FlexSel->setCurrentCell(b, std::max(FlexSel->currentColumn(), 0));
}

void frmAdWizard::UpDown4_DownClick()
{
    const int row = FlexSel->currentRow();
    if (row < 0 || row >= FlexSel->rowCount() - 1) return;
    swapAds(row, row + 1);
}

void frmAdWizard::UpDown4_UpClick()
{
    // Rows are counted from 1 below the heading: the first ad never moves up,
    // and the second not while the output runs on the second display.
    const int row = FlexSel->currentRow();
    if (row <= 0 || (row == 1 && Session.OutputWindowActive == -1)) return;
    swapAds(row, row - 1);
}

void frmAdWizard::MonthView1_DateClick(const QDate& date)
{
    // Dates go only into the two date columns, never into a length.
    const int column = FlexSel->currentColumn();
    const int row = FlexSel->currentRow();
    if (row < 0 || (column != FromColumn && column != ToColumn)) return;
    QTableWidgetItem* item = itemAt(FlexSel, row, column);
    item->setText(SchedulePaths::dateText(date));
    item->setBackground(Yellow);
}

void frmAdWizard::Command6_Click()
{
    for (int r = 0; r < FlexSel->rowCount(); ++r) {
        QTableWidgetItem* file = itemAt(FlexSel, r, FileColumn);
        if (!WinPath::fileExists(Settings.run.AdFolder + u'\\' + file->text()))
            file->setForeground(QColor(255, 0, 0));
    }
}

void frmAdWizard::SaveSlotList(const QString& slotCode)
{
    // Every row is converted before the file is touched.
    QList<WizardAdEntry> entries;
    for (int r = 0; r < FlexSel->rowCount(); ++r) {
        WizardAdEntry e;
        e.Sno = Vb::toInteger(Vb::Val(itemAt(FlexSel, r, SnoColumn)->text()));
        e.AdFile = itemAt(FlexSel, r, FileColumn)->text();
        e.FromDate = itemAt(FlexSel, r, FromColumn)->text().trimmed();
        e.ToDate = itemAt(FlexSel, r, ToColumn)->text().trimmed();
        e.Duration = Vb::toInteger(Vb::Val(itemAt(FlexSel, r, DurColumn)->text()));
        entries << e;
    }
    SlotListFile::write(SlotListFolder::path(slotCode), entries);
}

void frmAdWizard::cmdSave_Click()
{
    if (m_hhmm.isEmpty()) return;
    SaveSlotList(m_hhmm + m_dayCode);
    MarkPlannedSlots();
    ListSaved = 1;
}

void frmAdWizard::cmdExit_Click()
{
    if (ListSaved == 0) cmdSave_Click();
    if (DaySchedulePanel* panel = DaySchedulePanel::find()) panel->SuperImposeAdWizardList();
    close();
}

void frmAdWizard::scrollSlotsTo(int row)
{
    MSHFlexGrid1->scrollToItem(MSHFlexGrid1->item(row, 0), QAbstractItemView::PositionAtTop);
}

void frmAdWizard::cmdNow_Click()
{
    const int hour = QTime::currentTime().hour();
    scrollSlotsTo(hour == 0 ? 0 : 12 * hour - 1);
}
