#include "OutputSound.h"

#include "platform/Log.h"

#include <QDeadlineTimer>
#include <QList>
#include <QRegularExpression>
#include <csignal>
#include <cerrno>
#include <mutex>
#include <pulse/pulseaudio.h>
#include <unistd.h>

namespace {

constexpr int AnswerTimeoutMs = 3000;
const QByteArray SinkPrefix = "pellior_output_";
// The operator hears the output this much after the picture at most.
constexpr int LoopbackLatencyMs = 20;

// One short session with the sound server on a main loop of its own, each
// request waited for in turn.
class PulseSession {
public:
    PulseSession()
        : m_loop(pa_mainloop_new())
    {
        m_context = pa_context_new(pa_mainloop_get_api(m_loop), "Pellior 3");
        // A bare server has no sound server: none is started for us.
        if (!m_context || pa_context_connect(m_context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) return;
        const QDeadlineTimer deadline(AnswerTimeoutMs);
        for (;;) {
            const pa_context_state_t state = pa_context_get_state(m_context);
            if (state == PA_CONTEXT_READY) {
                m_ready = true;
                return;
            }
            if (!PA_CONTEXT_IS_GOOD(state) || deadline.hasExpired()) return;
            pa_mainloop_iterate(m_loop, 0, nullptr);
            if (!PA_CONTEXT_IS_GOOD(pa_context_get_state(m_context))) return;
            ::usleep(2000);
        }
    }
    ~PulseSession()
    {
        if (m_context) {
            pa_context_disconnect(m_context);
            pa_context_unref(m_context);
        }
        pa_mainloop_free(m_loop);
    }

    bool ready() const { return m_ready; }
    QByteArray why() const
    {
        return m_context ? QByteArray(pa_strerror(pa_context_errno(m_context))) : QByteArray("no context");
    }

    // Waits for `operation` to finish; false when the server did not answer in time.
    bool wait(pa_operation* operation)
    {
        if (!operation) return false;
        const QDeadlineTimer deadline(AnswerTimeoutMs);
        while (pa_operation_get_state(operation) == PA_OPERATION_RUNNING && !deadline.hasExpired())
            pa_mainloop_iterate(m_loop, 1, nullptr);
        const bool done = pa_operation_get_state(operation) == PA_OPERATION_DONE;
        pa_operation_unref(operation);
        return done;
    }

    // The module's index, or PA_INVALID_INDEX.
    uint32_t load(const QByteArray& module, const QByteArray& arguments)
    {
        uint32_t index = PA_INVALID_INDEX;
        wait(pa_context_load_module(
            m_context, module.constData(), arguments.constData(),
            [](pa_context*, uint32_t loaded, void* out) { *static_cast<uint32_t*>(out) = loaded; }, &index));
        return index;
    }

    void unload(uint32_t index)
    {
        wait(pa_context_unload_module(m_context, index, [](pa_context*, int, void*) {}, nullptr));
    }

    // The server's name: "pulseaudio", or "PulseAudio (on PipeWire ...)".
    QByteArray serverName()
    {
        QByteArray name;
        wait(pa_context_get_server_info(
            m_context,
            [](pa_context*, const pa_server_info* info, void* out) {
                if (info && info->server_name) *static_cast<QByteArray*>(out) = info->server_name;
            },
            &name));
        return name;
    }

    // Suspends and resumes `sink`: it starts its timing anew.
    void restart(const QByteArray& sink)
    {
        for (const int suspend : { 1, 0 })
            wait(pa_context_suspend_sink_by_name(
                m_context, sink.constData(), suspend, [](pa_context*, int, void*) {}, nullptr));
    }

    struct Module {
        uint32_t index;
        QByteArray name;
        QByteArray arguments;
    };
    QList<Module> modules()
    {
        QList<Module> list;
        wait(pa_context_get_module_info_list(
            m_context,
            [](pa_context*, const pa_module_info* info, int eol, void* out) {
                if (eol || !info) return;
                static_cast<QList<Module>*>(out)->append(
                    { info->index, QByteArray(info->name), QByteArray(info->argument ? info->argument : "") });
            },
            &list));
        return list;
    }

private:
    pa_mainloop* m_loop;
    pa_context* m_context = nullptr;
    bool m_ready = false;
};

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
void removeLeftOvers(PulseSession& pulse)
{
    static const QRegularExpression ours(QStringLiteral("(?:sink_name|source)=") + QString::fromLatin1(SinkPrefix)
        + QStringLiteral("(\\d+)\\b"));
    for (const PulseSession::Module& module : pulse.modules()) {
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
    PulseSession pulse;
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
    PulseSession pulse;
    if (!pulse.ready()) {
        if (!s.absenceLogged)
            qCWarning(logMpv).noquote() << "No sound server runs (" + pulse.why()
                    + "): recordings and streams of the output carry silence";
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
    // No sink named: the loopback plays on the default device and follows it when the operator changes it.
    s.loopbackModule = pulse.load("module-loopback",
        "source=" + sink + ".monitor source_dont_move=true latency_msec=" + QByteArray::number(LoopbackLatencyMs));
    if (s.loopbackModule == PA_INVALID_INDEX)
        qCWarning(logMpv).noquote() << "The output sink is not heard (" + pulse.why() + ")";
    // PulseAudio's new null sink renders its first two seconds at once,
    // before any reader has asked for its pace, and then hands nothing on
    // until they have passed: the first entry would be silent on air and in
    // the recording. Started anew once the loopback reads it, it keeps the
    // pace its readers ask for from the start. (PipeWire's sinks run with
    // its graph and are left as they are.)
    if (!pulse.serverName().contains("PipeWire")) pulse.restart(sink);
    s.sink = sink;
    s.absenceLogged = false;
    qCInfo(logMpv).noquote() << "Output sound: sink" << sink << "played on the default device";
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
