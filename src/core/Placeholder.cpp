#include "Placeholder.h"

#include <QHash>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace {
QHash<QString, QPointer<Placeholder>>& placeholders()
{
    static QHash<QString, QPointer<Placeholder>> all;
    return all;
}
}

Placeholder::Placeholder(const QString& windowName, const QString& title)
{
    setObjectName(windowName);
    setWindowTitle(title);
    setAttribute(Qt::WA_QuitOnClose, false);
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(tr("%1\n\nThis window is not available in this build yet.").arg(title), this);
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label);
    resize(420, 200);
}

Placeholder* Placeholder::showFor(const QString& windowName, const QString& title)
{
    QPointer<Placeholder>& window = placeholders()[windowName];
    if (!window) window = new Placeholder(windowName, title);
    window->show();
    window->raise();
    return window;
}

Placeholder* Placeholder::find(const QString& windowName) { return placeholders().value(windowName); }
