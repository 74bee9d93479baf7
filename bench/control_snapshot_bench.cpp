// The control API at a station's scale: a queue of 10,000 entries on air,
// followed by the snapshot publisher as the operator's grid changes, the API
// on its own thread. What an entry change costs the UI thread (the top row
// dropped, the next entry's start noticed, the snapshot published); how long
// /status takes (p99) and /queue (the first ask after a change, which makes
// the list, and the next ones); and the program's CPU at rest with the queue
// and no client.
#include "control/ControlApi.h"
#include "control/ControlProgram.h"
#include "control/ControlServer.h"
#include "control/EventStream.h"
#include "control/SnapshotPublisher.h"
#include "core/SettingsControl.h"
#include "platform/SecretCode.h"
#include "playlist/PlaylistModel.h"
#include "playlist/TimeText.h"
#include "support/LoopbackClient.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <numeric>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <ctime>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

constexpr int QueueLength = 10000;
constexpr const char* Token = "bench-token";

double cpuMs(clockid_t clock)
{
    timespec t {};
    clock_gettime(clock, &t);
    return double(t.tv_sec) * 1000 + double(t.tv_nsec) / 1e6;
}

PlaylistModel::Row row(int i)
{
    PlaylistGrid::Cells cells;
    cells[PlaylistGrid::Time] = QStringLiteral("26/12/2026 10:00:00");
    cells[PlaylistGrid::File] = QStringLiteral("entry-%1.mp4").arg(i);
    cells[PlaylistGrid::Duration] = QStringLiteral("3");
    cells[PlaylistGrid::CAT] = QStringLiteral("2");
    PlaylistModel::Row made;
    made.cells = cells;
    return made;
}

class OnAirProgram : public ControlProgram {
public:
    explicit OnAirProgram(SnapshotPublisher& publisher)
        : m_publisher(publisher)
    {
    }
    std::shared_ptr<const ControlSnapshot> snapshot() const override { return m_publisher.snapshot(); }
    Beat beat() const override { return m_publisher.beat(); }
    Outcome act(const QString&, const QJsonObject&) override { return {}; }
    void publish() override { m_publisher.publish(); }
    QStringList actions() const override { return { "next" }; }

private:
    SnapshotPublisher& m_publisher;
};

// One GET over a fresh connection from `from`; the milliseconds it took, -1 when unanswered.
double timedGet(quint16 port, const char* from, const QByteArray& path)
{
    QElapsedTimer took;
    took.start();
    const int fd = loopbackClient(port, from, 0, 5);
    if (fd < 0) return -1;
    const QByteArray request = "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: Bearer " + Token + "\r\n\r\n";
    ::send(fd, request.constData(), size_t(request.size()), MSG_NOSIGNAL);
    char buffer[65536];
    qint64 received = 0;
    for (ssize_t n; (n = ::recv(fd, buffer, sizeof buffer, 0)) > 0;)
        received += n;
    ::close(fd);
    return received > 0 ? double(took.nsecsElapsed()) / 1e6 : -1;
}

double percentile(std::vector<double> values, double p)
{
    if (values.empty()) return -1;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, size_t(p * double(values.size())))];
}

// Runs the event loop for `ms`, as the UI thread waits between events.
void serve(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Runs `asks` on a thread of its own while this (the UI) thread serves its events.
template <class Asks> void askWhileServing(Asks asks)
{
    std::atomic<bool> done = false;
    std::thread client([&] {
        asks();
        done = true;
    });
    while (!done)
        serve(20);
    client.join();
}

double residentMb()
{
    long pages = 0, resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(statm);
    }
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// An events client that sends three million pings and reads nothing: how much
// the program grows at most meanwhile, and whether it was dropped.
void pingFlood(ControlApi& api, quint16 port, benchmark::State& state)
{
    const int fd = loopbackClient(port, "127.0.0.7", 4096, 5);
    const QByteArray handshake = "GET /api/v1/events HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                                 "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n"
                                 "Authorization: Bearer " + QByteArray(Token) + "\r\n\r\n";
    ::send(fd, handshake.constData(), size_t(handshake.size()), MSG_NOSIGNAL);
    const int clientsBefore = api.events().clients();
    while (api.events().clients() == clientsBefore)
        serve(10);
    const QByteArray pings = QByteArray::fromHex("89840102030401020304").repeated(100000);
    std::atomic<qint64> sent = 0;
    std::atomic<bool> done = false;
    std::thread pinger([&] {
        while (sent < 3000000) {
            const ssize_t n = ::send(fd, pings.constData(), size_t(pings.size()), MSG_NOSIGNAL);
            if (n <= 0) break;
            sent += n / 10;
        }
        done = true;
    });
    const double before = residentMb();
    double most = before;
    const qint64 droppedBefore = api.events().dropped();
    QElapsedTimer waited;
    waited.start();
    while (!done && api.events().dropped() == droppedBefore && waited.elapsed() < 30000) {
        serve(10);
        most = std::max(most, residentMb());
    }
    ::shutdown(fd, SHUT_RDWR);
    pinger.join();
    ::close(fd);
    state.counters["pings_growth_mb"] = most - before;
    state.counters["pings_sent_before_drop"] = double(sent);
    state.counters["pings_client_dropped"] = double(api.events().dropped() - droppedBefore);
}

void BM_ControlSnapshotAtStationScale(benchmark::State& state)
{
    PlaylistModel grid;
    QList<PlaylistModel::Row> rows;
    for (int i = 0; i < QueueLength; ++i)
        rows << row(i);
    grid.setRows(rows);
    SnapshotPublisher publisher;
    publisher.follow(&grid);
    publisher.entryStarted(QStringLiteral("entry-0.mp4"), {}, false, TimeText::now());
    OnAirProgram program(publisher);
    ControlApi api(program, [] { return QStringLiteral("Bench"); });
    ControlSettings settings;
    settings.ControlApi = 1;
    settings.ControlAddress = "127.0.0.1";
    settings.ControlToken = SecretCode::hashText(Token);
    api.start(settings);
    const quint16 port = api.port();
    int next = QueueLength;

    // An entry change as the queue makes it: the top row goes, one comes at the end, the next entry starts.
    const auto change = [&] {
        grid.dropFirst(1);
        grid.insertRow(grid.rowCount(), row(next++));
        publisher.entryStarted(grid.text(0, PlaylistGrid::File), {}, false, TimeText::now());
        QCoreApplication::processEvents();
    };

    // The same change of a grid that nothing follows: the grid's own part.
    PlaylistModel bare;
    bare.setRows(rows);
    const auto bareChange = [&] {
        bare.dropFirst(1);
        bare.insertRow(bare.rowCount(), row(next++));
        QCoreApplication::processEvents();
    };

    for (auto _ : state) {
        // The UI thread's cost of an entry change, and of the grid's part alone.
        std::vector<double> changeMs, bareMs;
        for (int i = 0; i < 200; ++i) {
            const double before = cpuMs(CLOCK_THREAD_CPUTIME_ID);
            bareChange();
            bareMs.push_back(cpuMs(CLOCK_THREAD_CPUTIME_ID) - before);
        }
        for (int i = 0; i < 200; ++i) {
            const double before = cpuMs(CLOCK_THREAD_CPUTIME_ID);
            change();
            changeMs.push_back(cpuMs(CLOCK_THREAD_CPUTIME_ID) - before);
        }
        // Status polled ten times a second by a few clients, paced within the API's connection rates.
        std::vector<double> statusMs;
        timedGet(port, "127.0.0.2", "/api/v1/status"); // the token's one slow check
        askWhileServing([&] {
            for (int i = 0; i < 400; ++i) {
                const char* from[] = { "127.0.0.2", "127.0.0.3", "127.0.0.4", "127.0.0.5" };
                statusMs.push_back(timedGet(port, from[i % 4], "/api/v1/status"));
                std::this_thread::sleep_for(std::chrono::milliseconds(25));
            }
        });
        // The queue: made on the first ask after a change, then as made.
        std::vector<double> queueFirstMs, queueAgainMs;
        for (int i = 0; i < 10; ++i) {
            change();
            askWhileServing([&] {
                queueFirstMs.push_back(timedGet(port, "127.0.0.6", "/api/v1/queue"));
                queueAgainMs.push_back(timedGet(port, "127.0.0.6", "/api/v1/queue"));
            });
            serve(150);
        }
        // The list made alone, of a snapshot of its own.
        change();
        QElapsedTimer making;
        making.start();
        const qsizetype queueBytes = publisher.snapshot()->queueJson().size();
        const double makeMs = double(making.nsecsElapsed()) / 1e6;
        // The guide of the next 24 hours as the file is offered it, on the API's thread.
        double guideMs = 0;
        qsizetype guideBytes = 0;
        api.onApiThread([&] {
            QElapsedTimer guiding;
            guiding.start();
            guideBytes = api.server().guideXml().size();
            guideMs = double(guiding.nsecsElapsed()) / 1e6;
        });
        // At rest: the queue on air, no client, for ten seconds.
        serve(1000);
        const double restBefore = cpuMs(CLOCK_PROCESS_CPUTIME_ID);
        serve(10000);
        const double restMs = cpuMs(CLOCK_PROCESS_CPUTIME_ID) - restBefore;

        pingFlood(api, port, state);
        state.counters["change_ui_ms_mean"] = std::accumulate(changeMs.begin(), changeMs.end(), 0.0) / double(changeMs.size());
        state.counters["change_grid_alone_ms_mean"] = std::accumulate(bareMs.begin(), bareMs.end(), 0.0) / double(bareMs.size());
        state.counters["change_ui_ms_max"] = *std::max_element(changeMs.begin(), changeMs.end());
        state.counters["status_ms_p50"] = percentile(statusMs, 0.5);
        state.counters["status_ms_p99"] = percentile(statusMs, 0.99);
        state.counters["status_unanswered"] = double(std::count(statusMs.begin(), statusMs.end(), -1.0));
        state.counters["queue_first_ms_max"] = *std::max_element(queueFirstMs.begin(), queueFirstMs.end());
        state.counters["queue_again_ms_max"] = *std::max_element(queueAgainMs.begin(), queueAgainMs.end());
        state.counters["queue_make_ms"] = makeMs;
        state.counters["guide_xml_make_ms"] = guideMs;
        state.counters["guide_xml_kb"] = double(guideBytes) / 1024;
        state.counters["queue_kb"] = double(queueBytes) / 1024;
        state.counters["rest_cpu_percent_of_core"] = restMs / 10000 * 100;
    }
}

}

BENCHMARK(BM_ControlSnapshotAtStationScale)->Iterations(1)->Unit(benchmark::kSecond);
