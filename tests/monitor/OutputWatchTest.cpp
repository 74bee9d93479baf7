#include "core/Settings.h"
#include "engine/frmPlay.h"
#include "media/CadmerDouble.h"
#include "media/CadmerPlayer.h"
#include "media/MpvPlayer.h"
#include "monitor/OutputWatch.h"
#include "monitor/StandingAlerts.h"
#include "render/FlashMovie.h"
#include "support/MediaClip.h"
#include "support/ServeUntil.h"
#include "ui/VirtualKey.h"

#include <QElapsedTimer>
#include <QImage>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// The output window on the real player in real time, watched, with short thresholds.
class OutputWatchOnAir : public testing::Test {
protected:
    OutputWatchOnAir()
    {
        MpvPlayer::setGlobalOptions({ { "ao", "null" } });
        Settings.alerts = { 20, 1, 1.5, -60, 0, 0, {}, {} };
        output.ShockwaveFlash1->Stop();
        output.resize(320, 240);
        player->widget()->resize(320, 240);
        output.show();
    }
    ~OutputWatchOnAir() override
    {
        watch.stop();
        player->Stop();
        MpvPlayer::setGlobalOptions({});
        Settings.alerts = {};
    }

    void play(const QString& file)
    {
        player->Open(file, 0, 0, 0);
        player->Play();
    }
    // Whether no alert stands at any look for `ms`.
    bool noneStandsFor(int ms)
    {
        return !serveUntil([] { return !StandingAlerts::instance().standing().isEmpty(); }, ms);
    }

    QTemporaryDir dir;
    CadmerPlayer* player = new CadmerPlayer;
    frmPlay output { std::unique_ptr<Cadmer>(player), std::make_unique<CadmerDouble>() };
    OutputWatch watch { [] { return std::nullopt; } };
    StandingAlerts& alerts = StandingAlerts::instance();
};

}

// A clip that decodes to black is black once the threshold has passed; the
// operator's pause ends the alert and gives none for as long as it lasts,
// and the clip played on is black again.
TEST_F(OutputWatchOnAir, ABlackClipAlertsUntilTheOperatorPausesIt)
{
    const QString black = dir.filePath("black.mp4");
    ASSERT_TRUE(makeClip(black, { "color=c=black:size=320x240:rate=25", 12 }));
    play(black);
    watch.watch(output);
    ASSERT_TRUE(serveUntil([&] { return alerts.stands("black"); }, 6000));
    EXPECT_FALSE(alerts.stands("frozen"));
    EXPECT_EQ(alerts.standing().value(0).entry, "black");
    EXPECT_EQ(alerts.standing().value(0).file, black);
    output.Form_KeyDown('P', 0);
    EXPECT_TRUE(serveUntil([&] { return !alerts.stands("black"); }, 1500));
    EXPECT_TRUE(noneStandsFor(2500));
    output.Form_KeyDown(VirtualKey::Space, 0);
    EXPECT_TRUE(serveUntil([&] { return alerts.stands("black"); }, 4000));
    watch.stop();
    EXPECT_TRUE(alerts.standing().isEmpty());
}

// A clip of one still frame is frozen; a still-picture entry, which the
// operator chose to show, is not, nor is a moving clip, nor a song that
// brings no picture at all.
TEST_F(OutputWatchOnAir, AFrozenClipAlertsAndAStillPictureEntryDoesNot)
{
    const QString still = dir.filePath("still.mp4");
    ASSERT_TRUE(makeClip(still, { "color=c=0x336699:size=320x240:rate=25", 12 }));
    const QString moving = dir.filePath("moving.mp4");
    ASSERT_TRUE(makeClip(moving, { "testsrc=size=320x240:rate=25", 6 }));
    const QString song = dir.filePath("song.mp4");
    ASSERT_TRUE(makeClip(song, { .video = {}, .seconds = 6 }));
    const QString picture = dir.filePath("card.png");
    QImage card(320, 240, QImage::Format_RGB32);
    card.fill(QColor(40, 90, 160));
    ASSERT_TRUE(card.save(picture));

    play(moving);
    watch.watch(output);
    EXPECT_TRUE(noneStandsFor(4000));
    play(still);
    ASSERT_TRUE(serveUntil([&] { return alerts.stands("frozen"); }, 6000));
    EXPECT_FALSE(alerts.stands("black"));
    play(picture);
    EXPECT_TRUE(serveUntil([&] { return !alerts.stands("frozen"); }, 2000));
    EXPECT_TRUE(noneStandsFor(4000));
    // The picture at rest is not looked at; the song's start wakes the looks again.
    QTimer* looks = watch.findChild<QTimer*>();
    EXPECT_FALSE(looks->isActive());
    play(song);
    EXPECT_TRUE(serveUntil([&] { return looks->isActive(); }, 3000));
    EXPECT_TRUE(noneStandsFor(4000));
}

// Real clips of a still card where a small part moves, decoded and composed
// as on air: a clock ticking in a corner (40 and 60 px digits) and a small
// box moving over the card are not frozen; the card alone is.
TEST_F(OutputWatchOnAir, AStillCardWithAPartThatMovesIsNotFrozen)
{
    const QString card = QStringLiteral("color=c=0x336699:size=1280x720:rate=25");
    const QString font = QStringLiteral("fontfile=/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf");
    const auto clock = [&](int size) {
        return card + ",drawtext=" + font + ":text='10\\:%{eif\\:t\\:d\\:2}':fontsize=" + QString::number(size)
            + ":fontcolor=white:x=w-tw-20:y=20";
    };
    struct Clip {
        const char* name;
        QString video;
    };
    const Clip clips[] = {
        { "clock40.mp4", clock(40) },
        { "clock60.mp4", clock(60) },
        { "box.mp4", card + "[card];color=c=white:size=24x24:rate=25[box];[card][box]overlay=x='mod(t*40\\,1200)':y=600:shortest=1" },
    };
    output.resize(640, 360);
    player->widget()->resize(640, 360);
    watch.watch(output);
    for (const Clip& clip : clips) {
        const QString file = dir.filePath(clip.name);
        ASSERT_TRUE(makeClip(file, { clip.video, 6 })) << clip.name;
        play(file);
        EXPECT_TRUE(noneStandsFor(4500)) << clip.name << ": " << alerts.standing().value(0).name.toStdString();
    }
    const QString still = dir.filePath("card.mp4");
    ASSERT_TRUE(makeClip(still, { card, 6 }));
    play(still);
    EXPECT_TRUE(serveUntil([&] { return alerts.stands("frozen"); }, 4500));
}

// The output window minimised or hidden while a clip plays is no output, said
// with why, after the usual 2 s; shown again, the alert ends.
TEST_F(OutputWatchOnAir, AnOutputWindowNotSeenIsNoOutput)
{
    const QString moving = dir.filePath("moving.mp4");
    ASSERT_TRUE(makeClip(moving, { "testsrc=size=320x240:rate=25", 12 }));
    play(moving);
    watch.watch(output);
    EXPECT_TRUE(noneStandsFor(1500));
    for (const auto& [hide, why] : { std::pair<std::function<void()>, QString> { [&] { output.showMinimized(); },
                                         "output window minimised" },
             { [&] { output.hide(); }, "output window not shown" } }) {
        QElapsedTimer clock;
        clock.start();
        hide();
        ASSERT_TRUE(serveUntil([&] { return alerts.stands("no-output"); }, 4000)) << why.toStdString();
        EXPECT_GE(clock.elapsed(), 1900);
        EXPECT_EQ(alerts.standing().value(0).reason, why);
        output.showNormal();
        EXPECT_TRUE(serveUntil([&] { return !alerts.stands("no-output"); }, 2000)) << why.toStdString();
    }
}
