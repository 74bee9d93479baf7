#pragma once

#include "ModelessDialog.h"

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

// The animated-bar preview: the bar's background picture with the margins,
// font and in/out seconds its opener hands over. OK writes them back into
// the settings dialog by the mode ("NOWNEXT", "NOWONLY", "BACKIN");
// "CHANGE" opens the file browser again for the mode's picture.
class frmShowPNG : public ModelessDialog {
    Q_OBJECT

public:
    frmShowPNG();

    // Shows the timing panels the mode uses.
    void showTimingFor(const QString& mode);

    void cmdOK_Click();
    void cmdChange_Click();
    void Command6_Click(); // PLAY: the picture of lblPNGFile in the preview

    QLabel *lblMode, *lblPNGFile, *lbltop, *lblLeft, *lblFontName, *lblFontSize;
    QFrame* Picture2; // "Now Timing"
    QLabel* Label2;
    QLineEdit *txtNowIn, *txtNowOut;
    QPushButton *Command1, *Command2; // "IN", "OUT"
    QFrame* Picture1; // "Next Timing"
    QLineEdit *txtNextIn, *txtNextOut;
    QLabel* Label5;
    QPushButton* Command6;
    QLabel* picPreview;
    QPushButton *cmdOK, *cmdChange, *cmdExit;
};
