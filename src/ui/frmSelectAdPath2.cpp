/*
 * Lets the user pick a folder through a drive box and a folder list that are kept in step, and
 * hands the choice on. A drive chosen in the box moves the list to its root; where that fails, the
 * box returns to the list's drive. OK stores the folder, runs the asker's reply and closes, while
 * Cancel just closes. MyMode must be set before OK, as it is read there.
 */
#include "frmSelectAdPath2.h"

#include "FolderList.h"
#include "Screenshot.h"
#include "SharedFields.h"
#include "Twips.h"
#include "core/AppGlobals.h"
#include "platform/ErrorReport.h"
#include "platform/SharedHelpers.h"

#include <QComboBox>
#include <QPushButton>

QString frmSelectAdPath2::MyMode;

void frmSelectAdPath2::Show() { instance()->bringToFront(); }

frmSelectAdPath2::frmSelectAdPath2()
    : SharedDialog(4530, 6045, Placement::TopMost)
{
    setWindowTitle(QStringLiteral("Select Path"));
    SelectedFolderPath.clear();

    const int margin = (width() - twips(3735)) / 2;
    Drive1 = new QComboBox(this);
    Drive1->setGeometry(margin, 8, twips(3735), 24);
    Dir1 = new FolderList(this);
    Dir1->setGeometry(margin, 40, twips(3735), twips(4410));
    cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdOK->setGeometry(margin, height() - 44, 100, 32);
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdCancel->setGeometry(width() - margin - 100, height() - 44, 100, 32);
    setCancelButton(cmdCancel);

    // The activated signal comes from the user's choice, not from code, so showDriveOf does not
    // set off Drive1_Change again.
    connect(Drive1, &QComboBox::activated, this, &frmSelectAdPath2::Drive1_Change);
    connect(cmdOK, &QPushButton::clicked, this, &frmSelectAdPath2::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QWidget::close);
    Screenshot::attach(this, QStringLiteral("\\QD-selAdPath2"));

    fillDriveBox(Drive1, QStringLiteral(":"));
    // A data folder that is gone falls back to its drive, then to drive C.
    for (const QString& folder : { App.DataFolder, App.DataFolder.left(2) + u'\\', QStringLiteral("C:\\") })
        if (Dir1->setPath(folder)) break;
    showDriveOf(Drive1, Dir1->path());
}

void frmSelectAdPath2::Drive1_Change()
{
    // A drive without a medium leaves the list where it was, without a word.
    if (!Dir1->setPath(Drive1->currentText().left(2) + u'\\')) showDriveOf(Drive1, Dir1->path());
}

void frmSelectAdPath2::cmdOK_Click()
{
    // Stored first, so that the reply finds the new folder in the shared field.
    SelectedFolderPath = Dir1->path();
    const QString mode = MyMode == u"EXT" ? QStringLiteral("EXT") : QStringLiteral("NOR");
    ErrorReport::trap(QStringLiteral("SELPATH"), [&] { ReplyRoutes::runFolderPicked(mode); });
    close();
}
