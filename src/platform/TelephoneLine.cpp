/*
 * Chooses which line the program gets, and implements the simulated line, which logs each request
 * and plays the caller's keys as signals.
 */
#include "TelephoneLine.h"

#include "VoiceModemLine.h"

TelephoneLine::~TelephoneLine() = default;

namespace TelephoneLines {

namespace {
Factory& factory()
{
    static Factory installed;
    return installed;
}
}

void setFactory(Factory f) { factory() = std::move(f); }

std::unique_ptr<TelephoneLine> make(const QString& serialPort)
{
    // An installed factory takes precedence and is not told the serial port; an empty one brings
    // back the modem.
    if (factory()) return factory()();
    return std::make_unique<VoiceModemLine>(serialPort);
}

}

bool SimulatedTelephoneLine::open()
{
    m_calls << QStringLiteral("open");
    // A refused open is still in the call list, but leaves the line closed.
    m_open = m_available;
    return m_open;
}

void SimulatedTelephoneLine::answer() { m_calls << QStringLiteral("answer"); }

void SimulatedTelephoneLine::monitorDigits() { m_calls << QStringLiteral("monitorDigits"); }

void SimulatedTelephoneLine::shutDown()
{
    m_calls << QStringLiteral("shutDown");
    m_open = false;
}

void SimulatedTelephoneLine::press(const QString& keys)
{
    for (QChar key : keys)
        emit digit(key.unicode());
}
