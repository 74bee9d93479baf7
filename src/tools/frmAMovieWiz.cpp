#include "frmAMovieWiz.h"

#include "core/AppGlobals.h"
#include "core/ExtraCategories.h"
#include "core/Forms.h"
#include "core/PlaylistFile.h"
#include "core/Settings.h"
#include "media/Cadmer.h"
#include "platform/ErrorTrap.h"
#include "platform/FolderEntry.h"
#include "platform/Log.h"
#include "media/Players.h"
#include "platform/RuntimeError.h"
#include "platform/SharedHelpers.h"
#include "platform/WinPath.h"
#include "playlist/frmMovieData.h"
#include "schedule/SchedulePaths.h"
#include "ui/Screenshot.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <cmath>

namespace {

constexpr double LongestEntry = 32767;

// None for a folder that does not exist or a drive that is not mapped. A
// path without a drive (a category given no folder yet reads "\") lists
// nothing: the host's own folders are no category's.
QStringList entriesOf(const QString& folder, QDir::Filters filters)
{
    if (WinPath::driveOf(folder).isNull()) return {};
    return QDir(WinPath::toLocal(folder))
        .entryList(filters | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
}

// A pointer that shows the wizard is busy listing.
struct BusyPointer {
    BusyPointer() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyPointer() { QApplication::restoreOverrideCursor(); }
};

}

frmAMovieWiz::frmAMovieWiz()
{
    Screenshot::attach(this, QStringLiteral("\\QD-movieWiz"));
    auto* grid = new QGridLayout(this);
    Combo1 = new QComboBox;
    Combo1->setPlaceholderText(QStringLiteral("Select Category"));
    Label2 = new QLabel;
    lblMultiCat = new QLabel(QStringLiteral("0"));
    lblPath = new QLabel;
    Label1 = new QLabel;
    for (QLabel* hidden : { Label2, lblMultiCat, lblPath, Label1 })
        hidden->hide();
    List1 = new QListWidget;
    List1->setEnabled(false);
    List2 = new QListWidget;
    UpDown1Up = new QPushButton(QStringLiteral("^"));
    UpDown1Down = new QPushButton(QStringLiteral("v"));
    chkShowTitle = new QCheckBox(QStringLiteral("Show Video name in Video Bar"));
    chkShowComing = new QCheckBox(QStringLiteral("Show in Coming Up and Now Box"));
    Command1 = new QPushButton(QStringLiteral("Folders"));
    cmdRemove = new QPushButton(QStringLiteral("&Remove"));
    cmdCreate = new QPushButton(QStringLiteral("&Create PlayList"));
    cmdExit = new QPushButton(QStringLiteral("E&xit"));
    Cadmer1 = Players::make(this);
    Cadmer1->widget()->setFixedSize(120, 90);
    lblStatus = new QLabel(QStringLiteral("Movie Wizard Status"));
    Timer1 = new QTimer(this);
    Timer1->setInterval(1000);
    for (QWidget* w : std::initializer_list<QWidget*> { UpDown1Up, UpDown1Down, cmdRemove, cmdCreate })
        w->setEnabled(false);

    grid->addWidget(new QLabel(QStringLiteral("Select Folder :")), 0, 0);
    grid->addWidget(Combo1, 0, 1, 1, 2);
    grid->addWidget(List1, 1, 0, 4, 1);
    grid->addWidget(List2, 1, 1, 4, 1);
    grid->addWidget(UpDown1Up, 1, 2);
    grid->addWidget(UpDown1Down, 2, 2);
    grid->addWidget(cmdRemove, 3, 2);
    grid->addWidget(Cadmer1->widget(), 4, 2);
    grid->addWidget(chkShowTitle, 5, 0, 1, 2);
    grid->addWidget(chkShowComing, 6, 0, 1, 2);
    grid->addWidget(lblStatus, 7, 0, 1, 3);
    grid->addWidget(Command1, 8, 0);
    grid->addWidget(cmdCreate, 8, 1);
    grid->addWidget(cmdExit, 8, 2);

    const QString tag = QStringLiteral("Movie Wizard");
    ErrorTrap::connect(Combo1, &QComboBox::activated, this, tag, [this](int index) { Combo1_Click(index); });
    ErrorTrap::connect(List1, &QListWidget::itemClicked, this, tag, [this] { List1_Click(); });
    ErrorTrap::connect(List2, &QListWidget::itemClicked, this, tag, [this] { List2_Click(); });
    ErrorTrap::connect(UpDown1Up, &QPushButton::clicked, this, tag, [this] { UpDown1_UpClick(); });
    ErrorTrap::connect(UpDown1Down, &QPushButton::clicked, this, tag, [this] { UpDown1_DownClick(); });
    ErrorTrap::connect(cmdRemove, &QPushButton::clicked, this, tag, [this] { cmdRemove_Click(); });
    ErrorTrap::connect(cmdCreate, &QPushButton::clicked, this, tag, [this] { cmdCreate_Click(); });
    ErrorTrap::connect(
        Command1, &QPushButton::clicked, this, tag, [] { Forms::show(QStringLiteral("frmCat")); });
    ErrorTrap::connect(cmdExit, &QPushButton::clicked, this, tag, [this] { close(); });
    ErrorTrap::connect(Timer1, &QTimer::timeout, this, tag, [this] { Timer1_Timer(); });
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
}

QString frmAMovieWiz::listPath(const QString& subfolder)
{
    return SchedulePaths::movieLists() + QLatin1Char('\\') + subfolder + QStringLiteral(".ref");
}

void frmAMovieWiz::Form_Load()
{
    setWindowTitle(QStringLiteral("Movie Wizard - Makes Playlists of all videos in Subfolders"));
    LoadExtraPaths();
    for (int n = 1; n <= 11; ++n)
        Combo1->addItem(QStringLiteral("Category %1 - ").arg(n) + Settings.run.CategoryNames[n]);
    if (frmMovieData* w = frmMovieData::loaded())
        for (int k = 1; k <= w->Combo1->count(); ++k)
            Combo1->addItem(QStringLiteral("Extra Cat %1 - ").arg(k) + w->Combo1->itemText(k - 1));
    lblPath->setText(Settings.run.CategoryFolders[10] + QLatin1Char('\\'));
    Label2->setText(QStringLiteral("10"));
    RefreshSubDirs();
}

void frmAMovieWiz::LoadExtraPaths()
{
    ExtraPaths.clear();
    try {
        for (const ExtraCategories::Category& c : ExtraCategories::read(App.DataFolder))
            ExtraPaths << c.path;
    } catch (const RuntimeError& e) {
        qCWarning(logTools) << "extra category folders unreadable:" << e.number();
    }
}

void frmAMovieWiz::RefreshSubDirs()
{
    BusyPointer busy;
    List1->clear();
    ListSubDirs(lblPath->text());
}

// Plain folders only: hidden ones and links are left out.
void frmAMovieWiz::ListSubDirs(const QString& folder)
{
    List1->addItems(entriesOf(folder, QDir::Dirs | QDir::NoSymLinks));
}

void frmAMovieWiz::ListFiles(const QString& folder)
{
    List2->clear();
    const QString pattern = App.MediaFilePattern.toUpper();
    for (const QString& name : entriesOf(folder, QDir::Files | QDir::Hidden | QDir::System))
        if (pattern.contains(name.right(3).toUpper())) List2->addItem(name);
}

void frmAMovieWiz::Combo1_Click(int index)
{
    List2->clear();
    const int n = index + 1;
    Label2->setText(QString::number(n));
    int code = n;
    QString folder;
    if (n <= 10) {
        folder = Settings.run.CategoryFolders[n];
    } else if (n == 11) {
        folder = Settings.run.AdFolder;
    } else {
        code = 100 + (n - 11);
        folder = ExtraPaths.value(n - 12);
    }
    lblMultiCat->setText(QString::number(code));
    // An extra item that extracats.ref no longer holds has no folder to list.
    lblPath->setText(folder.isEmpty() ? QString() : folder + QLatin1Char('\\'));
    if (folder.isEmpty())
        List1->clear();
    else
        RefreshSubDirs();
    List1->setEnabled(true);
    cmdCreate->setEnabled(false);
    UpDown1Up->setEnabled(false);
    UpDown1Down->setEnabled(false);
    cmdRemove->setEnabled(false);
}

void frmAMovieWiz::List1_Click()
{
    if (!List1->currentItem()) return;
    {
        BusyPointer busy;
        ListFiles(lblPath->text() + List1->currentItem()->text() + QLatin1Char('\\'));
    }
    SubDirIndex = List1->currentRow();
    Label1->setText(List1->currentItem()->text());
    const bool empty = List2->count() == 0;
    cmdCreate->setEnabled(!empty);
    if (empty) {
        UpDown1Up->setEnabled(false);
        UpDown1Down->setEnabled(false);
    }
}

void frmAMovieWiz::List2_Click()
{
    if (!List2->currentItem()) return;
    PickedFile = List2->currentItem()->text();
    UpDown1Up->setEnabled(true);
    UpDown1Down->setEnabled(true);
    cmdRemove->setEnabled(true);
}

void frmAMovieWiz::moveTo(int from, int to)
{
    delete List2->takeItem(from);
    List2->insertItem(to, PickedFile);
    List2->setCurrentRow(to);
}

void frmAMovieWiz::UpDown1_UpClick()
{
    int i = List2->currentRow();
    if (List2->count() == 0 || i < 0) return;
    moveTo(i, std::max(i, 1) - 1);
}

void frmAMovieWiz::UpDown1_DownClick()
{
    const int i = List2->currentRow();
    if (List2->count() == 0 || i < 0) return;
    const int remaining = List2->count() - 1;
    moveTo(i, i + 1 > remaining ? remaining : i + 1);
}

void frmAMovieWiz::cmdRemove_Click()
{
    if (List2->currentRow() < 0) return;
    delete List2->takeItem(List2->currentRow());
    if (List2->count() == 0) cmdCreate->setEnabled(false);
}

void frmAMovieWiz::cmdCreate_Click()
{
    if (List2->count() == 0 || Timer1->isActive()) return;
    List1->setEnabled(false);
    List2->setEnabled(false);
    cmdExit->setEnabled(false);
    cmdCreate->setEnabled(false);
    m_entries.clear();
    m_listPos = 0;
    List2->setCurrentRow(0);
    Timer1->start();
}

void frmAMovieWiz::Timer1_Timer()
{
    if (List2->count() == 0 || m_listPos >= List2->count()) {
        Timer1->stop();
        return;
    }
    Timer1->stop();
    List2->setCurrentRow(m_listPos);
    lblStatus->setText(QStringLiteral("Loading Video %1").arg(m_listPos + 1));
    try {
        // Measured where playout will find it; a file whose entry would lead
        // out of the category folder (a link, say) is one that cannot be loaded.
        QString folder = lblPath->text();
        folder.chop(1);
        const std::optional<QString> file = FolderEntry::pathIn(folder, entryName());
        if (!file) raiseError(Err::BadFileName);
        Cadmer1->Open(*file, 0, 0.5, 0);
        WriteProbedEntry();
    } catch (const RuntimeError& e) {
        qCWarning(logTools) << "movie wizard stopped at" << List2->currentItem()->text() << e.number();
        SharedHelpers::ShowMessage(QStringLiteral(
            "Some files in this folder could not be loaded... \r\nPlease check the files again..."));
        endRun(false);
    }
}

QString frmAMovieWiz::entryName() const
{
    return Label1->text() + QLatin1Char('\\') + List2->currentItem()->text();
}

void frmAMovieWiz::WriteProbedEntry()
{
    const double length = Cadmer1->Duration();
    if (!std::isfinite(length) || length < 0 || std::floor(length) + 1 > LongestEntry)
        throw RuntimeError(6, QStringLiteral("Overflow"));
    PlaylistEntry e;
    e.Time = QStringLiteral("00:00:00");
    e.File = entryName();
    e.Duration = qint16(std::floor(length) + 1);
    e.CAT = qint16(lblMultiCat->text().toInt());
    e.VDOT = chkShowTitle->isChecked() ? 1 : 0;
    e.COMT = m_entries.isEmpty() && chkShowComing->isChecked() ? 1 : 0;
    e.To = std::floor(length) + 5;
    m_entries << e;
    ++m_listPos;
    if (m_listPos < List2->count()) {
        Timer1->start();
        return;
    }
    // The list is replaced whole, and only now that every file went in.
    PlaylistFile::write(listPath(Label1->text()), m_entries);
    endRun(true);
}

void frmAMovieWiz::endRun(bool succeeded)
{
    Timer1->stop();
    cmdExit->setEnabled(true);
    cmdCreate->setEnabled(false);
    List1->setEnabled(true);
    List2->setEnabled(true);
    if (succeeded) lblStatus->setText(QStringLiteral("Created Playlist : ") + Label1->text());
}
