// News lines 1 and 3 on the program as it goes on air: started by the
// overlays' first re-show, gone for a spot-ad break or a squeeze-back and
// back after it, and started again by the next session after Stop.
#include "ProgramFixture.h"
#include "core/Settings.h"
#include "engine/Links.h"
#include "engine/OverlaysLink.h"
#include "overlays/OperatorOverlayPanel.h"
#include "schedule/ScheduleOnAir.h"
#include "schedule/VideoSqueeze.h"
#include "support/ServeUntil.h"

#include <QDir>
#include <QPushButton>

namespace {

constexpr int LineHeight = 40;
// The three bands adjoin without overlapping: rows 380-419, 420-459 and 460-499 at LineHeight 40,
// so bright pixels counted in one band are not counted in the next.
constexpr std::array LineTops { 380, 420, 460, 0 }; // lines 1-3; line 2 stays off

class NewsLinesOnAir : public ProgramFixture {
protected:
    NewsLinesOnAir()
    {
        NewsSettings& s = Settings.news;
        s.InfoLine1show = s.InfoLine3show = 1;
        s.InfoLine1Top = qint16(LineTops[0]);
        s.InfoLine2Top = qint16(LineTops[1]);
        s.InfoLine3Top = qint16(LineTops[2]);
        s.InfoLine1Height = s.InfoLine3Height = LineHeight;
        s.InfoLine1Speed = s.InfoLine3Speed = 4;
        s.InfoLine1Trans = s.InfoLine3Trans = 255;
        for (const char* line : { "Info1/A", "Info3/C" }) {
            // \cf1 picks white, since the empty entry before the first semicolon of the colour
            // table is number 0. lineText counts bright pixels, so a dark text would read as a
            // line off air.
            write(QString(line) + ".RTF",
                "{\\rtf1\\ansi{\\fonttbl{\\f0\\fnil Arial;}}{\\colortbl "
                ";\\red255\\green255\\blue255;}\\cf1\\f0\\fs40 "
                "Council approves the bridge\\par}");
            write(QString(line) + ".txt", "-700\r\n");
        }
    }

    // The white text in line n's rows (n from 1) of the next frame.
    int lineText(const QImage& shown, int line) const
    {
        return brightPixels(shown, QRect(0, LineTops[size_t(line - 1)], 720, LineHeight));
    }
    void expectLines(bool onAir, const char* when)
    {
        // One frame serves all three counts, so the lines are judged at the same moment.
        const QImage shown = frame();
        if (onAir) {
            EXPECT_GT(lineText(shown, 1), 200) << "line 1 " << when;
            EXPECT_GT(lineText(shown, 3), 200) << "line 3 " << when;
        } else {
            EXPECT_EQ(lineText(shown, 1), 0) << "line 1 " << when;
            EXPECT_EQ(lineText(shown, 3), 0) << "line 3 " << when;
        }
        EXPECT_EQ(lineText(shown, 2), 0) << "line 2 is off " << when;
    }
    QString toggleCaption() { return OperatorOverlayPanel::loaded()->cmdStartStopInfoLines->text(); }
};

}

TEST_F(NewsLinesOnAir, StartOnAirLeaveForASpotAdBreakAndComeBackAfterIt)
{
    queue({ { "Alpha.mp4", 3 }, { "Spot.mp4", 2, true }, { "Beta.mp4", 4 } });
    startPlay();
    reshowOverlays();
    ASSERT_EQ(Links::call(&OverlaysLink::ControlsShowing), 1);
    EXPECT_EQ(toggleCaption(), QStringLiteral("Stop"));
    expectLines(true, "on air");

    // The count drops as entries are taken off: 3 queued, 2 once the spot ad is on, 1 once Beta
    // is.
    ASSERT_TRUE(serveUntil([&] { return queued() == 2; })); // the spot ad
    expectLines(false, "during the break");

    ASSERT_TRUE(serveUntil([&] { return queued() == 1; })); // Beta after the break
    reshowOverlays();
    ASSERT_EQ(Links::call(&OverlaysLink::ControlsShowing), 1);
    EXPECT_EQ(toggleCaption(), QStringLiteral("Stop"));
    expectLines(true, "after the break");
}

TEST_F(NewsLinesOnAir, StopThenStartPlayStartsTheLinesAgain)
{
    queue({ { "Alpha.mp4", 4 } });
    startPlay();
    reshowOverlays();
    expectLines(true, "in the first session");
    stop();
    EXPECT_EQ(toggleCaption(), QStringLiteral("Start"));

    queue({ { "Beta.mp4", 4 } });
    startPlay();
    reshowOverlays();
    // Nobody clicks the button between the sessions, so the new session itself must turn the
    // caption back.
    EXPECT_EQ(toggleCaption(), QStringLiteral("Stop"));
    expectLines(true, "in the second session");
}

TEST_F(NewsLinesOnAir, SqueezeBackHidesTheLinesAndItsEndBringsThemBack)
{
    // 180 + 540 = 720: the squeezed picture and the column left of it fill the width that lineText
    // scans.
    Settings.scroll.VVLEFT = 180;
    Settings.scroll.VVWIDTH = 540;
    Settings.scroll.VVHEIGHT = 405;
    // QImage::save creates no folders, so this one must exist first.
    QDir().mkpath(data("verticalads"));
    QImage banner(180, 540, QImage::Format_RGB32);
    banner.fill(Qt::red);
    banner.save(data("verticalads/a.bmp"), "BMP");
    queue({ { "Alpha.mp4", 8 } });
    startPlay();
    reshowOverlays();
    expectLines(true, "before the squeeze");

    VideoSqueeze& squeeze = ScheduleOnAir::installed()->squeeze();
    // Steps the animation by hand to its end instead of waiting in real time. Call it after
    // ContractVideo or ExpandVideo; with nothing running it returns at once.
    auto runAnimation = [&squeeze] {
        while (squeeze.animation.running())
            squeeze.animation.frame();
    };
    squeeze.ContractVideo();
    ASSERT_EQ(squeeze.VideoSqueezed, 1);
    runAnimation();
    expectLines(false, "while squeezed");
    // No reshowOverlays follows, unlike after the spot ad: the end of the squeeze alone must bring
    // the lines back.
    squeeze.ExpandVideo();
    runAnimation();
    EXPECT_EQ(toggleCaption(), QStringLiteral("Stop"));
    expectLines(true, "after the squeeze");

    // Lines the operator stopped stay stopped after the next squeeze.
    OperatorOverlayPanel::loaded()->cmdStartStopInfoLines->click();
    squeeze.ContractVideo();
    runAnimation();
    squeeze.ExpandVideo();
    runAnimation();
    EXPECT_EQ(toggleCaption(), QStringLiteral("Start"));
    expectLines(false, "after a squeeze with the lines stopped");
}
