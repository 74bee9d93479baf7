#pragma once

#include <QFutureWatcher>
#include <QObject>
#include <functional>
#include <memory>

class QLabel;
class QThreadPool;
class QTimer;
class QWidget;
class TelephoneLine;

// The telephone remote control of the output window. Once the operator opens
// the line, an incoming call is answered at once; the caller keys the
// seven-digit access code and then two-digit commands, which reach the output
// window as operator keys. Every end of a call re-arms the line: the whole
// line is shut down and opened afresh for the next call. Three wrong codes in
// a row close the line for ten minutes. The digits keyed are never logged.
// Nothing the caller keys after the call has ended, or while the line is
// locked out, has any effect. An access code is checked on a worker thread,
// one check at a time, so the output never waits for it; keys pressed
// meanwhile are held and taken in order once the code is known.
class TelephoneRemote : public QObject {
    Q_OBJECT

public:
    static constexpr int IdleLimitSeconds = 30;
    static constexpr int WrongCodesAllowed = 3;
    static constexpr int LockOutMs = 10 * 60 * 1000;
    // Keys held while a code is checked; more are not taken.
    static constexpr int HeldKeysLimit = 32;

    // Sends one operator key (a virtual-key code, shift 0) to the output window.
    using KeySink = std::function<void(int keyCode)>;

    // The panel is the output window's PICtapi, which gets the remote's labels.
    TelephoneRemote(QWidget* panel, KeySink keys, QObject* parent = nullptr);
    ~TelephoneRemote() override;

    void TapiStart();
    void OnTheLine() { TapiStart(); }
    void OffTheLine();
    void DisconnectCall();
    void AnswerIncomingCall();
    void RUNCMD(int cmdno);
    void TMRtAPI_Timer();
    // The ten minutes after three wrong codes are over: the line opens again.
    void tmrLockOut_Timer();

    // The line's messages (the line callback).
    void lineCallState(int state);
    void lineClosed();
    void lineDigit(int character);

    bool LineOpen = false;
    bool IdEntryMode = false;
    bool CommandMode = false;
    int RemoteIdleSeconds = 0;
    int WrongCodes = 0;
    bool LockedOut() const;
    // An access code is being checked.
    bool CheckingCode() const { return m_checking; }
    // Access-code checks started since the remote was made.
    int CodeChecks = 0;

    QWidget* PICtapi;
    QLabel* Label3; // digits keyed
    QLabel* Label4; // status
    QLabel* Label5; // idle seconds
    QTimer* TMRtAPI;
    QTimer* tmrLockOut;
    TelephoneLine* line() const { return m_line.get(); }

private:
    void reArm();
    void closeLine();
    void codeKeyed(const QString& digits);
    void codeChecked(bool right);

    KeySink m_keys;
    std::unique_ptr<TelephoneLine> m_line;
    QFutureWatcher<bool>* m_check;
    QThreadPool* m_checker; // one thread: one check at a time
    bool m_checking = false;
    QString m_heldKeys;
};
