// The play-log service beside one process that opens connections as fast as
// it can (keeping 60 open, closing the oldest), against the service at rest:
// what the UI thread spends, and how a normal client that asks for a log on
// a connection of its own every 100 ms fares.
#include "PlayLogAsker.h"
#include "PlayLogDay.h"
#include "feeds/PlayLogService.h"
#include "support/LoopbackClient.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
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

void BM_PlayLogServiceBesideAConnectionChurn(benchmark::State& state)
{
    const bool churned = state.range(0) == 1;
    PlayLogDay day(20, [](int i) { return "MVL - 10:00:00  Clip" + QByteArray::number(i) + ".mpg"; });
    PlayLogService service;
    service.start(QHostAddress::LocalHost, 0);
    constexpr int Seconds = 5;
    for (auto _ : state) {
        std::atomic<bool> stop = false;
        std::atomic<int> made = 0;
        std::atomic<int> running = 1 + churned;
        Asked asked;
        const qint64 takenBefore = service.taken();
        std::thread churner;
        if (churned)
            churner = std::thread([&] {
                churnConnections(service.port(), stop, made);
                --running;
            });
        std::thread client([&] {
            askEvery(100, service.port(), "Clip19.mpg", stop, asked);
            --running;
        });
        QEventLoop loop;
        QTimer::singleShot(Seconds * 1000, &loop, &QEventLoop::quit);
        const double cpuBefore = threadCpuMs();
        loop.exec();
        const double cpu = threadCpuMs() - cpuBefore;
        const qint64 taken = service.taken() - takenBefore;
        stop = true;
        // Their last connections may wait for the service: it is served until they end.
        while (running > 0)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        if (churner.joinable()) churner.join();
        client.join();
        state.counters["ui_cpu_ms_per_s"] = cpu / Seconds;
        state.counters["churn_connections_per_s"] = double(made) / Seconds;
        state.counters["taken_per_s"] = double(taken) / Seconds;
        state.counters["normal_asked"] = asked.asked.load();
        state.counters["normal_answered"] = asked.answered.load();
        state.counters["normal_slowest_ms"] = asked.slowestMs.load();
    }
}
BENCHMARK(BM_PlayLogServiceBesideAConnectionChurn)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond);

}
