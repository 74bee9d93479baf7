#include "LiveAdListEditor.h"

#include "LiveAdList.h"
#include "SchedulePaths.h"
#include "platform/ErrorTrap.h"
#include "platform/SharedHelpers.h"
#include "playlist/frmMovieData.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

namespace {
constexpr int SpotAdTab = 10;
}

LiveAdListEditor* LiveAdListEditor::find()
{
    frmMovieData* window = frmMovieData::loaded();
    return window ? window->Picture6->findChild<LiveAdListEditor*>() : nullptr;
}

void LiveAdListEditor::attach(frmMovieData& window)
{
    auto* editor = new LiveAdListEditor(window);
    if (QLayout* page = window.Picture6->layout()) page->addWidget(editor);
    ErrorTrap::show(
        QStringLiteral("Error when Loading Live Ad List LLAL"), [&] { editor->LoadLiveAdList(); });
}

LiveAdListEditor::LiveAdListEditor(frmMovieData& window)
    : QWidget(window.Picture6)
    , m_window(window)
{
    setObjectName(QStringLiteral("LiveAdListEditor"));
    auto* layout = new QGridLayout(this);
    LiveAdlistGrid = new QTableWidget(0, 2, this);
    LiveAdlistGrid->setObjectName(QStringLiteral("LiveAdlistGrid"));
    LiveAdlistGrid->setColumnWidth(0, 600 / 15);
    LiveAdlistGrid->setColumnWidth(1, 2800 / 15);
    LiveAdlistGrid->horizontalHeader()->hide();
    LiveAdlistGrid->verticalHeader()->hide();
    LiveAdlistGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    LiveAdlistGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    LiveAdlistGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    layout->addWidget(LiveAdlistGrid, 0, 0, 1, 6);
    layout->addWidget(new QLabel(QStringLiteral("Time:             HHMM"), this), 1, 0);
    txtLiveAdlistTime = new QLineEdit(QStringLiteral("0000"), this);
    txtLiveAdlistTime->setObjectName(QStringLiteral("txtLiveAdlistTime"));
    layout->addWidget(txtLiveAdlistTime, 1, 1);
    int column = 2;
    auto make = [&](QPushButton*& b, const char* name, const char* caption) {
        b = new QPushButton(QString::fromLatin1(caption), this);
        b->setObjectName(QString::fromLatin1(name));
        layout->addWidget(b, 1, column++);
    };
    make(Command10, "Command10", "Add");
    make(Command15, "Command15", "Remove");
    make(UpDown2Down, "UpDown2Down", "Down");
    make(UpDown2Up, "UpDown2Up", "Up");
    make(cmdSaveLiveAdList, "cmdSaveLiveAdList", "Save");

    const QString trap = QStringLiteral("Error in Live Ad List ");
    ErrorTrap::connect(
        Command10, &QPushButton::clicked, this, trap + "ADD", [this](auto&&...) { Command10_Click(); });
    ErrorTrap::connect(
        Command15, &QPushButton::clicked, this, trap + "REM", [this](auto&&...) { Command15_Click(); });
    ErrorTrap::connect(
        UpDown2Down, &QPushButton::clicked, this, trap + "DWN", [this](auto&&...) { UpDown2_DownClick(); });
    ErrorTrap::connect(
        UpDown2Up, &QPushButton::clicked, this, trap + "UP", [this](auto&&...) { UpDown2_UpClick(); });
    ErrorTrap::connect(cmdSaveLiveAdList, &QPushButton::clicked, this, trap + "SLAL",
        [this](auto&&...) { cmdSaveLiveAdList_Click(); });
}

void LiveAdListEditor::LoadLiveAdList()
{
    const QList<LiveAdListEntry> entries = LiveAdList::read(SchedulePaths::liveAdList());
    LiveAdlistGrid->setRowCount(entries.size());
    for (int i = 0; i < entries.size(); ++i) {
        LiveAdlistGrid->setItem(i, 0, new QTableWidgetItem(entries[i].Time));
        LiveAdlistGrid->setItem(i, 1, new QTableWidgetItem(entries[i].File));
    }
}

void LiveAdListEditor::Command10_Click()
{
    if (m_window.SSTab1->currentIndex() != SpotAdTab) {
        SharedHelpers::ShowMessage(QStringLiteral("You can Add only Videos from Spot Ads Category"));
        return;
    }
    const int row = LiveAdlistGrid->rowCount();
    LiveAdlistGrid->insertRow(row);
    LiveAdlistGrid->setItem(row, 0, new QTableWidgetItem(txtLiveAdlistTime->text()));
    LiveAdlistGrid->setItem(row, 1, new QTableWidgetItem(m_window.Label31->text()));
}

void LiveAdListEditor::Command15_Click()
{
    const int rows = LiveAdlistGrid->rowCount();
    if (rows == 0) return;
    if (rows == 1) {
        LiveAdlistGrid->setRowCount(0);
        return;
    }
    const int selected = LiveAdlistGrid->currentRow();
    if (selected >= 0) LiveAdlistGrid->removeRow(selected);
}

void LiveAdListEditor::swapRows(int a, int b)
{
    for (int c = 0; c < LiveAdlistGrid->columnCount(); ++c) {
        QTableWidgetItem* first = LiveAdlistGrid->takeItem(a, c);
        QTableWidgetItem* second = LiveAdlistGrid->takeItem(b, c);
        LiveAdlistGrid->setItem(a, c, second);
        LiveAdlistGrid->setItem(b, c, first);
    }
    LiveAdlistGrid->setCurrentCell(
        b, LiveAdlistGrid->currentColumn() < 0 ? 0 : LiveAdlistGrid->currentColumn());
}

void LiveAdListEditor::UpDown2_DownClick()
{
    const int row = LiveAdlistGrid->currentRow();
    if (LiveAdlistGrid->rowCount() == 0 || row < 0 || row >= LiveAdlistGrid->rowCount() - 1) return;
    swapRows(row, row + 1);
}

void LiveAdListEditor::UpDown2_UpClick()
{
    const int row = LiveAdlistGrid->currentRow();
    if (LiveAdlistGrid->rowCount() == 0 || row <= 0) return;
    LiveAdlistGrid->setFocus();
    swapRows(row, row - 1);
}

void LiveAdListEditor::cmdSaveLiveAdList_Click()
{
    QList<LiveAdListEntry> entries;
    for (int r = 0; r < LiveAdlistGrid->rowCount(); ++r) {
        auto text = [&](int c) {
            return LiveAdlistGrid->item(r, c) ? LiveAdlistGrid->item(r, c)->text() : QString();
        };
        entries.append({ text(0), text(1) });
    }
    if (!entries.isEmpty()) LiveAdlistGrid->setCurrentCell(0, 0);
    LiveAdList::write(SchedulePaths::liveAdList(), entries);
}
