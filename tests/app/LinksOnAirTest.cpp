// The output window's calls to the overlays, run over what the program's
// start-up installs behind the links, on the real player.
#include "ProgramFixture.h"
#include "core/Settings.h"
#include "engine/frmPlay.h"
#include "render/FlashMovie.h"

#include <QImage>
#include <QRegularExpression>

namespace {

class LinksOnAir : public ProgramFixture { };

}

// The clock box the output window sets up at its start goes on air with the
// overlays and shows the time.
TEST_F(LinksOnAir, TheClockBoxShowsTheTimeOnAir)
{
    Settings.playout.ShowTimeBox = 1;
    Settings.positions.CLOCKLEFT = 580;
    Settings.positions.CLOCKTOP = 20;
    queue({ { "Alpha.mp4", 3 } });
    frmPlay& window = startPlay();
    reshowOverlays();
    static const QRegularExpression time("^(0[1-9]|1[0-2]):[0-5][0-9] (AM|PM)$");
    EXPECT_TRUE(time.match(window.ShockwaveTimeBox->GetVariable("txttime")).hasMatch())
        << window.ShockwaveTimeBox->GetVariable("txttime").toStdString();
    const QRect clock(QPoint(580, 20), window.PicShockwaveTimeBox->size());
    EXPECT_GT(brightPixels(frame(), clock), 20) << "the clock is not in the picture";
}
