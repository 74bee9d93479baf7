// The day schedule's ad slots as the HLS marks them, on the whole program:
// a time-based session with two ad slots, each break a DATERANGE OUT/IN pair
// and a CUE-OUT/CUE-IN pair in every rendition where its ads aired, and its
// splice_inserts in the TS.
#include "ProgramFixture.h"

#include "core/PlaylistFile.h"
#include "core/Settings.h"
#include "media/CadmerPlayer.h"
#include "schedule/DayFile.h"
#include "schedule/ScheduleOnAir.h"
#include "schedule/SchedulePaths.h"
#include "schedule/TimeBasedSession.h"
#include "support/HlsReading.h"
#include "support/ServeUntil.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>

namespace {

// The day file's path and the session's clock both take this date, so the test does not depend on
// the day it is run.
const QDate Today(2026, 12, 17);

class HlsDaySchedule : public ProgramFixture {
protected:
    // Settings is global and outlives the test, so what the test changes is put back here, even
    // when an ASSERT ends it early.
    ~HlsDaySchedule() override
    {
        Settings.distribution = DistributionSettings {};
        Settings.playout.TimeBasedPlayout = 0;
    }
};

}

TEST_F(HlsDaySchedule, TheDaySchedulesAdSlotsAreMarkedInTheHls)
{
    DistributionSettings& s = Settings.distribution;
    s = DistributionSettings {};
    s.HlsOutput = 1;
    s.HlsSegmentSeconds = 1;
    // At one second a segment this leaves room for about 60 s. The run needs roughly 12 s (three
    // waits of 2.5 s and two spots of 2 s), so both breaks are still listed when the playlist is
    // read at the end.
    s.HlsListSize = 60;
    s.HlsRenditions = QStringLiteral("540p:1500");
    Settings.playout.TimeBasedPlayout = 1;
    PlaylistFile::write(QStringLiteral("C:\\Pellior3\\playlists\\movies\\Evening.ref"), { place({ "Alpha.mp4", 30 }) });
    PlaylistFile::write(QStringLiteral("C:\\Pellior3\\playlists\\ads\\Break.ref"), { place({ "Spot.mp4", 2, true }) });
    QList<DayScheduleSlot> day;
    // Slots are 300 s apart: n = 240 gives 72000 s, which is 20:00:00, and n = 241 and 242 give
    // the two ad slots.
    for (int n = 0; n < DayFile::SlotsADay; ++n) {
        DayScheduleSlot slot;
        slot.SlotTime = QTime(0, 0).addSecs(n * 300).toString(QStringLiteral("HH:mm:ss"));
        if (slot.SlotTime == u"20:00:00") {
            slot.MovieTrack = QStringLiteral("Evening.ref");
            slot.MovDur = 30;
        }
        if (slot.SlotTime == u"20:05:00" || slot.SlotTime == u"20:10:00") {
            slot.AdTrack = QStringLiteral("Break.ref");
            slot.AdDurn = 2;
        }
        day << slot;
    }
    day << DayScheduleSlot {};
    DayFile::write(SchedulePaths::dayFile(Today), day);
    TimeBasedSession& session = ScheduleOnAir::installed()->session();
    QDateTime now(Today, QTime(20, 0, 5));
    // The lambda holds `now` by reference, so assigning `now` below moves the session's clock; it
    // stands still in between.
    session.systemTime = [&now] { return now; };
    const QString spot = "C:\\Media\\Ads\\Spot.mp4";
    const auto onAir = [&](const QString& file) { return player().MediaInfo().startsWith(file); };

    startPlay();
    QList<QDateTime> aired, ended;
    for (const char* slot : { "20:05:00", "20:10:00" }) {
        // The condition never holds, so this serves events for the full 2.5 s and lets the movie
        // run between the breaks.
        serveUntil([] { return false; }, 2500);
        now = QDateTime(Today, QTime::fromString(slot, "HH:mm:ss"));
        // Called by hand once the clock stands on the slot, so the step does not wait for a timer
        // tick.
        session.tmrTimebasedPlayout_Timer();
        ASSERT_TRUE(serveUntil([&] { return onAir(spot); }, 10000)) << slot;
        // Real time, not `now`: these moments are compared with the dates in the playlist.
        aired << QDateTime::currentDateTime();
        ASSERT_TRUE(serveUntil([&] { return !onAir(spot); }, 10000)) << slot;
        ended << QDateTime::currentDateTime();
    }
    serveUntil([] { return false; }, 2500);
    stop();
    ASSERT_TRUE(serveUntil([&] {
        QFile file(data("hls/540p.m3u8"));
        return file.open(QIODevice::ReadOnly) && file.readAll().contains("#EXT-X-ENDLIST");
    }, 15000));

    const QJsonArray segments = HlsReading::playlists(data("hls"))["variants"][0]["media"]["segments"].toArray();
    QList<QDateTime> outs, ins;
    int cueOuts = 0, cueIns = 0, sections = 0;
    for (const QJsonValue segment : segments) {
        cueOuts += segment["cue_out"].toBool();
        cueIns += segment["cue_in"].toBool();
        // Counted from the segment files themselves: two breaks, each with an out and an in, make
        // four.
        sections += int(HlsReading::cueSections(data("hls/" + segment["uri"].toString())).size());
        for (const QJsonValue range : segment["dateranges"].toArray()) {
            // A range with an out cue gives the break's start; one without gives its end.
            if (!range["out"].toString().isEmpty()) {
                outs << QDateTime::fromString(range["start"].toString(), Qt::ISODateWithMs);
                EXPECT_EQ(range["planned"].toDouble(), 2);
            } else {
                ins << QDateTime::fromString(range["end"].toString(), Qt::ISODateWithMs);
            }
        }
    }
    EXPECT_EQ(cueOuts, 2);
    EXPECT_EQ(cueIns, 2);
    EXPECT_EQ(sections, 4);
    // These must stop the test, as the loop below indexes both lists.
    ASSERT_EQ(outs.size(), 2);
    ASSERT_EQ(ins.size(), 2);
    for (int i = 0; i < 2; ++i) {
        // The break begins with its slot, a moment before its ad shows, and ends as the movie comes back.
        EXPECT_LE(std::abs(outs[i].msecsTo(aired[i])), 500) << i;
        EXPECT_LE(std::abs(ins[i].msecsTo(ended[i])), 500) << i;
    }
}
