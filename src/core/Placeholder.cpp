#include "Placeholder.h"

#include <QLabel>
#include <QVBoxLayout>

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
