// The loudness of clips and of the output. Measuring: a clip of 1080p H.264
// with AAC stereo, measured by the program and, in the same run, by ffmpeg's
// ebur128 filter as asked on its command line (which decodes the picture as
// well) and with the picture left out; the figures are each one's CPU per
// second of the clip ("x real time per core") and the program's time against
// ffmpeg's. On air: the output's CPU playing a 1080p clip with the gain and
// the limiter against without them, beside a bare player's; and a library
// measured while a clip plays on air.
#include "BarePlayer.h"
#include "OnAirClip.h"
#include "OutputAtRest.h"
#include "loudness/ClipLoudness.h"
#include "loudness/LoudnessGain.h"
#include "loudness/LoudnessMeasurer.h"
#include "media/CadmerPlayer.h"
#include "media/MpvAudioOutput.h"
#include "media/MpvPlayer.h"
#include "support/MediaClip.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QThread>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <ctime>
#include <sys/resource.h>
#include <unistd.h>

namespace {

constexpr double ClipSeconds = 60;

QString stereoClip()
{
    const QString file = keptClipFolder() + QStringLiteral("/loudness-1080p25-aac-stereo-60s.mp4");
    if (QFileInfo::exists(file)) return file;
    const QString making = file + QStringLiteral(".part.mp4");
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"),
        { "-v", "error", "-y", "-f", "lavfi", "-i", "testsrc2=size=1920x1080:rate=25", "-f", "lavfi", "-i",
            "anoisesrc=color=pink:sample_rate=48000:amplitude=0.2", "-t", QString::number(ClipSeconds), "-ac", "2",
            "-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p", "-c:a", "aac", "-b:a", "192k", making });
    ffmpeg.waitForFinished(-1);
    QFile::rename(making, file);
    return file;
}

double threadCpuSeconds()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

double childrenCpuSeconds()
{
    rusage usage {};
    getrusage(RUSAGE_CHILDREN, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// ffmpeg's CPU-seconds measuring the clip with `arguments` before the filter.
double ffmpegCpu(const QString& file, const QStringList& arguments)
{
    const double before = childrenCpuSeconds();
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"),
        QStringList { "-nostats", "-hide_banner", "-threads", "1", "-i", file } + arguments
            + QStringList { "-af", "ebur128=peak=true", "-f", "null", "-" });
    ffmpeg.waitForFinished(-1);
    return childrenCpuSeconds() - before;
}

void BM_LoudnessMeasurementAgainstFfmpeg(benchmark::State& state)
{
    const QString file = stereoClip();
    for (auto _ : state) {
        const double start = threadCpuSeconds();
        const ClipLoudness measured = measureClipLoudness(file);
        const double ours = threadCpuSeconds() - start;
        // As asked on its command line (the picture decoded too), and with the picture left out.
        const double ffmpegAsAsked = ffmpegCpu(file, {});
        const double ffmpegSoundOnly = ffmpegCpu(file, { "-vn" });
        state.counters["measured_lufs"] = measured.integrated;
        state.counters["ours_cpu_s"] = ours;
        state.counters["ours_x_realtime_per_core"] = ClipSeconds / ours;
        state.counters["ffmpeg_cpu_s"] = ffmpegAsAsked;
        state.counters["ffmpeg_vn_cpu_s"] = ffmpegSoundOnly;
        state.counters["ffmpeg_vn_x_realtime_per_core"] = ClipSeconds / ffmpegSoundOnly;
        state.counters["ours_to_ffmpeg"] = ours / ffmpegAsAsked;
        state.counters["ours_to_ffmpeg_vn"] = ours / ffmpegSoundOnly;
    }
}
BENCHMARK(BM_LoudnessMeasurementAgainstFfmpeg)->Iterations(1)->Unit(benchmark::kSecond);

// The output's CPU-seconds a second playing `file` on an output player, with
// or without the channel's gain and limiter.
double playOnAir(const QString& file, bool normalised)
{
    if (normalised)
        MpvPlayer::setOnAirSoundFilters([](const QString&, double, double, bool) { return soundFilters(-6, {}); });
    else
        MpvPlayer::setOnAirSoundFilters({});
    double cpu = 0;
    {
        CadmerPlayer player(nullptr, true);
        player.widget()->resize(1920, 1080);
        QEventLoop playing;
        QObject::connect(&player, &Cadmer::MediaEnded, &playing, &QEventLoop::quit);
        player.Open(file, 0, 0, 0);
        player.Play();
        serveFor(1000);
        const CpuMeter meter;
        QTimer::singleShot(120000, &playing, &QEventLoop::quit);
        playing.exec();
        cpu = meter.perSecond();
    }
    MpvPlayer::setOnAirSoundFilters({});
    return cpu;
}

void BM_OnAirCpuWithLoudness(benchmark::State& state)
{
    const QSize size(1920, 1080);
    const QString file = onAirClip(size);
    const QList<std::pair<QByteArray, QByteArray>> sound
        = MpvAudioOutput::driver() == "null" ? QList<std::pair<QByteArray, QByteArray>> { { "ao", "null" } }
                                              : QList<std::pair<QByteArray, QByteArray>> {};
    MpvPlayer::setGlobalOptions(sound);
    for (auto _ : state) {
        // Off, on, on, off: a load that changes over the run weighs on both alike.
        double off = playOnAir(file, false);
        double on = playOnAir(file, true);
        on = (on + playOnAir(file, true)) / 2;
        off = (off + playOnAir(file, false)) / 2;
        const double bare = BarePlayer(size, sound).play(file, 1000).cpuPerSecond;
        state.counters["program_cpu_s_per_s"] = off;
        state.counters["normalised_cpu_s_per_s"] = on;
        state.counters["bare_mpv_cpu_s_per_s"] = bare;
        state.counters["rise_of_bare_percent"] = bare > 0 ? 100 * (on - off) / bare : -1;
        state.counters["sound_device"] = sound.isEmpty() ? 1 : 0;
    }
    MpvPlayer::setGlobalOptions({});
}
BENCHMARK(BM_OnAirCpuWithLoudness)->Iterations(1)->Unit(benchmark::kSecond);

}

namespace {

constexpr int LibraryClips = 200;
constexpr double LibraryClipSeconds = 60;

// 200 clips of 60 s in a folder of their own: one clip, linked under 200
// names (each is measured as a file of its own; the disk is not what is measured).
QString libraryFolder(const QString& root)
{
    const QString clip = keptClipFolder() + QStringLiteral("/loudness-library-60s.mp4");
    if (!QFileInfo::exists(clip)) {
        QProcess ffmpeg;
        ffmpeg.start(QStringLiteral("ffmpeg"),
            { "-v", "error", "-y", "-f", "lavfi", "-i", "testsrc=size=320x240:rate=25", "-f", "lavfi", "-i",
                "anoisesrc=color=pink:sample_rate=48000:amplitude=0.2", "-t", QString::number(LibraryClipSeconds),
                "-ac", "2", "-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p", "-c:a", "aac",
                clip + ".part.mp4" });
        ffmpeg.waitForFinished(-1);
        QFile::rename(clip + ".part.mp4", clip);
    }
    QDir().mkpath(root);
    for (int i = 0; i < LibraryClips; ++i)
        ::link(clip.toLocal8Bit().constData(), QStringLiteral("%1/clip-%2.mp4").arg(root).arg(i).toLocal8Bit().constData());
    return root;
}

}

// The library's clips dropped into a category folder are measured while a
// clip plays on air: how long they take against the bound (their length /
// 30 / cores, plus a fifth), the longest the UI thread was held, and the
// frames the output lost.
void BM_LibraryMeasuredWhileOnAir(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString folder = libraryFolder(dir.filePath("library"));
    const QString onAir = onAirClip();
    MpvPlayer::setGlobalOptions(
        MpvAudioOutput::driver() == "null" ? QList<std::pair<QByteArray, QByteArray>> { { "ao", "null" } }
                                           : QList<std::pair<QByteArray, QByteArray>> {});
    for (auto _ : state) {
        CadmerPlayer player(nullptr, true);
        player.widget()->resize(OnAirSize);
        player.Open(onAir, 0, 0, 0);
        player.Play();
        serveFor(1000);
        QElapsedTimer sinceTick;
        qint64 longestHold = 0;
        QTimer ticks;
        ticks.setInterval(5);
        QObject::connect(&ticks, &QTimer::timeout, [&] { longestHold = std::max(longestHold, sinceTick.restart()); });
        QElapsedTimer took;
        {
            LoudnessMeasurer measurer(dir.filePath("cache.txt"));
            QEventLoop measuring;
            QObject::connect(&measurer, &LoudnessMeasurer::becameIdle, &measuring, &QEventLoop::quit);
            sinceTick.start();
            ticks.start();
            took.start();
            measurer.requestFolders({ folder }, QStringLiteral("*.mp4"));
            QTimer::singleShot(600000, &measuring, &QEventLoop::quit);
            measuring.exec();
            state.counters["measured"] = measurer.cache().size();
        }
        const double seconds = double(took.elapsed()) / 1000;
        const double bound = LibraryClips * LibraryClipSeconds / 30 / QThread::idealThreadCount() * 1.2;
        state.counters["seconds"] = seconds;
        state.counters["bound_seconds"] = bound;
        state.counters["x_realtime_all_cores"] = LibraryClips * LibraryClipSeconds / seconds;
        state.counters["ui_longest_hold_ms"] = double(longestHold);
        state.counters["on_air_dropped_frames"] = double(player.mainVideoPlayer()->droppedFrames());
        state.counters["cores"] = QThread::idealThreadCount();
        state.counters["load_1min"] = loadAverage();
    }
    MpvPlayer::setGlobalOptions({});
}
BENCHMARK(BM_LibraryMeasuredWhileOnAir)->Iterations(1)->Unit(benchmark::kSecond);
