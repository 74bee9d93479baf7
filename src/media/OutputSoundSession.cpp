/*
 * Turns libpulse's asynchronous requests into plain calls that return once the server has
 * answered. The constructor connects a context on a main loop private to the session. That loop
 * runs only while a method here iterates it, on the calling thread. Each request hands libpulse a
 * callback and mostly a local to fill, then wait() turns the loop until the operation ends.
 * Requests need a session that became ready.
 */
#include "OutputSoundSession.h"

#include <QDeadlineTimer>
#include <pulse/pulseaudio.h>
#include <unistd.h>

namespace {
constexpr int AnswerTimeoutMs = 3000;
}

OutputSoundSession::OutputSoundSession()
    : m_loop(pa_mainloop_new())
{
    m_context = pa_context_new(pa_mainloop_get_api(m_loop), "Pellior 3");
    // NOAUTOSPAWN: connecting never starts a server, it only finds a running one.
    if (!m_context || pa_context_connect(m_context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) return;
    const QDeadlineTimer deadline(AnswerTimeoutMs);
    for (;;) {
        const pa_context_state_t state = pa_context_get_state(m_context);
        if (state == PA_CONTEXT_READY) {
            m_ready = true;
            return;
        }
        if (!PA_CONTEXT_IS_GOOD(state) || deadline.hasExpired()) return;
        // Not blocking, with a short sleep after it, so that a silent server cannot hold the loop
        // past the deadline.
        pa_mainloop_iterate(m_loop, 0, nullptr);
        if (!PA_CONTEXT_IS_GOOD(pa_context_get_state(m_context))) return;
        ::usleep(2000);
    }
}

// Looks for the socket file without connecting: with only XDG_RUNTIME_DIR=/run/user/1000 set, it
// is /run/user/1000/pulse/native. True is no promise, since a socket file can outlive its server.
bool OutputSoundSession::mayAnswer()
{
    // libpulse's own order: the server named, else the socket in the runtime folder.
    const QByteArray named = qgetenv("PULSE_SERVER");
    QByteArray socket;
    if (!named.isEmpty())
        socket = named.startsWith("unix:") && !named.contains(' ') ? named.mid(5) : QByteArray();
    else if (const QByteArray runtime = qgetenv("PULSE_RUNTIME_PATH"); !runtime.isEmpty())
        socket = runtime + "/native";
    else if (const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR"); !runtime.isEmpty())
        socket = runtime + "/pulse/native";
    // Another kind of address (a remote server, a list) is only told by trying it.
    return socket.isEmpty() || ::access(socket.constData(), F_OK) == 0;
}

OutputSoundSession::~OutputSoundSession()
{
    if (m_context) {
        // The context goes before the loop whose API it uses.
        pa_context_disconnect(m_context);
        pa_context_unref(m_context);
    }
    pa_mainloop_free(m_loop);
}

bool OutputSoundSession::connected() const
{
    return m_ready && pa_context_get_state(m_context) == PA_CONTEXT_READY;
}

// Blocks until the loop has an event or wakeUp() interrupts it, so the caller checks its
// conditions again after each return.
void OutputSoundSession::waitForServer() { pa_mainloop_iterate(m_loop, 1, nullptr); }

void OutputSoundSession::wakeUp() { pa_mainloop_wakeup(m_loop); }

QByteArray OutputSoundSession::why() const
{
    // The context's last error: read it before another request replaces it.
    return m_context ? QByteArray(pa_strerror(pa_context_errno(m_context))) : QByteArray("no context");
}

// Takes over the caller's reference to `operation`. True means the server replied, not that it
// agreed: a refused load also ends as done.
bool OutputSoundSession::wait(pa_operation* operation)
{
    if (!operation) return false;
    const QDeadlineTimer deadline(AnswerTimeoutMs);
    while (pa_operation_get_state(operation) == PA_OPERATION_RUNNING && !deadline.hasExpired())
        pa_mainloop_iterate(m_loop, 1, nullptr);
    const bool done = pa_operation_get_state(operation) == PA_OPERATION_DONE;
    pa_operation_unref(operation);
    return done;
}

uint32_t OutputSoundSession::load(const QByteArray& module, const QByteArray& arguments)
{
    // Stays invalid when no answer comes; a refusal delivers the same value.
    uint32_t index = PA_INVALID_INDEX;
    wait(pa_context_load_module(
        m_context, module.constData(), arguments.constData(),
        [](pa_context*, uint32_t loaded, void* out) { *static_cast<uint32_t*>(out) = loaded; }, &index));
    return index;
}

void OutputSoundSession::unload(uint32_t index)
{
    wait(pa_context_unload_module(m_context, index, [](pa_context*, int, void*) {}, nullptr));
}

OutputSoundSession::ServerInfo OutputSoundSession::serverInfo()
{
    ServerInfo server;
    wait(pa_context_get_server_info(
        m_context,
        [](pa_context*, const pa_server_info* info, void* out) {
            if (!info) return;
            auto* into = static_cast<ServerInfo*>(out);
            if (info->server_name) into->name = info->server_name;
            if (info->default_sink_name) into->defaultSink = info->default_sink_name;
        },
        &server));
    return server;
}

QByteArray OutputSoundSession::serverName() { return serverInfo().name; }

QByteArray OutputSoundSession::defaultSink() { return serverInfo().defaultSink; }

void OutputSoundSession::restart(const QByteArray& sink)
{
    // Suspend first, then resume, each awaited; the other order would leave the sink suspended.
    for (const int suspend : { 1, 0 })
        wait(pa_context_suspend_sink_by_name(
            m_context, sink.constData(), suspend, [](pa_context*, int, void*) {}, nullptr));
}

QList<OutputSoundSession::Module> OutputSoundSession::modules()
{
    QList<Module> list;
    wait(pa_context_get_module_info_list(
        m_context,
        [](pa_context*, const pa_module_info* info, int eol, void* out) {
            // Called once per module, then once more without one to mark the end or an error.
            if (eol || !info) return;
            static_cast<QList<Module>*>(out)->append(
                { info->index, QByteArray(info->name), QByteArray(info->argument ? info->argument : "") });
        },
        &list));
    return list;
}
