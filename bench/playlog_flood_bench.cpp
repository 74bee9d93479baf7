// The play-log service under a client that asks as fast as it is answered:
// what the UI thread spends on it, and how late a 25 fps frame clock on the
// same thread ticks, against the same clock without the client.
#include "PlayLogDay.h"
#include "feeds/PlayLogService.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <arpa/inet.h>
#include <atomic>
#include <benchmark/benchmark.h>
#include <ctime>
#include <netinet/in.h>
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

// Requests a day's log of 2,000 lines, reads the reply whole and asks again, until told to stop.
void flood(quint16 port, const std::atomic<bool>& stop, std::atomic<int>& answers)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in to {};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) return;
    timeval wait { 0, 100000 };
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    char buffer[65536];
    while (!stop) {
        ::send(fd, "xxxxx16Jul2024\r\n", 16, MSG_NOSIGNAL);
        // The last line's name ends the reply.
        QByteArray reply;
        while (!stop && !reply.endsWith("Clip1999.mpg")) {
            const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            if (n == 0) return;
            if (n > 0) reply.append(buffer, n);
        }
        if (!stop) ++answers;
    }
    ::close(fd);
}

void BM_PlayLogFloodAgainstTheFrameClock(benchmark::State& state)
{
    const bool flooded = state.range(0) == 1;
    PlayLogDay day(2000, [](int i) { return "MVL - 10:00:00  Clip" + QByteArray::number(i) + ".mpg"; });
    PlayLogService service;
    service.start(QHostAddress::LocalHost, 0);
    constexpr int Seconds = 3;
    for (auto _ : state) {
        std::atomic<bool> stop = false;
        std::atomic<int> answers = 0;
        std::thread client;
        if (flooded) client = std::thread(flood, service.port(), std::cref(stop), std::ref(answers));
        QElapsedTimer clock;
        QTimer frames;
        frames.setTimerType(Qt::PreciseTimer);
        qint64 next = 40;
        double latest = 0, lateSum = 0;
        int ticks = 0;
        QObject::connect(&frames, &QTimer::timeout, [&] {
            const double late = double(clock.nsecsElapsed()) / 1e6 - double(next);
            latest = std::max(latest, late);
            lateSum += std::max(0.0, late);
            ++ticks;
            next += 40;
        });
        QEventLoop loop;
        QTimer::singleShot(Seconds * 1000, &loop, &QEventLoop::quit);
        const double cpuBefore = threadCpuMs();
        clock.start();
        frames.start(40);
        loop.exec();
        const double cpu = threadCpuMs() - cpuBefore;
        stop = true;
        if (client.joinable()) client.join();
        state.counters["answers_per_s"] = double(answers) / Seconds;
        state.counters["ui_cpu_ms_per_s"] = cpu / Seconds;
        state.counters["frame_late_ms_mean"] = ticks ? lateSum / ticks : 0;
        state.counters["frame_late_ms_longest"] = latest;
    }
}
BENCHMARK(BM_PlayLogFloodAgainstTheFrameClock)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond);

}
