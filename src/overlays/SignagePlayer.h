#pragma once

#include <QObject>
#include <QRect>
#include <memory>

class QProcess;
class X11PlayerWindow;

// The outside signage player that can play the scroll band instead of the
// program's own engine: a program started on a script of its own, kept by
// its process id. Its window is placed over the output on X11 only.
class SignagePlayer : public QObject {
    Q_OBJECT

public:
    explicit SignagePlayer(QObject* parent = nullptr);
    // Ends a player still running.
    ~SignagePlayer() override;

    // Starts `program` (a local path) with `script` as its one argument, no
    // shell between. A program that does not exist raises error 53; a player
    // still running is kept and not started again.
    void LaunchPlayer(const QString& program, const QString& script);
    bool running() const;
    qint64 processId() const;

    // Strips the player's window and puts it above the output at `rect`
    // (screen pixels); false while its window is not found.
    bool placeWindow(const QRect& rect);
    // Puts the window back at `rect` when its left edge is not rect.x().
    void KeepPlayerInPlace(const QRect& rect);
    // Takes the window off the output.
    void hideWindow();

    // Ends the player's process: asked to end, then killed when it has not
    // ended within `graceMs`.
    void ClosePlayer(int graceMs = 1500);

private:
    X11PlayerWindow& window();

    QProcess* m_process = nullptr;
    std::unique_ptr<X11PlayerWindow> m_window;
    bool m_placed = false; // the window has been found, stripped and shown
};
