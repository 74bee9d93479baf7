/*
 * Runs the control API on a thread of its own and gives the rest of the program a front to it. The
 * token gate, event stream, server, listener and guide timer are children of m_home, which lives
 * on that thread. Settings reach them through onApiThread, which waits for the step to finish,
 * while snapshotChanged can merely post its news. The constructor builds everything, but nothing
 * listens until start() succeeds.
 */
#include "ControlApi.h"

#include "CallerCheck.h"
#include "ControlListener.h"
#include "ControlLog.h"
#include "ControlProgram.h"
#include "ControlServer.h"
#include "EventStream.h"
#include "GuideFile.h"
#include "ProgrammeGuide.h"
#include "TokenGate.h"
#include "core/SettingsControl.h"
#include "platform/ErrorTrap.h"

#include <QTcpSocket>
#include <QThread>
#include <QTimer>

namespace {
// Not owned: setRunning sets it, and the destructor clears it if it still points to the object
// going away.
ControlApi* runningApi = nullptr;
}

ControlApi::ControlApi(ControlProgram& program, std::function<QString()> station, QObject* parent)
    : QObject(parent)
    , m_thread(new QThread(this))
    , m_station(std::move(station))
    , m_home(new QObject)
{
    m_thread->setObjectName(QStringLiteral("control API"));
    // m_home is made without a parent because Qt does not move an object that has one to another
    // thread; the destructor therefore deletes it by hand.
    m_home->moveToThread(m_thread);
    // The thread must be running before the first onApiThread call, which would otherwise wait for
    // an event loop that never answers.
    m_thread->start();
    // Made on their thread: the HTTP server's WebSocket side takes the thread it is made on.
    onApiThread([this, &program] {
        m_gate = new TokenGate(m_home);
        // The callback reads m_server when it is called, so the stream can be made before the
        // server it asks.
        m_events = new EventStream([this] { return m_server->fullStatus(); }, m_home);
        m_server = new ControlServer(program, *m_events, this, m_home);
        m_listener = new ControlListener(*m_gate, m_home);
        m_guideDue = new QTimer(m_home);
    });
    m_guideDue->setSingleShot(true);
    m_guideDue->setInterval(GuideEveryMs);
    // With m_home as context this runs on the API thread, and the guide is built at the timeout,
    // so it holds the changes made during the wait.
    connect(m_guideDue, &QTimer::timeout, m_home, [this] {
        ErrorTrap::ignore(QStringLiteral("CAPG"), [this] {
            if (m_guideFile) m_guideFile->offer(m_server->guideXml());
        });
    });
    connect(m_listener, &ControlListener::refused, m_home, [](const QHostAddress& peer, int status, const QByteArray& why) {
        qCInfo(logControl).noquote() << "control request from" << peer.toString() << "refused" << status << why;
    });
    // The listener keeps the connections it handed over: the one under a client's WebSocket.
    m_events->connectionOf = [this](const QHostAddress& peer, quint16 port) -> QIODevice* {
        // Address and port are compared together, as clients on two machines may use the same port
        // number.
        for (QTcpSocket* socket : m_listener->findChildren<QTcpSocket*>(Qt::FindDirectChildrenOnly))
            if (socket->peerPort() == port && socket->peerAddress() == peer) return socket;
        return nullptr;
    };
}

ControlApi::~ControlApi()
{
    if (runningApi == this) runningApi = nullptr;
    // The children must be destroyed on the thread they live on, so the deletion runs there while
    // this one waits. The destructor must not itself run on the API thread, where that wait would
    // never end.
    QMetaObject::invokeMethod(m_home, [this] { delete m_home; }, Qt::BlockingQueuedConnection);
    m_thread->quit();
    // A QThread must not be destroyed while it still runs.
    m_thread->wait();
}

ControlApi* ControlApi::running() { return runningApi; }

void ControlApi::setRunning(ControlApi* api) { runningApi = api; }

void ControlApi::onApiThread(const std::function<void()>& step)
{
    // A blocking call queued to its own thread would deadlock, so a step already there runs at
    // once. Since the caller waits either way, steps may capture its locals by reference.
    if (QThread::currentThread() == m_thread) return step();
    QMetaObject::invokeMethod(m_home, [&step] { step(); }, Qt::BlockingQueuedConnection);
}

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
        // A value that does not parse, such as a host name, falls back to loopback, so a typing
        // error does not open the API to the network.
        address = QHostAddress::LocalHost;
    }
    // Asked before the step below, so the station callback runs on the caller's thread.
    const QString station = m_station ? m_station() : QString();
    const QString channelId = settings.ControlChannelId.trimmed();
    bool listening = false;
    onApiThread([&] {
        // Set before listening starts, so that no connection is judged by an earlier list of
        // callers.
        m_listener->setCallers(CallerCheck::from(settings));
        // The range is checked before the cast, which would wrap: 70000 would become port 4464.
        if (settings.ControlPort < 0 || settings.ControlPort > 65535
            || !m_listener->start(address, quint16(settings.ControlPort))) {
            qCWarning(logControl).noquote() << "the control API cannot listen on" << address.toString()
                                            << settings.ControlPort << m_listener->error();
            // Leaves only the step; `listening` stays false and start() returns Failed.
            return;
        }
        m_gate->setSealedToken(settings.ControlToken);
        // A blank channel id is replaced by one derived from the station name.
        m_server->setChannel({ channelId.isEmpty() ? ProgrammeGuide::channelIdOf(station) : channelId, station });
        m_server->bind(m_listener);
        connect(m_listener, &ControlListener::webSocketOffered, m_server, &ControlServer::takeWebSocket);
        listening = true;
    });
    if (!listening) return Start::Failed;
    qCInfo(logControl).noquote() << "control API listening on" << address.toString() << "port" << port();
    return Start::Listening;
}

quint16 ControlApi::port() const { return m_listener->port(); }

void ControlApi::setAlertsSource(std::function<QJsonArray()> source)
{
    onApiThread([&] { m_server->setAlertsSource(std::move(source)); });
}

void ControlApi::publishAlert(const QJsonObject& alert, bool started)
{
    m_events->publish(started ? QStringLiteral("alert-start") : QStringLiteral("alert-end"),
        QJsonObject { { "alert", alert } });
}

void ControlApi::snapshotChanged()
{
    // On a call from another thread this is posted and not waited for, so the caller is not held
    // up. m_guideFile is read on the API thread, where writeGuideTo sets it, and needs no lock.
    QMetaObject::invokeMethod(m_home, [this] {
        // A running timer is left alone: restarting it at each change would let steady changes put
        // the write off without end. Changes within one interval share one write.
        if (m_guideFile && !m_guideDue->isActive()) m_guideDue->start();
    });
}

void ControlApi::writeGuideTo(GuideFile* file)
{
    onApiThread([&] {
        // The pointer is kept but not owned, so the file must outlive its use here; null ends the
        // writing. Starting the timer brings a first write after one interval, even if nothing
        // changes.
        m_guideFile = file;
        m_guideDue->start();
    });
}
