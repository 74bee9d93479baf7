// The calls from the queue to the overlays and the feeds, run over what the
// program's start-up installs behind the links, on the real player.
#include "ProgramFixture.h"
#include "core/PlaylistFile.h"
#include "core/Settings.h"
#include "engine/frmPlay.h"
#include "feeds/FakeHttpService.h"
#include "playlist/frmMovieData.h"
#include "render/FlashMovie.h"
#include "support/ServeUntil.h"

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

// A still picture is reported to the ad-play service for the duration it stands on air.
TEST_F(LinksOnAir, AStillPictureIsReportedForItsDuration)
{
    FakeHttpService service;
    Settings.feeds.AdReportEndpoint = service.base();
    Settings.playout.DoNotLogPlintor = 0;
    ASSERT_TRUE(QImage(320, 240, QImage::Format_RGB32).save(data("../Media/Movies/Still.png")));
    PlaylistEntry still;
    still.Time = "07/03/2026 10:00:00";
    still.File = "Still.png";
    still.Duration = 2;
    still.CAT = 1;
    PlaylistFile::write("C:\\Pellior3\\PlayList.Ref", { still, place({ "Next.mp4", 3 }) });
    operatorWindow().SHOWPLAYLIST();
    startPlay();
    const auto reported = [&] {
        for (const FakeHttpService::Request& request : service.requests)
            if (request.target.contains("adfile=Still.png")) return request.target;
        return QByteArray();
    };
    ASSERT_TRUE(serveUntil([&] { return !reported().isEmpty(); }, 10000));
    EXPECT_TRUE(reported().contains("&vdur=2&")) << reported().toStdString();
}
