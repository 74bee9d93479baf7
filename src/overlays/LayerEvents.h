#pragma once

#include <QString>
#include <functional>

// The player reports the end of a moving picture's pass (LayerPassEnded, and
// LayerScrollEnded for an upward move) and of a sequence played once
// (SequenceEnded) with the layer number alone. Each overlay family registers
// one handler per kind under its own name; a handler answers true when the
// layer is one of its own (it compares the layer with its entries of the
// layer table), and the first that does takes the event.
namespace LayerEvents {

using Handler = std::function<bool(int layer)>;

// Registering a name again replaces its handler; an empty handler removes it.
void setPassEnded(const QString& family, Handler handler);
void setSequenceEnded(const QString& family, Handler handler);

// True when a family took the event.
bool passEnded(int layer);
bool sequenceEnded(int layer);

}
