/*
 * Logs which stamped picture the main player shows after each composed frame. frames and times
 * grow together, so the same index in both describes one picture.
 */
#include "OnAirStamps.h"

#include "media/CadmerPlayer.h"
#include "media/MpvPlayer.h"

OnAirStamps::OnAirStamps(CadmerPlayer& player)
    : QObject(&player)
{
    connect(&player, &CadmerPlayer::frameComposed, this, [this, &player] {
        const MpvPlayer* shown = player.shownMainPlayer();
        if (!shown || shown->frame().isNull()) return;
        const FrameStamp stamp = readStamp(shown->frame(), shown->frame().rect());
        // A clip of 0 is skipped, and so are repeats: A, A, B is kept as A, B.
        if (stamp.clip == 0 || (!frames.isEmpty() && frames.last() == stamp)) return;
        frames << stamp;
        times << HeardSound::now();
    });
}

RecordedAir OnAirStamps::with(const HeardSound::Take& heard) const
{
    RecordedAir air;
    air.frames = frames;
    air.frameTimes = times;
    air.sound = heard.mono;
    air.soundStart = heard.start;
    return air;
}
