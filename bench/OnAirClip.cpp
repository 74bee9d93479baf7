#include "OnAirClip.h"

#include "engine/frmPlay.h"
#include "media/CadmerPlayer.h"
#include "render/FlashMovie.h"
#include "support/MediaClip.h"

QString onAirClip(QSize size)
{
    const QString file = keptClipFolder()
        + (size == OnAirSize ? QStringLiteral("/onair-576p25-30s.mp4")
                             : QStringLiteral("/onair-%1x%2p25-30s.mp4").arg(size.width()).arg(size.height()));
    makeClip(file,
        { QStringLiteral("testsrc2=size=%1x%2:rate=25,noise=alls=12:allf=t+u").arg(size.width()).arg(size.height()),
            30, true, "veryfast" });
    return file;
}

void showOnAirOutput(frmPlay& output, CadmerPlayer& player, QSize size)
{
    output.ShockwaveFlash1->Stop();
    output.resize(size);
    player.widget()->resize(size);
    output.show();
}
