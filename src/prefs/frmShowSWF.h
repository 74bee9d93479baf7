#pragma once

#include "ModelessDialog.h"

class FlashMovie;
class QListWidget;
class QPushButton;

// The skin-bar chooser: the Flash skins of the now/next bar, the clicked one
// playing in a preview; OK puts it into the settings dialog's skin label and
// leaves the chooser open.
class frmShowSWF : public ModelessDialog {
    Q_OBJECT

public:
    frmShowSWF();

    void Form_Load();
    void fileSkinBar_Click();
    void Command3_Click();
    void Command4_Click();

    QListWidget* fileSkinBar;
    FlashMovie* shockPreviewSkin;
    QPushButton* Command3;
    QPushButton* Command4;

private:
    // DataFolder\skins\videobar
    QString folder() const;
};
