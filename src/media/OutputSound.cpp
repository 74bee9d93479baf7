#include "OutputSound.h"

#include "MpvLog.h"
#include "OutputSoundSession.h"
#include "platform/Log.h"
#include "platform/MessageSink.h"

#include <QCoreApplication>
#include <QList>
#include <QRegularExpression>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <mutex>
#include <pthread.h>
#include <pulse/def.h>
#include <thread>
#include <unistd.h>

namespace {

const QByteArray SinkPrefix = "pellior_output_";
// The operator hears the output this much after the picture at most.
constexpr int LoopbackLatencyMs = 20;
// Without a server it is asked again this often: a server started again
// carries the output's sound within a few seconds.
constexpr auto RetryEvery = std::chrono::seconds(2);

struct State {
    std::mutex mutex;
    std::condition_variable stopAsked;
    std::thread keeper;
    OutputSoundSession* held = nullptr; // the connection the keeper holds, if any
    bool stopping = false;
    bool tried = false; // the keeper's first try is done
    QByteArray sink;
    std::atomic<quint64> made { 0 }; // sinks made, counted as each is published
    std::atomic<bool> lost { false }; // the server went away and its sink is not made again yet
    uint32_t sinkModule = PA_INVALID_INDEX;
    uint32_t loopbackModule = PA_INVALID_INDEX;
    // Said once until the sink is made; both the keeper's own.
    bool absenceLogged = false;
    bool refusalLogged = false;

    // The sink goes with the program.
    ~State();
};

State& state()
{
    static State s;
    return s;
}

// The operator sees it in the shared message box, on the UI thread.
void tellOperator(const QString& text)
{
    if (QCoreApplication* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, [text] { MessageSink::show(text); }, Qt::QueuedConnection);
}

// The sinks of copies of this program that are gone, and their loopbacks.
void removeLeftOvers(OutputSoundSession& pulse)
{
    static const QRegularExpression ours(QStringLiteral("(?:sink_name|source)=") + QString::fromLatin1(SinkPrefix)
        + QStringLiteral("(\\d+)\\b"));
    for (const OutputSoundSession::Module& module : pulse.modules()) {
        const QRegularExpressionMatch match = ours.match(QString::fromUtf8(module.arguments));
        if (!match.hasMatch()) continue;
        const pid_t owner = pid_t(match.captured(1).toLongLong());
        if (owner == ::getpid() || ::kill(owner, 0) == 0 || errno != ESRCH) continue;
        qCInfo(logMpv).noquote() << "Removing the output sink of an ended copy:" << module.name << module.arguments;
        pulse.unload(module.index);
    }
}

void forgetSink(State& s)
{
    std::lock_guard lock(s.mutex);
    s.sinkModule = s.loopbackModule = PA_INVALID_INDEX;
    s.sink.clear();
}

void unloadSink(State& s, OutputSoundSession& pulse)
{
    uint32_t sinkModule, loopbackModule;
    {
        std::lock_guard lock(s.mutex);
        sinkModule = s.sinkModule;
        loopbackModule = s.loopbackModule;
    }
    if (loopbackModule != PA_INVALID_INDEX) pulse.unload(loopbackModule);
    if (sinkModule != PA_INVALID_INDEX) pulse.unload(sinkModule);
    forgetSink(s);
}

// Makes the sink and its loopback on the server `pulse` reaches; false when it could not.
bool makeSink(State& s, OutputSoundSession& pulse)
{
    removeLeftOvers(pulse);
    const QByteArray sink = SinkPrefix + QByteArray::number(qint64(::getpid()));
    const uint32_t sinkModule = pulse.load("module-null-sink",
        "sink_name=" + sink + " rate=48000 channels=2 format=s16le sink_properties=device.description=Pellior-output");
    if (sinkModule == PA_INVALID_INDEX) {
        if (!s.refusalLogged)
            qCWarning(logMpv).noquote() << "The sound server made no output sink (" + pulse.why()
                    + "): recordings and streams of the output carry silence";
        s.refusalLogged = true;
        return false;
    }
    s.refusalLogged = false;
    // Without a sound device our sink becomes the server's default, and a
    // loopback to the default would feed the output back into itself.
    const bool device = pulse.defaultSink() != sink;
    uint32_t loopbackModule = PA_INVALID_INDEX;
    // No sink named: the loopback plays on the default device and follows it when the operator changes it.
    if (device) {
        loopbackModule = pulse.load("module-loopback",
            "source=" + sink + ".monitor source_dont_move=true latency_msec=" + QByteArray::number(LoopbackLatencyMs));
        if (loopbackModule == PA_INVALID_INDEX)
            qCWarning(logMpv).noquote() << "The output sink is not heard (" + pulse.why() + ")";
    }
    // PulseAudio's new null sink renders its first two seconds at once,
    // before any reader has asked for its pace, and then hands nothing on
    // until they have passed: the first entry would be silent on air and in
    // the recording. Started anew once the loopback reads it, it keeps the
    // pace its readers ask for from the start. (PipeWire's sinks run with
    // its graph and are left as they are.)
    if (!pulse.serverName().contains("PipeWire")) pulse.restart(sink);
    {
        std::lock_guard lock(s.mutex);
        s.sink = sink;
        s.sinkModule = sinkModule;
        s.loopbackModule = loopbackModule;
        ++s.made;
    }
    if (!device)
        qCInfo(logMpv).noquote() << "Output sound: sink" << sink
                                 << "made; the sound server has no sound device, so it is heard only in recordings"
                                    " and streams";
    else if (loopbackModule == PA_INVALID_INDEX)
        qCInfo(logMpv).noquote() << "Output sound: sink" << sink
                                 << "made; it is heard on no sound device, only in recordings and streams";
    else
        qCInfo(logMpv).noquote() << "Output sound: sink" << sink << "looped to the default sound device";
    return true;
}

void noteTried(State& s)
{
    std::lock_guard lock(s.mutex);
    s.tried = true;
    s.stopAsked.notify_all();
}

// Holds `pulse` until the server goes or close asks; true when the server went.
bool hold(State& s, OutputSoundSession& pulse)
{
    {
        std::lock_guard lock(s.mutex);
        s.held = &pulse;
    }
    for (;;) {
        {
            std::lock_guard lock(s.mutex);
            if (s.stopping) {
                s.held = nullptr;
                return false;
            }
        }
        if (!pulse.connected()) break;
        pulse.waitForServer();
    }
    std::lock_guard lock(s.mutex);
    s.held = nullptr;
    return true;
}

// The keeper's thread: from open to close.
void keep(State& s)
{
    pthread_setname_np(pthread_self(), "sound-server");
    bool lost = false; // the server went away on us, and we said so
    bool absent = false; // no server answered at the last try
    for (;;) {
        // The first try is made whatever: it says why no server answers.
        if ((!lost && !absent) || OutputSoundSession::mayAnswer()) {
            OutputSoundSession pulse;
            if (!pulse.ready()) {
                if (!s.absenceLogged)
                    qCWarning(logMpv).noquote() << "No sound server runs (" + pulse.why()
                            + "): recordings and streams of the output carry silence until one is started with"
                              " `pulseaudio --start` (or a desktop session starts one)";
                s.absenceLogged = absent = true;
            } else if (makeSink(s, pulse)) {
                s.absenceLogged = false;
                if (lost || absent) {
                    qCInfo(logMpv).noquote() << (lost ? "The sound server is back" : "A sound server answers now")
                            + QStringLiteral(": the output's players play into its sink");
                    emit OutputSound::events().sinkMade();
                }
                if (lost) tellOperator(QStringLiteral("The sound server is back: the output is heard again."));
                lost = absent = false;
                s.lost = false;
                noteTried(s);
                if (!hold(s, pulse)) {
                    unloadSink(s, pulse);
                    return;
                }
                forgetSink(s);
                qCWarning(logMpv).noquote() << "The sound server went away (" + pulse.why()
                        + "): the output is silent on air, in recordings and in streams until it is back";
                tellOperator(QStringLiteral("The sound server went away: the output is silent until it is back."));
                lost = s.absenceLogged = true; // said: its absence is not said again
                s.lost = true;
                continue; // asked again at once: a restart is back within moments
            }
        }
        noteTried(s);
        std::unique_lock lock(s.mutex);
        if (s.stopAsked.wait_for(lock, RetryEvery, [&] { return s.stopping; })) return;
    }
}

void stopKeeper(State& s)
{
    {
        std::lock_guard lock(s.mutex);
        if (!s.keeper.joinable()) return;
        s.stopping = true;
        if (s.held) s.held->wakeUp();
        s.stopAsked.notify_all();
    }
    s.keeper.join();
    std::lock_guard lock(s.mutex);
    s.stopping = false;
}

State::~State() { stopKeeper(*this); }

}

bool OutputSound::open()
{
    MpvLog::quietSoundLibraries(); // before the keeper's thread reads the environment
    State& s = state();
    stopKeeper(s);
    std::unique_lock lock(s.mutex);
    s.tried = false;
    s.keeper = std::thread([&s] { keep(s); });
    s.stopAsked.wait(lock, [&] { return s.tried; });
    return !s.sink.isEmpty();
}

void OutputSound::close() { stopKeeper(state()); }

QByteArray OutputSound::sinkName()
{
    State& s = state();
    std::lock_guard lock(s.mutex);
    return s.sink;
}

QByteArray OutputSound::monitorName()
{
    const QByteArray sink = sinkName();
    return sink.isEmpty() ? sink : sink + ".monitor";
}

quint64 OutputSound::sinksMade() { return state().made; }

bool OutputSound::serverLost() { return state().lost; }

OutputSound::Events& OutputSound::events()
{
    static Events told;
    return told;
}
