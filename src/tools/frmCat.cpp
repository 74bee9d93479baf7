/*
 * Lets the operator edit the category names and folders, and saves them on OK. The constructor
 * builds eleven rows, Form_Load fills them from Settings, and Command2_Click writes them back to
 * two ini files. A folder can be typed, dropped or picked; the last two ways meet in PathSelected,
 * which takes the path from the shared SelectedFolderPath and the target row from m_row, so both
 * must be set before it runs. HideFrmData is a separate service that hides the operator window
 * after a delay.
 */
#include "frmCat.h"

#include "FolderBox.h"
#include "FolderDrop.h"
#include "core/AppGlobals.h"
#include "core/Forms.h"
#include "core/Settings.h"
#include "core/SettingsFile.h"
#include "platform/ErrorTrap.h"
#include "platform/SharedHelpers.h"
#include "platform/WinPath.h"
#include "prefs/DesktopPrograms.h"
#include "ui/Screenshot.h"
#include "ui/SharedFields.h"
#include "ui/frmSelectAdPath2.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace {
constexpr int NameLength = 10;
// Index of the spot-ad row, one past the ten category rows. The button lists have an element for
// it but txtVideoPath does not, so an index has to be compared with AdRow before txtVideoPath is
// read.
constexpr int AdRow = 10;

bool takesDrops()
{
    return App.EditionMoviePlus || App.EditionNewsPro || App.EditionNews || App.EditionVideo || App.EditionHD;
}

// A folder the file system cannot reach, an unmapped drive included.
bool folderMissing(const QString& path)
{
    // An empty path means that no folder is set, which is not reported as missing.
    if (path.isEmpty()) return false;
    try {
        return !WinPath::folderExists(path);
    } catch (...) {
        // A failed check counts as a missing folder, so one bad drive does not stop the loading of
        // the remaining rows.
        return true;
    }
}
}

frmCat::frmCat()
{
    Screenshot::attach(this, QStringLiteral("\\QD-categories"));
    auto* grid = new QGridLayout(this);
    auto* nameHeading = new QLabel(QStringLiteral("Name"));
    auto* folderHeading
        = new QLabel(App.EditionRadio ? QStringLiteral("Audio Folder") : QStringLiteral("Video Folder"));
    grid->addWidget(nameHeading, 0, 1);
    grid->addWidget(folderHeading, 0, 2);
    const QString nameTip = QStringLiteral("Type in a small name for your convenience. Eg : HindiFilms");
    // Rows 0 to 7 are the named categories, 8 the folder without scrolls, 9 the filler folder and
    // 10 the spot ads. The index i is also what the Select and Open buttons pass on, so the order
    // of the rows fixes the meaning of m_row.
    for (int i = 0; i <= AdRow; ++i) {
        const int line = i + 1;
        QLabel* label = nullptr;
        if (i < 8) {
            label = new QLabel(QString::number(i + 1));
            auto* name = new QLineEdit;
            name->setMaxLength(NameLength);
            name->setToolTip(nameTip);
            TextCat << name;
            grid->addWidget(name, line, 1);
        } else if (i == 8) {
            label = new QLabel(QStringLiteral("No Scrolls Folder"));
            label->setToolTip(
                QStringLiteral("This is a special folder that will run videos without scrolls"));
        } else if (i == 9) {
            label = new QLabel(QStringLiteral("Default Filler Path"));
            label->setToolTip(
                QStringLiteral("This is the folder where you have stored the Filler videos... These "
                               "videos will be played during the Filler Period."));
        } else {
            label = new QLabel(
                App.EditionRadio ? QStringLiteral("Commercial Ad Path") : QStringLiteral("Spot Ad Path"));
            label->setToolTip(
                QStringLiteral("Enter the folder where you have stored the Full Screen Ad Files... These "
                               "Ad videos will be played Full screen without Logos or Scrolls."));
        }
        auto* box = new FolderBox;
        if (i < AdRow)
            txtVideoPath << box;
        else
            txtAdPath = box;
        auto* select = new QPushButton(QStringLiteral("Select"));
        auto* open = new QPushButton(QStringLiteral("Open"));
        cmdSelPath << select;
        cmdOpenPath << open;
        grid->addWidget(label, line, 0);
        grid->addWidget(box, line, 2);
        grid->addWidget(select, line, 3);
        grid->addWidget(open, line, 4);
        ErrorTrap::connect(select, &QPushButton::clicked, this, QStringLiteral("Select"),
            [this, i] { cmdSelPath_Click(i); });
        ErrorTrap::connect(
            open, &QPushButton::clicked, this, QStringLiteral("Open"), [this, i] { cmdOpenPath_Click(i); });
        // The game edition shows just the filler and spot-ad rows. The other widgets are hidden
        // and not left out, because Form_Load and Command2_Click index the full lists in every
        // edition.
        if (App.EditionGame && i < 9) {
            label->hide();
            box->hide();
            select->hide();
            open->hide();
            if (i < 8) TextCat.last()->hide();
        }
    }
    chkFillerScrolls = new QCheckBox(QStringLiteral("Hide Scrolls during Filler Videos"));
    lblSaving = new QLabel(QStringLiteral("Saving... Please Wait"));
    lblSaving->hide();
    Command2 = new QPushButton(QStringLiteral("&OK"));
    Command1 = new QPushButton(QStringLiteral("E&xit"));
    Command3 = new QPushButton(QStringLiteral("&More Folders"));
    grid->addWidget(chkFillerScrolls, AdRow + 2, 0, 1, 3);
    grid->addWidget(lblSaving, AdRow + 3, 0, 1, 2);
    grid->addWidget(Command2, AdRow + 3, 2);
    grid->addWidget(Command1, AdRow + 3, 3);
    grid->addWidget(Command3, AdRow + 3, 4);
    if (App.EditionGame) {
        nameHeading->hide();
        Command3->hide();
        chkFillerScrolls->hide();
    }
    if (App.EditionRadio) chkFillerScrolls->hide();
    Timer1 = new QTimer(this);
    Timer1->setInterval(1000);
    ErrorTrap::connect(Timer1, &QTimer::timeout, this, QStringLiteral("Folders"), [this] { Timer1_Timer(); });
    ErrorTrap::connect(
        Command2, &QPushButton::clicked, this, QStringLiteral("Folders"), [this] { Command2_Click(); });
    ErrorTrap::connect(Command1, &QPushButton::clicked, this, QStringLiteral("Folders"), [this] { close(); });
    ErrorTrap::connect(
        Command3, &QPushButton::clicked, this, QStringLiteral("Folders"), [this] { Command3_Click(); });
    setWindowFlag(Qt::WindowCloseButtonHint, false);
}

void frmCat::Form_Load()
{
    setWindowTitle(App.EditionDisplayName + QStringLiteral(" - Folders"));
    if (takesDrops()) {
        // Each handler captures its own row by value, as the handlers run long after the loop has
        // ended.
        for (int i = 0; i < txtVideoPath.size(); ++i)
            txtVideoPath[i]->setDropHandler([this, i](const QString& name) { dropOnFolder(i, name); });
        txtAdPath->setDropHandler(
            [this](const QString& name) { txtAdPath->setText(FolderDrop::folderOf(name)); });
    }
    // Settings counts categories from 1 and the lists count from 0, so category 10 is
    // txtVideoPath[9]. Trimming turns a folder of blanks into an empty one, which showFolder
    // accepts without a message.
    for (int n = 1; n <= 10; ++n)
        showFolder(txtVideoPath[n - 1], Settings.run.CategoryFolders[n].trimmed());
    // Trimmed, so that a name of blanks counts as empty when PathSelected looks for a name to fill
    // in.
    for (int n = 1; n <= 8; ++n)
        TextCat[n - 1]->setText(Settings.run.CategoryNames[n].trimmed());
    chkFillerScrolls->setChecked(Settings.playout.HideFillerScrolls == 1);
    showFolder(txtAdPath, Settings.run.AdFolder);
}

void frmCat::showFolder(FolderBox* box, const QString& path)
{
    // The path is shown even when it cannot be reached, so that the operator sees which one to
    // correct; the message and the red box come on top.
    box->setText(path);
    if (!folderMissing(path)) return;
    SharedHelpers::ShowMessage(QStringLiteral("Folder Path '") + path + QStringLiteral("' not found"));
    box->setStyleSheet(QStringLiteral("background-color: rgb(255, 0, 0);"));
}

void frmCat::dropOnFolder(int index, const QString& droppedName)
{
    const QString folder = FolderDrop::folderOf(droppedName);
    txtVideoPath[index]->setText(folder);
    // PathSelected has no parameters: the row and the path reach it through m_row and
    // SelectedFolderPath. If the dropped folder comes out empty, it returns at once and the box
    // stays empty.
    m_row = index;
    SelectedFolderPath = folder;
    PathSelected();
}

void frmCat::PathSelected()
{
    const QString path = SelectedFolderPath;
    // An empty selection leaves the row as it was.
    if (path.isEmpty()) return;
    if (m_row == AdRow) {
        txtAdPath->setText(path.toUpper());
        return;
    }
    txtVideoPath[m_row]->setText(path.toUpper());
    // A name the operator has already given is kept. An empty one is filled from the folder, cut
    // to ten characters: a folder name HindiFilms2024 becomes HINDIFILMS. Rows 8 and 9 have no
    // name box, hence the test on m_row.
    if (m_row < 8 && TextCat[m_row]->text().isEmpty())
        TextCat[m_row]->setText(FolderDrop::ExtractFolderNameFromPath(path).toUpper().left(NameLength));
}

// Calling this again within the second restarts the wait, as QTimer::start does on a running
// timer.
void frmCat::HideFrmData() { Timer1->start(); }

void frmCat::Timer1_Timer()
{
    // The timer repeats by default, so it is stopped first to make this a single shot.
    Timer1->stop();
    if (QWidget* operatorWindow = Forms::find(QStringLiteral("frmMovieData"))) operatorWindow->hide();
}

void frmCat::cmdSelPath_Click(int index)
{
    // The mode is a static member of the picker, which frmMoreCats sets to EXT for its own use, so
    // it has to be set before each Show. The row stored below tells PathSelected where the chosen
    // folder goes.
    frmSelectAdPath2::MyMode = QStringLiteral("NOR");
    frmSelectAdPath2::Show();
    m_row = index;
}

void frmCat::cmdOpenPath_Click(int index)
{
    const QString path = index == AdRow ? txtAdPath->text() : txtVideoPath[index]->text();
    DesktopPrograms::openFolder(WinPath::toLocal(path));
}

void frmCat::Command2_Click()
{
    Command2->setEnabled(false);
    Command1->setEnabled(false);
    lblSaving->show();
    // Lets the label and the disabled buttons be painted before the writing starts. User input is
    // excluded, so no click or key is handled in between.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    {
        SettingsFile::Batch batch;
        // CurrentIniPath selects the file for the writes that follow: names and folders go to the
        // program folder's ini, the scroll switch further down to the edition's ini. A new key has
        // to be placed after the right assignment.
        CurrentIniPath = SettingsFile::programFolderIni();
        for (int n = 1; n <= 8; ++n)
            SettingsFile::writeSetting(
                QStringLiteral("catName%1").arg(n), Settings.run.CategoryNames[n], TextCat[n - 1]->text());
        for (int n = 1; n <= 10; ++n)
            SettingsFile::writeSetting(QStringLiteral("VideoPath%1").arg(n), Settings.run.CategoryFolders[n],
                txtVideoPath[n - 1]->text());
        // An empty box skips the write to the ini file; the assignment below then empties the
        // folder in memory.
        if (!txtAdPath->text().isEmpty())
            SettingsFile::writeSetting(QStringLiteral("AdPath"), Settings.run.AdFolder, txtAdPath->text());
        Settings.run.AdFolder = txtAdPath->text();
        CurrentIniPath = SettingsFile::editionIni();
        SettingsFile::writeSetting(QStringLiteral("HideFillerScrolls"), Settings.playout.HideFillerScrolls,
            quint8(chkFillerScrolls->isChecked() ? 1 : 0));
    }
    close();
}

void frmCat::Command3_Click() { Forms::show(QStringLiteral("frmMoreCats")); }
