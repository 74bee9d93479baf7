/*
 * Logs the operator in for streaming and starts the kind of output that the login calls for. OK
 * first tries the local test login, which starts the direct stream and closes the window;
 * otherwise the user id and password are posted and the reply is kept in txtRES. txtRES_Change
 * then reads that text to choose between direct serving, the virtual camera and a push. A refusal
 * leaves the window open with the boxes unlocked for another try.
 */
#include "frmTessalyLogin.h"

#include "ServiceRequest.h"
#include "StreamTestLogin.h"
#include "core/AppGlobals.h"
#include "core/Forms.h"
#include "core/Settings.h"
#include "engine/frmPlay.h"
#include "media/Cadmer.h"
#include "media/OutputTarget.h"
#include "platform/ErrorTrap.h"
#include "platform/Log.h"
#include "platform/RuntimeError.h"
#include "platform/SharedHelpers.h"
#include "platform/VbValue.h"
#include "playlist/frmMovieData.h"
#include "prefs/OutputOnAir.h"
#include "ui/WindowIcon.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

namespace {

bool movieEdition() { return App.EditionMovie == 1 || App.EditionMoviePlus == 1; }

// The player of the output on air; without one the step fails as a player that refuses it would.
Cadmer& outputPlayer()
{
    frmPlay* output = OutputOnAir::window();
    // The function returns a reference and so cannot hand back null; the callers run it inside an
    // ErrorTrap step or a try block, which is where this error goes.
    if (!output) raiseError(Err::InvalidCall, QStringLiteral("The output window is not loaded"));
    return output->Cadmer1();
}

}

void frmTessalyLogin::registerAtStartUp() { Forms::registerForm<frmTessalyLogin>(WindowName); }

QString frmTessalyLogin::profilePath() { return App.DataFolder + QStringLiteral("\\profile.prx"); }

void frmTessalyLogin::Form_Load()
{
    setObjectName(QString::fromLatin1(WindowName));
    setWindowTitle(QStringLiteral("Login to Fenlow Server"));
    setWindowFlags(Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
        | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
    setAttribute(Qt::WA_DeleteOnClose);
    IconMain::SetIcon(this, QStringLiteral("AAA"), false);
    Text1 = new QLineEdit;
    Text1->setObjectName(QStringLiteral("Text1"));
    Text2 = new QLineEdit;
    Text2->setObjectName(QStringLiteral("Text2"));
    Text2->setEchoMode(QLineEdit::Password);
    // Shown but not editable: both ways of starting the direct stream take their port from this
    // box.
    txtPortNo = new QLineEdit(QStringLiteral("6677"));
    txtPortNo->setObjectName(QStringLiteral("txtPortNo"));
    txtPortNo->setReadOnly(true);
    Command1 = new QPushButton(QStringLiteral("OK"));
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setDefault(true);
    auto* form = new QFormLayout(this);
    form->addRow(QStringLiteral("User ID :"), Text1);
    form->addRow(QStringLiteral("Password :"), Text2);
    form->addRow(QStringLiteral("PortNo :"), txtPortNo);
    form->addRow(Command1);
    ErrorTrap::connect(Command1, &QPushButton::clicked, this, QStringLiteral("Unknown error TLOGIN"),
        [this] { Command1_Click(); });
    move(0, 0);
}

void frmTessalyLogin::Command1_Click()
{
    if (StreamTestLogin::admits(StreamTestLogin::read(), Text1->text(), Text2->text())) {
        ErrorTrap::ignore(QStringLiteral("TLOGIN"), [this] {
            outputPlayer().StartStreamServer(Vb::toLong(Vb::Val(txtPortNo->text())), profilePath());
        });
        close();
        return;
    }
    // Locked while the request is under way, so the boxes keep showing what was sent; a refusal
    // opens them again through unlock().
    Text1->setReadOnly(true);
    Text2->setReadOnly(true);
    const QUrl url = ServiceRequest::address(
        Settings.feeds.StreamServiceEndpoint, QStringLiteral("/stream/clogin2.asp"));
    // The callback leaves its bool unnamed: success is judged from the reply text alone. It writes
    // to members, so it must not run once the window is gone, which is why the request is given
    // untilClosed(this).
    ServiceRequest::postForm(url,
        { { QStringLiteral("userid"), Text1->text() }, { QStringLiteral("passwd"), Text2->text() } },
        ServiceRequest::untilClosed(this), [this](bool, const QString& reply) {
            // Stored first, because txtRES_Change takes no argument and reads the member.
            txtRES = reply;
            ErrorTrap::show(QStringLiteral("Unknown error TLOGIN"), [this] { txtRES_Change(); });
        });
}

void frmTessalyLogin::txtRES_Change()
{
    if (!txtRES.startsWith(QStringLiteral("OK"))) {
        SharedHelpers::ShowMessage(QStringLiteral("Invalid User ID or Password or Internet not connected"));
        unlock();
        return;
    }
    // Six characters are compared from index 3, after "OK" and one separator. "OK DIRECT host1"
    // gives "DIRECT", and a reply with "VIRTUAL" there gives "VIRTUA". Text that matches neither
    // is taken as the name of a push server.
    const QString mode = txtRES.mid(3, 6);
    const QString port = txtPortNo->text();
    if (mode == u"DIRECT") {
        // In "OK DIRECT host1" the mode fills indexes 3 to 8 and a separator index 9, so the
        // server name "host1" starts at 10.
        const QString server = txtRES.mid(10);
        const QString address = QStringLiteral("http://") + server + u':' + port;
        ErrorTrap::ignore(QStringLiteral("TLOGIN"), [&] {
            SharedHelpers::ShowMessage(
                QStringLiteral("Your IP address and Port for Streaming is ") + address);
            outputPlayer().StartStreamServer(Vb::toLong(Vb::Val(port)), profilePath());
        });
        // A step of its own, apart from starting the stream, so that trouble in one is kept from
        // the other. The title changes only if the operator window is loaded.
        ErrorTrap::ignore(QStringLiteral("TLOGIN"), [&] {
            if (frmMovieData* operatorWindow = frmMovieData::loaded())
                operatorWindow->setWindowTitle(
                    operatorWindow->windowTitle() + QStringLiteral(" Streaming from ") + address);
        });
    } else if (mode == u"VIRTUA") {
        // Without a virtual camera the operator hears that there is none.
        try {
            // The device is chosen before recording starts, since StartRecording is given only the
            // "VIR" kind and two empty arguments.
            OutputTargets::setLoopbackDevice(Settings.feeds.VirtualCameraDevice);
            outputPlayer().StartRecording(QStringLiteral("VIR"), {}, {});
        } catch (const RuntimeError& e) {
            qCWarning(logFeeds) << "virtual camera:" << e.text();
            SharedHelpers::ShowMessage(e.text());
        }
    } else {
        // There is no mode word in this form, so everything from index 3 on is the server: "OK
        // push1" gives "push1".
        const QString pushServer = txtRES.mid(3);
        ErrorTrap::ignore(QStringLiteral("TLOGIN"),
            [&] { outputPlayer().StartStreamPush(pushServer, {}, {}, profilePath()); });
    }
    // Reached after each of the three accepted kinds of reply, also when the virtual camera failed
    // and its message was shown.
    close();
}

void frmTessalyLogin::unlock()
{
    Text1->setReadOnly(movieEdition());
    Text2->setReadOnly(false);
}
