// The play-log service on air beside eight clients of another machine that
// keep its slots busy: requests sent 2,000 or 20,000 at once and never read,
// or a 15.6 MB log asked for 20 times and read at 2 MB/s (by one machine,
// which holds no more than half the slots, or by two, which hold them all),
// against the service at rest. A
// normal client asks for a small log every 2 s on a connection of its own.
// The output plays a 25 fps clip meanwhile. The figures: the program's CPU
// (every thread but the clients'), the normal client's answers and its
// slowest, over 40 s. Beside a flood instead (one machine opening 50
// connections a second, each sending 22 KB of requests and never reading,
// and another holding four reads of the 15.6 MB log taken at 256 KB/s): the
// same, and how many of 4 tries a reader taking the 15.6 MB log at 1 MB/s
// gets it whole, over those tries.
#include "OnAirClip.h"
#include "OutputAtRest.h"
#include "PlayLogAsker.h"
#include "PlayLogDay.h"
#include "ThreadCpu.h"
#include "core/AppGlobals.h"
#include "engine/frmPlay.h"
#include "feeds/PlayLogReply.h"
#include "feeds/PlayLogService.h"
#include "media/CadmerDouble.h"
#include "media/CadmerPlayer.h"
#include "support/BusyLogClients.h"
#include "support/LoopbackClient.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTimer>
#include <atomic>
#include <benchmark/benchmark.h>
#include <functional>
#include <pthread.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

constexpr int Seconds = 40;
constexpr char ClientThread[] = "logclient";

enum Busy { Nobody, Requests2000, Requests20000, SlowReaders, FloodAndLongReads, SlowReadersOfTwoMachines };

void writeLongLog(const PlayLogDay& day)
{
    QFile log(day.dir.path() + "/drives/C/Pellior3/PlayLogs/01Jan2025.txt");
    log.open(QIODevice::WriteOnly);
    for (int i = 0; log.size() < 15600000; ++i)
        log.write("ADL - 10:01:00  Soap" + QByteArray::number(i) + ".mpg\r\n");
}

// A thread of the clients', named so that its CPU is not counted as the
// program's; `running` counts those that have not ended.
std::thread clientThread(std::atomic<int>& running, std::function<void()> run)
{
    ++running;
    return std::thread([&running, run = std::move(run)] {
        pthread_setname_np(pthread_self(), ClientThread);
        run();
        --running;
    });
}

// Asks for the 15.6 MB log `tries` times from 127.0.0.4, taking it at 1 MB/s: the whole ones.
int wholeLongLogs(quint16 port, const QByteArray& whole, int tries, const std::atomic<bool>& stop)
{
    int got = 0;
    for (int n = 0; n < tries && !stop; ++n) {
        const int fd = loopbackClient(port, "127.0.0.4", 64 * 1024, 5);
        ::send(fd, "xxxxx01Jan2025\r\n", 16, MSG_NOSIGNAL);
        QByteArray reply;
        readAtPace(fd, 1024 * 1024, whole.size(), stop, &reply);
        got += reply == whole;
        ::close(fd);
    }
    return got;
}

void BM_PlayLogOnAirBesideBusyClients(benchmark::State& state)
{
    const auto busy = Busy(state.range(0));
    PlayLogDay day(20, [](int i) { return "MVL - 10:00:00  Clip" + QByteArray::number(i) + ".mpg"; });
    writeLongLog(day);
    const QString clip = onAirClip();
    auto* player = new CadmerPlayer;
    frmPlay output { std::unique_ptr<Cadmer>(player), std::make_unique<CadmerDouble>() };
    showOnAirOutput(output, *player);
    QObject::connect(player, &Cadmer::MediaEnded, [&] {
        player->Open(clip, 0, 0, 0);
        player->Play();
    });
    player->Open(clip, 0, 0, 0);
    player->Play();
    PlayLogService service;
    service.start(QHostAddress::LocalHost, 0);
    const quint16 port = service.port();
    for (auto _ : state) {
        state.counters["load_1min"] = loadAverage();
        std::atomic<bool> stop = false;
        std::atomic<int> running = 0;
        std::vector<int> floods;
        std::vector<std::thread> clients;
        for (int n = 0; n < PlayLogService::MaxClients; ++n) {
            if (busy == Requests2000 || busy == Requests20000)
                floods.push_back(
                    floodRequests(port, "xxxxxgood\r\n", busy == Requests2000 ? 2000 : 20000, "127.0.0.2"));
            else if (busy == SlowReaders || busy == SlowReadersOfTwoMachines)
                clients.push_back(clientThread(running, [&, n] {
                    const char* from = busy == SlowReadersOfTwoMachines && n % 2 ? "127.0.0.3" : "127.0.0.2";
                    readRepliesSlowly(port, QByteArray("xxxxx01Jan2025\r\n").repeated(20), 2000000, stop, from);
                }));
        }
        if (busy == FloodAndLongReads) {
            clients.push_back(clientThread(running, [&] { floodNewcomers(port, 1, stop); }));
            for (int n = 0; n < 4; ++n)
                clients.push_back(clientThread(running,
                    [&] { readRepliesSlowly(port, "xxxxx01Jan2025\r\n", 256 * 1024, stop, "127.0.0.3"); }));
        }
        serveFor(1000);
        Asked asked;
        clients.push_back(clientThread(running, [&] { askEvery(2000, port, "Clip19.mpg", stop, asked); }));
        std::atomic<int> wholeLogs = -1;
        if (busy == FloodAndLongReads) {
            const QByteArray whole = PlayLogReply::whole(App.DataFolder, "xxxxx01Jan2025");
            clients.push_back(
                clientThread(running, [&, whole] { wholeLogs = wholeLongLogs(port, whole, 4, stop); }));
        }
        const ThreadCpu threads;
        const CpuMeter meter;
        QElapsedTimer took;
        took.start();
        if (busy == FloodAndLongReads)
            while (wholeLogs < 0)
                serveFor(100);
        else
            serveFor(Seconds * 1000);
        const double seconds = double(took.elapsed()) / 1000;
        const double program = meter.perSecond() - ThreadCpu().namedSince(threads, ClientThread) / seconds;
        stop = true;
        // The clients' last connections may wait for the service: it is served until they end.
        while (running > 0)
            serveFor(10);
        for (std::thread& client : clients)
            client.join();
        for (int fd : floods)
            ::close(fd);
        state.counters["program_cpu_cores"] = program;
        state.counters["normal_asked"] = asked.asked.load();
        state.counters["normal_answered"] = asked.answered.load();
        state.counters["normal_slowest_ms"] = asked.slowestMs.load();
        if (busy == FloodAndLongReads) state.counters["long_logs_whole_of_4"] = wholeLogs.load();
        state.counters["load_1min_end"] = loadAverage();
    }
    output.hide();
}
BENCHMARK(BM_PlayLogOnAirBesideBusyClients)
    ->Arg(Nobody)
    ->Arg(Requests2000)
    ->Arg(Requests20000)
    ->Arg(SlowReaders)
    ->Arg(FloodAndLongReads)
    ->Arg(SlowReadersOfTwoMachines)
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}
