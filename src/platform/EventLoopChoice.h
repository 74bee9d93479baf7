#pragma once

// The UI thread waits on Qt's own event dispatcher rather than GLib's. On air
// at rest the thread wakes about once a second, for the clocks; GLib's loop
// spends more on each of those wakes (its sources prepared, checked and
// locked around one poll) than the paint of the changed digits, and nothing
// in the program serves GLib sources.
namespace EventLoopChoice {

// Call before the application object is made; a choice already in the
// environment (QT_NO_GLIB) stands.
void useQtDispatcher();

}
