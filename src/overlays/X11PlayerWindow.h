#pragma once

#include <QRect>
#include <memory>
#include <optional>

// The outside signage player's top-level window on an X11 display, found by
// the process id the window carries (_NET_WM_PID), never by its title. Every
// operation does nothing when the program does not run on X11 (Wayland has
// no way for one program to place another's window) or the window is not
// there (not yet shown, or the player has ended).
class X11PlayerWindow {
public:
    X11PlayerWindow();
    ~X11PlayerWindow();
    X11PlayerWindow(const X11PlayerWindow&) = delete;
    X11PlayerWindow& operator=(const X11PlayerWindow&) = delete;

    // True when a display is open (the program runs on X11).
    bool available() const;

    // Takes away the window's caption, frame and menu, keeps it off the task
    // bar and above other windows, shows it and places it at `rect` (screen
    // pixels). False when no window of `pid` was found.
    bool place(qint64 pid, const QRect& rect);
    // The window's left edge on the screen.
    std::optional<int> left(qint64 pid) const;
    // Takes the window off the screen until the next place().
    void hide(qint64 pid);

private:
    struct Display;
    std::unique_ptr<Display> m_display;
    mutable quint32 m_found = 0;
    quint32 find(qint64 pid) const;
};
