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
class GuideFile;
class QThread;
class QTimer;
class TokenGate;
struct ControlSettings;

// The control and status API: the guarded listener, the HTTP server behind
// it and the events WebSocket, over one ControlProgram, on a thread of the
// API's own: a request never waits for the program's thread, and a held
// program's thread is answered as a stall. The ControlApi object itself
// lives on the program's thread, where the actions run.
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

    // Where the alerts standing come from (the monitor's list, safe on any thread); none until set.
    void setAlertsSource(std::function<QJsonArray()> source);
    // An alert begins (`started`) or ends: an "alert-start" or "alert-end" event.
    void publishAlert(const QJsonObject& alert, bool started);

    // The program published a new snapshot (any thread): the guide file follows, a second later at most.
    void snapshotChanged();
    // From now on the guide is offered to `file` as it changes.
    void writeGuideTo(GuideFile* file);

    // Runs `step` on the API's thread and waits for it: a test's look at its parts.
    void onApiThread(const std::function<void()>& step);

    // The parts live on the API's thread: use them there (onApiThread), but
    // for their counts and EventStream::publish, safe anywhere.
    ControlServer& server() { return *m_server; }
    ControlListener& listener() { return *m_listener; }
    TokenGate& gate() { return *m_gate; }
    EventStream& events() { return *m_events; }

    static constexpr int GuideEveryMs = 1000;

private:
    QThread* m_thread;
    std::function<QString()> m_station;
    QObject* m_home; // the parts' parent, on the API's thread
    TokenGate* m_gate = nullptr;
    EventStream* m_events = nullptr;
    ControlServer* m_server = nullptr;
    ControlListener* m_listener = nullptr;
    QTimer* m_guideDue = nullptr;
    GuideFile* m_guideFile = nullptr;
};
