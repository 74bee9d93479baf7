#include "LaterWindows.h"

#include <QHash>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QVBoxLayout>
#include <QWidget>

namespace {
QHash<QString, LaterWindows::Opener>& openers()
{
    static QHash<QString, LaterWindows::Opener> table;
    return table;
}
QHash<QString, QPointer<QWidget>>& standIns()
{
    static QHash<QString, QPointer<QWidget>> table;
    return table;
}
}

void LaterWindows::setOpener(const QString& name, Opener opener) { openers().insert(name, opener); }

QWidget* LaterWindows::show(const QString& name, const QString& caption, const QStringList& lines)
{
    if (Opener open = openers().value(name)) return open();
    QPointer<QWidget>& window = standIns()[name];
    if (!window) {
        window = new QWidget;
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->setObjectName(name);
        window->setWindowTitle(caption);
        auto* layout = new QVBoxLayout(window);
        layout->addWidget(new QLabel(caption + " is not available in this build.", window));
        auto* list = new QListWidget(window);
        list->setObjectName("List1");
        layout->addWidget(list);
    }
    window->setWindowTitle(caption);
    auto* list = window->findChild<QListWidget*>("List1");
    list->clear();
    list->addItems(lines);
    list->setVisible(!lines.isEmpty());
    window->show();
    return window;
}
