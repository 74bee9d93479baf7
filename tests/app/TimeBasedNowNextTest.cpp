// The now/next bar of a time-based session on the program as it goes on
// air: the schedule's next movie slot is what the bar names next.
#include "ProgramFixture.h"
#include "core/PlaylistFile.h"
#include "core/Settings.h"
#include "engine/Links.h"
#include "engine/NowNextBar.h"
#include "engine/ScheduleLink.h"
#include "engine/frmPlay.h"
#include "overlays/OperatorOverlayPanel.h"
#include "playlist/frmMovieData.h"
#include "schedule/DayFile.h"
#include "schedule/ScheduleOnAir.h"
#include "schedule/SchedulePaths.h"
#include "schedule/TimeBasedSession.h"

#include <QLabel>

namespace {

// Two one-entry playlists and a day schedule that names them at 20:00 and 20:30 are written first,
// then the program goes on air with the session's clock held by the test. The timers are stepped
// by hand, so nothing waits for real seconds. The schedule links are checked before the bar is
// opened, and the bar is then judged by the width of the text in the rendered frame.
const QDate Today(2026, 12, 17);
// Both the bar's top and the middle of the rows textWidth() scans, so the two move together.
constexpr int TextTop = 440;

// Columns of the frame's text row that hold white text: the text's width.
int textWidth(const QImage& shown)
{
    int first = -1, last = -1;
    // Rows 430 to 489 are searched, and one pixel brighter than 200 is enough to count its column.
    for (int x = 0; x < shown.width(); ++x)
        for (int y = TextTop - 10; y < TextTop + 50; ++y)
            if (qGray(shown.pixel(x, y)) > 200) {
                if (first < 0) first = x;
                last = x;
                break;
            }
    // Gaps between letters count too: first 50 and last 149 give 100. No bright pixel gives 0.
    return first < 0 ? 0 : last - first + 1;
}

}

TEST_F(ProgramFixture, TimeBasedNowNextBarNamesTheNextSlot)
{
    Settings.playout.TimeBasedPlayout = 1;
    NowNextSettings& bar = Settings.nowNext;
    bar.NowNextFont = QStringLiteral("Arial");
    bar.NowTextSize = 20;
    // Counted in ticks of the bar's timer. The now name leaves at 2, before the next name enters
    // at 3, so each frame measured holds one name.
    bar.NowTextIn = 1;
    bar.NowTextOut = 2;
    bar.NextTextIn = 3;
    bar.NextTextOut = 4;
    Settings.positions.NowBGLeft = 40;
    Settings.positions.NowBGTop = TextTop;
    PlaylistFile::write(
        QStringLiteral("C:\\Pellior3\\playlists\\movies\\Evening.ref"), { place({ "Alpha.mp4", 30 }) });
    PlaylistFile::write(
        QStringLiteral("C:\\Pellior3\\playlists\\movies\\News.ref"), { place({ "Beta.mp4", 30 }) });
    QList<DayScheduleSlot> day;
    for (int n = 0; n < DayFile::SlotsADay; ++n) {
        DayScheduleSlot slot;
        // Slot n begins n * 300 seconds after midnight: slot 240 is 20:00:00 and slot 246 is
        // 20:30:00.
        slot.SlotTime = QTime(0, 0).addSecs(n * 300).toString(QStringLiteral("HH:mm:ss"));
        if (slot.SlotTime == u"20:00:00") slot.MovieTrack = QStringLiteral("Evening.ref");
        if (slot.SlotTime == u"20:30:00") slot.MovieTrack = QStringLiteral("News.ref");
        slot.MovDur = 30;
        day << slot;
    }
    day << DayScheduleSlot {};
    DayFile::write(SchedulePaths::dayFile(Today), day);
    TimeBasedSession& session = ScheduleOnAir::installed()->session();
    QDateTime now(Today, QTime(20, 0, 5));
    // Captured by reference, so moving now forward below moves the session's clock as well.
    session.systemTime = [&now] { return now; };

    frmPlay& window = startPlay();
    now = now.addSecs(1);
    session.tmrTimebasedPlayout_Timer(); // notes the next movie slot
    EXPECT_EQ(Links::call(&ScheduleLink::CurrentScheduledList), QStringLiteral("Evening"));
    EXPECT_EQ(Links::call(&ScheduleLink::NextScheduledList), QStringLiteral("News"));
    EXPECT_EQ(Links::call(&ScheduleLink::NextScheduledTime), QStringLiteral("20:30:00"));

    OperatorOverlayPanel::loaded()->cmdComingUpBar_Click();
    NowNextBar& nowNext = window.nowNextBar();
    EXPECT_EQ(nowNext.Label8->text(), QStringLiteral("News"));
    nowNext.tmrNowNextInout_Timer(); // second 1: the now name
    const int nowWidth = textWidth(frame());
    // Second 2 takes the now name out; no frame is measured here.
    nowNext.tmrNowNextInout_Timer();
    nowNext.tmrNowNextInout_Timer(); // second 3: the next name
    const int nextWidth = textWidth(frame());
    EXPECT_GT(nowWidth, 0) << "no now name";
    EXPECT_GT(nextWidth, 0) << "no next name";
    // Width stands in for reading the picture: a bar still drawing the now name would give equal
    // widths and fail.
    EXPECT_LT(nextWidth, nowWidth) << "NEWS is narrower than EVENING";
    stop();
}
