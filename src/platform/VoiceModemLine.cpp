#include "VoiceModemLine.h"

#include "ErrorTrap.h"
#include "Log.h"

#include <QSerialPort>
#include <QTimer>

namespace {
constexpr char Dle = 0x10;
constexpr char Etx = 0x03;
constexpr char AbortReception[] = { Dle, '!' };
}

VoiceModemLine::VoiceModemLine(QString portName, QObject* parent)
    : TelephoneLine(parent)
    , m_portName(std::move(portName))
    , m_port(new QSerialPort(this))
    , m_reply(new QTimer(this))
{
    m_reply->setSingleShot(true);
    m_reply->setInterval(ReplyTimeoutMs);
    ErrorTrap::connect(
        m_reply, &QTimer::timeout, this, QStringLiteral("Unknown error MODEM"), [this] { tmrReply_Timer(); });
    ErrorTrap::connect(
        m_port, &QSerialPort::readyRead, this, QStringLiteral("Unknown error MODEM"), [this] { read(); });
}

VoiceModemLine::~VoiceModemLine()
{
    if (m_port->isOpen()) shutDown();
}

bool VoiceModemLine::open()
{
    if (m_port->isOpen()) return true;
    if (m_portName.isEmpty()) {
        qCInfo(logPlatform) << "no telephone line: no modem port is set";
        return false;
    }
    m_port->setPortName(m_portName);
    if (!m_port->open(QIODevice::ReadWrite)) {
        qCWarning(logPlatform) << "telephone modem" << m_portName
                               << "cannot be opened:" << m_port->errorString();
        return false;
    }
    m_port->setBaudRate(QSerialPort::Baud115200);
    m_port->setDataBits(QSerialPort::Data8);
    m_port->setParity(QSerialPort::NoParity);
    m_port->setStopBits(QSerialPort::OneStop);
    m_port->setFlowControl(QSerialPort::HardwareControl);
    m_commands.clear();
    m_waiting = m_receiving = m_receptionAsked = m_afterDle = false;
    m_line.clear();
    queue("ATZ");
    queue("ATE0");
    queue("AT+FCLASS=8");
    return true;
}

void VoiceModemLine::answer() { queue("AT+VLS=1", After::Connected); }

void VoiceModemLine::monitorDigits() { queue("AT+VRX", After::Receiving); }

void VoiceModemLine::shutDown()
{
    ++m_session;
    m_reply->stop();
    const bool receptionStarted = m_receiving || m_receptionAsked;
    m_commands.clear();
    m_waiting = false;
    m_receiving = m_receptionAsked = false;
    if (!m_port->isOpen()) return;
    // DLE "!" aborts voice reception: a modem still receiving would take the
    // hang-up for data and could keep the line off hook. Braces would pick
    // QByteArray's (size, char) constructor.
    if (receptionStarted) m_port->write(QByteArray(AbortReception, sizeof AbortReception));
    m_port->write("\rATH0\r");
    // A few bytes to a local port: bounded, so the output never waits long.
    m_port->waitForBytesWritten(200);
    m_port->close();
}

void VoiceModemLine::queue(const QByteArray& command, After after)
{
    if (!m_port->isOpen()) return;
    m_commands.append({ command, after });
    if (!m_waiting) sendNext();
}

void VoiceModemLine::sendNext()
{
    if (m_commands.isEmpty() || !m_port->isOpen()) return;
    m_waiting = true;
    // Reception asked for may be on whether or not the modem confirms it.
    if (m_commands.first().after == After::Receiving) m_receptionAsked = true;
    m_port->write(m_commands.first().text + '\r');
    m_reply->start();
}

void VoiceModemLine::tmrReply_Timer()
{
    if (!m_waiting || m_commands.isEmpty()) return;
    qCWarning(logPlatform) << "telephone modem did not answer" << m_commands.first().text;
    finished(false);
}

void VoiceModemLine::finished(bool ok)
{
    m_reply->stop();
    m_waiting = false;
    const Command done = m_commands.takeFirst();
    if (ok && done.after == After::Receiving) m_receiving = true;
    // A listener may queue the next command itself, and queue() has then sent it.
    if (ok && done.after == After::Connected) emit callState(Connected);
    if (!m_waiting) sendNext();
}

void VoiceModemLine::read()
{
    const QByteArray bytes = m_port->readAll();
    // A listener that hangs up ends the call: the rest of what arrived belongs to it and is dropped.
    const quint64 session = m_session;
    for (char byte : bytes) {
        if (session != m_session) return;
        if (m_afterDle) {
            m_afterDle = false;
            if (byte != Dle) shielded(byte);
            continue;
        }
        if (byte == Dle) {
            m_afterDle = true;
            continue;
        }
        if (m_receiving) continue; // sound from the line
        if (byte == '\r' || byte == '\n') {
            if (!m_line.isEmpty()) line(m_line.trimmed());
            m_line.clear();
        } else if (m_line.size() < 256) {
            m_line += byte;
        }
    }
}

// A code the modem sends shielded by DLE: a key of the caller, or what the line is doing.
void VoiceModemLine::shielded(char code)
{
    if ((code >= '0' && code <= '9') || code == '*' || code == '#' || (code >= 'A' && code <= 'D')) {
        emit digit(code);
        return;
    }
    switch (code) {
    case 'b': // busy tone
    case 'd': // dial tone
    case 'l': // loop current break
        // The caller has gone, but the modem goes on receiving until it is told to stop.
        emit callState(Idle);
        return;
    case Etx: // end of reception, by the modem itself
        m_receiving = m_receptionAsked = false;
        return;
    default:
        return;
    }
}

void VoiceModemLine::line(const QByteArray& text)
{
    if (text == "RING") {
        emit callState(Offering);
        return;
    }
    if (text == "NO CARRIER" || text == "BUSY" || text == "NO DIALTONE") {
        m_receiving = m_receptionAsked = false;
        if (m_waiting) finished(false);
        emit callState(Idle);
        return;
    }
    if (!m_waiting) return;
    if (text == "ERROR") {
        finished(false);
        return;
    }
    // Reception has begun only at CONNECT; the off-hook command ends at VCON or OK.
    const bool receiving = m_commands.first().after == After::Receiving;
    if (receiving ? text == "CONNECT" : text == "OK" || text == "VCON") finished(true);
}
