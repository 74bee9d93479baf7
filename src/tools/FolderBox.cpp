#include "FolderBox.h"

#include "FolderDrop.h"
#include "platform/ErrorTrap.h"

#include <QDropEvent>
#include <QMimeData>

FolderBox::FolderBox(QWidget* parent)
    : QLineEdit(parent)
{
    setAcceptDrops(false);
}

void FolderBox::setDropHandler(std::function<void(const QString&)> onDrop)
{
    m_onDrop = std::move(onDrop);
    setAcceptDrops(bool(m_onDrop));
}

void FolderBox::dragEnterEvent(QDragEnterEvent* event)
{
    if (m_onDrop) event->acceptProposedAction();
}

void FolderBox::dragMoveEvent(QDragMoveEvent* event)
{
    if (m_onDrop) event->acceptProposedAction();
}

void FolderBox::dropEvent(QDropEvent* event)
{
    if (takeDrop(event->mimeData())) event->acceptProposedAction();
}

bool FolderBox::takeDrop(const QMimeData* data)
{
    if (!m_onDrop) return false;
    const QString name = FolderDrop::lastDroppedName(data);
    ErrorTrap::show(QStringLiteral("Drop"), [&] { m_onDrop(name); });
    return true;
}
