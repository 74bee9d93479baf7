#pragma once

#include <QAbstractHttpServer>
#include <QJsonArray>
#include <QPointer>
#include <functional>

class ControlProgram;
class EventStream;
class ProgrammeGuide;
class QTcpSocket;

// The control API's answers: JSON for the status, the queue, the day
// schedule, the health and the guide; the guide as XMLTV; the actions as the
// operator's controls do them, each run from the event loop (never inside the
// read of the request) and answered with the status that follows; the events
// WebSocket. Every request it sees has passed the ControlListener in front of
// it, token and bounds; every answer closes its connection.
class ControlServer : public QAbstractHttpServer {
    Q_OBJECT

public:
    static constexpr const char* EventsPath = "/api/v1/events";

    ControlServer(ControlProgram& program, ProgrammeGuide& guide, EventStream& events, QObject* parent = nullptr);

    void setAlertsSource(std::function<QJsonArray()> source) { m_alerts = std::move(source); }
    // The status with the alerts standing and the program's version.
    QJsonObject fullStatus();

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override;

private:
    void get(const QString& path, const QHttpServerRequest& request, QTcpSocket* socket);
    void post(const QString& action, const QHttpServerRequest& request, QTcpSocket* socket);

    ControlProgram& m_program;
    ProgrammeGuide& m_guide;
    EventStream& m_events;
    std::function<QJsonArray()> m_alerts;
};
