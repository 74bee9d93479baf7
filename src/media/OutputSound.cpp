#include "OutputSound.h"

#include "OutputSoundSession.h"
#include "platform/Log.h"

#include <QList>
#include <QRegularExpression>
#include <csignal>
#include <cerrno>
#include <mutex>
#include <pulse/def.h>
#include <unistd.h>

namespace {

const QByteArray SinkPrefix = "pellior_output_";
// The operator hears the output this much after the picture at most.
constexpr int LoopbackLatencyMs = 20;

struct State {
    std::mutex mutex;
    QByteArray sink;
    uint32_t sinkModule = PA_INVALID_INDEX;
    uint32_t loopbackModule = PA_INVALID_INDEX;
    bool absenceLogged = false;

    // The sink goes with the program.
    ~State();
};

State& state()
{
    static State s;
    return s;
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

void unloadLocked(State& s)
{
    if (s.sinkModule == PA_INVALID_INDEX && s.loopbackModule == PA_INVALID_INDEX) return;
    OutputSoundSession pulse;
    if (pulse.ready()) {
        if (s.loopbackModule != PA_INVALID_INDEX) pulse.unload(s.loopbackModule);
        if (s.sinkModule != PA_INVALID_INDEX) pulse.unload(s.sinkModule);
    }
    s.sinkModule = s.loopbackModule = PA_INVALID_INDEX;
    s.sink.clear();
}

State::~State()
{
    std::lock_guard lock(mutex);
    unloadLocked(*this);
}

}

bool OutputSound::open()
{
    State& s = state();
    std::lock_guard lock(s.mutex);
    unloadLocked(s);
    OutputSoundSession pulse;
    if (!pulse.ready()) {
        if (!s.absenceLogged)
            qCWarning(logMpv).noquote() << "No sound server runs (" + pulse.why()
                    + "): recordings and streams of the output carry silence; start one with"
                      " `pulseaudio --start` (or log in to a desktop session) and start the program again";
        s.absenceLogged = true;
        return false;
    }
    removeLeftOvers(pulse);
    const QByteArray sink = SinkPrefix + QByteArray::number(qint64(::getpid()));
    s.sinkModule = pulse.load("module-null-sink",
        "sink_name=" + sink + " rate=48000 channels=2 format=s16le sink_properties=device.description=Pellior-output");
    if (s.sinkModule == PA_INVALID_INDEX) {
        qCWarning(logMpv).noquote() << "The sound server made no output sink (" + pulse.why()
                + "): recordings and streams of the output carry silence";
        return false;
    }
    // Without a sound device our sink becomes the server's default, and a
    // loopback to the default would feed the output back into itself.
    const bool device = pulse.defaultSink() != sink;
    // No sink named: the loopback plays on the default device and follows it when the operator changes it.
    if (device) {
        s.loopbackModule = pulse.load("module-loopback",
            "source=" + sink + ".monitor source_dont_move=true latency_msec=" + QByteArray::number(LoopbackLatencyMs));
        if (s.loopbackModule == PA_INVALID_INDEX)
            qCWarning(logMpv).noquote() << "The output sink is not heard (" + pulse.why() + ")";
    }
    // PulseAudio's new null sink renders its first two seconds at once,
    // before any reader has asked for its pace, and then hands nothing on
    // until they have passed: the first entry would be silent on air and in
    // the recording. Started anew once the loopback reads it, it keeps the
    // pace its readers ask for from the start. (PipeWire's sinks run with
    // its graph and are left as they are.)
    if (!pulse.serverName().contains("PipeWire")) pulse.restart(sink);
    s.sink = sink;
    s.absenceLogged = false;
    if (!device)
        qCInfo(logMpv).noquote() << "Output sound: sink" << sink
                                 << "made; the sound server has no sound device, so it is heard only in recordings"
                                    " and streams";
    else if (s.loopbackModule == PA_INVALID_INDEX)
        qCInfo(logMpv).noquote() << "Output sound: sink" << sink
                                 << "made; it is heard on no sound device, only in recordings and streams";
    else
        qCInfo(logMpv).noquote() << "Output sound: sink" << sink << "looped to the default sound device";
    return true;
}

void OutputSound::close()
{
    State& s = state();
    std::lock_guard lock(s.mutex);
    unloadLocked(s);
}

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
