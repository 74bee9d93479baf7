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

}
