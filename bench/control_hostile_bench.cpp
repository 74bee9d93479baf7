// The control API under hostile clients at once: wrong tokens as fast as they
// are answered, a peer opening connections as fast as it can, 1 MB bodies,
// requests cut in the middle and an events client that never reads. What
// the UI thread spends on the API, against the same API at rest, and how late
// a 25 fps frame clock on that thread ticks.
#include "control/ControlApi.h"
#include "control/ControlProgram.h"
#include "control/ControlListener.h"
#include "control/EventStream.h"
#include "control/TokenGate.h"
#include "core/SettingsControl.h"
#include "platform/SecretCode.h"
#include "support/LoopbackClient.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <atomic>
#include <benchmark/benchmark.h>
#include <ctime>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

double threadCpuMs()
{
    timespec t {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1000 + double(t.tv_nsec) / 1e6;
}

class IdleProgram : public ControlProgram {
public:
    std::shared_ptr<const ControlSnapshot> snapshot() const override { return m_snapshot; }
    Beat beat() const override { return { ControlSnapshot::steadyNowMs(), ControlSnapshot::steadyNowMs() }; }
    Outcome act(const QString&, const QJsonObject&) override { return {}; }
    void publish() override { }
    QStringList actions() const override { return { "next" }; }

private:
    std::shared_ptr<const ControlSnapshot> m_snapshot = std::make_shared<ControlSnapshot>();
};

// Sends `bytes` on fresh connections from `from`, reading what comes back, until `stop`.
void sendOver(quint16 port, const char* from, const QByteArray& bytes, bool waitForReply, const std::atomic<bool>& stop)
{
    char buffer[4096];
    while (!stop) {
        const int fd = loopbackClient(port, from);
        if (fd < 0) continue;
        ::send(fd, bytes.constData(), size_t(bytes.size()), MSG_NOSIGNAL);
        while (waitForReply && !stop && ::recv(fd, buffer, sizeof buffer, 0) > 0) { }
        if (!waitForReply) ::usleep(200000);
        ::close(fd);
    }
}

// An events client that completes its handshake and reads no more.
int sleepingEventsClient(quint16 port)
{
    const int fd = loopbackClient(port, "127.0.0.6", 4096);
    const QByteArray handshake = "GET /api/v1/events HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                                 "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n"
                                 "Authorization: Bearer right-token\r\n\r\n";
    ::send(fd, handshake.constData(), size_t(handshake.size()), MSG_NOSIGNAL);
    return fd;
}

void BM_ControlApiUnderHostileClients(benchmark::State& state)
{
    // 0: none; 1: every kind at once; 2-6: wrong tokens, 1 MB bodies, cut requests, a connection flood, a sleeping events client.
    const int kind = int(state.range(0));
    const auto runs = [kind](int k) { return kind == 1 || kind == k; };
    IdleProgram program;
    ControlApi api(program, [] { return QStringLiteral("Bench"); });
    ControlSettings settings;
    settings.ControlApi = 1;
    settings.ControlAddress = "127.0.0.1";
    settings.ControlToken = SecretCode::hashText("right-token");
    api.start(settings);
    const quint16 port = api.port();
    constexpr int Seconds = 5;
    for (auto _ : state) {
        std::atomic<bool> stop = false;
        std::atomic<int> made = 0;
        std::vector<std::thread> clients;
        int sleeper = -1;
        {
            const QByteArray wrong = "GET /api/v1/status HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: Bearer wrong\r\n\r\n";
            const QByteArray big = "POST /api/v1/next HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: Bearer right-token\r\nContent-Length: 1048576\r\n\r\n"
                + QByteArray(1 << 20, 'x');
            const QByteArray cut = "GET /api/v1/status HTTP/1.1\r\nAuthori";
            if (runs(2)) clients.emplace_back(sendOver, port, "127.0.0.2", wrong, true, std::cref(stop));
            if (runs(3)) clients.emplace_back(sendOver, port, "127.0.0.3", big, true, std::cref(stop));
            if (runs(4)) clients.emplace_back(sendOver, port, "127.0.0.4", cut, false, std::cref(stop));
            if (runs(5)) clients.emplace_back(churnConnections, port, std::cref(stop), std::ref(made));
            if (runs(6)) sleeper = sleepingEventsClient(port);
        }
        QElapsedTimer clock;
        QTimer frames;
        frames.setTimerType(Qt::PreciseTimer);
        qint64 next = 40;
        double latest = 0;
        // Status events to every client, ten times a second.
        QTimer events;
        QObject::connect(&events, &QTimer::timeout, [&] { api.events().publish("status", { { "pad", QString(2048, u'x') } }); });
        QObject::connect(&frames, &QTimer::timeout, [&] {
            latest = std::max(latest, double(clock.nsecsElapsed()) / 1e6 - double(next));
            next += 40;
        });
        QEventLoop loop;
        QTimer::singleShot(Seconds * 1000, &loop, &QEventLoop::quit);
        const double cpuBefore = threadCpuMs();
        clock.start();
        frames.start(40);
        events.start(100);
        loop.exec();
        const double cpu = threadCpuMs() - cpuBefore;
        stop = true;
        for (std::thread& client : clients)
            client.join();
        if (sleeper >= 0) ::close(sleeper);
        state.counters["ui_cpu_ms_per_s"] = cpu / Seconds;
        state.counters["frame_late_ms_longest"] = latest;
        state.counters["connections_turned_away"] = double(api.listener().turnedAway());
        state.counters["token_checks"] = api.gate().freshChecks();
        state.counters["events_clients_dropped"] = double(api.events().dropped());
    }
}
BENCHMARK(BM_ControlApiUnderHostileClients)->DenseRange(0, 6)->Iterations(1)->Unit(benchmark::kSecond);

}
