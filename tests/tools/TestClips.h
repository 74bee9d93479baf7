#pragma once

#include "media/MpvPlayer.h"
#include "media/Players.h"
#include "support/DoublePlayers.h"
#include "support/MediaClip.h"

// Clips of a known length measured by the real player, silent and as fast
// as they decode; the recording doubles come back when it goes.
class RealPlayers {
public:
    RealPlayers()
    {
        MpvPlayer::setGlobalOptions({ { "ao", "null" }, { "untimed", "yes" }, { "ao-null-untimed", "yes" } });
        Players::setFactory({});
    }
    ~RealPlayers() { useDoublePlayers(); }

    static bool clip(const QString& localPath, double seconds)
    {
        ClipRecipe recipe;
        recipe.seconds = seconds;
        recipe.tone = false;
        return makeClip(localPath, recipe);
    }
};
