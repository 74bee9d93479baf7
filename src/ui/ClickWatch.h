#pragma once

#include <QPoint>
#include <QString>
#include <functional>

class QWidget;

// A click (a press released on it) on a widget that has no click signal of
// its own (picture boxes, swatches); the handler gets the release position
// and runs inside the error trap with `message`.
namespace ClickWatch {
void onClick(QWidget* widget, const QString& message, std::function<void(QPoint)> handler);
}
