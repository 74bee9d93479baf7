#pragma once

#include "ControlReply.h"
#include "ProgrammeGuide.h"

#include <QAbstractHttpServer>
#include <QWebSocketServer>
#include <QByteArray>
#include <QJsonArray>
#include <QStringList>
#include <functional>
#include <memory>

class ControlProgram;
class EventStream;
class QTcpSocket;
struct ControlSnapshot;

// The control API's answers, on the API's thread: JSON for the status, the
// queue, the day schedule, the health and the guide; the guide as XMLTV; all
// from the program's last snapshot, never waiting for its thread. The actions
// run on the program's thread (`programThread`'s), as the operator's controls
// do, and are answered when done with the status that follows. HEAD where GET
// is, 405 with Allow for a known path and another method, OPTIONS answered;
// a web page's request (from an origin the listener allowed) gets the CORS answers. Errors are {"error": "...", "code": "..."}. Every
// request it sees has passed the ControlListener in front of it, token and
// bounds; every answer closes its connection.
class ControlServer : public QAbstractHttpServer {
    Q_OBJECT

public:
    static constexpr const char* EventsPath = "/api/v1/events";
    // The subprotocol the events socket answers, which a browser offers beside its token.
    static constexpr const char* EventsProtocol = "pellior.events";
    // The program's thread held this long without a beat is a stall.
    static constexpr qint64 StallMs = 2000;
    // Frames composed within this long count as composing.
    static constexpr qint64 FramesMs = 5000;
    // The guide is made again at least this often: what lies 24 hours ahead moves on.
    static constexpr qint64 GuideAgeMs = 60000;

    ControlServer(ControlProgram& program, EventStream& events, QObject* programThread, QObject* parent = nullptr);

    void setAlertsSource(std::function<QJsonArray()> source) { m_alerts = std::move(source); }
    void setChannel(const ProgrammeGuide::Channel& channel) { m_channel = channel; }
    // The status with the alerts standing and the program's version.
    QJsonObject fullStatus();
    // The guide of the last snapshot as XMLTV, and as JSON; each made when first asked.
    QByteArray guideXml();
    QByteArray guideJson();
    // The events socket's handshake, on a connection the listener let through.
    void takeWebSocket(QTcpSocket* socket);

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override;

private:
    void route(const QHttpServerRequest& request, const ControlReply::To& to, const QString& path);
    struct Asked {
        bool head = false;
        QByteArray origin; // an allowed origin, answered with the CORS headers
    };
    void get(const QString& path, const Asked& asked, QTcpSocket* socket);
    void post(const QString& action, const QHttpServerRequest& request, const Asked& asked, QTcpSocket* socket);
    void health(const Asked& asked, QTcpSocket* socket);

    struct Guide {
        std::shared_ptr<const ControlSnapshot> of;
        qint64 madeSteadyMs = 0;
        QList<ProgrammeGuide::Programme> programmes;
        QByteArray json, xml;
    };
    Guide& guide();

    ControlProgram& m_program;
    EventStream& m_events;
    // Ours, not the HTTP server's, as it answers a browser's subprotocol.
    QWebSocketServer* m_webSockets;
    QObject* m_programThread;
    std::function<QJsonArray()> m_alerts;
    ProgrammeGuide::Channel m_channel;
    Guide m_guide;
};
