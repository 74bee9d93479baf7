#pragma once

#include <QByteArray>
#include <QList>
#include <utility>

struct mpv_handle;

// The audio output every player of the program opens, chosen once per run.
// Left to itself mpv tries its outputs anew at every media it loads; without
// a sound device that is a row of failures at each entry change, and one of
// the outputs it tries (SDL) sets up process-wide signal handling for it.
namespace MpvAudioOutput {

using Options = QList<std::pair<QByteArray, QByteArray>>;

// Starts choosing the driver with mpv's own order on a thread of its own,
// and opens the output's sink on the sound server (OutputSound), so that
// the first player need not wait for them (once, at start-up, after the
// program's own signal handling is in place).
void chooseAhead();

// The mpv output driver the players use ("pulse", "alsa", ..., or "null"):
// the one chosen ahead, or chosen with mpv's own order on the first call.
QByteArray driver();

// Plays a short silence with the outputs `options` allow (mpv's own order
// when they name none) and makes the one that opened the players' driver
// from now on, or the null output when none did. Logs the choice, once.
QByteArray choose(const Options& options = {});

// Gives `mpv`, before its start, the players' driver, unless the caller's
// own `options` name an output (tests play on the null output). A player of
// the output (`onAir`) plays into the output's sink where there is one.
void use(mpv_handle* mpv, const Options& options, bool onAir = false);
// Moves a running player of the output into the output's sink, made anew on
// a sound server that came (back), unless its `options` name an output.
void moveToSink(mpv_handle* mpv, const Options& options);

}
