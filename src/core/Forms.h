#pragma once

#include <QString>
#include <QWidget>
#include <functional>

// Every window of the program is a single instance reached through here, by
// its name ("frmMovieData"). Asking for a window never loads it unless the
// call is meant to: find() answers nullptr for a window that is not loaded.
// A window of a later subsystem registers its factory at start-up; until it
// does, loading that name brings up a placeholder.
namespace Forms {

// Creates the window and runs its load step.
using Factory = std::function<QWidget*()>;

// An empty factory takes the registration back.
void registerWindow(const QString& name, Factory factory);
// Registers a window class whose load step is its Form_Load().
template <class Window> void registerForm(const char* name)
{
    registerWindow(QString::fromLatin1(name), [] {
        auto* window = new Window;
        window->Form_Load();
        return static_cast<QWidget*>(window);
    });
}
bool isRegistered(const QString& name);

// The loaded window, or nullptr.
QWidget* find(const QString& name);
template <class Window> Window* find(const QString& name) { return qobject_cast<Window*>(find(name)); }

// Loads the window unless it is loaded (a placeholder titled `placeholderTitle`
// when no factory is registered) and returns it, not shown.
QWidget* load(const QString& name, const QString& placeholderTitle = {});
template <class Window> Window* load(const QString& name) { return qobject_cast<Window*>(load(name)); }

// Shows and raises a loaded window; one the operator minimized comes back
// as it was before (maximized or not).
void bringForward(QWidget* window);

// Loads the window and brings it forward.
QWidget* show(const QString& name, const QString& placeholderTitle = {});

// Unloads (deletes) one window, or every window: no window outlives the application.
void unload(const QString& name);
void unloadAll();

}
