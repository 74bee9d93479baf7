/*
 * Drives BlankLiveSlots through the play queue with doubles in place of the players. A test writes
 * a queue, plays its top entry and then calls the minute tick by hand, so no real minutes have to
 * pass. The checks read the minutes left from the host, the music from a second player double and
 * the entry that follows from the main one. The last test uses the real player, to show that a
 * still banner brings no end of media.
 */
#include "engine/BlankLiveSlots.h"

#include "QueueFixture.h"
#include "media/CadmerPlayer.h"
#include "media/MpvPlayer.h"
#include "support/LinkFakes.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QTimer>
#include <QWidget>

namespace {

// The fillers link as the output window answers it: the music of a BLANK slot.
struct SlotMusic : FakeFillersLink {
    BlankLiveSlots& blankLive;
    explicit SlotMusic(BlankLiveSlots& s)
        : blankLive(s)
    {
    }
    // Closes the circle: a call to start music through the fillers link lands in the object under
    // test.
    bool startMusic() override { return blankLive.startMusic(); }
};

class BlankLiveSlotsTest : public QueueFixture {
protected:
    BlankLiveSlotsTest()
        : blankLive(music, queue, host, countdown)
    {
        // The index is static and outlives a fixture, so a test would otherwise start at the file
        // where the one before it stopped.
        BlankLiveSlots::MusicIndex = 0;
        Links::install<FillersLink>(std::make_unique<SlotMusic>(blankLive));
        touch("Pellior3/banner.jpg");
        touch("cat2/next.mpg");
        QDir().mkpath(local("Pellior3/MP3"));
    }
    // The queue starts a slot; the output window starts its countdown.
    void startSlot(const QList<PlaylistEntry>& entries)
    {
        writeQueue(entries);
        queue.PlayTopVideo();
        // The timer is started so that isActive() tells whether the slot still runs; the tests
        // call its tick themselves.
        countdown.start();
    }
    QString musicPlaying() const { return music.main().source.section('\\', -1); }

    // The music double and the countdown are declared before blankLive, whose constructor takes
    // both.
    CadmerDouble music;
    QTimer countdown;
    BlankLiveSlots blankLive;
};

TEST_F(BlankLiveSlotsTest, SlotLastsTheWholeMinutesThatCoverItsDuration)
{
    // A tick takes one minute off, and the slot ends on the first tick that leaves zero or less.
    // 150 s is 2.5 minutes: 1.5, 0.5, then -0.5 ends it, three ticks in all. 300 s ends exactly at
    // 0 on the fifth tick, and a slot of no duration ends on its first.
    const struct {
        int duration;
        QStringList shown; // LBLTIME after each tick, the last one ending the slot
    } cases[] = {
        { 150, { "1.5", "0.5", "-0.5" } },
        { 90, { "0.5", "-0.5" } },
        { 300, { "4", "3", "2", "1", "0" } },
        { 0, { "-1" } },
    };
    for (const auto& c : cases) {
        startSlot({ entry("BLANK", 99, c.duration), entry("next.mpg", 2) });
        QStringList shown;
        // The bound of ten ticks keeps a slot that never ends from hanging the test.
        for (int tick = 0; tick < 10 && countdown.isActive(); ++tick) {
            blankLive.tmrBLANKorLIVE_Timer();
            shown << host.minutesLeft;
        }
        EXPECT_EQ(shown, c.shown) << c.duration;
        EXPECT_EQ(player.main().source, "C:\\cat2\\next.mpg") << c.duration;
        EXPECT_TRUE(host.has("hideLiveStatus"));
    }
}

TEST_F(BlankLiveSlotsTest, OperatorExtensionOfTheMinutesLeftCounts)
{
    startSlot({ entry("BLANK", 99, 60), entry("next.mpg", 2) });
    // The slot had one minute. The tick counts on from the figure the host shows, so 3 becomes 2,
    // 1 and 0, and the third tick ends the slot.
    host.minutesLeft = "3"; // the operator's Extend added two minutes
    blankLive.tmrBLANKorLIVE_Timer();
    blankLive.tmrBLANKorLIVE_Timer();
    EXPECT_TRUE(countdown.isActive());
    blankLive.tmrBLANKorLIVE_Timer();
    EXPECT_FALSE(countdown.isActive());
    EXPECT_EQ(player.main().source, "C:\\cat2\\next.mpg");
}

TEST_F(BlankLiveSlotsTest, MusicPlaysInListOrderAndGoesOnInTheNextSlot)
{
    for (const char* name : { "c.mp3", "A.mp3", "b.mp3" })
        touch(QString("Pellior3/MP3/") + name);
    EXPECT_EQ(blankLive.refreshMusicList(), 3);

    startSlot({ entry("BLANK", 99, 600), entry("next.mpg", 2) });
    EXPECT_TRUE(queue.PlayMP3);
    QStringList order { musicPlaying() };
    // Four ends of media pass b and c, wrap round to A and stop at b, the second file of the list.
    for (int n = 0; n < 4; ++n) {
        blankLive.CadmerMP3_MediaEnded();
        order << musicPlaying();
    }
    EXPECT_EQ(order, QStringList({ "A.mp3", "b.mp3", "c.mp3", "A.mp3", "b.mp3" }));
    EXPECT_EQ(music.main().source, "C:\\Pellior3\\MP3\\b.mp3");

    // The slot ends; its music stops and no end of music moves it on.
    EXPECT_TRUE(blankLive.endSlotEarly());
    EXPECT_FALSE(music.main().playing);
    EXPECT_FALSE(queue.PlayMP3);
    blankLive.CadmerMP3_MediaEnded();
    EXPECT_EQ(musicPlaying(), "b.mp3");

    // The next slot starts with the file that was playing.
    startSlot({ entry("BLANK", 99, 600), entry("next.mpg", 2) });
    EXPECT_EQ(musicPlaying(), "b.mp3");
    EXPECT_TRUE(music.main().playing);

    // Files that went away: the index wraps to the first of what is left.
    QFile::remove(local("Pellior3/MP3/c.mp3"));
    // b.mp3 is second, so the third place would be next, but two files are left. The list is not
    // refreshed by the test, so the end of media itself has to notice the change.
    blankLive.CadmerMP3_MediaEnded();
    EXPECT_EQ(musicPlaying(), "A.mp3");
}

TEST_F(BlankLiveSlotsTest, EmptyMusicFolderMeansNoMusic)
{
    blankLive.refreshMusicList();
    startSlot({ entry("BLANK", 99, 60), entry("next.mpg", 2) });
    EXPECT_FALSE(queue.PlayMP3);
    EXPECT_TRUE(music.calls().filter("Open(").isEmpty());
}

TEST_F(BlankLiveSlotsTest, NextItemKeyEndsTheSlotEarlyAndRemovesNothing)
{
    touch("cat2/after.mpg");
    startSlot({ entry("BLANK", 99, 600), entry("next.mpg", 2), entry("after.mpg", 2) });
    // The BLANK entry has already left the queue when its slot is on air: three were written, two
    // remain.
    ASSERT_EQ(readQueue().size(), 2);
    Settings.run.PlayPosition = 17;
    // Cleared so that the host calls checked below come from ending the slot and not from starting
    // it.
    host.calls.clear();
    EXPECT_TRUE(blankLive.endSlotEarly());
    EXPECT_FALSE(countdown.isActive());
    EXPECT_EQ(player.main().source, "C:\\cat2\\next.mpg");
    // Still two: the entry now playing stays in the queue, and the early end takes nothing out.
    EXPECT_EQ(readQueue().size(), 2);
    EXPECT_TRUE(host.has("hideLiveStatus"));
    EXPECT_TRUE(host.has("stopPlayPoints"));
    EXPECT_FALSE(host.has("PlayFillers"));
    // A media entry on air: the key is not the slot's.
    EXPECT_FALSE(blankLive.endSlotEarly());
    EXPECT_EQ(readQueue().size(), 2);
}

TEST_F(BlankLiveSlotsTest, LiveSlotStartsInputOneThenGivesWayToTheNextEntry)
{
    startSlot({ entry("LIVE", 97, 60), entry("next.mpg", 2) });
    EXPECT_TRUE(host.has("LiveStart"));
    EXPECT_TRUE(queue.LiveSlotOnAir);
    // 60 s is a single minute, so one tick ends the slot.
    blankLive.tmrBLANKorLIVE_Timer();
    EXPECT_FALSE(queue.LiveSlotOnAir);
    EXPECT_EQ(player.main().source, "C:\\cat2\\next.mpg");
    EXPECT_TRUE(player.main().playing);
}

// The real player, as it plays on air, keeps a still banner up: no end of media ever comes.
TEST(BlankSlotBanner, StillPictureStaysUpWithoutAnEndEvent)
{
    // The null audio output lets the player run without a sound device.
    MpvPlayer::setGlobalOptions({ { "ao", "null" } });
    QTemporaryDir dir;
    const QString banner = dir.filePath("banner.jpg");
    QImage picture(160, 120, QImage::Format_RGB32);
    picture.fill(Qt::darkBlue);
    ASSERT_TRUE(picture.save(banner));
    CadmerPlayer player;
    player.widget()->resize(160, 120);
    int ended = 0;
    QObject::connect(&player, &Cadmer::MediaEnded, [&] { ++ended; });
    player.Open(banner, 0, 0, 0);
    player.Play();
    ASSERT_TRUE(player.waitForMainFrame(5000));
    QElapsedTimer waited;
    waited.start();
    // Events are delivered only while the loop runs, so an end of media would be counted here.
    while (waited.elapsed() < 1500)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_EQ(ended, 0);
    // Dark blue has a blue value of 128; the limit of 100 leaves room for what JPEG and colour
    // conversion change.
    EXPECT_GT(QColor(player.composeNextFrame().pixel(80, 60)).blue(), 100);
}

}
