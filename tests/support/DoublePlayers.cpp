#include "DoublePlayers.h"

#include "platform/CadmerDouble.h"
#include "platform/Players.h"

void useDoublePlayers()
{
    Players::setFactory([](QObject* parent) -> Cadmer* { return new CadmerDouble(parent); });
}
