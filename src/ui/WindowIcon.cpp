/*
 * Builds icons from the compiled-in PNG files and sets them on windows; the resources are
 * registered before the first lookup.
 */
#include "WindowIcon.h"

#include <QFile>
#include <QIcon>
#include <QWidget>

// Resources of a static library are registered by hand.
static void registerIconResources() { Q_INIT_RESOURCE(icons); }

namespace IconMain {

QIcon icon(const QString& iconName)
{
    static const bool registered = (registerIconResources(), true);
    Q_UNUSED(registered);
    QIcon result;
    for (const int size : { 48, 32, 16 }) {
        const QString file = QStringLiteral(":/icons/%1-%2.png").arg(iconName).arg(size);
        if (QFile::exists(file)) result.addFile(file, QSize(size, size));
    }
    return result;
}

void SetIcon(QWidget* window, const QString& iconName, bool alsoOwner)
{
    const QIcon image = icon(iconName);
    if (alsoOwner) {
        QWidget* owner = window->window();
        // Each step goes from a window to the one that holds its parent; without an owner the loop
        // ends at once on the window's own top level.
        while (owner->parentWidget())
            owner = owner->parentWidget()->window();
        owner->setWindowIcon(image);
    }
    window->setWindowIcon(image);
}

}
