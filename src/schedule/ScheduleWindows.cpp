#include "ScheduleWindows.h"

#include "core/Forms.h"
#include "ui/Screenshot.h"
#include "ui/WindowIcon.h"

#include <QAbstractButton>
#include <QShortcut>
#include <QWidget>

namespace ScheduleWindows {

QWidget* open(const QString& name)
{
    if (QWidget* window = Forms::find(name); window && window->isVisible()) {
        window->raise();
        window->activateWindow();
        return window;
    }
    return reopen(name);
}

QWidget* reopen(const QString& name)
{
    Forms::unload(name);
    return Forms::show(name);
}

void dress(
    QWidget* window, const QString& title, int chrome, QAbstractButton* escapeButton, const QString& shotTag)
{
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (chrome & CloseBox) flags |= Qt::WindowCloseButtonHint;
    if (chrome & OnTop) flags |= Qt::WindowStaysOnTopHint;
    window->setWindowFlags(flags);
    window->setWindowTitle(title);
    IconMain::SetIcon(window, QStringLiteral("AAA"), false);
    Screenshot::attach(window, shotTag);
    if (escapeButton) {
        auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), window);
        QObject::connect(escape, &QShortcut::activated, escapeButton, &QAbstractButton::click);
    }
}

}
