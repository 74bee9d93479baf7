#include "OnAirClip.h"

#include "engine/frmPlay.h"
#include "media/CadmerPlayer.h"
#include "render/FlashMovie.h"
#include "support/MediaClip.h"

QString onAirClip576()
{
    const QString file = keptClipFolder() + "/onair-576p25-30s.mp4";
    makeClip(file, { "testsrc2=size=720x576:rate=25,noise=alls=12:allf=t+u", 30, true, "veryfast" });
    return file;
}

void showOnAirOutput(frmPlay& output, CadmerPlayer& player)
{
    output.ShockwaveFlash1->Stop();
    output.resize(OnAirWidth, OnAirHeight);
    player.widget()->resize(OnAirWidth, OnAirHeight);
    output.show();
}
