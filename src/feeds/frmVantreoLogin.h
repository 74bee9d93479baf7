#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// The poll service's login: the user id, the password, a fresh random number
// and one of this machine's IPv4 addresses go to the service; a reply that
// starts "OK" enables the settings dialog's "Reset Polls". The password goes
// only in the body of an HTTPS POST.
class frmVantreoLogin : public QWidget {
    Q_OBJECT

public:
    static constexpr const char* WindowName = "frmVantreoLogin";
    static void registerAtStartUp();

    void Form_Load();
    void GetIPs();
    // This machine's IPv4 addresses, dotted, in numeric order; loopback included.
    static QStringList GetIpAddrTable();
    void List1_Click();
    void Command1_Click();
    void txtRES_Change();
    // A random whole number from low to high, both included.
    static int Rand(int low, int high);

    QLineEdit* Text1;
    QLineEdit* Text2;
    QListWidget* List1;
    QLabel* lblIP;
    QPushButton* Command1;
    QString txtRES;

private:
    void unlock();
};
