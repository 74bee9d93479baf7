/*
 * Logs in to the poll service with a user id, a password and a local address picked from a list.
 * Loading fills the list, and selecting a row copies its text to the hidden lblIP, which OK
 * requires before it posts anything. The reply is kept in txtRES and read by txtRES_Change: an
 * accepted login enables a button in the settings window and closes this one, a refused one
 * unlocks the boxes.
 */
#include "frmVantreoLogin.h"

#include "ServiceRequest.h"
#include "core/AppGlobals.h"
#include "core/Forms.h"
#include "core/Settings.h"
#include "platform/ErrorTrap.h"
#include "platform/SharedHelpers.h"
#include "ui/Screenshot.h"
#include "ui/WindowIcon.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QNetworkInterface>
#include <QPushButton>
#include <QRandomGenerator>
#include <algorithm>

namespace {

// Either flag is enough. In these editions the user id comes from the settings and stays
// read-only.
bool movieEdition() { return App.EditionMovie == 1 || App.EditionMoviePlus == 1; }

}

void frmVantreoLogin::registerAtStartUp() { Forms::registerForm<frmVantreoLogin>(WindowName); }

void frmVantreoLogin::Form_Load()
{
    setObjectName(QString::fromLatin1(WindowName));
    setWindowTitle(QStringLiteral("Vantreo Login"));
    setWindowFlags(Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
        | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
    setAttribute(Qt::WA_DeleteOnClose);
    IconMain::SetIcon(this, QStringLiteral("AAA"), false);
    Text1 = new QLineEdit;
    Text1->setObjectName(QStringLiteral("Text1"));
    Text2 = new QLineEdit;
    Text2->setObjectName(QStringLiteral("Text2"));
    Text2->setEchoMode(QLineEdit::Password);
    List1 = new QListWidget;
    List1->setObjectName(QStringLiteral("List1"));
    lblIP = new QLabel;
    lblIP->setObjectName(QStringLiteral("lblIP"));
    // Never shown here: the label only holds the chosen address between List1_Click and
    // Command1_Click.
    lblIP->hide();
    Command1 = new QPushButton(QStringLiteral("OK"));
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setDefault(true);
    auto* form = new QFormLayout(this);
    form->addRow(QStringLiteral("User ID :"), Text1);
    form->addRow(QStringLiteral("Password :"), Text2);
    form->addRow(QStringLiteral("Local IP :"), List1);
    form->addRow(lblIP);
    form->addRow(Command1);
    // Follows the current row rather than mouse clicks, so choosing with the keyboard fills lblIP
    // as well.
    ErrorTrap::connect(List1, &QListWidget::currentRowChanged, this, QStringLiteral("Unknown error VLOGIN"),
        [this] { List1_Click(); });
    ErrorTrap::connect(Command1, &QPushButton::clicked, this, QStringLiteral("Unknown error VLOGIN"),
        [this] { Command1_Click(); });
    Screenshot::attach(this, QStringLiteral("VantreoLogin"));
    move(x(), 0);
    if (movieEdition()) {
        Text1->setText(Settings.nowNext.VANTREOID);
        Text1->setReadOnly(true);
    }
    GetIPs();
}

void frmVantreoLogin::GetIPs()
{
    List1->clear();
    List1->addItems(GetIpAddrTable());
}

QStringList frmVantreoLogin::GetIpAddrTable()
{
    QList<quint32> numbers;
    for (const QHostAddress& address : QNetworkInterface::allAddresses()) {
        bool ipv4 = false;
        // The flag stays false for an address with no IPv4 form, which is then skipped. An address
        // found more than once is listed once.
        const quint32 number = address.toIPv4Address(&ipv4);
        if (ipv4 && !numbers.contains(number)) numbers.append(number);
    }
    // Sorted as numbers before they become text: an address starting with 9 comes before one
    // starting with 10, where sorting the text would reverse them.
    std::sort(numbers.begin(), numbers.end());
    QStringList dotted;
    for (quint32 number : numbers)
        dotted.append(QHostAddress(number).toString());
    return dotted;
}

void frmVantreoLogin::List1_Click()
{
    // There is no current item when the list is empty or has just been cleared; lblIP then keeps
    // its text.
    if (QListWidgetItem* item = List1->currentItem()) lblIP->setText(item->text());
}

int frmVantreoLogin::Rand(int low, int high)
{
    // bounded() leaves out its upper limit, hence the + 1: Rand(11111, 99999) asks for 11111 up to
    // but not including 100000, so the result has five digits. high must be below the largest int,
    // or the sum overflows.
    return int(QRandomGenerator::global()->bounded(low, high + 1));
}

void frmVantreoLogin::Command1_Click()
{
    // With no address selected the click does nothing, and the boxes are not yet locked.
    if (lblIP->text().trimmed().isEmpty()) return;
    Text1->setReadOnly(true);
    Text2->setReadOnly(true);
    const QUrl url
        = ServiceRequest::address(Settings.feeds.PollServiceEndpoint, QStringLiteral("/clogin.asp"));
    ServiceRequest::postForm(url,
        { { QStringLiteral("userid"), Text1->text() }, { QStringLiteral("passwd"), Text2->text() },
            { QStringLiteral("nm"), QString::number(Rand(11111, 99999)) },
            { QStringLiteral("ipa"), lblIP->text() } },
        ServiceRequest::untilClosed(this), [this](bool, const QString& reply) {
            // Kept in the member first, because txtRES_Change reads it from there.
            txtRES = reply;
            ErrorTrap::show(QStringLiteral("Unknown error VLOGIN"), [this] { txtRES_Change(); });
        });
}

void frmVantreoLogin::txtRES_Change()
{
    if (!txtRES.startsWith(QStringLiteral("OK"))) {
        SharedHelpers::ShowMessage(QStringLiteral("Invalid User ID or Password or Internet not connected"));
        unlock();
        return;
    }
    // Everything after the two letters "OK" is shown to the operator as it came, including a
    // leading space if there is one.
    SharedHelpers::ShowMessage(txtRES.mid(2));
    // The settings window is looked up by name and its button by object name, so renaming either
    // ends this link without a compile error. If one of them is not found, nothing is enabled and
    // the login still counts.
    ErrorTrap::ignore(QStringLiteral("VLOGIN"), [] {
        if (QWidget* settings = Forms::find(QStringLiteral("frmPref")))
            if (auto* resetPolls = settings->findChild<QPushButton*>(QStringLiteral("Command14")))
                resetPolls->setEnabled(true);
    });
    close();
}

void frmVantreoLogin::unlock()
{
    // After a refusal the password can always be retyped, but the user id only outside the movie
    // editions, matching what Form_Load set up.
    Text1->setReadOnly(movieEdition());
    Text2->setReadOnly(false);
}
