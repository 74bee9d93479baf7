#pragma once

#include <QByteArray>

// The program's own sink on the desktop's sound server (PulseAudio, or
// PipeWire through its PulseAudio interface): every player of the output
// plays into it, its monitor is the sound the recording and the streams
// carry, and a loopback plays it on the sound server's default device, the
// one the operator chose, so the operator hears the output as before. The
// sink is named after the process; sinks left behind by a copy that did not
// end cleanly are removed when the next one opens its own.
namespace OutputSound {

// Opens the sink (again, after close); false when no sound server answers,
// which is logged once: the output then plays on the chosen driver and the
// encoders carry silence. Safe on any thread; it waits at most a few seconds.
bool open();
// Removes the sink and its loopback (also done at exit).
void close();
// The sink the output's players play into, and the source of its sound
// (both empty without a sound server).
QByteArray sinkName();
QByteArray monitorName();

}
