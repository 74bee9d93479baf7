#include "common/TempDrives.h"
#include "core/AppGlobals.h"
#include "core/Settings.h"
#include "core/StartUp.h"
#include "engine/Links.h"
#include "engine/OverlaysLink.h"
#include "engine/QueueFile.h"
#include "engine/frmPlay.h"
#include "media/CadmerDouble.h"
#include "media/CadmerPlayer.h"
#include "platform/FileWriteQueue.h"
#include "platform/MessageSink.h"
#include "media/MpvPlayer.h"
#include "platform/ProfileFile.h"
#include "platform/TextFile.h"
#include "platform/VbValue.h"
#include "core/PlaylistFile.h"
#include "support/LinkFakes.h"
#include "support/MediaClip.h"
#include "support/ServeUntil.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// Real playout of generated clips in C:\media, played in real time without a sound card.
class PlayoutEndToEnd : public testing::Test {
protected:
    PlayoutEndToEnd()
    {
        MpvPlayer::setGlobalOptions({ { "ao", "null" } });
        MessageSink::clear();
        StartUp::resetShared();
        Links::resetAll();
        App.DataFolder = "C:\\Pellior3";
        App.ScaleX = App.ScaleY = 0.2;
        App.VideoFrameWidth = 160;
        App.VideoFrameHeight = 120;
        App.EditionLive = 1; // no bar-skin message
        App.EditionDisplayName = "Pellior 3";
        Settings.run.CategoryFolders[2] = "C:\\media";
        QDir().mkpath(data("PlayLogs"));
        QDir().mkpath(drives.drive('C') + "/media");
    }

    QString data(const QString& relative) const { return drives.drive('C') + "/Pellior3/" + relative; }

    void makeClip(const QString& name, int seconds)
    {
        ASSERT_TRUE(::makeClip(drives.drive('C') + "/media/" + name, { .seconds = double(seconds) }));
    }

    static PlaylistEntry entry(const QString& file, double from, double to, int duration, const QString& time)
    {
        PlaylistEntry e;
        e.Time = time;
        e.File = file;
        e.Duration = qint16(duration);
        e.CAT = 2;
        e.From = from;
        e.To = to;
        return e;
    }

    frmPlay* open()
    {
        auto* player = new CadmerPlayer;
        cadmer = player;
        auto* window = new frmPlay(std::unique_ptr<Cadmer>(player), std::make_unique<CadmerDouble>());
        window->Form_Load();
        return window;
    }

    int queueCount() { return QueueFile::count(QueueFile::currentPath()); }

    TempDrives drives;
    CadmerPlayer* cadmer = nullptr;
};

}

TEST_F(PlayoutEndToEnd, StartPlayPlaysTheQueueInOrder)
{
    makeClip("one.mp4", 1);
    makeClip("two.mp4", 4);
    makeClip("three.mp4", 1);
    QImage(160, 120, QImage::Format_RGB32).save(data("banner.jpg"), "JPG");
    ProfileFile::writeString("C:\\media\\three.mp4.ini", "General", "IC", "000000");
    struct Logos : FakeOverlaysLink {
        int hidden = 0;
        void OverlayLogo(int, const QString& file, int, int, int, int) override { hidden += file.isEmpty(); }
    };
    auto* logos = new Logos;
    Links::install<OverlaysLink>(std::unique_ptr<OverlaysLink>(logos));
    const int& hiddenLogos = logos->hidden;
    const QString t1 = "07/03/2026 10:00:00", t2 = "07/03/2026 10:00:01", t3 = "07/03/2026 10:00:03";
    PlaylistFile::write("C:\\Pellior3\\PlayList.Ref",
        { entry("one.mp4", 0, 2, 1, t1), entry("two.mp4", 1, 3, 2, t2), entry("three.mp4", 0, 2, 1, t3) });

    frmPlay* window = open();
    ASSERT_TRUE(cadmer->waitForMainFrame(5000)) << MessageSink::shown().join("|").toStdString();
    EXPECT_EQ(queueCount(), 3);

    // point.txt follows the position of the entry on air.
    ASSERT_TRUE(serveUntil([&] { return queueCount() == 2; }));
    ASSERT_TRUE(serveUntil([&] { return cadmer->Position() >= 1.4; }));
    window->tmrPlayPoints_Timer();
    FileWriteQueue::drain();
    const qint64 written = qint64(Vb::Val(TextFile::readFirstItem("C:\\Pellior3\\point.txt")));
    EXPECT_NEAR(written, cadmer->Position(), 1);
    EXPECT_GE(written, 1); // inside the mark-in/mark-out range of 1..3 s

    ASSERT_TRUE(serveUntil([&] { return queueCount() == 1; }));
    ASSERT_TRUE(serveUntil([&] { return queueCount() == 0; }));
    EXPECT_EQ(hiddenLogos, 4);
    EXPECT_FALSE(QFile::exists(drives.drive('C') + "/media/three.mp4.ini")); // applied once
    ASSERT_TRUE(serveUntil([&] { return cadmer->MediaInfo().contains("banner.jpg"); }, 5000));
    FileWriteQueue::drain();
    EXPECT_FALSE(QFile::exists(data("point.txt")));

    window->unloadWindow();
    const QString rule(58, '-');
    const QStringList lines
        = TextFile::readLines("C:\\Pellior3\\PlayLogs\\" + Vb::logDateName(QDate::currentDate()) + ".txt");
    ASSERT_GE(lines.size(), 8);
    EXPECT_EQ(lines.mid(0, 5),
        (QStringList { " ", "SESSION PLAY LOG", rule, "Scheduled    -    Actual   -        File    -    Category",
            rule }));
    const QRegularExpression line(R"(^MVL - \d\d/\d\d/\d{4} \d\d:\d\d:\d\d  -  (\S+) - (.{30})$)");
    QStringList played;
    for (const QString& l : lines.mid(5, 3)) {
        const auto m = line.match(l);
        ASSERT_TRUE(m.hasMatch()) << l.toStdString();
        played << m.captured(1) + "|" + m.captured(2).trimmed();
    }
    EXPECT_EQ(played, (QStringList { "one.mp4|" + t1, "two.mp4|" + t2, "three.mp4|" + t3 }));
    EXPECT_EQ(lines.value(8), rule);
    EXPECT_TRUE(lines.value(9).startsWith("SESSION OVER AT "));
}

TEST_F(PlayoutEndToEnd, RestartResumesAtTheSavedSecond)
{
    makeClip("long.mp4", 8);
    PlaylistFile::write("C:\\Pellior3\\PlayList.Ref", { entry("long.mp4", 0, 9, 8, "07/03/2026 10:00:00") });
    frmPlay* window = open();
    ASSERT_TRUE(cadmer->waitForMainFrame(5000));
    cadmer->setPosition(3);
    ASSERT_TRUE(serveUntil([&] { return cadmer->Position() >= 3; }));
    window->tmrPlayPoints_Timer();
    window->unloadWindow(); // stopped mid-entry
    EXPECT_EQ(queueCount(), 1);

    // The next start reads the resume second as the program's start does.
    // On a busy machine the clip may have moved on a second before the save.
    FileWriteQueue::drain();
    Settings.run.PlayPosition = qint32(Vb::Val(TextFile::readFirstItem("C:\\Pellior3\\point.txt")));
    const int saved = Settings.run.PlayPosition;
    ASSERT_GE(saved, 3);
    ASSERT_LE(saved, 6);
    frmPlay* again = open();
    ASSERT_TRUE(cadmer->waitForMainFrame(5000));
    EXPECT_GE(cadmer->Position(), saved - 0.1);
    EXPECT_LT(cadmer->Position(), saved + 1.5);
    again->unloadWindow();
}

TEST_F(PlayoutEndToEnd, BadFilesAreSkippedAndEveryGoodEntryPlaysInOrder)
{
    makeClip("good1.mp4", 1);
    makeClip("good2.mp4", 1);
    makeClip("whole.mp4", 2);
    TempDrives::writeFile(drives.drive('C') + "/media/empty.mp4", {});
    // Cut in the middle, the file has lost the index at its end.
    const QByteArray whole = TempDrives::readFile(drives.drive('C') + "/media/whole.mp4");
    TempDrives::writeFile(drives.drive('C') + "/media/truncated.mp4", whole.left(whole.size() / 2));
    const QString t = "07/03/2026 10:00:00";
    PlaylistFile::write("C:\\Pellior3\\PlayList.Ref",
        { entry("missing.mp4", 0, 0, 1, t), entry("good1.mp4", 0, 0, 1, t), entry("empty.mp4", 0, 0, 1, t),
            entry("truncated.mp4", 0, 0, 1, t), entry("good2.mp4", 0, 0, 1, t), entry("missing.mp4", 0, 0, 1, t) });

    frmPlay* window = open();
    ASSERT_TRUE(serveUntil([&] { return queueCount() == 0; })) << queueCount();
    window->unloadWindow();

    EXPECT_EQ(MessageSink::shown(),
        (QStringList { "C:\\media\\missing.mp4 used in the playlist not found!",
            "C:\\media\\empty.mp4 used in the playlist cannot be played!",
            "C:\\media\\truncated.mp4 used in the playlist cannot be played!",
            "C:\\media\\missing.mp4 used in the playlist not found!" }));
    QStringList played;
    for (const QString& line :
        TextFile::readLines("C:\\Pellior3\\PlayLogs\\" + Vb::logDateName(QDate::currentDate()) + ".txt"))
        if (line.startsWith("MVL - ")) played << line.section("  -  ", 1).section(" - ", 0, 0);
    EXPECT_EQ(played, (QStringList { "good1.mp4", "good2.mp4" }));
}
