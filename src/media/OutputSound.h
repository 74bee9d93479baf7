#pragma once

#include <QByteArray>
#include <QObject>

// The program's own sink on the desktop's sound server (PulseAudio, or
// PipeWire through its PulseAudio interface): every player of the output
// plays into it, its monitor is the sound the recording and the streams
// carry, and a loopback plays it on the sound server's default device, the
// one the operator chose, so the operator hears the output as before. The
// sink is named after the process; sinks left behind by a copy that did not
// end cleanly are removed when the next one opens its own.
//
// A connection to the server is held from open to close on a thread of its
// own: it keeps a server started on demand (`pulseaudio --start`) from
// ending for want of clients, and it sees the server go. Without a server
// it asks again every few seconds, and makes the sink again on the server
// that comes (back).
namespace OutputSound {

// Opens the sink (again, after close); false when no sound server answers,
// which is logged once: the output then plays on the chosen driver and the
// encoders carry silence until a server comes. Safe on any thread; it
// waits at most a few seconds.
bool open();
// Removes the sink and its loopback and lets the server go (also done at exit).
void close();
// The sink the output's players play into, and the source of its sound
// (both empty without a sound server).
QByteArray sinkName();
QByteArray monitorName();
// How many times the sink was made so far, at the first open as on a server
// that came (back): a reader of its monitor that saw another count reads the
// monitor as it is now. Safe on any thread, at the cost of one atomic read.
quint64 sinksMade();
// The sound server went away and no sink was made again since: the output
// is silent. Safe on any thread, at the cost of one atomic read.
bool serverLost();

// Told on the thread that holds the connection: receivers on others get them queued.
class Events : public QObject {
    Q_OBJECT

signals:
    // The sink was made again on a server that came (back); the output's players go to it.
    void sinkMade();
};
Events& events();

}
