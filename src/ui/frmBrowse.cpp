/*
 * Shows the shared browse window and returns a file path by request code. Browse stores caption,
 * pattern and code; each activation then applies what the code asks for. A drive choice sets the
 * folder, a folder change refills the file list, and a file choice fills the name and enables OK.
 * OK remembers the folder, builds the path, passes it with the code to ReplyRoutes and closes. The
 * code in the hidden lblCode steers this, so it must be set before the window comes to the front.
 */
#include "frmBrowse.h"

#include "DeviceInfo.h"
#include "FolderList.h"
#include "SharedFields.h"
#include "Twips.h"
#include "WindowIcon.h"
#include "core/AppGlobals.h"
#include "platform/ErrorReport.h"
#include "platform/SafeFileName.h"
#include "platform/SharedHelpers.h"
#include "platform/WinPath.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace {
frmBrowse::BarPreviewOpener& barPreviewOpener()
{
    static frmBrowse::BarPreviewOpener opener;
    return opener;
}

// The codes that hand over a chosen file, with the preview mode of those
// that open the animated-bar preview afterwards.
struct BrowseRow {
    const char16_t* code;
    const char16_t* previewMode;
};

// Code 11 is absent because its path comes from the typed name, not from the list.
constexpr BrowseRow fileRows[] = {
    { u"1", nullptr },
    { u"2", nullptr },
    { u"3", nullptr },
    { u"4", u"BREAKING" },
    { u"5", u"NOWONLY" },
    { u"6", nullptr },
    { u"7", nullptr },
    { u"8", nullptr },
    { u"9", u"BACKIN" },
    { u"10", u"NOWNEXT" },
};

const BrowseRow* fileRowOf(const QString& code)
{
    for (const BrowseRow& row : fileRows)
        if (code == QString::fromUtf16(row.code)) return &row;
    return nullptr;
}

// The file list's height when it covers the file name box, and when it does not.
constexpr int CoveringHeight = 262;
constexpr int DesignedHeight = 198;

// Splits "*.bmp; *.jpg;" into *.bmp and *.jpg, dropping blanks and empty parts. An empty pattern
// gives an empty list, with which QDir lists all files.
QStringList nameFilters(const QString& pattern)
{
    QStringList filters;
    for (const QString& part : pattern.split(u';', Qt::SkipEmptyParts)) {
        const QString wildcard = part.trimmed();
        // "*.*" takes names without an extension too, as it always has.
        if (!wildcard.isEmpty()) filters << (wildcard == u"*.*" ? QStringLiteral("*") : wildcard);
    }
    return filters;
}

// Reply and preview each run in a trap of their own, so an error in the first does not stop the
// second or the closing.
void runTrapped(const std::function<void()>& work) { ErrorReport::trap(QStringLiteral("BROWSE"), work); }
}

void frmBrowse::Browse(const DialogHost::Request& request)
{
    frmBrowse* dialog = instance();
    dialog->setWindowTitle(request.caption);
    dialog->setPattern(request.text);
    dialog->lblCode->setText(request.code);
    dialog->bringToFront();
}

void frmBrowse::setBarPreviewOpener(BarPreviewOpener opener) { barPreviewOpener() = std::move(opener); }

// Takes the first character as the drive letter, so C, C: and C:\shows give the same answer; a
// value outside 0 to 6 gives an empty text.
QString frmBrowse::DriveType(const QString& drive)
{
    const QString root = drive.left(1) + QStringLiteral(":\\");
    switch (modDevInfo::GetDriveType(root)) {
    case 0:
        return QStringLiteral("Unknown");
    case 1:
        return QStringLiteral("NotExist");
    case 2:
        // Removable drives share the value 2; the bus tells a USB stick from a floppy.
        return modDevInfo::GetBusTypeName(root) == u"USB" ? QStringLiteral("USB") : QStringLiteral("floppy");
    case 3:
        return QStringLiteral("hdisk");
    case 4:
        return QStringLiteral("network");
    case 5:
        return QStringLiteral("cd");
    case 6:
        return QStringLiteral("RAM");
    default:
        return {};
    }
}

frmBrowse::frmBrowse()
    : SharedDialog(6840, 5400, Placement::Normal)
{
    setWindowTitle(QStringLiteral("Select File"));
    setWindowIcon(IconMain::icon(QStringLiteral("AAA")));

    lblLookIn = new QLabel(QStringLiteral("Look In:"), this);
    lblLookIn->setGeometry(8, 10, 60, 20);
    Combo2 = new QComboBox(this);
    Combo2->setGeometry(70, 8, 80, 24);
    Combo2->installEventFilter(this);

    Dir1 = new FolderList(this);
    Dir1->setGeometry(8, 40, twips(3015), twips(3870));

    lblFileName = new QLabel(QStringLiteral("File Name"), this);
    lblFileName->setGeometry(217, 40 + DesignedHeight + 4, twips(3015), 18);
    Text2 = new QLineEdit(this);
    Text2->setGeometry(217, 40 + DesignedHeight + 22, twips(3015), 24);
    File1 = new QListWidget(this);
    // The list reaches down to 40 + 262 = 302 and hides the name label at 242 and the box at 260;
    // code 11 shortens it to end at 238.
    File1->setGeometry(217, 40, twips(3015), CoveringHeight);
    File1->raise();

    Text1 = new QLineEdit(this);
    Text1->hide();
    lblCode = new QLabel(this);
    lblCode->hide();

    cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdOK->setToolTip(QStringLiteral("OK"));
    cmdOK->setGeometry(width() - 188, height() - 40, 84, 30);
    cmdOK->setEnabled(false);
    cmdExit = new QPushButton(QStringLiteral("E&xit"), this);
    cmdExit->setToolTip(QStringLiteral("Exit this screen"));
    cmdExit->setGeometry(width() - 96, height() - 40, 84, 30);
    setCancelButton(cmdExit);

    // The activated signal comes from the user's choices only, so showDriveOf can move the box
    // without opening the drive's root.
    connect(Combo2, &QComboBox::activated, this, &frmBrowse::Combo2_Click);
    connect(Dir1, &FolderList::pathChanged, this, &frmBrowse::Dir1_Change);
    // Clearing the list for a refill makes the current item null, which is no choice.
    connect(File1, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* current) {
        if (current) File1_Click();
    });
    connect(cmdOK, &QPushButton::clicked, this, &frmBrowse::cmdOK_Click);
    connect(cmdExit, &QPushButton::clicked, this, &QWidget::close);

    fillDriveBox(Combo2, QString());
    openFirstFolder();
}

void frmBrowse::openFirstFolder()
{
    const QString remembered = LastBrowseFolder.isEmpty() ? QStringLiteral("C:\\") : LastBrowseFolder;
    // A remembered folder that is gone falls back to its drive, then to any drive.
    QStringList candidates { remembered, remembered.left(2) + u'\\', QStringLiteral("C:\\") };
    for (const QString& letter : WinPath::mappedDrives())
        candidates << letter + QStringLiteral(":\\");
    for (const QString& folder : candidates)
        if (Dir1->setPath(folder)) break;
    showDriveOf(Combo2, Dir1->path());
}

// Refills the list directly, because a new pattern does not change the folder and so brings no
// pathChanged.
void frmBrowse::setPattern(const QString& pattern)
{
    m_pattern = pattern;
    Dir1_Change();
}

// Runs whenever the window becomes active, not just at opening; codes 5 and 9 then go to the skins
// folder.
void frmBrowse::Form_Activate()
{
    const QString code = lblCode->text();
    if (code == u"5" || code == u"9") {
        Dir1->setPath(App.DataFolder + QStringLiteral("\\skins"));
        showDriveOf(Combo2, Dir1->path());
    } else if (code == u"11") {
        File1->setFixedHeight(DesignedHeight);
        // A name can be typed without choosing a file, so OK must not wait for a selection.
        cmdOK->setEnabled(true);
    }
}

void frmBrowse::Combo2_Click()
{
    if (Dir1->setPath(Combo2->currentText().left(1) + QStringLiteral(":\\"))) return;
    SharedHelpers::ShowMessage(QStringLiteral("Device Not Ready"));
    // Puts the box back on the drive of the folder that the list still shows.
    showDriveOf(Combo2, Dir1->path());
}

void frmBrowse::Dir1_Change()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    File1->clear();
    if (!Dir1->path().isEmpty()) {
        const QDir folder(WinPath::toLocal(Dir1->path()));
        File1->addItems(folder.entryList(nameFilters(m_pattern), QDir::Files | QDir::Hidden | QDir::System,
            QDir::Name | QDir::IgnoreCase));
    }
    QApplication::restoreOverrideCursor();
}

void frmBrowse::File1_Click()
{
    cmdOK->setEnabled(true);
    const QString name = chosenFileName();
    Text1->setText(withTrailingBackslash(Dir1->path()) + name);
    Text2->setText(name);
}

// The current item alone is not enough, as it may have lost its selection.
QString frmBrowse::chosenFileName() const
{
    const QListWidgetItem* item = File1->currentItem();
    return item && item->isSelected() ? item->text() : QString();
}

void frmBrowse::cmdOK_Click()
{
    const QString folder = Dir1->path();
    // Stored before the checks below, so the folder is remembered even when the name is refused.
    LastBrowseFolder = folder;
    const QString code = lblCode->text();
    if (code == u"11") {
        // An empty name sends no reply; the window just closes.
        const QString typed = Text2->text();
        if (!typed.isEmpty()) {
            // The typed name must stay a file of this folder.
            if (!SafeFileName::isBare(typed)) {
                SharedHelpers::ShowMessage(QStringLiteral("Enter a file name only, without \\ / : or .."));
                return;
            }
            QString path = folder + u'\\' + typed;
            runTrapped([&] { ReplyRoutes::runBrowse(code, path); });
        }
    } else if (const BrowseRow* row = fileRowOf(code)) {
        // Nothing chosen in the folder shown: there is no file to hand over yet.
        const QString name = chosenFileName();
        if (name.isEmpty()) return;
        QString path = folder + u'\\' + name;
        // Keeps the path as chosen for the preview, whatever runBrowse does with its own variable.
        const QString chosen = path;
        runTrapped([&] { ReplyRoutes::runBrowse(code, path); });
        if (row->previewMode && barPreviewOpener())
            runTrapped([&] { barPreviewOpener()(QString::fromUtf16(row->previewMode), chosen); });
    }
    // A code that is neither 11 nor in the table gets here without any reply.
    close();
}

bool frmBrowse::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate) Form_Activate();
    return SharedDialog::event(event);
}

bool frmBrowse::eventFilter(QObject* watched, QEvent* event)
{
    // The drive box is chosen from its list only; typing in it does nothing.
    if (watched == Combo2 && (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease))
        return true;
    return SharedDialog::eventFilter(watched, event);
}
