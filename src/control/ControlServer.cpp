#include "ControlServer.h"

#include "ControlLog.h"
#include "ControlProgram.h"
#include "EventStream.h"
#include "ProgrammeGuide.h"
#include "platform/ErrorTrap.h"

#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QPointer>
#include <QTcpSocket>
#include <QWebSocket>

namespace {

using Status = QHttpServerResponder::StatusCode;

constexpr QStringView Prefix = u"/api/v1/";

QByteArray json(const QJsonValue& value)
{
    return value.isObject() ? QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact)
                            : QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact);
}

QByteArray error(const QString& reason) { return json(QJsonObject { { "error", reason } }); }
// A refusal a client must tell apart carries its stable code beside the words.
QByteArray error(const ControlProgram::Outcome& outcome)
{
    QJsonObject body { { "error", outcome.reason } };
    if (!outcome.code.isEmpty()) body.insert("code", outcome.code);
    return json(body);
}

}

ControlServer::ControlServer(ControlProgram& program, ProgrammeGuide& guide, EventStream& events, QObject* parent)
    : QAbstractHttpServer(parent)
    , m_program(program)
    , m_guide(guide)
    , m_events(events)
{
    connect(this, &QAbstractHttpServer::newWebSocketConnection, this, [this] {
        while (hasPendingWebSocketConnections()) {
            std::unique_ptr<QWebSocket> client = nextPendingWebSocketConnection();
            if (client->requestUrl().path() == EventsPath)
                m_events.take(std::move(client));
            else
                client->abort();
        }
    });
}

QJsonObject ControlServer::fullStatus()
{
    QJsonObject status = m_program.status();
    status.insert("alerts", m_alerts ? m_alerts() : QJsonArray());
    status.insert("version", QStringLiteral(PELLIOR_VERSION));
    return status;
}

namespace {

// Every answer is whole and ends its connection.
void reply(QHttpServerResponder&& responder, QTcpSocket* socket, const QByteArray& body, const QByteArray& type,
    Status status = Status::Ok)
{
    responder.write(body, { { "Content-Type", type }, { "Cache-Control", "no-store" }, { "Connection", "close" } },
        status);
    socket->disconnectFromHost();
}

}

bool ControlServer::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket)
{
    const QString path = request.url().path();
    // Handled and left unanswered, the server hands the connection to its WebSocket side.
    if (path == EventsPath && request.value("upgrade").compare("websocket", Qt::CaseInsensitive) == 0) return true;
    // Nothing more is read of this connection: its one request is here.
    QObject::disconnect(socket, &QTcpSocket::readyRead, nullptr, nullptr);
    if (!path.startsWith(Prefix)) return false;
    const QString name = path.mid(Prefix.size());
    ErrorTrap::show(QStringLiteral("Error in the control API CAPI"), [&] {
        if (request.method() == QHttpServerRequest::Method::Get)
            get(name, request, socket);
        else if (request.method() == QHttpServerRequest::Method::Post && m_program.actions().contains(name))
            post(name, request, socket);
        else
            reply(makeResponder(request, socket), socket, error("no such path"), "application/json", Status::NotFound);
    });
    return true;
}

void ControlServer::missingHandler(const QHttpServerRequest& request, QTcpSocket* socket)
{
    reply(makeResponder(request, socket), socket, error("no such path"), "application/json", Status::NotFound);
}

void ControlServer::get(const QString& path, const QHttpServerRequest& request, QTcpSocket* socket)
{
    const QByteArray type = "application/json";
    if (path == u"status")
        return reply(makeResponder(request, socket), socket, json(fullStatus()), type);
    if (path == u"queue") return reply(makeResponder(request, socket), socket, json(m_program.queue()), type);
    if (path == u"schedule")
        return reply(makeResponder(request, socket), socket, json(m_program.schedule()), type);
    if (path == u"health") {
        const bool ok = m_program.healthy();
        return reply(makeResponder(request, socket), socket, json(QJsonObject { { "ok", ok } }), type,
            ok ? Status::Ok : Status::ServiceUnavailable);
    }
    if (path == u"events")
        return reply(makeResponder(request, socket), socket, error("the events are a WebSocket"), type,
            Status::BadRequest);
    if (path == u"guide") return reply(makeResponder(request, socket), socket, json(m_guide.json()), type);
    if (path == u"guide.xml")
        return reply(makeResponder(request, socket), socket, m_guide.xmltv(), "application/xml; charset=utf-8");
    reply(makeResponder(request, socket), socket, error("no such path"), type, Status::NotFound);
}

void ControlServer::post(const QString& action, const QHttpServerRequest& request, QTcpSocket* socket)
{
    QJsonObject body;
    if (!request.body().trimmed().isEmpty()) {
        QJsonParseError parsed;
        const QJsonDocument document = QJsonDocument::fromJson(request.body(), &parsed);
        if (parsed.error != QJsonParseError::NoError || !document.isObject())
            return reply(makeResponder(request, socket), socket, error("the body is not a JSON object"),
                "application/json", Status::BadRequest);
        body = document.object();
    }
    const QString client = request.remoteAddress().toString();
    // The operator's controls run from the event loop, as a click does, not inside this read.
    QPointer<QTcpSocket> waiting(socket);
    QMetaObject::invokeMethod(
        this,
        [this, action, body, client, waiting, request = &request] {
            ControlProgram::Outcome outcome;
            ErrorTrap::show(QStringLiteral("Error in the control API CAPA"),
                [&] { outcome = m_program.act(action, body); });
            qCInfo(logControl).noquote() << "control" << action << "from" << client << "->"
                                         << (outcome.kind == ControlProgram::Outcome::Done ? QStringLiteral("done")
                                                                                           : outcome.reason);
            // The connection may have gone meanwhile; its request went with it.
            if (!waiting) return;
            const QByteArray type = "application/json";
            switch (outcome.kind) {
            case ControlProgram::Outcome::Done:
                return reply(makeResponder(*request, waiting), waiting, json(fullStatus()), type);
            case ControlProgram::Outcome::Refused:
                return reply(makeResponder(*request, waiting), waiting, error(outcome), type, Status::Conflict);
            case ControlProgram::Outcome::Malformed:
                return reply(makeResponder(*request, waiting), waiting, error(outcome.reason), type, Status::BadRequest);
            case ControlProgram::Outcome::Missing:
                return reply(makeResponder(*request, waiting), waiting, error(outcome.reason), type, Status::NotFound);
            }
        },
        Qt::QueuedConnection);
}
