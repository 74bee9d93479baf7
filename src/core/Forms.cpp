#include "Forms.h"

#include "Placeholder.h"

#include <QHash>
#include <QPointer>

namespace {

struct Registry {
    QHash<QString, Forms::Factory> factories;
    QHash<QString, QPointer<QWidget>> loaded;
};

Registry& registry()
{
    static Registry r;
    return r;
}

}

void Forms::registerWindow(const QString& name, Factory factory)
{
    if (factory)
        registry().factories.insert(name, std::move(factory));
    else
        registry().factories.remove(name);
}

bool Forms::isRegistered(const QString& name) { return registry().factories.contains(name); }

QWidget* Forms::find(const QString& name) { return registry().loaded.value(name); }

QWidget* Forms::load(const QString& name, const QString& placeholderTitle)
{
    if (QWidget* window = find(name)) return window;
    const Factory factory = registry().factories.value(name);
    QWidget* window
        = factory ? factory() : new Placeholder(name, placeholderTitle.isEmpty() ? name : placeholderTitle);
    registry().loaded.insert(name, window);
    return window;
}

void Forms::bringForward(QWidget* window)
{
    // Showing a minimized window leaves it minimized: its button would do nothing.
    if (window->isMinimized()) window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
}

QWidget* Forms::show(const QString& name, const QString& placeholderTitle)
{
    QWidget* window = load(name, placeholderTitle);
    bringForward(window);
    return window;
}

void Forms::unload(const QString& name)
{
    QPointer<QWidget> window = registry().loaded.take(name);
    delete window.data();
}

void Forms::unloadAll()
{
    const QStringList names = registry().loaded.keys();
    for (const QString& name : names)
        unload(name);
}
