#include "monitor/FrameSample.h"
#include "monitor/OutputJudge.h"

#include <QImage>
#include <QLinearGradient>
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

TEST(FrameSample, TakesTheLumaOfEveryFourthPixel)
{
    const FrameSample white = FrameSample::of(flat(255));
    EXPECT_EQ(white.columns, 180);
    EXPECT_EQ(white.rows, 144);
    EXPECT_EQ(white.points.size(), size_t(180 * 144));
    EXPECT_DOUBLE_EQ(white.averageLuma, 255);
    for (const QImage::Format format : { QImage::Format_RGBX8888, QImage::Format_RGB32, QImage::Format_RGB888 }) {
        QImage red(1920, 1080, format);
        red.fill(QColor(255, 0, 0));
        EXPECT_NEAR(FrameSample::of(red).averageLuma, 76, 0.5) << format;
    }
    EXPECT_TRUE(FrameSample::of(QImage()).points.empty());

    EXPECT_EQ(FrameSample::changedBlocks(FrameSample::of(stillWithNoise(1)), FrameSample::of(stillWithNoise(2))), 0);
    EXPECT_GT(FrameSample::changedBlocks(FrameSample::of(moving(1)), FrameSample::of(moving(2))), 100);
    EXPECT_EQ(FrameSample::changedBlocks(white, FrameSample()), -1);
}

// Frames of a still card where one small part moves: none of them is frozen.
// A clock ticking in a corner (40 and 60 px digits), a crawl along the
// bottom, a small box moving over a photo-like still; the true still is.
TEST(OutputJudge, AStillWhereAnyPartMovesIsNotFrozen)
{
    const auto card = [](QSize size) {
        QImage frame(size, QImage::Format_RGB32);
        QPainter painter(&frame);
        QLinearGradient shade(0, 0, size.width(), size.height());
        shade.setColorAt(0, QColor(30, 60, 110));
        shade.setColorAt(1, QColor(160, 120, 60));
        painter.fillRect(frame.rect(), shade);
        painter.setPen(Qt::white);
        painter.setFont(QFont("Liberation Sans", 48));
        painter.drawText(frame.rect(), Qt::AlignCenter, "Back soon");
        return frame;
    };
    const auto clock = [card](int pixelSize, QSize size) {
        return [=](int look) {
            QImage frame = card(size);
            QPainter painter(&frame);
            QFont font("Liberation Sans");
            font.setPixelSize(pixelSize);
            painter.setFont(font);
            painter.setPen(Qt::white);
            // One tick a second, four looks a second.
            const int second = look / 4;
            painter.drawText(QRect(size.width() - 5 * pixelSize, 10, 5 * pixelSize, pixelSize + 10), Qt::AlignRight,
                QStringLiteral("10:%1").arg(second % 60, 2, 10, QChar('0')));
            return std::optional<QImage>(frame);
        };
    };
    struct Case {
        const char* what;
        std::function<std::optional<QImage>(int)> frames;
        bool frozen;
    };
    static const QSize hd(1920, 1080), sd(720, 576);
    const Case cases[] = {
        { "a clock of 40 px digits", clock(40, hd), false },
        { "a clock of 60 px digits", clock(60, hd), false },
        { "a clock of 40 px digits in SD", clock(40, sd), false },
        { "a crawl", [card](int look) {
             QImage frame = card(hd);
             QPainter painter(&frame);
             painter.fillRect(0, 1000, 1920, 60, Qt::black);
             painter.setPen(Qt::yellow);
             painter.setFont(QFont("Liberation Sans", 24));
             painter.drawText(1920 - look * 30, 1040, "News of the day: the crawl runs on along the bottom");
             return std::optional<QImage>(frame);
         }, false },
        { "a small box moving on a still", [card](int look) {
             QImage frame = card(sd);
             QPainter(&frame).fillRect(40 + (look * 8) % 600, 400, 20, 20, Qt::red);
             return std::optional<QImage>(frame);
         }, false },
        { "a true still", [card](int) { return std::optional<QImage>(card(hd)); }, true },
    };
    for (const Case& c : cases) {
        JudgedRun run;
        run.play(8000, c.frames);
        EXPECT_EQ(run.firstStood[OutputJudge::Frozen] >= 0, c.frozen) << c.what;
        EXPECT_EQ(run.firstStood[OutputJudge::Black], -1) << c.what;
    }
}

// A sound server that goes is silence at once, said with its reason; it ends
// with the server's return, and a sound that then stays unheard is silence
// again after its time.
TEST(OutputJudge, ASoundServerGoneIsSilenceAtOnce)
{
    JudgedRun run;
    run.play(1000, movingFrames);
    const auto lost = [](OutputLook l) { l.soundServerLost = true; l.peakDb.reset(); return l; };
    EXPECT_TRUE(run.play(250, movingFrames, lost)[OutputJudge::Silence]);
    EXPECT_EQ(run.firstStood[OutputJudge::Silence], 1000);
    EXPECT_EQ(run.judge.reason(OutputJudge::Silence), "no sound server");
    EXPECT_TRUE(run.play(5000, movingFrames, lost)[OutputJudge::Silence]);
    const auto unheard = [](OutputLook l) { l.peakDb.reset(); return l; };
    EXPECT_FALSE(run.play(250, movingFrames, unheard)[OutputJudge::Silence]);
    EXPECT_EQ(run.judge.reason(OutputJudge::Silence), "");
    EXPECT_FALSE(run.play(1500, movingFrames, unheard)[OutputJudge::Silence]);
    EXPECT_TRUE(run.play(500, movingFrames, unheard)[OutputJudge::Silence]);
    EXPECT_FALSE(run.play(250, movingFrames)[OutputJudge::Silence]);

    // Without a sound track, or with the alert switched off, a server gone is no alert.
    JudgedRun songless;
    EXPECT_FALSE(songless.play(1000, movingFrames, [&](OutputLook l) { l.hasSound = false; return lost(l); })[OutputJudge::Silence]);
    JudgedRun off;
    off.thresholds.silenceSeconds = 0;
    EXPECT_FALSE(off.play(1000, movingFrames, lost)[OutputJudge::Silence]);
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
        { "sound not measured", movingFrames, [](OutputLook l) { l.peakDb.reset(); return l; }, OutputJudge::Silence, 2000 },
        { "no frame", [](int n) { return n < 4 ? std::optional(moving(n)) : std::nullopt; }, {}, OutputJudge::NoOutput, 2750 },
        { "no frame while the output is not shown", [](int) { return std::nullopt; },
            [](OutputLook l) { l.outputShown = false; return l; }, OutputJudge::NoOutput, -1 },
        { "the output window minimised", movingFrames,
            [](OutputLook l) { l.unseen = "output window minimised"; return l; }, OutputJudge::NoOutput, 2000 },
        { "the output window covered for a second", movingFrames,
            [](OutputLook l) { if (l.nowMs % 4000 < 1000) l.unseen = "output window covered"; return l; },
            OutputJudge::NoOutput, -1 },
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
