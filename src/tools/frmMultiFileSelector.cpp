/*
 * Turns a hand-picked set of files from one category folder into playlist rows. Choosing a
 * category lists its folder and stores its code, selected names are copied to a second list, and
 * Add or Insert starts a timer that works through that list. Each tick opens one file in the
 * window's own player, takes its duration and writes a row into the loaded frmMovieData grid. The
 * list holds bare names, and paths are built from the folder on show, so the category choice stays
 * locked until the list is empty. Closing stops the timer and has the playlist recalculated.
 */
#include "frmMultiFileSelector.h"

#include "core/AppGlobals.h"
#include "core/ExtraCategories.h"
#include "core/Settings.h"
#include "media/Cadmer.h"
#include "platform/ErrorTrap.h"
#include "platform/Log.h"
#include "media/Players.h"
#include "platform/RuntimeError.h"
#include "platform/SharedHelpers.h"
#include "playlist/PlaylistModel.h"
#include "playlist/TimeText.h"
#include "playlist/frmMovieData.h"
#include "schedule/FileListBox.h"
#include "ui/Screenshot.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <cmath>

frmMultiFileSelector::frmMultiFileSelector()
{
    Screenshot::attach(this, QStringLiteral("\\QD-multiFile"));
    setWindowTitle(QStringLiteral("Multiple Video Selector"));
    auto* grid = new QGridLayout(this);
    Combo1 = new QComboBox;
    Combo1->setPlaceholderText(QStringLiteral("Select Category"));
    Label2 = new QLabel;
    lblMultiCat = new QLabel(QStringLiteral("0"));
    // Neither label is put in the layout; they only hold state. The text of lblMultiCat is the
    // category code written into each new row.
    Label2->hide();
    lblMultiCat->hide();
    File1 = new FileListBox(QStringLiteral("File1"));
    File1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    List1 = new QListWidget;
    Command1 = new QPushButton(QStringLiteral("Select >>"));
    Command5 = new QPushButton(QStringLiteral("< Remove"));
    Command2 = new QPushButton(QStringLiteral("<< Remove All"));
    cmdDone = { new QPushButton(QStringLiteral("&Add")), new QPushButton(QStringLiteral("&Insert")) };
    Command3 = new QPushButton(QStringLiteral("E&xit"));
    lblStatus = new QLabel(QStringLiteral("Multiple Select Status"));
    Cadmer1 = Players::make(this);
    Cadmer1->widget()->setFixedSize(120, 90);
    Timer1 = new QTimer(this);
    Timer1->setInterval(1000);

    grid->addWidget(Combo1, 0, 0, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Video Files in Selected Folder :")), 1, 0);
    grid->addWidget(new QLabel(QStringLiteral("Video Files Selected :")), 1, 2);
    grid->addWidget(File1, 2, 0, 4, 1);
    grid->addWidget(Command1, 2, 1);
    grid->addWidget(Command5, 3, 1);
    grid->addWidget(Command2, 4, 1);
    grid->addWidget(List1, 2, 2, 4, 1);
    grid->addWidget(cmdDone[0], 6, 0);
    grid->addWidget(cmdDone[1], 6, 1);
    grid->addWidget(Command3, 6, 2);
    grid->addWidget(lblStatus, 7, 0, 1, 2);
    grid->addWidget(Cadmer1->widget(), 7, 2);
    for (QPushButton* b : { cmdDone[0], cmdDone[1], Command5 })
        b->setEnabled(false);

    const QString tag = QStringLiteral("Multiple Select");
    // The activated signal comes only from the user's choice, also when the same item is picked
    // again, so picking a category anew rereads its folder.
    ErrorTrap::connect(Combo1, &QComboBox::activated, this, tag, [this](int index) { Combo1_Click(index); });
    ErrorTrap::connect(Command1, &QPushButton::clicked, this, tag, [this] { Command1_Click(); });
    ErrorTrap::connect(Command5, &QPushButton::clicked, this, tag, [this] { Command5_Click(); });
    ErrorTrap::connect(Command2, &QPushButton::clicked, this, tag, [this] { Command2_Click(); });
    ErrorTrap::connect(List1, &QListWidget::itemClicked, this, tag, [this] { Command5->setEnabled(true); });
    for (int i = 0; i < 2; ++i)
        ErrorTrap::connect(cmdDone[i], &QPushButton::clicked, this, tag, [this, i] { cmdDone_Click(i); });
    ErrorTrap::connect(Command3, &QPushButton::clicked, this, tag, [this] { close(); });
    ErrorTrap::connect(Timer1, &QTimer::timeout, this, tag, [this] { Timer1_Timer(); });
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
}

void frmMultiFileSelector::Form_Load()
{
    File1->setPattern(App.MediaFilePattern);
    LoadExtraFolderPaths();
    for (int n = 1; n <= 11; ++n)
        Combo1->addItem(QStringLiteral("Category %1 - ").arg(n) + Settings.run.CategoryNames[n]);
    // The names of the extra categories come from the main window and their folders from
    // ExtraFolderPaths, so both must keep the same order: name k belongs to path k.
    if (frmMovieData* w = frmMovieData::loaded())
        for (int k = 1; k <= w->Combo1->count(); ++k)
            Combo1->addItem(QStringLiteral("Extra Cat %1 - ").arg(k) + w->Combo1->itemText(k - 1));
}

// A read error is only logged and leaves the paths gathered so far, usually none. The extra
// categories are still offered then, but choosing one without a path changes nothing in the file
// list.
void frmMultiFileSelector::LoadExtraFolderPaths()
{
    ExtraFolderPaths.clear();
    try {
        for (const ExtraCategories::Category& c : ExtraCategories::read(App.DataFolder))
            ExtraFolderPaths << c.path;
    } catch (const RuntimeError& e) {
        qCWarning(logTools) << "extra category folders unreadable:" << e.number();
    }
}

// Items 1 to 10 use the category folders and item 11 the ad folder, with the item number as code.
// Extra category k is item 11 + k and gets code 100 + k: item 13 is extra category 2, code 102,
// path element 1.
void frmMultiFileSelector::Combo1_Click(int index)
{
    const int p = index + 1;
    Label2->setText(QString::number(p));
    int code = p;
    QString folder;
    if (p <= 10) {
        folder = Settings.run.CategoryFolders[p];
    } else if (p == 11) {
        folder = Settings.run.AdFolder;
    } else {
        code = 100 + (p - 11);
        if (p - 11 > ExtraFolderPaths.size()) return;
        folder = ExtraFolderPaths[p - 12];
    }
    try {
        File1->setFolder(folder);
    } catch (const RuntimeError& e) {
        // Only an unavailable device is reported to the user. After any error the previous code
        // stays in lblMultiCat.
        if (e.number() == Err::DeviceUnavailable)
            SharedHelpers::ShowMessage(QStringLiteral("Please check the Folder Paths...."));
        return;
    }
    // The code goes with the folder now listed, never with one that failed.
    lblMultiCat->setText(QString::number(code));
}

// Names are appended without a check for duplicates, so selecting a file twice gives it two rows
// in the playlist.
void frmMultiFileSelector::Command1_Click()
{
    for (int i = 0; i < File1->count(); ++i)
        if (File1->item(i)->isSelected()) List1->addItem(File1->item(i)->text());
    listChanged();
}

void frmMultiFileSelector::Command5_Click()
{
    // Deleting a QListWidgetItem also takes it out of its list, and with no current item this
    // deletes null, which does nothing.
    delete List1->currentItem();
    Command5->setEnabled(false);
    listChanged();
}

void frmMultiFileSelector::Command2_Click()
{
    List1->clear();
    Command5->setEnabled(false);
    listChanged();
}

// A filled list holds the folder fast; Add and Insert wait while files load.
void frmMultiFileSelector::listChanged()
{
    const bool filled = List1->count() > 0;
    const bool loading = Timer1->isActive();
    for (QPushButton* b : cmdDone)
        b->setEnabled(filled && !loading);
    Combo1->setEnabled(!filled);
}

void frmMultiFileSelector::cmdDone_Click(int index)
{
    // A second click during a run would set the counter back to 0 and add the first files again.
    if (Timer1->isActive() || List1->count() == 0) return;
    m_counter = 0;
    List1->setCurrentRow(0);
    m_mode = index == 0 ? QStringLiteral("ADD") : QStringLiteral("INS");
    Timer1->start();
    // This must follow the timer's start, because listChanged reads isActive to decide that Add
    // and Insert are to be disabled.
    listChanged();
}

// Handles one file per tick, and the end of the run takes a tick of its own: with two files, ticks
// one and two add rows, and tick three finds the counter at 2, reports the end and clears the
// list.
void frmMultiFileSelector::Timer1_Timer()
{
    // The list can be emptied with Remove All during a run; the run then ends without the finished
    // message.
    if (List1->count() == 0) {
        Timer1->stop();
        listChanged();
        return;
    }
    if (m_counter >= List1->count()) {
        lblStatus->setText(QStringLiteral("Finished Loading Selected Videos"));
        Timer1->stop();
        Command2_Click();
        return;
    }
    // Stopped while the file is opened and started again afterwards, so a full interval passes
    // between one file and the next, however long opening takes.
    Timer1->stop();
    List1->setCurrentRow(m_counter);
    lblStatus->setText(QStringLiteral("Loading Video %1").arg(m_counter + 1));
    const QString path = File1->folder() + QLatin1Char('\\') + List1->currentItem()->text();
    try {
        Cadmer1->Open(path, 0, 0.5, 0);
    } catch (const RuntimeError& e) {
        // The file still goes in; its length shows as one second to fix by hand.
        qCWarning(logTools) << "cannot measure" << path << e.number();
    }
    AddSelectedToPlaylist();
    Timer1->start();
    ++m_counter;
}

void frmMultiFileSelector::AddSelectedToPlaylist()
{
    frmMovieData* w = frmMovieData::loaded();
    if (!w || !List1->currentItem()) return;
    double length = Cadmer1->Duration();
    // A duration that is infinite, not a number or negative counts as 0 and so becomes one second
    // below.
    if (!std::isfinite(length) || length < 0) length = 0;
    // Rounds down and adds one, so a part of a second is never cut off: 12.7 gives 13, and exactly
    // 12 also gives 13. The cap of 32766 keeps the result within 32767, the largest signed 16-bit
    // value.
    const qint32 d = qint32(std::min(std::floor(length), 32766.0)) + 1;
    PlaylistModel::Row row;
    row.cells = { QStringLiteral("MULTI"), List1->currentItem()->text(), QString::number(d),
        lblMultiCat->text(), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"),
        QStringLiteral("00:00:00"), TimeText::SecondsToHMS(d), QString(), w->txtalbum->text() };
    int at = w->FlexGModel->size();
    // With no current row in the grid, row() is -1 and the file goes in at the top.
    if (m_mode == QLatin1String("INS")) at = std::max(0, w->FlexG->currentIndex().row());
    w->FlexGModel->insertRow(at, std::move(row));
}

void frmMultiFileSelector::closeEvent(QCloseEvent* event)
{
    Timer1->stop();
    if (frmMovieData* w = frmMovieData::loaded())
        ErrorTrap::ignore(QStringLiteral("Multiple Select"), [w] { w->cmdRecalculate_Click(); });
    ModelessDialog::closeEvent(event);
}
