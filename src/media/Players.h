#pragma once

#include <functional>

class Cadmer;
class QObject;

// Where the windows get their player controls: the real player, unless a
// test installed its recording double.
namespace Players {
using Factory = std::function<Cadmer*(QObject* parent)>;
// An empty factory brings back the real player.
void setFactory(Factory factory);
Cadmer* make(QObject* parent);
// The same for the output window's players, whose sound goes on air.
Cadmer* makeOnAir(QObject* parent);
}
