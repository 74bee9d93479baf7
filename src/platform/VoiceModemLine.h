#pragma once

#include "TelephoneLine.h"

#include <QByteArray>
#include <QStringList>

class QSerialPort;
class QTimer;

// A voice modem on a serial port as the telephone line. Opening resets the
// modem and puts it in voice mode; a "RING" is an offered call, answering
// takes the line off hook in voice mode, and watching the digits starts voice
// reception, in which the modem reports each DTMF key as DLE and the key's
// character (DLE DLE is a data byte). Busy or dial tone, or "NO CARRIER",
// mean the caller has gone. Closing leaves reception, hangs up and frees the port.
class VoiceModemLine : public TelephoneLine {
    Q_OBJECT

public:
    static constexpr int ReplyTimeoutMs = 3000;

    explicit VoiceModemLine(QString portName, QObject* parent = nullptr);
    ~VoiceModemLine() override;

    bool open() override;
    void answer() override;
    void monitorDigits() override;
    void shutDown() override;

    // A command got no final reply in time (the reply timer).
    void tmrReply_Timer();

private:
    enum class After { Nothing, Connected, Receiving };
    struct Command {
        QByteArray text;
        After after;
    };
    void queue(const QByteArray& command, After after = After::Nothing);
    void sendNext();
    void read();
    void shielded(char code);
    void line(const QByteArray& text);
    void finished(bool ok);

    QString m_portName;
    QSerialPort* m_port;
    QTimer* m_reply;
    QList<Command> m_commands;
    bool m_waiting = false;
    bool m_receiving = false; // voice reception: what comes is sound and shielded codes
    bool m_receptionAsked = false; // sent, confirmed or not, and not ended since
    bool m_afterDle = false;
    quint64 m_session = 0; // counts shutdowns, so a read loop knows its call has ended
    QByteArray m_line;
};
