/*
 * Turns the events of a telephone line into operator keys for the output window. lineCallState and
 * lineDigit take a call from ringing through the access code to commands, guided by IdEntryMode,
 * CommandMode and m_checking. codeKeyed hands a full code to a worker thread, and codeChecked
 * receives the verdict through the future watcher. When a call ends, reArm clears its state
 * through closeLine and opens the line again; the last wrong code allowed uses closeLine alone and
 * starts tmrLockOut, and TapiStart refuses to open while that runs.
 */
#include "TelephoneRemote.h"

#include "core/Settings.h"
#include "platform/ErrorTrap.h"
#include "platform/Log.h"
#include "platform/RuntimeError.h"
#include "platform/SecretCode.h"
#include "platform/SharedHelpers.h"
#include "platform/TelephoneLine.h"

#include <QLabel>
#include <QPromise>
#include <QThreadPool>
#include <QTimer>
#include <QVBoxLayout>
#include <utility>

namespace {

// Each code is 111 plus the number of the function key: F2 is 113, F10 is 121.
constexpr int KeyF2 = 113, KeyF3 = 114, KeyF4 = 115, KeyF5 = 116, KeyF8 = 119, KeyF9 = 120, KeyF10 = 121;

QLabel* label(QWidget* panel, const char* name, const QString& text = {})
{
    auto* l = new QLabel(text, panel);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

}

TelephoneRemote::TelephoneRemote(QWidget* panel, KeySink keys, QObject* parent)
    : QObject(parent)
    , PICtapi(panel)
    , TMRtAPI(new QTimer(this))
    , tmrLockOut(new QTimer(this))
    , m_keys(std::move(keys))
    , m_check(new QFutureWatcher<bool>(this))
    , m_checker(new QThreadPool(this))
{
    // A check left over from an ended call can still be running when the next code comes; with one
    // thread the new check waits for it.
    m_checker->setMaxThreadCount(1);
    setObjectName(QStringLiteral("tapicb"));
    PICtapi->setAutoFillBackground(true);
    QPalette palette = PICtapi->palette();
    palette.setColor(QPalette::Window, Qt::black);
    palette.setColor(QPalette::WindowText, Qt::white);
    PICtapi->setPalette(palette);
    PICtapi->setGeometry(10, 10, 240, 96);
    auto* layout = new QVBoxLayout(PICtapi);
    layout->addWidget(label(PICtapi, "lblCaption", QStringLiteral("Remote Access On")));
    layout->addWidget(label(PICtapi, "lblTitle", QStringLiteral("Telephone Remote")));
    Label4 = label(PICtapi, "Label4");
    Label3 = label(PICtapi, "Label3");
    Label5 = label(PICtapi, "Label5");
    for (QLabel* l : { Label4, Label3, Label5 })
        layout->addWidget(l);
    PICtapi->hide();

    TMRtAPI->setInterval(1000);
    ErrorTrap::connect(
        TMRtAPI, &QTimer::timeout, this, QStringLiteral("Unknown error TAPI"), [this] { TMRtAPI_Timer(); });
    tmrLockOut->setSingleShot(true);
    tmrLockOut->setInterval(LockOutMs);
    ErrorTrap::connect(tmrLockOut, &QTimer::timeout, this, QStringLiteral("Unknown error TAPI"),
        [this] { tmrLockOut_Timer(); });
    ErrorTrap::connect(m_check, &QFutureWatcher<bool>::finished, this, QStringLiteral("Unknown error TAPI"),
        [this] { codeChecked(m_check->future().result()); });
}

TelephoneRemote::~TelephoneRemote()
{
    if (m_line) m_line->shutDown();
}

bool TelephoneRemote::LockedOut() const { return tmrLockOut->isActive(); }

void TelephoneRemote::TapiStart()
{
    if (LineOpen) return;
    if (LockedOut()) {
        qCInfo(logFeeds) << "telephone line stays closed after three wrong access codes";
        return;
    }
    CommandMode = false;
    try {
        // The line object is made at the first opening and kept, so its signals are connected
        // once, however often the line is re-armed.
        if (!m_line) {
            m_line = TelephoneLines::make(Settings.feeds.TelephoneModemPort);
            const QString trap = QStringLiteral("Unknown error TAPI");
            ErrorTrap::connect(m_line.get(), &TelephoneLine::callState, this, trap,
                [this](int state) { lineCallState(state); });
            ErrorTrap::connect(
                m_line.get(), &TelephoneLine::lineClosed, this, trap, [this] { lineClosed(); });
            ErrorTrap::connect(m_line.get(), &TelephoneLine::digit, this, trap,
                [this](int character) { lineDigit(character); });
        }
        // If open throws, LineOpen stays false, and a later TapiStart tries again.
        LineOpen = m_line->open();
    } catch (const RuntimeError& e) {
        SharedHelpers::ShowMessage(
            QString::number(e.number()) + QStringLiteral("Error when Opening Modem TST"));
    }
}

// The operator closes the line (key D, the output window's unload): a lock-out ends with it.
void TelephoneRemote::OffTheLine()
{
    tmrLockOut->stop();
    closeLine();
}

// The call ends here: what it keyed, and a code still being checked, count no more.
void TelephoneRemote::closeLine()
{
    IdEntryMode = false;
    CommandMode = false;
    Label3->clear();
    m_heldKeys.clear();
    // A check still running is ignored when it ends; the next one replaces it on the watcher.
    m_checking = false;
    TMRtAPI->stop();
    PICtapi->hide();
    DisconnectCall();
}

void TelephoneRemote::DisconnectCall()
{
    if (m_line) m_line->shutDown();
    // From here lineCallState, lineClosed and lineDigit ignore whatever the line still reports.
    LineOpen = false;
}

void TelephoneRemote::AnswerIncomingCall()
{
    if (m_line) m_line->answer();
}

void TelephoneRemote::reArm()
{
    // The line must be closed first: TapiStart returns at once while LineOpen is set.
    closeLine();
    OnTheLine();
}

// A line that is closed (by the operator, or locked out) has no calls to report.
void TelephoneRemote::lineCallState(int state)
{
    if (!LineOpen) return;
    switch (state) {
    case TelephoneLine::Offering:
        Label4->setText(QStringLiteral("Connecting..."));
        AnswerIncomingCall();
        PICtapi->show();
        PICtapi->raise();
        return;
    case TelephoneLine::Connected:
        if (m_line) m_line->monitorDigits();
        Label4->setText(QStringLiteral("Enter ID"));
        Label3->clear();
        // The digits of the access code are collected in Label3, so it stays hidden until
        // codeChecked accepts the code.
        Label3->hide();
        IdEntryMode = true;
        CommandMode = false;
        RemoteIdleSeconds = 0;
        TMRtAPI->start();
        return;
    case TelephoneLine::Idle:
        reArm();
        return;
    default:
        return;
    }
}

void TelephoneRemote::lineClosed()
{
    // With LineOpen false the closing was wanted, and re-arming would undo it.
    if (LineOpen) reArm();
}

void TelephoneRemote::lineDigit(int character)
{
    if (!LineOpen || LockedOut() || !(IdEntryMode || CommandMode)) return;
    if (m_checking) {
        // Any key is held, digit or not; lineDigit sorts them out when codeChecked plays them
        // back.
        if (m_heldKeys.size() < HeldKeysLimit) m_heldKeys += QChar(character);
        return;
    }
    if (character >= '0' && character <= '9') Label3->setText(Label3->text() + QChar(character));
    // Clearing Label3 before the check lets the digits after the code start a command.
    // RemoteIdleSeconds is not reset while the code is keyed.
    if (IdEntryMode && Label3->text().size() == 7) {
        const QString digits = Label3->text();
        Label3->clear();
        codeKeyed(digits);
        return;
    }
    if (!CommandMode) return;
    // Any key resets the idle count once commands are accepted, even one that is no digit and adds
    // nothing to Label3.
    RemoteIdleSeconds = 0;
    if (Label3->text().size() == 2) {
        const int command = Label3->text().toInt();
        Label3->clear();
        RUNCMD(command);
    }
}

// The hash takes a tenth of a second: it runs on a worker thread with copies
// of the code and the setting. A code of 0 (seven zeros) is no code: it admits nobody.
void TelephoneRemote::codeKeyed(const QString& digits)
{
    m_checking = true;
    ++CodeChecks;
    // A QPromise cannot be copied; the shared pointer lets a copyable task hold it and keeps it
    // alive until the worker is done.
    auto promise = std::make_shared<QPromise<bool>>();
    m_check->setFuture(promise->future());
    // The code is compared as a number, so leading zeros do not count: 0001234 is checked as 1234.
    m_checker->start([promise, stored = Settings.playout.SecretPhoneCode, value = digits.toLongLong()] {
        promise->start();
        promise->addResult(value != 0 && SecretCode::matches(stored, value));
        promise->finish();
    });
}

void TelephoneRemote::codeChecked(bool right)
{
    // The call ended while its code was checked: the verdict opens nothing and does not count as a
    // wrong code.
    if (!m_checking) return;
    m_checking = false;
    // Taken out first, because closeLine clears m_heldKeys, and a replayed command can lead there.
    const QString held = std::exchange(m_heldKeys, {});
    if (!right) {
        ++WrongCodes;
        qCWarning(logFeeds) << "telephone remote: wrong access code" << WrongCodes << "in a row";
        // reArm leaves WrongCodes alone, so the count runs on over several calls until a right
        // code or the lock-out resets it.
        if (WrongCodes < WrongCodesAllowed) {
            reArm();
            return;
        }
        WrongCodes = 0;
        // closeLine and not reArm, so the line stays shut until tmrLockOut ends or the operator
        // steps in.
        closeLine();
        tmrLockOut->start();
        qCWarning(logFeeds) << "telephone line closed for ten minutes after three wrong access codes";
        return;
    }
    WrongCodes = 0;
    IdEntryMode = false;
    CommandMode = true;
    Label4->setText(QStringLiteral("Enter Command"));
    Label3->show();
    // Keys pressed while the code was checked; a command among them may end the call.
    for (QChar key : held)
        lineDigit(key.unicode());
}

void TelephoneRemote::RUNCMD(int cmdno)
{
    // Two keyed digits arrive as one number, so 00 and 01 come as 0 and 1 and hang up. A number
    // not listed is ignored and the call goes on.
    switch (cmdno) {
    case 0:
    case 1:
        reArm();
        return;
    case 11:
        m_keys(KeyF3);
        return;
    case 22:
        m_keys(KeyF4);
        return;
    case 33:
        m_keys(KeyF5);
        return;
    case 66:
        m_keys(KeyF8);
        return;
    case 77:
        m_keys(KeyF2);
        return;
    case 88:
        m_keys(KeyF9);
        return;
    case 99:
        m_keys(KeyF10);
        return;
    default:
        return;
    }
}

void TelephoneRemote::TMRtAPI_Timer()
{
    ++RemoteIdleSeconds;
    Label5->setText(QString::number(RemoteIdleSeconds));
    // The count starts at the connection and is reset by keys in command mode only, so the code
    // and the first command key must come within the same 30 seconds.
    if (RemoteIdleSeconds >= IdleLimitSeconds) reArm();
}

void TelephoneRemote::tmrLockOut_Timer()
{
    // TapiStart refuses while this timer is active, so it is stopped first, also for a direct call
    // before the time is up.
    tmrLockOut->stop();
    OnTheLine();
}
