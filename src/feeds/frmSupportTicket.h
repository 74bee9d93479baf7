#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

// "Support Ticket": raises a support ticket with the program's maker. The
// ticket page opens in the desktop's web browser each time the window loads
// (a browser built into the program would add a whole web engine to the
// install for one page); the window says so and can open it again.
class frmSupportTicket : public QWidget {
    Q_OBJECT

public:
    static constexpr const char* WindowName = "frmSupportTicket";
    static void registerAtStartUp();

    // SupportEndpoint + "/ticketsw/?tkt=Y&sw=<display name>", percent-encoded;
    // empty without an endpoint.
    static QUrl ticketAddress();

    void Form_Load();
    void cmdOpen_Click();

    QLabel* lblStatus;
    QPushButton* cmdOpen;
    QPushButton* cmdClose;
};
