#include "OnAirClip.h"

#include "support/MediaClip.h"

QString onAirClip576()
{
    const QString file = keptClipFolder() + "/onair-576p25-30s.mp4";
    makeClip(file, { "testsrc2=size=720x576:rate=25,noise=alls=12:allf=t+u", 30, true, "veryfast" });
    return file;
}
