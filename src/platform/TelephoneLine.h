#pragma once

#include <QObject>
#include <QStringList>
#include <functional>
#include <memory>

// The telephone line the remote control answers: a line device that reports
// calls and the keys a caller presses. Events arrive on the UI thread.
class TelephoneLine : public QObject {
    Q_OBJECT

public:
    // Call states, numbered as the telephony line interface numbers them.
    enum CallState { Idle = 0x1, Offering = 0x2, Connected = 0x100 };

    using QObject::QObject;
    ~TelephoneLine() override;

    // Opens the line to wait for calls; false when there is no line to open.
    virtual bool open() = 0;
    // Answers the call being offered.
    virtual void answer() = 0;
    // Reports the DTMF keys of the connected call from now on.
    virtual void monitorDigits() = 0;
    // Hangs up any call and closes the line.
    virtual void shutDown() = 0;

signals:
    void callState(int state);
    void lineClosed();
    // The character of the key pressed: '0'-'9', '*', '#', 'A'-'D'.
    void digit(int character);
};

// The line the program opens: the voice modem on the serial port the
// settings name, unless a test has installed a line of its own.
namespace TelephoneLines {
using Factory = std::function<std::unique_ptr<TelephoneLine>()>;
void setFactory(Factory factory);
std::unique_ptr<TelephoneLine> make(const QString& serialPort);
}

// A line for tests and trials: it records what is asked of it and lets the
// caller ring, connect, press keys and hang up.
class SimulatedTelephoneLine : public TelephoneLine {
    Q_OBJECT

public:
    using TelephoneLine::TelephoneLine;

    bool open() override;
    void answer() override;
    void monitorDigits() override;
    void shutDown() override;

    // The calls made on the line, in order: "open", "answer", "monitorDigits", "shutDown".
    const QStringList& calls() const { return m_calls; }
    bool isOpen() const { return m_open; }
    // open() fails while set.
    void setAvailable(bool available) { m_available = available; }

    // The caller's side.
    void ring() { emit callState(Offering); }
    void connectCall() { emit callState(Connected); }
    void press(const QString& keys);
    void hangUp() { emit callState(Idle); }
    void close() { emit lineClosed(); }

private:
    QStringList m_calls;
    bool m_open = false;
    bool m_available = true;
};
