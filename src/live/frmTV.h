#pragma once

#include <QStringList>
#include <QWidget>
#include <array>

class Cadmer;
class LinkResolver;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

// The live input settings window: one input's name, capture card, card
// input, audio card, capture size and interlace, and on the "Links" tab its
// stream; for input 1 also the stream link resolved from a video page. OK
// writes the input's keys and fields; nothing on air changes.
class frmTV : public QWidget {
    Q_OBJECT

public:
    static const QString WindowName;

    frmTV();
    ~frmTV() override;

    void Form_Load();
    void FillDeviceLists();
    void cboCard_Click();
    void cmdStart_Click();
    void OptionLinkType_Click(int Index);
    void cmdGetYTLink_Click();
    void Command23_Click();
    void Command22_Click();

    // The video and audio device names as the player reported them.
    QStringList List1, ListA;

    Cadmer* Cadmer1;
    LinkResolver* resolver;
    QTabWidget* SSTab1;
    QWidget *Frame1, *Frame2;
    QLabel* lblInputNumber;
    QLineEdit* txtFrName;
    QComboBox* cboCard;
    QComboBox* cboInputNo;
    QComboBox* cmbAudio;
    QLineEdit *txtWidth, *txtHeight;
    QCheckBox* chkInterlace;
    QPushButton* cmdStart;
    QLabel* Picture1;
    QCheckBox* chkUseIP;
    std::array<QRadioButton*, 2> OptionLinkType;
    QLabel* Label8;
    QLineEdit* txtIPAddress;
    QPushButton* cmdGetYTLink;
    QPushButton* Command23;
    QPushButton* Command22;

private:
    void buildControls();
    void connectHandlers();
    void loadSteps();
    // The window goes: the preview closes now, the window after this event.
    void unloadLater();
    // The stream link OK stores for input 1 (the stored one unless a run of
    // the resolver gave one for the address now typed).
    QString resolvedLink(int input, const QString& address);
};
