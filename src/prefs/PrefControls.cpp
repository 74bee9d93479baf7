#include "PrefControls.h"

#include "platform/RuntimeError.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace PrefControls {

QString text(const QWidget* control)
{
    if (auto* box = qobject_cast<const QLineEdit*>(control)) return box->text();
    if (auto* label = qobject_cast<const QLabel*>(control)) return label->text();
    if (auto* list = qobject_cast<const QComboBox*>(control)) return list->currentText();
    return {};
}

void setText(QWidget* control, const QString& text)
{
    if (auto* box = qobject_cast<QLineEdit*>(control))
        box->setText(text);
    else if (auto* label = qobject_cast<QLabel*>(control))
        label->setText(text);
    else if (auto* list = qobject_cast<QComboBox*>(control))
        list->setEditText(text);
}

int state(const QWidget* control)
{
    auto* box = qobject_cast<const QCheckBox*>(control);
    if (!box) return 0;
    switch (box->checkState()) {
    case Qt::Checked:
        return 1;
    case Qt::PartiallyChecked:
        return 2;
    default:
        return 0;
    }
}

void setState(QWidget* control, double state)
{
    auto* box = qobject_cast<QCheckBox*>(control);
    if (!box) return;
    if (state == 0)
        box->setCheckState(Qt::Unchecked);
    else if (state == 1)
        box->setCheckState(Qt::Checked);
    else if (state == 2)
        box->setCheckState(Qt::PartiallyChecked);
    else
        raiseError(Err::InvalidProperty, QStringLiteral("Invalid property value"));
}

}
