#include "monitor/FrameSample.h"
#include "monitor/OutputJudge.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>
#include <functional>

namespace {

QImage flat(int grey, QSize size = { 720, 576 })
{
    QImage frame(size, QImage::Format_RGB32);
    frame.fill(QColor(grey, grey, grey));
    return frame;
}

// A picture that moves: a bar across a grey frame, `step` pixels on each frame.
QImage moving(int step)
{
    QImage frame = flat(120);
    QPainter(&frame).fillRect((step * 37) % 680, 0, 40, 576, Qt::white);
    QPainter(&frame).fillRect(0, (step * 23) % 540, 720, 36, Qt::darkBlue);
    return frame;
}

// A still picture as a coder hands it again and again: a level off here and there.
QImage stillWithNoise(int frameNumber)
{
    QImage frame = flat(100);
    for (int y = frameNumber % 7; y < 576; y += 13)
        for (int x = frameNumber % 5; x < 720; x += 11)
            frame.setPixel(x, y, qRgb(102, 99, 101));
    return frame;
}

AlertThresholds shortThresholds()
{
    AlertThresholds t;
    t.blackSeconds = 2;
    t.frozenSeconds = 3;
    t.silenceSeconds = 2;
    return t;
}

struct JudgedRun {
    OutputJudge judge;
    AlertThresholds thresholds = shortThresholds();
    qint64 now = 0;
    qint64 lastFrame = -1;
    // The first look at which each fault stood (-1: never).
    std::array<qint64, OutputJudge::FaultCount> firstStood { -1, -1, -1, -1 };

    // Looks every 250 ms for `ms`, a frame with each look unless `frame` gives none.
    OutputJudge::Standing play(qint64 ms, const std::function<std::optional<QImage>(int)>& frame,
        std::function<OutputLook(OutputLook)> adjust = {})
    {
        OutputJudge::Standing standing {};
        for (qint64 end = now + ms; now < end; now += 250) {
            OutputLook look;
            look.nowMs = now;
            look.clipPlays = true;
            look.hasPicture = true;
            look.hasSound = true;
            look.outputShown = true;
            look.peakDb = -12;
            if (const std::optional<QImage> image = frame(int(now / 250))) {
                look.frame = FrameSample::of(*image);
                lastFrame = now;
            }
            look.lastFrameMs = lastFrame;
            if (adjust) look = adjust(look);
            standing = judge.look(look, thresholds);
            for (int f = 0; f < OutputJudge::FaultCount; ++f)
                if (standing[f] && firstStood[f] < 0) firstStood[f] = now;
        }
        return standing;
    }
};

const auto movingFrames = [](int n) { return std::optional<QImage>(moving(n)); };

}

TEST(FrameSample, TakesTheLumaOfASparseGrid)
{
    const FrameSample white = FrameSample::of(flat(255));
    EXPECT_EQ(white.points.size(), size_t(FrameSample::Columns * FrameSample::Rows));
    EXPECT_DOUBLE_EQ(white.averageLuma, 255);
    QImage red(1920, 1080, QImage::Format_RGBX8888);
    red.fill(QColor(255, 0, 0));
    EXPECT_NEAR(FrameSample::of(red).averageLuma, 76, 0.5);
    EXPECT_TRUE(FrameSample::of(QImage()).points.empty());

    EXPECT_EQ(FrameSample::changedShare(FrameSample::of(stillWithNoise(1)), FrameSample::of(stillWithNoise(2))), 0);
    EXPECT_GT(FrameSample::changedShare(FrameSample::of(moving(1)), FrameSample::of(moving(2))), 0.05);
    EXPECT_EQ(FrameSample::changedShare(white, FrameSample()), 1);
}

// Each fault stands once its condition has held for its time, and not before;
// what holds for less (a fade between entries, a dark scene, a quiet passage) never alerts.
TEST(OutputJudge, EachFaultStandsAfterItsTimeAndShortSpellsNever)
{
    struct Case {
        const char* what;
        std::function<std::optional<QImage>(int)> frames;
        std::function<OutputLook(OutputLook)> adjust;
        OutputJudge::Fault fault;
        qint64 firstAtMs; // -1: none of the faults stands
    };
    const Case cases[] = {
        { "black", [](int) { return flat(8); }, {}, OutputJudge::Black, 2000 },
        { "a dark scene, not black", [](int n) {
             QImage frame = flat(26);
             QPainter(&frame).fillRect((n * 37) % 680, 0, 40, 576, QColor(60, 60, 60));
             return frame;
         }, {}, OutputJudge::Black, -1 },
        { "a one-second fade to black", [](int n) { return n % 12 < 4 ? flat(0) : moving(n); }, {}, OutputJudge::Black, -1 },
        { "one still frame", [](int) { return flat(100); }, {}, OutputJudge::Frozen, 3250 },
        { "a still with coding noise", [](int n) { return stillWithNoise(n); }, {}, OutputJudge::Frozen, 3250 },
        { "silence", movingFrames, [](OutputLook l) { l.peakDb = -75; return l; }, OutputJudge::Silence, 2000 },
        { "a quiet passage", movingFrames,
            [](OutputLook l) { if (l.nowMs % 3000 < 1500) l.peakDb = -90; return l; }, OutputJudge::Silence, -1 },
        { "silence of an entry without sound", movingFrames,
            [](OutputLook l) { l.peakDb = -200; l.hasSound = false; return l; }, OutputJudge::Silence, -1 },
        { "sound not measured", movingFrames, [](OutputLook l) { l.peakDb.reset(); return l; }, OutputJudge::Silence, -1 },
        { "no frame", [](int n) { return n < 4 ? std::optional(moving(n)) : std::nullopt; }, {}, OutputJudge::NoOutput, 2750 },
        { "no frame while the output is not shown", [](int) { return std::nullopt; },
            [](OutputLook l) { l.outputShown = false; return l; }, OutputJudge::NoOutput, -1 },
        { "a moving clip", movingFrames, {}, OutputJudge::Black, -1 },
        { "a song without a picture", [](int) { return std::nullopt; },
            [](OutputLook l) { l.hasPicture = false; return l; }, OutputJudge::NoOutput, -1 },
    };
    for (const Case& c : cases) {
        JudgedRun run;
        run.play(8000, c.frames, c.adjust);
        for (int f = 0; f < OutputJudge::FaultCount; ++f)
            EXPECT_EQ(run.firstStood[f], f == c.fault ? c.firstAtMs : -1)
                << c.what << ": " << OutputJudge::name(OutputJudge::Fault(f));
    }
}

// A black picture is black and not frozen too; a fault ends with the first look that shows it gone.
TEST(OutputJudge, AFaultEndsAsSoonAsItsConditionGoes)
{
    JudgedRun run;
    OutputJudge::Standing standing = run.play(4000, [](int) { return flat(0); });
    EXPECT_TRUE(standing[OutputJudge::Black]);
    EXPECT_FALSE(standing[OutputJudge::Frozen]);
    EXPECT_EQ(run.judge.sinceMs(OutputJudge::Black), 0);
    standing = run.play(250, movingFrames);
    EXPECT_FALSE(standing[OutputJudge::Black]);
}

// Without a moving clip on air (the operator's pause, a still-picture entry,
// a BLANK or live slot, a squeeze-back, a live input) nothing stands, and the
// count begins again when the clip plays on.
TEST(OutputJudge, NothingStandsWhileNoMovingClipPlays)
{
    JudgedRun run;
    const auto paused = [](OutputLook l) { l.clipPlays = false; return l; };
    EXPECT_EQ(run.play(1500, [](int) { return flat(0); }), OutputJudge::Standing {});
    EXPECT_EQ(run.play(30000, [](int) { return std::nullopt; }, paused), OutputJudge::Standing {});
    const qint64 playsOn = run.now;
    run.play(1750, [](int) { return flat(0); });
    EXPECT_EQ(run.firstStood[OutputJudge::Black], -1);
    run.play(500, [](int) { return flat(0); });
    EXPECT_EQ(run.firstStood[OutputJudge::Black], playsOn + 2000);
    for (int f : { OutputJudge::Frozen, OutputJudge::Silence, OutputJudge::NoOutput })
        EXPECT_EQ(run.firstStood[f], -1) << OutputJudge::name(OutputJudge::Fault(f));
}

// While the UI thread is held no frame is composed, and no look comes
// either: a held thread is a stall, not missing output, once it is free again.
TEST(OutputJudge, ALateLookIsNoMissingOutput)
{
    JudgedRun run;
    run.play(2000, movingFrames);
    run.now += 4000;
    EXPECT_FALSE(run.play(1500, movingFrames)[OutputJudge::NoOutput]);
    EXPECT_TRUE(run.play(2500, [](int) { return std::nullopt; })[OutputJudge::NoOutput]);
}

// A time of 0 switches that alert off.
TEST(OutputJudge, AZeroTimeSwitchesTheAlertOff)
{
    JudgedRun run;
    run.thresholds.blackSeconds = 0;
    EXPECT_FALSE(run.play(20000, [](int) { return flat(0); })[OutputJudge::Black]);
}
