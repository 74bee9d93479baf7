#include "QueueFixture.h"
#include "engine/AlignToClock.h"
#include "engine/ItemInstructions.h"
#include "engine/QueueFile.h"
#include "platform/ProfileFile.h"

#include <QFile>

TEST_F(QueueFixture, PopKeepsTheOtherRecordsByteForByte)
{
    PlaylistEntry second = entry("second.mpg", 3, 42, 1.5, 99.25, "COPIED");
    second.Inst = "Y";
    second.GBARS = "00100204";
    second.COMT = 1;
    writeQueue({ entry("first.mpg", 2), second, entry("third.mpg", 4) });
    TempDrives::writeFile(local("Pellior3/point.txt"), " 12 \r\n");
    Settings.run.PlayPosition = 12;
    queue.DeleteTopVideo();
    EXPECT_EQ(readQueue(), (QList<PlaylistEntry> { second, entry("third.mpg", 4) }));
    EXPECT_EQ(Settings.run.PlayPosition, 0);
    EXPECT_FALSE(exists("Pellior3/point.txt"));
    EXPECT_TRUE(host.has("SHOWPLAYLIST"));

    writeQueue({ entry("only.mpg", 2) });
    queue.DeleteTopVideo();
    FileWriteQueue::drain();
    EXPECT_EQ(QFile(local("Pellior3/PlayList.Ref")).size(), 0);
    EXPECT_TRUE(host.has("hidePictureShield"));

    TempDrives::writeFile(local("Pellior3/PlayList.Ref"), entry("short.mpg", 2).encode().left(367));
    EXPECT_EQ(QueueFile::count("C:\\Pellior3\\PlayList.Ref"), 1);
    QByteArray oneAndAHalf = entry("a", 2).encode() + entry("b", 2).encode().left(400);
    TempDrives::writeFile(local("Pellior3/PlayList.Ref"), oneAndAHalf);
    EXPECT_EQ(QueueFile::popTop("C:\\Pellior3\\PlayList.Ref"), 2);
    EXPECT_EQ(readQueue().value(0).File, "b");
}

TEST_F(QueueFixture, TimeBasedLastRecordGoesToTheSchedule)
{
    Settings.playout.TimeBasedPlayout = 1;
    TempDrives::writeFile(local("Pellior3/point.txt"), " 12 \r\n");
    writeQueue({ entry("only.mpg", 2) });
    queue.Cadmer1_MediaEnded();
    EXPECT_TRUE(host.has("ContinueWhatever"));
    EXPECT_TRUE(queue.HandedToSchedule);
    EXPECT_TRUE(exists("Pellior3/point.txt"));
    EXPECT_TRUE(opens().isEmpty());
    EXPECT_FALSE(host.has("stopMusic")); // PlayTopVideo never ran
}

TEST_F(QueueFixture, MediaEndedBranches)
{
    touch("cat2/a.mpg");
    touch("cat2/b.mpg");
    writeQueue({ entry("a.mpg", 2), entry("b.mpg", 2) });

    queue.PLAYINGFILLER = true;
    queue.Cadmer1_MediaEnded();
    EXPECT_TRUE(host.has("PlayFillers"));
    EXPECT_EQ(readQueue().size(), 2);
    queue.PLAYINGFILLER = false;

    queue.SkipNextPop = true;
    Settings.run.PlayPosition = 50;
    queue.Cadmer1_MediaEnded();
    EXPECT_FALSE(queue.SkipNextPop);
    EXPECT_EQ(readQueue().size(), 2);
    EXPECT_EQ(player.main().source, "C:\\cat2\\a.mpg");
    EXPECT_EQ(player.main().from, 0); // the resume position is reset first

    queue.Cadmer1_MediaEnded();
    EXPECT_EQ(readQueue().size(), 1);
    EXPECT_EQ(player.main().source, "C:\\cat2\\b.mpg");
    EXPECT_EQ(host.calls.filter("stopPlayPoints").size(), 3);

    host.calls.clear();
    host.clipLive = true;
    queue.Cadmer1_MediaEnded();
    EXPECT_EQ(host.calls, QStringList { "stopVideoDuringLive" });

    host.calls.clear();
    Settings.live.UseIPLive = 1;
    App.EditionLive = 1;
    queue.Cadmer1_MediaEnded();
    EXPECT_EQ(host.calls, QStringList { "stopVideoDuringLive" }); // a clip over the stream ends as a clip
    host.calls.clear();
    host.clipLive = false;
    queue.Cadmer1_MediaEnded();
    EXPECT_EQ(host.calls, QStringList { "markStreamLost" });
    host.clipLive = true;
    queue.AdsInLive = true;
    queue.Cadmer1_MediaEnded();
    EXPECT_TRUE(host.has("stopVideoDuringLive"));
}

TEST_F(QueueFixture, StartItemOnAirByKind)
{
    Settings.playout.ShowMagicBars = 1;
    Settings.scroll.ShowCrawlers = 1;
    Settings.logos.LogoName5 = "wm.png";
    Settings.logos.ShowLogo5 = 1;
    touch("Pellior3/wm.png");
    host.textRoll = 0;
    queue.StartItemOnAir();
    EXPECT_EQ(host.calls,
        (QStringList { "SetAspectRatio", "chromaOff", "showWaterMark(C:\\Pellior3\\wm.png)", "showMagicBarsNow",
            "startOnAirTimer", "yield", "startGapToShowControls" }));
    EXPECT_EQ(player.calls().last(), "Play()");

    host.calls.clear();
    queue.PLAYINGSPOTADSCURRENTLY = true;
    Settings.playout.ChromaOnVideo = 1;
    queue.StartItemOnAir();
    EXPECT_EQ(host.calls,
        (QStringList { "SetAspectRatio", "chromaOnVideo", "showWaterMark(C:\\Pellior3\\wm.png)", "HideMagicBars",
            "startOnAirTimer" }));
}

namespace {
void writeInstructions(const QString& path, const QString& code, const QString& logo1 = {})
{
    ProfileFile::writeString(path, "General", "IC", code);
    if (!logo1.isEmpty()) ProfileFile::writeString(path, "General", "LOGO1", logo1);
    ProfileFile::writeString(path, "General", "LOGO2", "logos\\two.png");
}
}

TEST_F(QueueFixture, InstructionsSetLogosAndScrolls)
{
    Settings.logos.LogoLeft1 = 10;
    Settings.logos.LogoTop1 = 20;
    Settings.logos.LogoHT1 = 30;
    Settings.logos.LogoWD1 = 40;
    const QString file = "C:\\Pellior3\\blankinstru.ini";
    struct Case {
        const char* code;
        QStringList calls;
        bool kept;
    };
    const Case cases[] = {
        { "110011",
            { "OverlayLogo(0, C:\\Pellior3\\one.png, 10, 20, 30, 40)", "OverlayLogo(1, C:\\Pellior3\\logos\\two.png, 0, 0, 0, 0)",
                "OverlayLogo(2, , 0, 0, 0, 0)", "OverlayLogo(3, , 0, 0, 0, 0)", "stopLogoRotation" },
            true },
        { "000000",
            { "OverlayLogo(0, , 0, 0, 0, 0)", "OverlayLogo(1, , 0, 0, 0, 0)", "OverlayLogo(2, , 0, 0, 0, 0)",
                "OverlayLogo(3, , 0, 0, 0, 0)", "stopLogoRotation", "HideScrollsOnly" },
            false },
        { "1111",
            { "OverlayLogo(0, C:\\Pellior3\\one.png, 10, 20, 30, 40)", "OverlayLogo(1, C:\\Pellior3\\logos\\two.png, 0, 0, 0, 0)",
                "reloadChannelLogo(3)", "reloadChannelLogo(4)", "stopLogoRotation", "HideScrollsOnly" },
            false },
        { "", {}, true },
    };
    for (const Case& c : cases) {
        QFile::remove(local("Pellior3/blankinstru.ini"));
        writeInstructions(file, c.code, "one.png");
        InstructionMarks marks;
        host.calls.clear();
        ApplyItemInstructions(file, marks);
        EXPECT_EQ(host.calls, c.calls) << c.code;
        EXPECT_EQ(QFile::exists(local("Pellior3/blankinstru.ini")), c.kept) << c.code;
    }

    // The next media entry puts everything back.
    touch("cat2/m.mpg");
    writeQueue({ entry("m.mpg", 2) });
    writeInstructions(file, "000000");
    ApplyItemInstructions(file, queue.Instructions);
    host.calls.clear();
    queue.PlayTopVideo();
    EXPECT_EQ(host.calls.filter(QRegularExpression("reload|ShowScrolls")),
        (QStringList { "reloadChannelLogo(1)", "reloadChannelLogo(2)", "reloadChannelLogo(3)", "reloadChannelLogo(4)",
            "ShowScrollsOnly" }));
    host.calls.clear();
    queue.PlayTopVideo();
    EXPECT_TRUE(host.calls.filter("reload").isEmpty());
}

TEST_F(QueueFixture, MediaInstructionFileIsAppliedWithTheEntry)
{
    touch("cat2/m.mpg");
    writeInstructions("C:\\cat2\\m.mpg.ini", "111111", "one.png");
    writeQueue({ entry("m.mpg", 2) });
    queue.PlayTopVideo();
    EXPECT_TRUE(host.has("OverlayLogo(0, C:\\Pellior3\\one.png, 0, 0, 0, 0)"));
    EXPECT_TRUE(queue.Instructions.logoOverridden[3]);
    EXPECT_TRUE(QFile::exists(local("cat2/m.mpg.ini")));
}

// As the movie wizard writes it: the file in a subfolder of the category
// folder, spelt in another case than the disk has it.
TEST_F(QueueFixture, AnEntryInASubfolderPlaysWithTheInstructionFileBesideIt)
{
    touch("cat2/drama/m.mpg");
    writeInstructions("C:\\cat2\\drama\\m.mpg.ini", "111111", "one.png");
    writeQueue({ entry("Drama\\m.mpg", 2) });
    queue.PlayTopVideo();
    EXPECT_EQ(opens(), QStringList { "Open(\"C:\\cat2\\Drama\\m.mpg\", 0, 0, 0)" });
    EXPECT_TRUE(host.has("OverlayLogo(0, C:\\Pellior3\\one.png, 0, 0, 0, 0)"));
    EXPECT_TRUE(playLog().contains("  -  Drama\\m.mpg - "));
}

TEST_F(QueueFixture, AlignToTheClock)
{
    struct Case {
        const char* time;
        QTime clock;
        QList<int> durations;
        int removed;
        qint32 position;
    };
    const Case cases[] = {
        { "10:00:00", QTime(10, 25), { 600, 600, 900 }, 2, 300 },
        { "23:50:00", QTime(0, 10), { 600, 900 }, 1, 600 },
        { "00:10:00", QTime(23, 50), { 32000, 32000, 30000 }, 2, 21200 },
        { "10:00:00", QTime(10, 10), { 600, 600 }, 0, 600 },
        { "10:00:00", QTime(12, 0), { 600, 600 }, 2, -1 },
        { "10:00:05", QTime(10, 0), { 600 }, 0, -1 },
        // A start with a date counts from the date and time together.
        { "06/03/2026 23:50:00", QTime(0, 10), { 600, 900 }, 1, 600 },
        { "08/03/2026 09:00:00", QTime(10, 0), { 600 }, 0, -1 },
        { "07/03/2026 10:00:00", QTime(10, 25), { 600, 600, 900 }, 2, 300 },
    };
    for (const Case& c : cases) {
        QList<PlaylistEntry> entries;
        for (int d : c.durations)
            entries << entry(QString("e%1").arg(entries.size()), 2, d, 0, 0, c.time);
        writeQueue(entries);
        Settings.run.PlayPosition = -1;
        DeletePowerOffVideos(QDateTime(QDate(2026, 3, 7), c.clock, Qt::UTC));
        EXPECT_EQ(readQueue().size(), c.durations.size() - c.removed) << c.time;
        EXPECT_EQ(Settings.run.PlayPosition, c.removed == c.durations.size() ? 0 : c.position) << c.time;
    }

    writeQueue({ entry("x", 2, 60, 0, 0, "COPIED") });
    DeletePowerOffVideos(clock);
    EXPECT_EQ(MessageSink::shown().last(), "Error when Setting Times DPOV 13");
}
