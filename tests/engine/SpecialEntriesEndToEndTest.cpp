/*
 * Plays a three-entry queue through the output window on the real player and follows it from the
 * filler block to the list and on to the show. No event loop is running, so the test serves events
 * itself while it waits for each stage. What happened is then read from the queue count, the play
 * log, the movie's text variables and one composed frame. The log is read only after the file
 * writer has been drained.
 */
#include "common/TempDrives.h"
#include "core/AppGlobals.h"
#include "core/PlaylistFile.h"
#include "core/Settings.h"
#include "core/StartUp.h"
#include "engine/ComingUpList.h"
#include "engine/Links.h"
#include "engine/OutputRegistration.h"
#include "engine/QueueFile.h"
#include "engine/frmPlay.h"
#include "media/CadmerDouble.h"
#include "media/CadmerPlayer.h"
#include "platform/FileWriteQueue.h"
#include "render/FlashMovie.h"
#include "platform/MessageSink.h"
#include "media/MpvPlayer.h"
#include "platform/TextFile.h"
#include "platform/VbValue.h"
#include "playlist/TimeText.h"
#include "support/MediaClip.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QRegularExpression>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Serves events until the condition holds or the time is up. The condition is asked once more at
// the end, so one that comes true right at the deadline still counts. It is called at least twice
// and should therefore have no side effects.
bool serveUntil(const std::function<bool()>& done, int timeoutMs = 20000)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!done() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
    return done();
}

// The output window on the real player, in real time: a filler block that
// ends a few seconds ahead, a coming-up list, and the entry it announces.
class SpecialEntriesEndToEnd : public testing::Test {
protected:
    SpecialEntriesEndToEnd()
    {
        // mpv's null audio output lets the clips play without a sound device.
        MpvPlayer::setGlobalOptions({ { "ao", "null" } });
        MessageSink::clear();
        // The shared state and the links are reset first, so that the settings below are made on a
        // fresh start and not undone by it.
        StartUp::resetShared();
        Links::resetAll();
        App.DataFolder = "C:\\Pellior3";
        App.ScaleX = App.ScaleY = 0.2;
        App.VideoFrameWidth = 160;
        App.VideoFrameHeight = 120;
        App.EditionLive = 1; // no bar-skin message
        App.MediaFilePattern = "*.mp4";
        // Folders 2 and 10 belong to the categories that the test gives to the show and to the
        // filler block.
        Settings.run.CategoryFolders[2] = "C:\\media";
        Settings.run.CategoryFolders[10] = "C:\\fillers";
        QDir().mkpath(drives.drive('C') + "/Pellior3/PlayLogs");
    }
    ~SpecialEntriesEndToEnd() override { Links::resetAll(); }

    void makeClip(const QString& relative, int seconds)
    {
        const QString path = drives.drive('C') + "/" + relative;
        QDir().mkpath(QFileInfo(path).path());
        // The leading colons pick the free function instead of this member. A failed ASSERT leaves
        // only this helper, not the test that called it.
        ASSERT_TRUE(::makeClip(path, { .seconds = double(seconds) }));
    }
    static PlaylistEntry entry(const QString& file, int cat, int duration, const QDateTime& time)
    {
        PlaylistEntry e;
        e.Time = TimeText::full(time);
        e.File = file;
        // Duration and category are narrowed to 16 bits, so values above 32767 do not fit.
        e.Duration = qint16(duration);
        e.CAT = qint16(cat);
        return e;
    }
    int queueCount() { return QueueFile::count(QueueFile::currentPath()); }

    TempDrives drives;
};

}

TEST_F(SpecialEntriesEndToEnd, FillerBlockThenComingUpListThenTheAnnouncedEntry)
{
    makeClip("fillers/f1.mp4", 1);
    makeClip("fillers/f2.mp4", 1);
    makeClip("media/show.mp4", 3);
    // All times hang on this one reading: the filler starts now and lasts 4 seconds, the list is
    // due at 4 seconds, and the show is announced for 60 seconds ahead.
    const QDateTime now = TimeText::now();
    PlaylistEntry show = entry("show.mp4", 2, 3, now.addSecs(60));
    show.COMT = 1;
    PlaylistFile::write("C:\\Pellior3\\PlayList.Ref",
        { entry("FILLER - Music", 10, 4, now), entry("COMING UP", 98, 15, now.addSecs(4)), show });

    // The window takes ownership of the player, so this pointer is good only while the window
    // lives.
    auto* cadmer = new CadmerPlayer;
    auto* window = new frmPlay(std::unique_ptr<Cadmer>(cadmer), std::make_unique<CadmerDouble>());
    installWindowFillers(window);
    window->Form_Load();

    // The block runs to its stop time, then the list goes on air.
    ASSERT_TRUE(serveUntil([&] { return window->comingUp().tmrFullCU->isActive(); }))
        << MessageSink::shown().join("|").toStdString();
    // The filler and the list have both left the queue, and only the show remains.
    EXPECT_EQ(queueCount(), 1);
    FileWriteQueue::drain();
    const QStringList log
        = TextFile::readLines("C:\\Pellior3\\PlayLogs\\" + Vb::logDateName(QDate::currentDate()) + ".txt");
    // Matches lines such as "FIL - 07/03/2026 10:00:00  -  C:\fillers\f1.mp4 - FILLER".
    const QStringList fillers = log.filter(
        QRegularExpression(R"(^FIL - \d\d/\d\d/\d{4} \d\d:\d\d:\d\d  -  C:\\fillers\\f[12]\.mp4 - FILLER$)"));
    // The clips last one second each, so a block of 4 seconds has to start more than one.
    EXPECT_GE(fillers.size(), 2) << log.join("\n").toStdString();
    EXPECT_EQ(window->ShockwaveFlash1->GetVariable("textfield1"), "show");
    EXPECT_EQ(window->ShockwaveFlash1->GetVariable("txttime1"), now.addSecs(60).toString("HH:mm"));

    // The composed output shows the list over black.
    window->comingUp().tmrFullCU_Timer();
    const QImage frame = cadmer->composeNextFrame();
    int bright = 0, black = 0;
    for (int y = 0; y < frame.height(); ++y)
        for (int x = 0; x < frame.width(); ++x) {
            const QColor c(frame.pixel(x, y));
            // Each comparison adds 0 or 1. An empty frame leaves both counts at 0 and fails both
            // checks below.
            bright += c.lightness() > 160;
            black += c.lightness() < 16;
        }
    EXPECT_GT(bright, 20);
    EXPECT_GT(black, frame.width() * frame.height() / 2);

    // The movie's "end": the announced entry plays full screen and to its end.
    window->ShockwaveFlash1->GotoFrame(window->ShockwaveFlash1->TotalFrames() - 1);
    window->ShockwaveFlash1->advanceFrame();
    EXPECT_FALSE(window->comingUp().tmrFullCU->isActive());
    ASSERT_TRUE(serveUntil([&] { return cadmer->MediaInfo().contains("show.mp4"); }));
    ASSERT_TRUE(serveUntil([&] { return queueCount() == 0; }));
    FileWriteQueue::drain();
    const QStringList after
        = TextFile::readLines("C:\\Pellior3\\PlayLogs\\" + Vb::logDateName(QDate::currentDate()) + ".txt");
    EXPECT_EQ(after.filter(QRegularExpression(R"(^MVL - .*  -  show\.mp4 - )")).size(), 1);
    window->unloadWindow();
    // The condition never holds, so this simply serves events for 100 ms after the unload.
    serveUntil([] { return false; }, 100);
}
