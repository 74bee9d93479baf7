/*
 * Answers the control API's HTTP requests and takes in its events WebSockets. A request is routed
 * by the name after the path's prefix: readings are answered at once on the API's thread from the
 * last snapshot, the heartbeat or the day file, while actions are queued to the program's thread,
 * and their result is queued back to be logged and answered. The socket is written to only on the
 * API's thread. The guide is kept between requests and made again when the snapshot changes or the
 * guide grows old.
 */
#include "ControlServer.h"

#include "ControlLog.h"
#include "ControlProgram.h"
#include "ControlReply.h"
#include "ControlSchedule.h"
#include "EventStream.h"
#include "platform/ErrorTrap.h"

#include <QDateTime>
#include <QFile>
#include <QHttpServerRequest>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QPointer>
#include <QTcpSocket>
#include <QWebSocket>

// Resources of a static library are registered by hand.
static void takeControlResources() { Q_INIT_RESOURCE(control); }

namespace {

using Method = QHttpServerRequest::Method;

constexpr QStringView Prefix = u"/api/v1/";
// A name added here also needs its own branch in get(), whose last line answers whatever is left
// as a WebSocket-only path.
const QStringList Readings = { "status", "queue", "schedule", "health", "guide", "guide.xml", "openapi.json", "events" };

// The API's own OpenAPI description, as docs/openapi.json has it (a static
// library's resources are there once it names them).
const QByteArray& description()
{
    // Read once, at the first request for it, and kept for the life of the program; if the
    // resource does not open, the description stays empty.
    static const QByteArray bytes = [] {
        takeControlResources();
        QFile file(QStringLiteral(":/control/openapi.json"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    return bytes;
}
const QByteArray ReadingsAllow = "GET, HEAD, OPTIONS";
const QByteArray ActionsAllow = "POST, OPTIONS";

// Takes objects and arrays only: any other value would come out as an empty array.
QByteArray json(const QJsonValue& value)
{
    return value.isObject() ? QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact)
                            : QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact);
}

// The stable name of a refusal a client may act on; the reason's words are the operator window's.
QString codeOf(const ControlProgram::Outcome& outcome)
{
    // The outcome's own code wins, then the first known phrase found in the reason, then a general
    // code for its kind. A refusal reading "The output is Not On Air" gives "not-on-air"; one with
    // no known phrase gives "refused".
    if (!outcome.code.isEmpty()) return outcome.code;
    // The reason is lowered before the search, so the phrases in the table must be in lower case.
    // Rewording a reason elsewhere can change the code a client sees.
    const QString reason = outcome.reason.toLower();
    const struct {
        const char* words;
        const char* code;
    } known[] = {
        { "queue ran out", "queue-ran-out" },
        { "not on air", "not-on-air" },
        { "on air already", "on-air-already" },
        { "operator window is not open", "no-operator-window" },
        { "paused already", "paused-already" },
        { "is not paused", "not-paused" },
    };
    for (const auto& k : known)
        if (reason.contains(QLatin1String(k.words))) return QLatin1String(k.code);
    switch (outcome.kind) {
    case ControlProgram::Outcome::Malformed: return QStringLiteral("bad-request");
    case ControlProgram::Outcome::Missing: return QStringLiteral("not-found");
    default: return QStringLiteral("refused");
    }
}

int statusOf(ControlProgram::Outcome::Kind kind)
{
    switch (kind) {
    case ControlProgram::Outcome::Done: return 200;
    case ControlProgram::Outcome::Refused: return 409;
    case ControlProgram::Outcome::Malformed: return 400;
    case ControlProgram::Outcome::Missing: return 404;
    }
    return 500;
}

}

ControlServer::ControlServer(ControlProgram& program, EventStream& events, QObject* programThread, QObject* parent)
    : QAbstractHttpServer(parent)
    , m_program(program)
    , m_events(events)
    , m_webSockets(new QWebSocketServer(QStringLiteral("pellior"), QWebSocketServer::NonSecureMode, this))
    , m_programThread(programThread)
{
    m_webSockets->setSupportedSubprotocols({ QString::fromLatin1(EventsProtocol) });
    connect(m_webSockets, &QWebSocketServer::newConnection, this, [this] {
        // One signal may stand for several waiting clients, so the queue is emptied each time.
        while (m_webSockets->hasPendingConnections()) {
            std::unique_ptr<QWebSocket> client(m_webSockets->nextPendingConnection());
            // The path is checked again on the finished handshake; a client for another path is
            // dropped without an answer.
            if (client->requestUrl().path() == EventsPath)
                m_events.take(std::move(client));
            else
                client->abort();
        }
    });
}

// The handshake is read from the socket here; once it is done, newConnection passes the client on
// to the events.
void ControlServer::takeWebSocket(QTcpSocket* socket) { m_webSockets->handleConnection(socket); }

QJsonObject ControlServer::fullStatus()
{
    QJsonObject status = m_program.snapshot()->status(ControlSnapshot::steadyNowMs());
    // Without a source set, the field is still there, as an empty array.
    status.insert("alerts", m_alerts ? m_alerts() : QJsonArray());
    status.insert("version", QStringLiteral(PELLIOR_VERSION));
    return status;
}

ControlServer::Guide& ControlServer::guide()
{
    std::shared_ptr<const ControlSnapshot> snapshot = m_program.snapshot();
    const qint64 now = ControlSnapshot::steadyNowMs();
    // The age counts as well as the snapshot, since the programmes are worked out from the current
    // time. Holding the snapshot in the cache also keeps its address from being used again, so
    // comparing pointers is enough to tell a new one.
    if (m_guide.of != snapshot || now - m_guide.madeSteadyMs > GuideAgeMs) {
        m_guide.programmes = snapshot->programmes(QDateTime::currentMSecsSinceEpoch());
        // Both texts are emptied together; an empty text means not yet made from these programmes,
        // and guideJson() and guideXml() each fill their own when first asked.
        m_guide.json.clear();
        m_guide.xml.clear();
        m_guide.of = std::move(snapshot);
        m_guide.madeSteadyMs = now;
    }
    return m_guide;
}

QByteArray ControlServer::guideJson()
{
    Guide& made = guide();
    if (made.json.isEmpty()) made.json = json(ProgrammeGuide::jsonOf(m_channel, made.programmes));
    return made.json;
}

QByteArray ControlServer::guideXml()
{
    Guide& made = guide();
    if (made.xml.isEmpty()) made.xml = ProgrammeGuide::xmltvOf(m_channel, made.programmes);
    return made.xml;
}

bool ControlServer::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket)
{
    // Always returns true: whatever the path or error, the answer is given from here. For an
    // action, "answered" means only that it was queued, as its reply comes later.
    const QString path = request.url().path();
    const QByteArray origin = request.value("origin");
    // The listener in front let only the origins allowed through (CallerCheck): they get the CORS answers.
    const ControlReply::To to { socket, request.method() == Method::Head, origin.trimmed() };
    // Nothing more is read of this connection: its one request is here.
    QObject::disconnect(socket, &QTcpSocket::readyRead, nullptr, nullptr);
    // The API's thread shows no message: an error is logged, and answered.
    bool answered = false;
    ErrorTrap::ignore(QStringLiteral("CAPI"), [&] {
        route(request, to, path);
        answered = true;
    });
    if (!answered) ControlReply::error(to, 500, QStringLiteral("the request failed"), QStringLiteral("internal"));
    return true;
}

void ControlServer::route(const QHttpServerRequest& request, const ControlReply::To& to, const QString& path)
{
    // "/api/v1/queue" gives "queue"; a path without the prefix gives an empty name, and
    // "/api/v1/queue/" gives "queue/", neither of which is a reading.
    const QString name = path.startsWith(Prefix) ? path.mid(Prefix.size()) : QString();
    const bool reading = Readings.contains(name);
    // A reading hides an action of the same name.
    const bool action = !reading && m_program.actions().contains(name);
    if (!reading && !action) return ControlReply::error(to, 404, QStringLiteral("no such path"), QStringLiteral("no-such-path"));
    const QByteArray allow = reading ? ReadingsAllow : ActionsAllow;
    const Method method = request.method();
    // Answered from the path alone, with no action run, so a browser's preflight has no effect.
    // The CORS headers are added only for a caller that sent an origin.
    if (method == Method::Options) {
        ControlReply::Headers headers { { "Allow", allow } };
        if (!to.origin.isEmpty())
            headers << std::pair<QByteArray, QByteArray> { "Access-Control-Allow-Methods", allow }
                    << std::pair<QByteArray, QByteArray> { "Access-Control-Allow-Headers", "Authorization, Content-Type" }
                    << std::pair<QByteArray, QByteArray> { "Access-Control-Max-Age", "600" };
        return ControlReply::send(to, 204, {}, {}, headers);
    }
    if (reading && (method == Method::Get || method == Method::Head)) return get(name, { to.head, to.origin }, to.socket);
    if (action && method == Method::Post) return post(name, request, { false, to.origin }, to.socket);
    // The path is known but not with this method: a POST to "status" is told to use GET, HEAD or
    // OPTIONS.
    ControlReply::error(to, 405, QStringLiteral("this path does not take that method"), QStringLiteral("method-not-allowed"),
        { { "Allow", allow } });
}

void ControlServer::missingHandler(const QHttpServerRequest& request, QTcpSocket* socket)
{
    ControlReply::error({ socket, request.method() == Method::Head, {} }, 404, QStringLiteral("no such path"),
        QStringLiteral("no-such-path"));
}

void ControlServer::get(const QString& path, const Asked& asked, QTcpSocket* socket)
{
    const ControlReply::To to { socket, asked.head, asked.origin };
    if (path == u"status") return ControlReply::send(to, 200, json(fullStatus()));
    if (path == u"queue") return ControlReply::send(to, 200, m_program.snapshot()->queueJson());
    if (path == u"schedule") return ControlReply::send(to, 200, json(ControlSchedule::today()));
    if (path == u"health") return health(asked, socket);
    if (path == u"guide") return ControlReply::send(to, 200, guideJson());
    if (path == u"guide.xml") return ControlReply::send(to, 200, guideXml(), "application/xml; charset=utf-8");
    if (path == u"openapi.json") return ControlReply::send(to, 200, description());
    // Reached by a plain GET or HEAD of "events".
    ControlReply::error(to, 400, QStringLiteral("the events are a WebSocket"), QStringLiteral("websocket-only"));
}

// Answered here, while the program's thread is held too: that is a stall.
void ControlServer::health(const Asked& asked, QTcpSocket* socket)
{
    const ControlReply::To to { socket, asked.head, asked.origin };
    const ControlProgram::Beat beat = m_program.beat();
    const qint64 now = ControlSnapshot::steadyNowMs();
    const auto unwell = [&](const QString& reason) {
        ControlReply::send(to, 503, json(QJsonObject { { "ok", false }, { "reason", reason } }));
    };
    // The stall is tested first: while the program's thread is held, the snapshot and the frame
    // times are no longer kept up, and would give a misleading reason.
    if (now - beat.steadyMs > StallMs) return unwell(QStringLiteral("stall"));
    if (const auto snapshot = m_program.snapshot(); !snapshot->onAir)
        return unwell(snapshot->offAirReason.isEmpty() ? QStringLiteral("off air") : snapshot->offAirReason);
    // Zero means no frame has ever moved. It is tested apart because, soon after the steady clock
    // began, the difference alone could look recent.
    if (beat.framesMovedSteadyMs == 0 || now - beat.framesMovedSteadyMs > FramesMs) return unwell(QStringLiteral("no frames"));
    ControlReply::send(to, 200, json(QJsonObject { { "ok", true } }));
}

void ControlServer::post(const QString& action, const QHttpServerRequest& request, const Asked& asked, QTcpSocket* socket)
{
    const ControlReply::To to { socket, false, asked.origin };
    QJsonObject body;
    // An empty or blank body counts as an empty object, so an action without arguments needs none.
    // A JSON array or a bare value is refused before anything reaches the program's thread.
    if (!request.body().trimmed().isEmpty()) {
        QJsonParseError parsed;
        const QJsonDocument document = QJsonDocument::fromJson(request.body(), &parsed);
        if (parsed.error != QJsonParseError::NoError || !document.isObject())
            return ControlReply::error(to, 400, QStringLiteral("the body is not a JSON object"), QStringLiteral("bad-body"));
        body = document.object();
    }
    // What the later steps need is copied out now, as the request does not outlast this call.
    const QString client = request.remoteAddress().toString();
    const QByteArray origin = asked.origin;
    // Turns null if the socket is destroyed meanwhile. The action runs all the same, and only its
    // reply is dropped.
    QPointer<QTcpSocket> waiting(socket);
    // The operator's controls run on the program's thread, from its event loop, as a click does.
    QMetaObject::invokeMethod(
        m_programThread,
        [this, action, body, client, waiting, origin] {
            ControlProgram::Outcome outcome;
            ErrorTrap::show(QStringLiteral("Error in the control API CAPA"), [&] {
                outcome = m_program.act(action, body);
                // Comes before the reply is queued, so that the status sent back shows what the
                // action changed.
                m_program.publish();
            });
            if (outcome.kind == ControlProgram::Outcome::Done && action == u"news")
                m_events.publish(QStringLiteral("news-line"),
                    { { "line", body.value("line") }, { "text", body.value("text") } });
            // Back to the API's thread, where the socket lives and may be written to.
            QMetaObject::invokeMethod(
                this,
                [this, action, client, waiting, origin, outcome] {
                    qCInfo(logControl).noquote()
                        << "control" << action << "from" << client << "->"
                        << (outcome.kind == ControlProgram::Outcome::Done ? QStringLiteral("done") : outcome.reason);
                    // The connection may have gone meanwhile.
                    if (!waiting) return;
                    const ControlReply::To to { waiting, false, origin };
                    // A client gets the whole new status back, and need not ask for it after each
                    // action.
                    if (outcome.kind == ControlProgram::Outcome::Done)
                        return ControlReply::send(to, 200, json(fullStatus()));
                    ControlReply::error(to, statusOf(outcome.kind), outcome.reason, codeOf(outcome));
                },
                Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
}
