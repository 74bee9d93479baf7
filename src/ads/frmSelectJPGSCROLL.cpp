/*
 * Lets the operator pick a .jpg from the ads subfolder of the data folder and writes its bare name
 * into the ad builder's lblJPGSCROLL label. The constructor builds and wires the widgets, while
 * the file pattern and folder are set only in Form_Load, which has to run before there is anything
 * to pick. A refused choice leaves the window open, so the operator can rename the file through
 * Open Folder, press Refresh Folder and try again.
 */
#include "frmSelectJPGSCROLL.h"

#include "core/AppGlobals.h"
#include "core/DesktopOpener.h"
#include "core/Forms.h"
#include "frmMakeAds.h"
#include "platform/ErrorTrap.h"
#include "platform/SharedHelpers.h"
#include "platform/WinPath.h"
#include "schedule/FileListBox.h"
#include "schedule/ScheduleWindows.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace {

// Kept in backslash form like DataFolder itself; Command3_Click converts it before handing it to
// the desktop.
QString adsFolder() { return App.DataFolder + QStringLiteral("\\ads"); }

}

frmSelectJPGSCROLL::frmSelectJPGSCROLL()
{
    setObjectName(QStringLiteral("frmSelectJPGSCROLL"));
    auto* layout = new QGridLayout(this);
    Label1 = new QLabel(QStringLiteral("Select Scroll JPG :"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    File1 = new FileListBox(QStringLiteral("File1"), this);
    layout->addWidget(Label1, 0, 0, 1, 2);
    layout->addWidget(File1, 1, 0, 1, 2);
    // Takes the button pointer by reference, so each call fills in the member itself. The calls
    // must come before the connects below, which use those members.
    auto make = [&](QPushButton*& b, const char* name, const char* caption, int row, int col) {
        b = new QPushButton(QString::fromLatin1(caption), this);
        b->setObjectName(QString::fromLatin1(name));
        layout->addWidget(b, row, col);
    };
    make(Command1, "Command1", "&Ok", 2, 0);
    make(Command2, "Command2", "&Exit", 2, 1);
    make(Command3, "Command3", "Open Folder", 3, 0);
    make(Command4, "Command4", "Refresh Folder", 3, 1);
    ScheduleWindows::dress(this, QStringLiteral("Select JPG"), ScheduleWindows::NoCloseBox, nullptr,
        QStringLiteral("\\ad-SelectJPGSCROLL"));
    setAttribute(Qt::WA_DeleteOnClose); // each opening starts afresh

    // Ends in a space because each button adds its own suffix, giving for instance "Error in
    // Select JPG OPN".
    const QString trap = QStringLiteral("Error in Select JPG ");
    ErrorTrap::connect(Command1, &QPushButton::clicked, this, trap + "OK", [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, &QWidget::close);
    ErrorTrap::connect(Command3, &QPushButton::clicked, this, trap + "OPN", [this] { Command3_Click(); });
    ErrorTrap::connect(Command4, &QPushButton::clicked, this, trap + "REF", [this] { Command4_Click(); });
}

void frmSelectJPGSCROLL::Form_Load()
{
    File1->setPattern(QStringLiteral("*.jpg"));
    ErrorTrap::ignore(QStringLiteral("JPGSCROLL"), [this] { File1->setFolder(adsFolder()); });
}

void frmSelectJPGSCROLL::Command1_Click()
{
    const QString name = File1->fileName();
    if (name.isEmpty()) {
        SharedHelpers::ShowMessage(QStringLiteral("Please select a JPG File for scrolling"));
        return;
    }
    // The extension counts towards the limit: "summer-sale-banner01.jpg" is exactly 24 characters
    // and passes, one more is refused.
    if (name.size() > MaxNameLength) {
        SharedHelpers::ShowMessage(
            QStringLiteral("JPG FileName cannot be of more than 24 characters... \r\n"
                           "Please click Open Folder button to rename the file and try again"));
        return;
    }
    // With no builder open the choice is dropped and the window still closes.
    if (auto* builder = Forms::find<frmMakeAds>(frmMakeAds::WindowName)) builder->lblJPGSCROLL->setText(name);
    close();
}

void frmSelectJPGSCROLL::Command3_Click()
{
    // The desktop's file manager, so the operator can rename a picture there.
    DesktopOpener::open(WinPath::toLocal(adsFolder()));
}

void frmSelectJPGSCROLL::Command4_Click() { File1->refresh(); }
