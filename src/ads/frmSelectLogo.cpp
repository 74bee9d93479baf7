/*
 * Offers the pictures and Flash movies of the data folder and hands the chosen one to whoever
 * filled in AdRequests. The mode and target are read when OK is pressed, not when the window
 * opens, so the request must still stand at that moment. Form_Load fills the list, and
 * Command1_Click decides by mode what is written and whether the builder pastes the picture.
 */
#include "frmSelectLogo.h"

#include "AdRequests.h"
#include "core/AppGlobals.h"
#include "core/Forms.h"
#include "frmMakeAds.h"
#include "platform/ErrorTrap.h"
#include "platform/RuntimeError.h"
#include "platform/SharedHelpers.h"
#include "schedule/FileListBox.h"
#include "schedule/ScheduleWindows.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

frmSelectLogo::frmSelectLogo()
{
    setObjectName(QStringLiteral("frmSelectLogo"));
    auto* layout = new QVBoxLayout(this);
    File1 = new FileListBox(QStringLiteral("File1"), this);
    layout->addWidget(File1, 1);
    auto* buttons = new QHBoxLayout;
    layout->addLayout(buttons);
    Command1 = new QPushButton(QStringLiteral("&Ok"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command2 = new QPushButton(QStringLiteral("&Exit"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    ScheduleWindows::dress(this, QStringLiteral("Select Logo"), ScheduleWindows::NoCloseBox, nullptr,
        QStringLiteral("\\ad-SelectLogo"));
    setFixedSize(320, 360);
    setAttribute(Qt::WA_DeleteOnClose); // each opening starts afresh

    ErrorTrap::connect(Command1, &QPushButton::clicked, this, QStringLiteral("Error in Select Logo OK"),
        [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, &QWidget::close);
}

void frmSelectLogo::Form_Load()
{
    // Movies are listed in both modes; the ad text cannot take one, so Command1_Click refuses it
    // there.
    File1->setPattern(QStringLiteral("*.bmp;*.jpg;*.swf"));
    try {
        File1->setFolder(App.DataFolder);
    } catch (const RuntimeError& e) {
        // Only a missing folder is told to the operator. Any other RuntimeError just leaves an
        // empty list, and the window still opens.
        if (e.number() == Err::PathNotFound)
            SharedHelpers::ShowMessage(QStringLiteral("Error loading Banner Ads"));
        File1->clear();
    }
}

void frmSelectLogo::Command1_Click()
{
    AdRequests& request = AdRequests::get();
    const bool entryLogo = request.LogoPickerMode == u"VINSTR";
    const QString name = File1->fileName();
    // This path returns before close(), so the window stays open after the target has been
    // cleared.
    if (name.isEmpty()) {
        // Nothing chosen: an entry's logo goes back to the default.
        if (entryLogo && request.LogoPickerTarget) request.LogoPickerTarget->clear();
        return;
    }
    if (entryLogo) {
        if (request.LogoPickerTarget) request.LogoPickerTarget->setText(name);
    } else if (request.LogoPickerMode == u"GRTF") {
        // The last three letters are compared in upper case, so "Intro.swf" and "INTRO.SWF" are
        // both refused, and the window stays open for another choice.
        if (name.right(3).toUpper() == u"SWF") {
            SharedHelpers::ShowMessage(QStringLiteral(
                "A Flash movie cannot be inserted into the ad text... please select a BMP or JPG picture"));
            return;
        }
        // The target gets the full path before the paste is asked for. A null target skips only
        // the text; the paste still runs.
        if (request.LogoPickerTarget) request.LogoPickerTarget->setText(App.DataFolder + u'\\' + name);
        pastePictureIntoAdText();
    }
    close();
}

void frmSelectLogo::pastePictureIntoAdText()
{
    if (auto* builder = Forms::find<frmMakeAds>(frmMakeAds::WindowName)) builder->CopyIMG2RTF();
}
