#include "DoublePlayers.h"

#include "media/CadmerDouble.h"
#include "media/Players.h"

void useDoublePlayers()
{
    Players::setFactory([](QObject* parent) -> Cadmer* { return new CadmerDouble(parent); });
}
