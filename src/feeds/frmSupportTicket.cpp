/*
 * Asks the desktop's web browser to open the support ticket page and tells the operator whether
 * that worked. Loading the window builds the controls and then runs the same handler as the "Open
 * Again" button, so the first attempt needs no click. The address is built anew from the settings
 * at each attempt, and an empty one ends it there.
 */
#include "frmSupportTicket.h"

#include "ServiceRequest.h"
#include "core/AppGlobals.h"
#include "core/Forms.h"
#include "core/Settings.h"
#include "platform/ErrorTrap.h"
#include "platform/Log.h"
#include "ui/WindowIcon.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

void frmSupportTicket::registerAtStartUp() { Forms::registerForm<frmSupportTicket>(WindowName); }

QUrl frmSupportTicket::ticketAddress()
{
    return ServiceRequest::address(Settings.feeds.SupportEndpoint, QStringLiteral("/ticketsw/"),
        { { QStringLiteral("tkt"), QStringLiteral("Y") }, { QStringLiteral("sw"), App.EditionDisplayName } });
}

void frmSupportTicket::Form_Load()
{
    setObjectName(QString::fromLatin1(WindowName));
    setWindowTitle(QStringLiteral("Support Ticket"));
    setWindowFlags(
        Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setAttribute(Qt::WA_DeleteOnClose);
    IconMain::SetIcon(this, QStringLiteral("AAA"), false);
    lblStatus = new QLabel;
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    lblStatus->setWordWrap(true);
    cmdOpen = new QPushButton(QStringLiteral("Open Again"));
    cmdOpen->setObjectName(QStringLiteral("cmdOpen"));
    cmdClose = new QPushButton(QStringLiteral("Close"));
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOpen);
    buttons->addWidget(cmdClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblStatus);
    layout->addLayout(buttons);
    // Only the width is fixed: the word-wrapped status gets a definite line length while its
    // height can follow the text.
    setFixedWidth(360);
    ErrorTrap::connect(cmdOpen, &QPushButton::clicked, this, QStringLiteral("Unknown error SUPPORT"),
        [this] { cmdOpen_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);
    // Must come last: the handler writes to lblStatus and cmdOpen, which have no value until they
    // are created above.
    cmdOpen_Click();
}

void frmSupportTicket::cmdOpen_Click()
{
    const QUrl address = ticketAddress();
    if (address.isEmpty()) {
        lblStatus->setText(QStringLiteral("No support address is set (SupportEndpoint)."));
        // Nothing here enables the button again, so an endpoint set later needs a newly loaded
        // window.
        cmdOpen->setEnabled(false);
        return;
    }
    // True means the desktop accepted the request; whether the page then loaded is not known here.
    if (QDesktopServices::openUrl(address)) {
        lblStatus->setText(QStringLiteral("The support ticket page has opened in your web browser."));
    } else {
        qCWarning(logFeeds) << "no web browser opened the support page";
        lblStatus->setText(
            QStringLiteral("No web browser could open the support ticket page:\n") + address.toString());
    }
}
