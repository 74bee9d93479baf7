#pragma once

#include <QWidget>

class QLineEdit;
class QPushButton;

// "Login to Fenlow Server": the streaming relay's login. The relay's reply
// names how the output is streamed: served directly to clients that pull it,
// fed to the virtual camera for the relay, or pushed to a server. A local
// test login starts the direct stream without asking the relay. The password
// goes only in the body of an HTTPS POST.
class frmTessalyLogin : public QWidget {
    Q_OBJECT

public:
    static constexpr const char* WindowName = "frmTessalyLogin";
    static void registerAtStartUp();

    void Form_Load();
    void Command1_Click();
    void txtRES_Change();

    // <DataFolder>\profile.prx, passed to the player as it always was (the player reads no profile).
    static QString profilePath();

    QLineEdit* Text1;
    QLineEdit* Text2;
    QLineEdit* txtPortNo;
    QPushButton* Command1;
    QString txtRES;

private:
    void unlock();
};
