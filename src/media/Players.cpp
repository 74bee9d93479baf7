/*
 * Makes player controls through the installed factory if there is one, otherwise as a
 * CadmerPlayer; the factory is not told which are for air.
 */
#include "Players.h"

#include "CadmerPlayer.h"

namespace {
Players::Factory& playerFactory()
{
    static Players::Factory f;
    return f;
}
}

void Players::setFactory(Factory factory) { playerFactory() = std::move(factory); }

Cadmer* Players::make(QObject* parent)
{
    if (playerFactory()) return playerFactory()(parent);
    return new CadmerPlayer(parent);
}

Cadmer* Players::makeOnAir(QObject* parent)
{
    if (playerFactory()) return playerFactory()(parent);
    return new CadmerPlayer(parent, true);
}
