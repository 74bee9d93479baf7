#include "ControlApi.h"

#include "ControlListener.h"
#include "ControlLog.h"
#include "ControlProgram.h"
#include "ControlServer.h"
#include "EventStream.h"
#include "ProgrammeGuide.h"
#include "TokenGate.h"
#include "core/SettingsControl.h"

namespace {
ControlApi* runningApi = nullptr;
}

ControlApi::ControlApi(ControlProgram& program, std::function<QString()> station, QObject* parent)
    : QObject(parent)
    , m_gate(new TokenGate(this))
    , m_guide(new ProgrammeGuide([&program] { return program.queue(); }, std::move(station)))
    , m_events(new EventStream([this] { return m_server->fullStatus(); }, this))
    , m_server(new ControlServer(program, *m_guide, *m_events, this))
    , m_listener(new ControlListener(*m_gate, this))
{
    connect(m_listener, &ControlListener::refused, this, [](const QHostAddress& peer, int status, const QByteArray& why) {
        qCInfo(logControl).noquote() << "control request from" << peer.toString() << "refused" << status << why;
    });
}

ControlApi::~ControlApi()
{
    if (runningApi == this) runningApi = nullptr;
    delete m_guide;
}

ControlApi* ControlApi::running() { return runningApi; }

void ControlApi::setRunning(ControlApi* api) { runningApi = api; }

ControlApi::Start ControlApi::start(const ControlSettings& settings)
{
    if (settings.ControlApi != 1) return Start::Off;
    if (settings.ControlToken.isEmpty()) {
        qCWarning(logControl) << "ControlApi is 1 but ControlToken is not set: the control API does not start";
        return Start::NoToken;
    }
    QHostAddress address;
    if (!address.setAddress(settings.ControlAddress.trimmed())) {
        qCWarning(logControl).noquote() << "ControlAddress is not an address, the control API stays on this machine:"
                                        << settings.ControlAddress;
        address = QHostAddress::LocalHost;
    }
    m_listener->setCallers(CallerCheck::from(settings));
    if (settings.ControlPort < 0 || settings.ControlPort > 65535 || !m_listener->start(address, quint16(settings.ControlPort))) {
        qCWarning(logControl).noquote() << "the control API cannot listen on" << address.toString()
                                        << settings.ControlPort << m_listener->error();
        return Start::Failed;
    }
    m_gate->setSealedToken(settings.ControlToken);
    m_guide->setChannelId(settings.ControlChannelId);
    m_server->bind(m_listener);
    qCInfo(logControl).noquote() << "control API listening on" << address.toString() << "port" << m_listener->port();
    return Start::Listening;
}

quint16 ControlApi::port() const { return m_listener->port(); }

void ControlApi::setAlertsSource(std::function<QJsonArray()> source) { m_server->setAlertsSource(std::move(source)); }

void ControlApi::publishAlert(const QJsonObject& alert, bool started)
{
    m_events->publish(started ? QStringLiteral("alert-start") : QStringLiteral("alert-end"),
        QJsonObject { { "alert", alert } });
}
