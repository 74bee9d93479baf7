#pragma once

#include <QByteArray>
#include <QList>
#include <cstdint>

struct pa_context;
struct pa_mainloop;
struct pa_operation;

// One session with the desktop's sound server (PulseAudio, or PipeWire
// through its PulseAudio interface) on a main loop of its own, each request
// waited for in turn. A bare server has no sound server: none is started for us.
class OutputSoundSession {
public:
    // Connects, waiting a few seconds at most for the server to answer.
    OutputSoundSession();
    // False when the server's local socket is not there, so that no
    // connection can answer: told at the cost of a look at one file, where a
    // session that fails costs half a millisecond of CPU.
    static bool mayAnswer();
    ~OutputSoundSession();
    OutputSoundSession(const OutputSoundSession&) = delete;
    OutputSoundSession& operator=(const OutputSoundSession&) = delete;

    bool ready() const { return m_ready; }
    // The server still answers (false once it went away).
    bool connected() const;
    // Waits until the server says something or `wakeUp` is called; safe
    // to wake from any thread while the session lives.
    void waitForServer();
    void wakeUp();
    QByteArray why() const;
    pa_mainloop* loop() const { return m_loop; }
    pa_context* context() const { return m_context; }

    // Waits for `operation` to finish; false when the server did not answer in time.
    bool wait(pa_operation* operation);
    // The module's index, or PA_INVALID_INDEX.
    uint32_t load(const QByteArray& module, const QByteArray& arguments);
    void unload(uint32_t index);
    // The server's name: "pulseaudio", or "PulseAudio (on PipeWire ...)".
    QByteArray serverName();
    // The name of the sink that sound goes to unless it is sent elsewhere.
    QByteArray defaultSink();
    // Suspends and resumes `sink`: it starts its timing anew.
    void restart(const QByteArray& sink);

    struct Module {
        uint32_t index;
        QByteArray name;
        QByteArray arguments;
    };
    QList<Module> modules();

private:
    struct ServerInfo {
        QByteArray name;
        QByteArray defaultSink;
    };
    // What the server says of itself; empty where it did not answer in time.
    ServerInfo serverInfo();

    pa_mainloop* m_loop;
    pa_context* m_context = nullptr;
    bool m_ready = false;
};
