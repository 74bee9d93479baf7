// Feeds: the play-log service's reply to a day of 10,000 log lines.
#include "core/AppGlobals.h"
#include "core/StartUp.h"
#include "feeds/PlayLogService.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

struct PlayLogBenchData {
    QTemporaryDir dir;
    PlayLogBenchData()
    {
        qputenv("PELLIOR_DRIVES", (dir.path() + "/drives").toLocal8Bit());
        QDir().mkpath(dir.path() + "/drives/C/Pellior3/PlayLogs");
        StartUp::resetShared();
        App.DataFolder = "C:\\Pellior3";
        QFile log(dir.path() + "/drives/C/Pellior3/PlayLogs/16Jul2024.txt");
        log.open(QIODevice::WriteOnly);
        for (int i = 0; i < 10000; ++i)
            log.write("MVL - 16/07/2024 10:00:00  -  C:\\Media\\Movies\\Entry number " + QByteArray::number(i)
                + ".mpg  -  16/07/2024 10:00:00\r\n");
    }
};

void BM_PlayLogReply10000Lines(benchmark::State& state)
{
    static PlayLogBenchData data;
    for (auto _ : state) {
        const QByteArray reply = PlayLogService::reply(App.DataFolder, QStringLiteral("xxxxx16Jul2024"));
        benchmark::DoNotOptimize(reply.size());
    }
}
BENCHMARK(BM_PlayLogReply10000Lines)->Unit(benchmark::kMillisecond);

}
