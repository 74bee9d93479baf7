#pragma once

#include <QString>
#include <QStringList>
#include <functional>

struct mpv_handle;
struct mpv_render_context;

// Ends players on a thread of its own: freeing a player's renderer and its
// core joins mpv's video output and decoder threads, which may take a fifth
// of a second, and the UI thread never waits for that. Players are ended in
// the order they were handed over; any still ending when the program exits
// are ended before it does.
namespace MpvTeardown {

// Frees `render` (once nothing renders with it; may be null) and then ends
// `mpv`. `devices` are the capture devices (av:// sources) the player had
// open: they are busy until it has ended.
void end(mpv_handle* mpv, mpv_render_context* render, const QStringList& devices);
// Returns once no player that had `device` open is still ending.
void waitForDevice(const QString& device);
bool isEnding(const QString& device);
// Returns once every player handed over has ended.
void waitForAll();

// Tests: `hook` runs on the teardown thread before each player is ended.
void setHookForTests(std::function<void()> hook);

}
