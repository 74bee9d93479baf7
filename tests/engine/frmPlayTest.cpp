/*
 * Runs the output window against recording players and a temporary C: drive, and checks what a
 * load, a timer tick and an unload leave on the player, in the settings and on disk. A test first
 * sets the globals App and Settings and installs its fake links, then builds a window with make()
 * and calls Form_Load, which reads them. Results are read back through double1, the message sink
 * and the files. The globals outlive a window, so the fixture resets them before each test, and a
 * test that changes them midway must build another window to see the effect.
 */
#include "common/TempDrives.h"
#include "core/AppGlobals.h"
#include "core/Settings.h"
#include "core/StartUp.h"
#include "engine/Links.h"
#include "engine/LiveLink.h"
#include "engine/NewsLink.h"
#include "engine/OperatorLink.h"
#include "engine/OverlaysLink.h"
#include "engine/OutputRegistration.h"
#include "playlist/OutputWindow.h"
#include "playlist/SessionState.h"
#include "engine/PlayoutQueue.h"
#include "engine/frmPlay.h"
#include "render/AnimatedGif.h"
#include "media/CadmerDouble.h"
#include "platform/FileWriteQueue.h"
#include "render/FlashMovie.h"
#include "platform/MessageSink.h"
#include "core/PlaylistFile.h"

#include "platform/VbValue.h"
#include "support/LinkFakes.h"
#include "support/ServeUntil.h"

#include <QCoreApplication>
#include <QCursor>
#include <QDir>
#include <QLabel>
#include <QMouseEvent>
#include <QWindow>
#include <atomic>
#include <QTimer>
#include <QFile>
#include <QElapsedTimer>
#include <gtest/gtest.h>

namespace {

// Gives each test the same start: a 1024-wide news edition, an empty playlist and the bar skin in
// place. A load with nothing added therefore shows no message, and a test changes only what it is
// about.
class OutputWindowTest : public testing::Test {
protected:
    OutputWindowTest()
    {
        // App, Settings and Links are shared by the whole process. They are reset before the
        // values below are set, since a later reset would undo them.
        StartUp::resetShared();
        Links::resetAll();
        App.DataFolder = "C:\\Pellior3";
        // 1.28 turns an 800 by 600 layout into 1024 by 768. Sizes expected further down carry this
        // factor, such as 108 x 1.28 = 138.24, seen as 138.
        App.ScaleX = 1.28;
        App.ScaleY = 1.28;
        App.Resolution = 1024;
        App.VideoFrameWidth = 720;
        App.VideoFrameHeight = 576;
        App.EditionNews = 1;
        App.EditionDisplayName = "Pellior 3";
        Settings.nowNext.BarSkin = "C:\\Pellior3\\skins\\videobar\\YouAre390-Pink.swf";
        for (const char* folder : { "PlayLogs", "info1", "info2", "info4", "MP3", "logos1", "skins/videobar" })
            QDir().mkpath(data(folder));
        // Three bytes are enough, the signature of an uncompressed Flash file: the tests look at
        // whether the skin is there and which path was loaded, not at its picture.
        TempDrives::writeFile(data("skins/videobar/YouAre390-Pink.swf"), "FWS");
        PlaylistFile::write("C:\\Pellior3\\PlayList.Ref", {});
        MessageSink::clear();
    }

    QString data(const QString& relative) const { return drives.drive('C') + "/Pellior3/" + relative; }

    // Builds a window without loading it, so a test can still change settings before it calls
    // Form_Load. The window owns both players. double1 keeps a plain pointer to the first one and
    // is moved to the newest window's player by each call.
    std::unique_ptr<frmPlay> make()
    {
        auto* player = new CadmerDouble;
        double1 = player;
        return std::make_unique<frmPlay>(std::unique_ptr<Cadmer>(player), std::make_unique<CadmerDouble>());
    }

    TempDrives drives;
    // Not owned. It is valid only while the window from the latest make() lives, so calls must be
    // read before that window goes.
    CadmerDouble* double1 = nullptr;
};

}

TEST_F(OutputWindowTest, PlayerModeTable)
{
    // The first four fields are what goes in, the rest what the player must have been given after
    // the load.
    struct Case {
        qint16 native, hd, refHz;
        quint8 soundCard;
        int outputMode, routing, rate, volume;
        bool option;
        QSize size;
    };
    // With native 0 the picture is 1024 by 768 at volume 100, and the rate is RefHz, or 50 when
    // that is 0. With native 1 it takes the 720 by 576 frame and the volume from DecklinkVol.
    // There RefHz 60 still gives rate 25 with the option on, while hd 1 gives 50 with it off.
    // Routing is 1 only in native mode without the sound card.
    const Case cases[] = {
        { 0, 0, 0, 0, 0, 0, 50, 100, false, QSize(1024, 768) },
        { 0, 0, 60, 1, 0, 0, 60, 100, false, QSize(1024, 768) },
        { 1, 0, 60, 0, 2, 1, 25, 80, true, QSize(720, 576) },
        { 1, 0, 60, 1, 2, 0, 25, 80, true, QSize(720, 576) },
        { 1, 1, 0, 0, 2, 1, 50, 80, false, QSize(720, 576) },
    };
    for (const Case& c : cases) {
        App.NativeResolutionMode = c.native;
        App.EditionHD = c.hd;
        Settings.playout.RefHz = c.refHz;
        Settings.playout.RenderSoundCard = c.soundCard;
        // Differs from the 100 of the other mode, so the volume shows which source was used.
        Settings.playout.DecklinkVol = 80;
        auto window = make();
        window->Form_Load();
        const auto& p = double1->properties();
        EXPECT_EQ(p.outputMode, c.outputMode) << c.native << c.hd;
        EXPECT_EQ(p.audioRouting, c.routing) << c.native << c.hd;
        EXPECT_EQ(p.refreshRate, c.rate) << c.native << c.hd;
        EXPECT_EQ(p.volume, c.volume) << c.native << c.hd;
        EXPECT_EQ(p.outputOption, c.option) << c.native << c.hd;
        EXPECT_EQ(p.referenceWidth, 720);
        EXPECT_EQ(p.inputInterlaced, 1);
        EXPECT_EQ(p.newsOption, 1);
        EXPECT_EQ(window->Cadmer1().widget()->size(), c.size) << c.native << c.hd;
        // A rate of 0 is not just replaced for the player: the load writes 50 back into the
        // settings. RefHz is set again for each row, so this does not leak into the next.
        if (c.refHz == 0) {
            EXPECT_EQ(Settings.playout.RefHz, 50);
        }
    }
}

TEST_F(OutputWindowTest, StreamEditionOutputsEightyBySixty)
{
    // The fixture switches the news edition on, so it has to go off before another edition is
    // chosen.
    App.EditionNews = 0;
    App.EditionStream = 1;
    auto window = make();
    window->Form_Load();
    EXPECT_EQ(App.OutputWidth, 80);
    EXPECT_EQ(App.OutputHeight, 60);
    // 768 is 600 x 1.28, the full height of the scaled layout, so the window begins just below it.
    EXPECT_EQ(window->y(), 768);
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(window->Cadmer1().widget()->isVisible());
    EXPECT_EQ(window->Cadmer1().widget()->size(), QSize(80, 60));
    EXPECT_EQ(double1->properties().referenceWidth, 80);
    EXPECT_EQ(double1->properties().refreshRate, 50);
}

TEST_F(OutputWindowTest, LoadGoesPastMissingFoldersAndStartsTheSession)
{
    // Only the folder of category 2 is made. The entry's CAT picks the index into CategoryFolders,
    // and the player must get that folder joined with the file name.
    QDir().mkpath(drives.drive('C') + "/cat2");
    TempDrives::writeFile(drives.drive('C') + "/cat2/m.mpg", "m");
    Settings.run.CategoryFolders[2] = "C:\\cat2";
    PlaylistEntry e;
    e.File = "m.mpg";
    e.CAT = 2;
    e.Time = "07/03/2026 10:00:00";
    PlaylistFile::write("C:\\Pellior3\\PlayList.Ref", { e });
    auto window = make();
    window->Form_Load();
    EXPECT_EQ(double1->main().source, "C:\\cat2\\m.mpg");
    EXPECT_TRUE(double1->main().playing);
    EXPECT_EQ(frmPlay::OutputWindowLoaded, 1);
    EXPECT_TRUE(window->Timer1->isActive());
    EXPECT_TRUE(window->tmrPlayPoints->isActive());
    EXPECT_TRUE(MessageSink::shown().isEmpty()) << MessageSink::shown().join("|").toStdString();
    EXPECT_TRUE(window->FileLogo[1].isEmpty());

    // The holders stack under the player, the scroll box and the channel logo on top.
    const QObjectList& children = window->children();
    // Qt keeps child widgets in stacking order, the last one on top. The list also holds children
    // that are not widgets, so those are left out before the last three names are compared.
    QStringList order;
    for (QObject* child : children)
        if (child->isWidgetType()) order << child->objectName();
    EXPECT_EQ(order.mid(order.size() - 3), (QStringList { "Cadmer1", "Chanlive", "picFLCContainer" }));
}

TEST_F(OutputWindowTest, BarSkinMessageAndLoadFailure)
{
    // The program's own skin missing from a fresh data folder is only logged.
    QFile::remove(data("skins/videobar/YouAre390-Pink.swf"));
    // The window is a temporary and is gone at the end of the statement. Its messages stay in the
    // sink, which is why they can be checked afterwards.
    make()->Form_Load();
    EXPECT_TRUE(MessageSink::shown().isEmpty());

    // A skin the operator chose is asked for.
    Settings.nowNext.BarSkin = "C:\\Pellior3\\skins\\videobar\\Chosen.swf";
    make()->Form_Load();
    EXPECT_EQ(MessageSink::shown(),
        QStringList { "The Flash File C:\\Pellior3\\skins\\videobar\\Chosen.swf is missing... Please copy it to "
                      "the Skins folder" });

    // The chosen skin is still missing here, yet the live edition does not ask for it. The sink is
    // emptied first so that the earlier message cannot count.
    MessageSink::clear();
    App.EditionNews = 0;
    App.EditionLive = 1;
    make()->Form_Load();
    EXPECT_TRUE(MessageSink::shown().isEmpty());

    struct Operator : FakeOperatorLink {
        int failed = 0;
        void loadFailed() override { ++failed; }
    };
    // Links takes ownership. The plain pointer is kept to read the counter and holds as long as
    // this link stays installed.
    auto* operatorLink = new Operator;
    Links::install<OperatorLink>(std::unique_ptr<OperatorLink>(operatorLink));
    App.ScaleX = 1e12; // no output width can hold it
    const QString log = data("PlayLogs/" + Vb::logDateName(QDate::currentDate()) + ".txt");
    // The loads above may have written today's log. It is removed so that its absence at the end
    // speaks for the failed load alone.
    QFile::remove(log);
    auto window = make();
    window->Form_Load();
    // The 6 is Visual Basic's overflow error number, raised by the huge scale. The load reports it
    // to the operator and to the link once, and does not throw out of Form_Load.
    EXPECT_EQ(MessageSink::shown(), QStringList { "Error when Loading the Output Window FLOAD 6" });
    EXPECT_EQ(operatorLink->failed, 1);
    EXPECT_FALSE(QFile::exists(log));
}

TEST_F(OutputWindowTest, LoadSetsUpTheFlashControls)
{
    QDir().mkpath(data("skins/timebox"));
    TempDrives::writeFile(data("skins/timebox/timebox.swf"), "FWS");
    Settings.playout.ShowTimeBox = 1;
    Settings.positions.CLOCKLEFT = 600;
    Settings.positions.CLOCKTOP = 20;
    Settings.nowNext.VANTREOID = "4411";
    Settings.nowNext.ShowPolls = 1;
    Settings.nowNext.PollQn = "Rain today?";
    // These two fakes count calls, so the test can tell one score request and one toggle from none
    // or several.
    struct Poll : FakeOverlaysLink {
        int scoreRequests = 0;
        QString PollShortCode() override { return "56767"; }
        void tmrPOLL_Timer() override { ++scoreRequests; }
    };
    struct Operator : FakeOperatorLink {
        int pollToggles = 0;
        void cmdSMSPoll_Click() override { ++pollToggles; }
    };
    auto* poll = new Poll;
    auto* operatorLink = new Operator;
    Links::install<OverlaysLink>(std::unique_ptr<OverlaysLink>(poll));
    Links::install<OperatorLink>(std::unique_ptr<OperatorLink>(operatorLink));
    const int& scoreRequests = poll->scoreRequests;
    const int& pollToggles = operatorLink->pollToggles;
    auto window = make();
    // The load is timed because the movie's clock runs during it, which decides how far the poll
    // may have got by the check below.
    QElapsedTimer loading;
    loading.start();
    window->Form_Load();
    const qint64 loadMs = loading.elapsed();

    EXPECT_EQ(window->shockYouAreBar->Movie(), data("skins/videobar/YouAre390-Pink.swf"));
    EXPECT_EQ(window->shockYouAreBar->WMode(), "Transparent");
    EXPECT_EQ(window->shockYouAreBar->geometry(), QRect(0, 0, 390, 130));
    EXPECT_FALSE(window->ShockwaveFlash1->Playing());

    // Clock box: the skin, its texts and timer, scaled 108 x 22 at the clock position.
    FlashMovie* clock = window->ShockwaveTimeBox;
    EXPECT_EQ(clock->Movie(), data("skins/timebox/timebox.swf"));
    EXPECT_FALSE(clock->EmbedMovie());
    EXPECT_TRUE(clock->Playing());
    EXPECT_EQ(clock->GetVariable("txttime"), Vb::ampmTime(QTime::currentTime()));
    EXPECT_EQ(clock->GetVariable("txtDate").size(), 6); // "Mar 07"
    EXPECT_TRUE(window->Timer4->isActive());
    // 108 x 1.28 = 138.24 and 22 x 1.28 = 28.16, both cut to whole pixels. The position 600, 20 is
    // taken from the settings as it stands, without the factor.
    EXPECT_EQ(clock->size(), QSize(138, 28));
    EXPECT_EQ(window->PicShockwaveTimeBox->geometry(), QRect(600, 20, 138, 28));

    // Poll: its lines, one score request, the operator's toggle, frame 1 playing.
    EXPECT_EQ(window->shockPoll->GetVariable("txtLine1"), "Rain today?");
    // 4411 comes from the settings and 56767 from the overlays link, so this one line shows that
    // both were read.
    EXPECT_EQ(window->shockPoll->GetVariable("txtLine2"), "For Yes type \rCORVANE 4411 Y\rand Send it to 56767");
    for (const char* line : { "txtLine3", "txtLine4", "txtLine5" })
        EXPECT_EQ(window->shockPoll->GetVariable(line), "For No type \rCORVANE 4411 N\rand Send it to 56767");
    EXPECT_EQ(scoreRequests, 1);
    EXPECT_EQ(pollToggles, 1);
    EXPECT_TRUE(window->tmrPOLL->isActive());
    EXPECT_TRUE(window->shockPoll->Playing());
    // Sent to frame 1; its 25 fps clock may have moved on while the rest of the load ran.
    EXPECT_LE(window->shockPoll->FrameNum(), 1 + int(loadMs / 40));

    EXPECT_EQ(window->shockcricketscore->GetVariable("txtLine1"), "CRICKET");
    EXPECT_EQ(window->shockcricketscore->GetVariable("txtLine2"), "SCORE");
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(window->AniGIF1[i]->BackColor(), 0x100010);

    // Both timers were running after the load, so finding them stopped shows that the unload did
    // it.
    window->Form_Unload();
    EXPECT_FALSE(window->tmrPOLL->isActive());
    EXPECT_FALSE(window->Timer4->isActive());

    // Without the skin or the clock the box stays empty; the video edition has its own size.
    Settings.playout.ShowTimeBox = 0;
    Settings.nowNext.ShowPolls = 0;
    App.EditionVideo = 1;
    QFile::remove(data("skins/timebox/timebox.swf"));
    // The new window is built before the assignment destroys the old one, so for a moment both
    // exist. The old one has been unloaded already.
    window = make();
    window->Form_Load();
    EXPECT_TRUE(window->ShockwaveTimeBox->Movie().isEmpty());
    EXPECT_FALSE(window->Timer4->isActive());
    EXPECT_EQ(window->PicShockwaveTimeBox->size(), QSize(75, 240));
    EXPECT_FALSE(window->tmrPOLL->isActive());
    // Still the one toggle from the first load: with polls off the second load adds none.
    EXPECT_EQ(pollToggles, 1);
}

TEST_F(OutputWindowTest, BreakingNewsMarksAndLayerFollowTheSession)
{
    Settings.news.BnewsAutoStart = 1;
    struct News : FakeNewsLink {
        // Keeps every value in the order it came, so a missing, repeated or swapped mark shows in
        // the final comparison.
        QList<int> wanted;
        QString kind;
        void setBreakingNewsWanted(int value) override { wanted << value; }
        QString BreakingNewsTemplateKind() override { return kind; }
    };
    auto* news = new News;
    Links::install<NewsLink>(std::unique_ptr<NewsLink>(news));
    const QList<int>& wanted = news->wanted;
    for (const char* kind : { "SWF", "PNG" }) {
        news->kind = kind;
        auto window = make();
        window->Form_Load();
        double1->takeCalls(); // the unload's clears alone
        window->Form_Unload();
        const int cleared = double1->calls().filter("SetSequenceLayer").size();
        // A PNG template has one sequence layer more to clear than the Flash one.
        EXPECT_EQ(cleared, QString(kind) == "PNG" ? 6 : 5) << kind;
    }
    // A 1 from each load and a 0 from each unload, for two kinds. Each window is also destroyed
    // after its explicit Form_Unload, and that adds no second 0.
    EXPECT_EQ(wanted, (QList<int> { 1, 0, 1, 0 }));
}

TEST_F(OutputWindowTest, StartChoiceFollowsTheSessionFlags)
{
    struct Live : FakeLiveLink {
        int starts = 0;
        void LiveStart() override { ++starts; }
    };
    struct Operator : FakeOperatorLink {
        int requested = 1;
        int LiveSessionRequested() override { return requested; }
    };
    auto* live = new Live;
    auto* operatorLink = new Operator;
    Links::install<LiveLink>(std::unique_ptr<LiveLink>(live));
    Links::install<OperatorLink>(std::unique_ptr<OperatorLink>(operatorLink));
    // Stays on for both loads, so the live request is the only thing that changes between them.
    Settings.playout.TimeBasedPlayout = 1;
    make()->Form_Load();
    EXPECT_EQ(live->starts, 1);

    operatorLink->requested = 0;
    auto window = make();
    window->Form_Load();
    // The counter belongs to the link and carries over from the first window, so 1 means that this
    // load did not start live.
    EXPECT_EQ(live->starts, 1);
    EXPECT_TRUE(double1->calls().filter("Open").isEmpty());
}

TEST_F(OutputWindowTest, UnloadWritesFooterAndCheckpoints)
{
    Settings.playout.DebugVersion = 1;
    struct Operator : FakeOperatorLink {
        // Starts at 1 so that the 0 expected later can only come from a call.
        int onAir = 1;
        void setOnAirFlag(int value) override { onAir = value; }
    };
    auto* operatorLink = new Operator;
    Links::install<OperatorLink>(std::unique_ptr<OperatorLink>(operatorLink));
    const int& onAir = operatorLink->onAir;
    auto window = make();
    window->Form_Load();
    window->Form_Unload();
    EXPECT_EQ(onAir, 0);
    EXPECT_EQ(frmPlay::OutputWindowLoaded, 0);
    EXPECT_FALSE(window->Timer1->isActive());
    EXPECT_EQ(double1->calls().filter("Stop()").size(), 1);
    // The whole file is compared: ten checkpoints in order, so a step of the unload that is
    // skipped, repeated or moved makes the test fail.
    EXPECT_EQ(TempDrives::readFile(data("PlayLogs/DEBUG.txt")),
        "CSS-10.A\r\nCSS-10.B\r\nCSS-10.C\r\nCSS-10.D\r\nCSS-10.E\r\nCSS-10.F\r\nCSS-10.G\r\nCSS-10.H\r\nCSS-10.I\r\n"
        "CSS-10.J\r\n");
    const QByteArray log = TempDrives::readFile(data("PlayLogs/" + Vb::logDateName(QDate::currentDate()) + ".txt"));
    EXPECT_TRUE(log.startsWith(" \r\nSESSION PLAY LOG\r\n"));
    EXPECT_TRUE(log.contains("SESSION OVER AT "));
}

TEST_F(OutputWindowTest, TimersWriteStatusAndCount)
{
    auto window = make();
    window->Form_Load();
    // 125.5 is rounded to 126 for both the file and the resume position. The levels 10 and 20 give
    // 60, twice their sum, as 1 and 2 give 6 in the next test.
    double1->setMediaPosition(125.5);
    double1->setAudioLevels(10, 20);
    window->tmrPlayPoints_Timer();
    // The tick only queues its writes. Without the drain the files might be read before they are
    // written.
    FileWriteQueue::drain();
    EXPECT_EQ(TempDrives::readFile(data("point.txt")), " 126 \r\n");
    EXPECT_EQ(TempDrives::readFile(data("au.txt")), " 60 \r\n");
    EXPECT_EQ(Settings.run.PlayPosition, 126);
    // The label's text is itself the counter: the tick reads it, adds one and writes it back.
    window->lblTimeCount->setText("41");
    window->tmrSeconds_Timer();
    EXPECT_EQ(window->lblTimeCount->text(), "42");
}

// At rest nothing is written: a file is rewritten when its number changes or
// when something touched the data folder (the file gone, written over).
TEST_F(OutputWindowTest, StatusFilesAreWrittenWhenTheirNumberOrTheFolderChanges)
{
    auto window = make();
    window->Form_Load();
    // Atomic so that the count holds even when the hook is called from another thread.
    std::atomic<int> writes { 0 };
    FileWriteQueue::setBeforeEachWrite([&](const QString& local) {
        if (local.endsWith("point.txt") || local.endsWith("au.txt")) ++writes;
    });
    // Runs one timer tick and returns how many status files it wrote. The drain comes before the
    // count is read, and the events come last so that a folder change is known to the following
    // tick.
    const auto tick = [&] {
        const int before = writes;
        window->tmrPlayPoints_Timer();
        FileWriteQueue::drain();
        QCoreApplication::processEvents(); // what the folder's watch tells
        return writes - before;
    };
    double1->setMediaPosition(12);
    double1->setAudioLevels(1, 2);
    EXPECT_EQ(tick(), 2);
    // The writes touched the folder: the next tick finds the files as it left them.
    ASSERT_TRUE(serveUntil([&] { return tick() == 0; }));
    EXPECT_EQ(tick() + tick() + tick(), 0);
    // 13.2 rounds to 13, a new number, so the position file is written. The levels are unchanged
    // and their file is left alone, hence one write and not two.
    double1->setMediaPosition(13.2);
    EXPECT_EQ(tick(), 1);
    EXPECT_EQ(TempDrives::readFile(data("point.txt")), " 13 \r\n");
    // That write touched the folder too. Waiting for a quiet tick makes sure that what is written
    // next is caused by the removal below.
    ASSERT_TRUE(serveUntil([&] { return tick() == 0; }));

    QFile::remove(data("point.txt"));
    QFile::remove(data("au.txt"));
    // The notice of the removal arrives through the event loop at no fixed moment, so ticks are
    // repeated until both files are back.
    ASSERT_TRUE(serveUntil([&] {
        tick();
        return QFile::exists(data("point.txt")) && QFile::exists(data("au.txt"));
    }));
    EXPECT_EQ(TempDrives::readFile(data("point.txt")), " 13 \r\n");
    EXPECT_EQ(TempDrives::readFile(data("au.txt")), " 6 \r\n");
    // The hook holds a reference to the local counter and must be gone before the test returns.
    FileWriteQueue::setBeforeEachWrite({});
}

// The cursor is parked as it moves onto the output window, and the seconds'
// tick no longer asks where it is.
TEST_F(OutputWindowTest, TheCursorIsParkedWhenItMovesOverTheOutput)
{
    auto window = make();
    window->setGeometry(800, 0, 720, 576); // on the second display
    window->show();
    // The native window exists and is exposed only some time after show(), and the mouse event
    // below is sent to that window.
    ASSERT_TRUE(serveUntil([&] { return window->windowHandle() && window->windowHandle()->isExposed(); }));
    QCursor::setPos(1000, 100);
    window->tmrSeconds_Timer();
    EXPECT_EQ(QCursor::pos(), QPoint(1000, 100));
    // The two points agree: 200 inside a window placed at 800 is 1000 on the desktop.
    QMouseEvent move(QEvent::MouseMove, QPointF(200, 100), QPointF(1000, 100), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window->windowHandle(), &move);
    // 400 is the middle of a first display 800 wide. The height of 100 is kept.
    EXPECT_EQ(QCursor::pos(), QPoint(400, 100));
}

TEST(OutputWindowCursor, ParksOnlyBeyondThePrimaryWidth)
{
    // One pixel past the width parks the cursor at half of it, 1920 / 2 = 960. At the width itself
    // or below the answer is -1, meaning the cursor stays where it is.
    EXPECT_EQ(frmPlay::parkedCursorX(1921, 1920), 960);
    EXPECT_EQ(frmPlay::parkedCursorX(1920, 1920), -1);
    EXPECT_EQ(frmPlay::parkedCursorX(100, 1920), -1);
}

TEST_F(OutputWindowTest, OperatorWindowLoadsAndUnloadsTheRegisteredWindow)
{
    registerOutputWindow();
    // Set beforehand so that the 0 after the block proves the unload cleared it.
    Session.OnAirFlag = 1;
    {
        // load() both creates and loads the window through the registered factory. Leaving the
        // block destroys it, and that alone has to run the unload, since Form_Unload is not called
        // here.
        std::unique_ptr<OutputWindow> output = OutputWindows::load();
        EXPECT_EQ(output->widget()->objectName(), "frmPlay");
        EXPECT_EQ(frmPlay::OutputWindowLoaded, 1);
        Session.ClipOverLive = 1;
    }
    EXPECT_EQ(frmPlay::OutputWindowLoaded, 0);
    EXPECT_EQ(Session.OnAirFlag, 0);
    EXPECT_EQ(Session.ClipOverLive, 0) << "a clip over live outlives its output";
    // The factory is shared by the process, so it is taken away before other tests run.
    OutputWindows::setFactory({});
    Links::resetAll();
}

TEST_F(OutputWindowTest, PlaysTheQueueWithEverySubsystemAbsent)
{
    Links::resetAll();
    PlaylistEntry entry;
    entry.Time = "07/03/2026 10:00:00";
    entry.File = "Alpha.mpg";
    entry.Duration = 60;
    entry.CAT = 1;
    Settings.run.CategoryFolders[1] = "C:\\Media";
    QDir().mkpath(drives.drive('C') + "/Media");
    TempDrives::writeFile(drives.drive('C') + "/Media/Alpha.mpg", "x");
    // The same entry twice: one to play and finish, one that must remain.
    PlaylistFile::write("C:\\Pellior3\\PlayList.Ref", { entry, entry });

    auto window = make();
    window->Form_Load();
    EXPECT_EQ(double1->main().source, "C:\\Media\\Alpha.mpg");
    // The end of the film is signalled by hand. The queue file is read straight afterwards with no
    // event loop in between, so the entry must be popped within the signal itself.
    emit double1->MediaEnded();
    EXPECT_EQ(PlaylistFile::read("C:\\Pellior3\\PlayList.Ref").size(), 1);
    window->Form_Unload();
    EXPECT_TRUE(MessageSink::shown().isEmpty()) << MessageSink::shown().join("|").toStdString();
}
