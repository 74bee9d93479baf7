/*
 * Sets and reads a control's colours through properties named BackColor and ForeColor. The setters
 * choose between the control's own declared property and a palette change that also records the
 * value, so backColor() reads both kinds the same way.
 */
#include "ControlColor.h"

#include "ColorMath.h"

#include <QMetaObject>
#include <QWidget>

namespace {
// Finds declared properties only. A value stored by setPaletteColor is a dynamic property, so the
// next call for that widget still updates the palette.
bool declares(const QObject* control, const char* name)
{
    return control->metaObject()->indexOfProperty(name) >= 0;
}

void setPaletteColor(
    QObject* control, const char* name, qint32 color, std::initializer_list<QPalette::ColorRole> roles)
{
    control->setProperty(name, color);
    auto* widget = qobject_cast<QWidget*>(control);
    if (!widget) return;
    QPalette palette = widget->palette();
    for (QPalette::ColorRole role : roles)
        palette.setColor(role, CPICKERmodColor::toQColor(color));
    widget->setPalette(palette);
    // A child widget does not normally paint its Window colour by itself, so a back colour needs
    // this to show.
    if (qstrcmp(name, "BackColor") == 0) widget->setAutoFillBackground(true);
}
}

void ControlColor::setBackColor(QObject* control, qint32 color)
{
    if (!control) return;
    if (declares(control, "BackColor"))
        control->setProperty("BackColor", color);
    else
        setPaletteColor(control, "BackColor", color, { QPalette::Window, QPalette::Base, QPalette::Button });
}

void ControlColor::setForeColor(QObject* control, qint32 color)
{
    if (!control) return;
    if (declares(control, "ForeColor"))
        control->setProperty("ForeColor", color);
    else
        setPaletteColor(
            control, "ForeColor", color, { QPalette::WindowText, QPalette::Text, QPalette::ButtonText });
}

qint32 ControlColor::backColor(const QObject* control)
{
    if (!control) return -1;
    const QVariant value = control->property("BackColor");
    return value.isValid() ? value.toInt() : -1;
}
