#include "frmVerticalAdSch.h"

#include "FileListBox.h"
#include "ScheduleWindows.h"
#include "VerticalSchedule.h"
#include "core/AppGlobals.h"
#include "core/Settings.h"
#include "core/SettingsFile.h"
#include "platform/ErrorTrap.h"
#include "platform/Log.h"
#include "platform/PictureFile.h"
#include "render/FlashMovie.h"
#include "platform/RuntimeError.h"
#include "platform/SharedHelpers.h"
#include "platform/VbValue.h"
#include "platform/WinPath.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QTableWidget>

namespace {

enum Column { TimeColumn, FileColumn, SecondsColumn, ReservedColumn };

QString bannerFolder() { return App.DataFolder + QStringLiteral("\\verticalads"); }

template <class Widget> Widget* named(Widget* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

}

frmVerticalAdSch::frmVerticalAdSch()
{
    setObjectName(QStringLiteral("frmVerticalAdSch"));
    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Flash File :"), this), 0, 0);
    File1 = new FileListBox(QStringLiteral("File1"), this);
    File1->setPattern(QStringLiteral("*.swf;*.jpg;*.bmp"));
    layout->addWidget(File1, 1, 0, 4, 1);
    ShockwaveFlash1 = named(new FlashMovie(this), "ShockwaveFlash1");
    Image1 = named(new QLabel(this), "Image1");
    Image1->setScaledContents(true);
    Image1->setMinimumSize(160, 120);
    layout->addWidget(ShockwaveFlash1, 1, 1, 4, 2);
    layout->addWidget(Image1, 1, 1, 4, 2);
    layout->addWidget(new QLabel(QStringLiteral("Time : HH:MM"), this), 5, 0);
    txtTime1 = named(new QLineEdit(this), "txtTime1");
    txtTime2 = named(new QLineEdit(this), "txtTime2");
    layout->addWidget(txtTime1, 5, 1);
    layout->addWidget(txtTime2, 5, 2);
    layout->addWidget(new QLabel(QStringLiteral("Duration (Secs) :"), this), 6, 0);
    txtDuration = named(new QLineEdit(this), "txtDuration");
    layout->addWidget(txtDuration, 6, 1);
    Command1 = named(new QPushButton(QStringLiteral("Add"), this), "Command1");
    Command2 = named(new QPushButton(QStringLiteral("Remove"), this), "Command2");
    layout->addWidget(Command1, 7, 0);
    layout->addWidget(Command2, 7, 1);
    layout->addWidget(new QLabel(QStringLiteral("Play List :"), this), 8, 0);
    MSHFlexGrid1 = named(new QTableWidget(0, 4, this), "MSHFlexGrid1");
    MSHFlexGrid1->setHorizontalHeaderLabels(
        { QStringLiteral("Time"), QStringLiteral("Flash File"), QStringLiteral("Seconds"), QString() });
    MSHFlexGrid1->setColumnWidth(TimeColumn, 100);
    MSHFlexGrid1->setColumnWidth(FileColumn, 200);
    MSHFlexGrid1->setColumnWidth(SecondsColumn, 67);
    MSHFlexGrid1->setColumnHidden(ReservedColumn, true);
    MSHFlexGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    MSHFlexGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(MSHFlexGrid1, 9, 0, 1, 3);
    Check1 = named(new QCheckBox(QStringLiteral("Run Time Based Vertical Ads"), this), "Check1");
    Check1->setStyleSheet(QStringLiteral("color: red"));
    layout->addWidget(Check1, 10, 0, 1, 3);
    Command3 = named(new QPushButton(QStringLiteral("&Save"), this), "Command3");
    Command4 = named(new QPushButton(QStringLiteral("E&xit"), this), "Command4");
    layout->addWidget(Command3, 11, 1);
    layout->addWidget(Command4, 11, 2);
    ScheduleWindows::dress(this, QStringLiteral("Time Based Vertical Ads"), ScheduleWindows::CloseBox,
        Command4, QStringLiteral("\\QD-VerticalAdSchedule"));

    const QString trap = QStringLiteral("Error in Time Based Vertical Ads ");
    ErrorTrap::connect(
        File1, &QListWidget::itemClicked, this, trap + "FILE", [this](auto&&...) { File1_Click(); });
    ErrorTrap::connect(
        Command1, &QPushButton::clicked, this, trap + "ADD", [this](auto&&...) { Command1_Click(); });
    ErrorTrap::connect(
        Command2, &QPushButton::clicked, this, trap + "REM", [this](auto&&...) { Command2_Click(); });
    ErrorTrap::connect(
        Command3, &QPushButton::clicked, this, trap + "SAVE", [this](auto&&...) { Command3_Click(); });
    connect(Command4, &QPushButton::clicked, this, &QWidget::close);

    Check1->setChecked(Settings.scroll.TBVerticalAds == 1);
    try {
        File1->setFolder(bannerFolder());
    } catch (const RuntimeError&) {
        // No banner folder: the list stays empty.
    }
    ShockwaveFlash1->hide();
    LoadSchedule();
}

void frmVerticalAdSch::LoadSchedule()
{
    const QList<VerticalAdSlot> entries = VerticalScheduleFile::read();
    MSHFlexGrid1->setRowCount(int(entries.size()));
    for (int row = 0; row < entries.size(); ++row) {
        const VerticalAdSlot& slot = entries[row];
        const QStringList cells { slot.Time, slot.File, QString::number(slot.Seconds), slot.Reserved };
        for (int column = 0; column < cells.size(); ++column) {
            auto* item = new QTableWidgetItem(cells[column]);
            item->setTextAlignment(Qt::AlignCenter);
            MSHFlexGrid1->setItem(row, column, item);
        }
    }
}

void frmVerticalAdSch::File1_Click()
{
    const QString name = File1->fileName();
    const QString upper = name.toUpper();
    const QString path = bannerFolder() + '\\' + name;
    if (upper.endsWith(QStringLiteral("JPG")) || upper.endsWith(QStringLiteral("BMP"))) {
        Image1->setPixmap(QPixmap::fromImage(PictureFile::read(WinPath::toLocal(path), path, logSchedule())));
        Image1->show();
        ShockwaveFlash1->hide();
    } else if (upper.endsWith(QStringLiteral("SWF"))) {
        ShockwaveFlash1->setMovie(path);
        ShockwaveFlash1->Play();
        Image1->hide();
        ShockwaveFlash1->show();
    }
}

void frmVerticalAdSch::Command1_Click()
{
    const QString seconds = txtDuration->text(), hour = txtTime1->text(), minute = txtTime2->text();
    if (seconds.isEmpty() || hour.isEmpty() || minute.isEmpty()) return;
    const double h = Vb::Val(hour), m = Vb::Val(minute);
    if (h < 0 || h > 23 || m < 0 || m > 59) return;
    if (Vb::Val(seconds) > 600) {
        SharedHelpers::ShowMessage(QStringLiteral("Duration cannot be of more than 600 seconds"));
        return;
    }
    if (File1->fileName().isEmpty()) return;
    const int row = MSHFlexGrid1->rowCount();
    MSHFlexGrid1->insertRow(row);
    const QString time = QStringLiteral("%1:%2")
                             .arg(int(Vb::roundHalfEven(h)), 2, 10, QLatin1Char('0'))
                             .arg(int(Vb::roundHalfEven(m)), 2, 10, QLatin1Char('0'));
    const QStringList cells { time, File1->fileName(), seconds, QString() };
    for (int column = 0; column < cells.size(); ++column) {
        auto* item = new QTableWidgetItem(cells[column]);
        item->setTextAlignment(Qt::AlignCenter);
        MSHFlexGrid1->setItem(row, column, item);
    }
}

void frmVerticalAdSch::Command2_Click()
{
    const int row = MSHFlexGrid1->currentRow();
    if (row >= 0) MSHFlexGrid1->removeRow(row);
}

void frmVerticalAdSch::Command3_Click()
{
    const quint8 on = Check1->isChecked() ? 1 : 0;
    SettingsFile::writeSetting(QStringLiteral("TBVerticalAds"), Settings.scroll.TBVerticalAds, on);
    SaveSchedule();
}

void frmVerticalAdSch::SaveSchedule()
{
    QList<VerticalAdSlot> entries;
    const auto cell = [this](int row, int column) {
        const QTableWidgetItem* item = MSHFlexGrid1->item(row, column);
        return item ? item->text() : QString();
    };
    for (int row = 0; row < MSHFlexGrid1->rowCount(); ++row) {
        const double seconds = Vb::roundHalfEven(Vb::Val(cell(row, SecondsColumn)));
        entries.append({ cell(row, TimeColumn), cell(row, FileColumn),
            qint16(qBound(-32768.0, seconds, 32767.0)), cell(row, ReservedColumn) });
    }
    VerticalScheduleFile::write(entries);
}

namespace VerticalAdScheduleEditor {
void open() { ScheduleWindows::open(QStringLiteral("frmVerticalAdSch")); }
}
