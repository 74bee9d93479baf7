/*
 * Maintains the list of extra category folders kept in App.DataFolder. The table is a view of that
 * list: RefreshData reads it into the rows, and cmdSave_Click writes one record and reads it all
 * again. m_current is the record being edited, counted from 1, and m_count the number of records
 * the list will have after saving. Add or a click on a row must choose m_current before Save,
 * which is why Save starts disabled. Folders that are dropped or picked both go through
 * takeFolder.
 */
#include "frmMoreCats.h"

#include "FolderBox.h"
#include "FolderDrop.h"
#include "core/AppGlobals.h"
#include "core/ExtraCategories.h"
#include "platform/ErrorTrap.h"
#include "platform/SharedHelpers.h"
#include "platform/WinPath.h"
#include "prefs/DesktopPrograms.h"
#include "ui/Screenshot.h"
#include "ui/SharedFields.h"
#include "ui/frmSelectAdPath2.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

namespace {
constexpr int PathLength = 180; // the whole Path field
constexpr int TitleLength = 72;
}

frmMoreCats::frmMoreCats()
{
    Screenshot::attach(this, QStringLiteral("\\QD-moreCats"));
    setWindowTitle(QStringLiteral("More Folders"));
    auto* grid = new QGridLayout(this);
    txtCatname = new QLineEdit;
    txtCatname->setMaxLength(TitleLength);
    txtPath = new FolderBox;
    txtPath->setMaxLength(PathLength);
    cmdSelPath = new QPushButton(QStringLiteral("Select"));
    cmdOpenPath = new QPushButton(QStringLiteral("Open"));
    FlexGrid1 = new QTableWidget(1, 3);
    FlexGrid1->setHorizontalHeaderLabels(
        { QStringLiteral("No"), QStringLiteral("Title"), QStringLiteral("Path") });
    FlexGrid1->verticalHeader()->hide();
    FlexGrid1->setColumnWidth(0, 40);
    FlexGrid1->setColumnWidth(1, 167);
    FlexGrid1->setColumnWidth(2, 287);
    FlexGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FlexGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    FlexGrid1->setRowCount(0);
    cmdAdd = new QPushButton(QStringLiteral("&Add"));
    cmdSave = new QPushButton(QStringLiteral("&Save"));
    cmdExit = new QPushButton(QStringLiteral("E&xit"));
    grid->addWidget(new QLabel(QStringLiteral("Folder Name :")), 0, 0);
    grid->addWidget(txtCatname, 0, 1, 1, 3);
    auto* pathCaption = new QLabel(QStringLiteral("Folder &Path :"));
    pathCaption->setBuddy(txtPath); // Alt+P reaches the box; the caption shows no "&"
    grid->addWidget(pathCaption, 1, 0);
    grid->addWidget(txtPath, 1, 1);
    grid->addWidget(cmdSelPath, 1, 2);
    grid->addWidget(cmdOpenPath, 1, 3);
    grid->addWidget(FlexGrid1, 2, 0, 1, 4);
    grid->addWidget(cmdAdd, 3, 1);
    grid->addWidget(cmdSave, 3, 2);
    grid->addWidget(cmdExit, 3, 3);

    txtPath->setDropHandler([this](const QString& name) { takeFolder(FolderDrop::folderOf(name)); });
    ErrorTrap::connect(
        cmdAdd, &QPushButton::clicked, this, QStringLiteral("Add"), [this] { cmdAdd_Click(); });
    ErrorTrap::connect(
        cmdSave, &QPushButton::clicked, this, QStringLiteral("Save"), [this] { cmdSave_Click(); });
    ErrorTrap::connect(
        cmdExit, &QPushButton::clicked, this, QStringLiteral("Exit"), [this] { cmdExit_Click(); });
    ErrorTrap::connect(
        cmdSelPath, &QPushButton::clicked, this, QStringLiteral("Select"), [this] { cmdSelPath_Click(); });
    ErrorTrap::connect(
        cmdOpenPath, &QPushButton::clicked, this, QStringLiteral("Open"), [this] { cmdOpenPath_Click(); });
    // The table counts data rows from 0 and the records count from 1, hence the added one.
    ErrorTrap::connect(FlexGrid1, &QTableWidget::cellClicked, this, QStringLiteral("Folders"),
        [this](int row, int) { FlexGrid1_Click(row + 1); });
}

void frmMoreCats::Form_Load()
{
    // Nothing is chosen yet, so there is no record for Save to write to. Add or a click on a row
    // enables it.
    cmdSave->setEnabled(false);
    cmdSelPath->setEnabled(false);
    RefreshData();
}

void frmMoreCats::RefreshData()
{
    const QList<ExtraCategories::Category> categories = ExtraCategories::read(App.DataFolder);
    // The count follows the stored list, so a number raised by Add without a save is dropped here.
    m_count = int(categories.size());
    // With no records the table and the buttons are left as they are.
    if (m_count == 0) return;
    cmdSave->setEnabled(false);
    FlexGrid1->setRowCount(m_count);
    for (int k = 0; k < m_count; ++k) {
        auto* number = new QTableWidgetItem(QString::number(k + 1));
        number->setTextAlignment(Qt::AlignCenter);
        // The table takes ownership of the items and deletes the ones they replace, so repeated
        // refreshes need no cleaning up.
        FlexGrid1->setItem(k, 0, number);
        FlexGrid1->setItem(k, 1, new QTableWidgetItem(categories[k].title));
        FlexGrid1->setItem(k, 2, new QTableWidgetItem(categories[k].path));
    }
}

void frmMoreCats::cmdAdd_Click()
{
    txtCatname->setEnabled(true);
    txtPath->setEnabled(true);
    txtCatname->clear();
    txtPath->clear();
    txtCatname->setFocus();
    cmdSave->setEnabled(true);
    cmdSelPath->setEnabled(true);
    // Disabled until the record is saved, so that a second click cannot raise the count again.
    // cmdSave_Click also reads this state as the sign that a new record is being entered.
    cmdAdd->setEnabled(false);
    // With three records stored, both numbers become 4, so Save appends a fourth record. For an
    // edit of record 2, m_count stays 3 and m_current is 2.
    m_count += 1;
    m_current = m_count;
}

// `row` counts the records from 1; 0 is the heading.
void frmMoreCats::FlexGrid1_Click(int row)
{
    if (FlexGrid1->rowCount() == 0 || row < 1) return;
    // The list is read again, so the boxes show what is stored now and not the table's copy. The
    // list may have become shorter since the last refresh, hence the check below.
    const QList<ExtraCategories::Category> categories = ExtraCategories::read(App.DataFolder);
    if (row > categories.size()) return;
    m_current = row;
    txtPath->setText(categories[row - 1].path);
    txtCatname->setText(categories[row - 1].title);
    cmdSave->setEnabled(true);
}

void frmMoreCats::cmdSave_Click()
{
    // Both boxes are checked before anything is written. On a refusal the buttons and m_current
    // keep their state, so the operator can complete the entry and save again.
    if (txtCatname->text().isEmpty()) {
        SharedHelpers::ShowMessage(
            QStringLiteral("This entry requires you to mention a valid Category Name"));
        return;
    }
    if (txtPath->text().isEmpty()) {
        SharedHelpers::ShowMessage(QStringLiteral("Cannot Save Category without path\r"));
        txtPath->setFocus();
        return;
    }
    ExtraCategories::writeSlot(
        App.DataFolder, m_current, qint16(m_count), { txtCatname->text(), txtPath->text() });
    if (!cmdAdd->isEnabled()) m_current = m_count;
    cmdAdd->setEnabled(true);
    // Shows the stored list again and, if it has records, disables Save until the next record is
    // chosen.
    RefreshData();
}

void frmMoreCats::takeFolder(const QString& path)
{
    // A longer path is refused as a whole, since one cut to 180 characters would name a different
    // folder. The boxes and SelectedFolderPath then stay unchanged.
    if (path.size() > PathLength) {
        SharedHelpers::ShowMessage(
            QStringLiteral("The folder path is too long (at most %1 characters)").arg(PathLength));
        return;
    }
    txtPath->setText(path.toUpper());
    SelectedFolderPath = path;
    // A title typed by the operator is kept; an empty one gets the folder's name in capitals.
    if (txtCatname->text().isEmpty())
        txtCatname->setText(FolderDrop::ExtractFolderNameFromPath(path).toUpper());
}

// Brings the picker's result in through SelectedFolderPath, so it meets the same length check as a
// dropped folder.
void frmMoreCats::Pathseldone() { takeFolder(SelectedFolderPath); }

void frmMoreCats::cmdSelPath_Click()
{
    // EXT marks this dialog as the one asking; frmCat sets NOR on the same static member, so it is
    // set before each Show.
    frmSelectAdPath2::MyMode = QStringLiteral("EXT");
    frmSelectAdPath2::Show();
}

void frmMoreCats::cmdOpenPath_Click() { DesktopPrograms::openFolder(WinPath::toLocal(txtPath->text())); }

void frmMoreCats::cmdExit_Click()
{
    // Drops a record that was begun but not saved. Saved records are already stored, so there is
    // nothing to write here.
    m_count = 0;
    m_current = 0;
    close();
}
