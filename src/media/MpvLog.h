#pragma once

#include <QByteArray>

struct mpv_handle;
struct mpv_event;

// libmpv's side of the diagnostic log (category pellior.mpv): its warnings
// and errors, and the calls it refused.
namespace MpvLog {

// Asks `mpv` for its messages of warning level and above.
void requestWarnings(mpv_handle* mpv);
// Logs the message an MPV_EVENT_LOG_MESSAGE carries; false for other events.
bool forward(const mpv_event& event);
// Logs a failed call (a negative libmpv result) with what was asked; returns `result`.
int checked(int result, const char* call, const QByteArray& what = {});
// Logs the failure a reply to an asynchronous call carries.
void checkReply(const mpv_event& event);

// Ends `mpv`. libmpv hands FFmpeg's messages to the player that started
// first and back to standard error when that one ends (the level meter's
// filter writes its summary as the others end): from then on they come here.
void destroy(mpv_handle* mpv);
// The sound libraries that mpv's audio outputs load write their own lines
// to standard error as they find no sound card or no PipeWire: they are
// kept quiet, as mpv tells why an output fails (once, at start-up, before
// any output is tried and before other threads read the environment).
void quietSoundLibraries();

}
