#pragma once

#include <QHostAddress>
#include <QJsonArray>
#include <QJsonObject>
#include <QObject>
#include <functional>

class ControlListener;
class ControlProgram;
class ControlServer;
class EventStream;
class ProgrammeGuide;
class TokenGate;
struct ControlSettings;

// The control and status API: the guarded listener, the HTTP server behind
// it, the events WebSocket and the programme guide, over one ControlProgram.
// Off unless ControlApi is 1; without a token it does not start, and says so.
class ControlApi : public QObject {
    Q_OBJECT

public:
    ControlApi(ControlProgram& program, std::function<QString()> station, QObject* parent = nullptr);
    ~ControlApi() override;

    // The program's own, once the settings asked for it; nullptr otherwise.
    static ControlApi* running();
    static void setRunning(ControlApi* api);

    enum class Start { Listening, Off, NoToken, Failed };
    Start start(const ControlSettings& settings);
    quint16 port() const;

    // Where the alerts standing come from (the monitor's list); none until set.
    void setAlertsSource(std::function<QJsonArray()> source);
    // An alert begins (`started`) or ends: an "alert-start" or "alert-end" event.
    void publishAlert(const QJsonObject& alert, bool started);

    ControlServer& server() { return *m_server; }
    ControlListener& listener() { return *m_listener; }
    TokenGate& gate() { return *m_gate; }
    EventStream& events() { return *m_events; }
    ProgrammeGuide& guide() { return *m_guide; }

private:
    TokenGate* m_gate;
    ProgrammeGuide* m_guide;
    EventStream* m_events;
    ControlServer* m_server;
    ControlListener* m_listener;
};
