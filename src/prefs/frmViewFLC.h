#pragma once

#include "ModelessDialog.h"

class FlcPlayer;
class QLabel;
class QListWidget;
class QPushButton;
class QSlider;

// The FLC quick viewer: the FLC animations of the ads folder in a preview,
// and a slider that sets the FLC offset (the top of FLC scroll ads in the
// scroll band) at once, on the running output too; OK puts the offset into
// the settings dialog's box.
class frmViewFLC : public ModelessDialog {
    Q_OBJECT

public:
    frmViewFLC();

    void Form_Load();
    void File1_Click();
    void Slider1_Change();
    void cmdOK_Click();
    void cmdCancel_Click();

    QListWidget* File1;
    FlcPlayer* MasFLCPlayer1;
    QSlider* Slider1;
    QLabel* lblOffset;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;

private:
    // DataFolder\ads
    QString folder() const;
};
