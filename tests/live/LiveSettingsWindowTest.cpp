// The live input settings window and the stream-link resolver.
#include "LiveFixture.h"
#include "live/LinkResolver.h"
#include "live/frmTV.h"
#include "support/ServeUntil.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

namespace {

// Checks that the live input settings window loads, validates and stores one input's settings, and
// that Update turns a web page address into a stream link. The fixture fills Settings.live and the
// device strings, and open() then loads the real window over a recording preview. A test edits
// controls, presses OK or Exit, and compares the settings, the ini lines, the recorded player
// calls and the messages. Resolver tests put small shell scripts where the window looks for its
// program, so they need waitFor() before reading a result. After OK or Exit the window lives on
// until events are processed.
class LiveSettingsWindow : public LiveFixture {
protected:
    LiveSettingsWindow()
    {
        // A device name counts only when a semicolon ends it, so this string gives three cards, at
        // indexes 0 to 2.
        videoDevices = "Cam One;Microsoft DV Camera;Blackmagic WDM Capture;";
        audioDevices = "Mic;Line In;";
        Settings.live.FriendlyName1 = "Studio";
        Settings.live.InCardNo = 0;
        // Stored numbers are list positions: input 1 shows as "Composite" and audio 1 as "Line
        // In".
        Settings.live.InputNo = 1;
        Settings.live.AudioCardNo = 1;
        Settings.live.InWidth = 720;
        Settings.live.InHeight = 576;
        Settings.live.InInterlace = 1;
        Settings.live.IPAddress1 = "https://www.youtube.com/watch?v=abc";
        Settings.live.YTAddress1 = "10.1.1.1";
        Settings.live.UseIPLive = 1;
        Settings.live.FriendlyName2 = "Field";
        Settings.live.InCardNo2 = 2;
        Settings.live.InputNo2 = 0;
        // 100 is the number stored when the card brings its own sound, so it is not a position in
        // the audio list.
        Settings.live.AudioCardNo2 = 100;
        Settings.live.InWidth2 = 640;
        Settings.live.InHeight2 = 480;
        Settings.live.IPAddress2 = "10.1.1.1";
    }

    // The input number has to be set before the load, because the window fills its controls for
    // that input while loading. The reference is good only until the window is unloaded.
    frmTV& open(int input)
    {
        Live.LiveSettingsInput = qint16(input);
        return *Forms::load<frmTV>(frmTV::WindowName);
    }
    // The cast is unchecked and relies on the fixture having put a CadmerDouble in the window.
    // takeCalls() also empties the record, so each check sees only the calls made since the last
    // one.
    CadmerDouble& preview(frmTV& window) { return static_cast<CadmerDouble&>(*window.Cadmer1); }

    // A resolver program in the program folder that prints `output`.
    void resolverPrints(const QByteArray& output)
    {
        const QString script = drives.programDir() + "/ssink";
        // The output becomes printf's format inside single quotes: a backslash escape is expanded
        // by the script, while a quote or percent sign in it would change the script.
        TempDrives::writeFile(script, "#!/bin/sh\nprintf '" + output + "'\n");
        // Without the right to execute, Update would pass over this script and run yt-dlp instead.
        QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // The resolver runs as a separate process, so its end is seen only while events are served.
    // The last processEvents() lets work queued at that end run before the caller looks at the
    // results. Callers assert the returned value, so a run that never ended stops the test there.
    static bool waitFor(LinkResolver& resolver)
    {
        const bool done = serveUntil([&resolver] { return !resolver.running(); });
        QCoreApplication::processEvents();
        return done;
    }
    // What OK wrote, each key=value line of [General] in file order.
    QStringList written()
    {
        QStringList lines = iniLines();
        lines.removeAll("[General]");
        return lines;
    }
};

}

TEST_F(LiveSettingsWindow, LoadFillsTheInputAndMarksCardsInUse)
{
    Live.CaptureCardInUse[1] = 1;
    frmTV& window = open(1);
    EXPECT_EQ(window.windowTitle(), "Pellior 3 - Live Settings");
    EXPECT_EQ(window.lblInputNumber->text(), "1");
    EXPECT_EQ(window.txtFrName->text(), "Studio");
    EXPECT_TRUE(window.chkUseIP->isChecked());
    EXPECT_EQ(window.txtIPAddress->text(), "https://www.youtube.com/watch?v=abc");
    EXPECT_EQ(window.txtWidth->text(), "720");
    EXPECT_TRUE(window.chkInterlace->isChecked());
    QStringList cards;
    for (int i = 0; i < window.cboCard->count(); ++i)
        cards << window.cboCard->itemText(i);
    // The name is replaced but the entry stays, so list positions still equal card numbers:
    // "Blackmagic WDM Capture" is still 2.
    EXPECT_EQ(cards, QStringList({ "Cam One", "IN USE", "Blackmagic WDM Capture" }));
    EXPECT_EQ(window.cboCard->currentIndex(), 0);
    EXPECT_EQ(window.cboInputNo->currentText(), "Composite");
    EXPECT_EQ(window.cmbAudio->currentText(), "Line In");
    EXPECT_FALSE(window.SSTab1->isTabVisible(1));
    EXPECT_TRUE(window.cmdStart->isEnabled());
    // Only the first seven calls are compared, so whatever loading does after the two device
    // queries is left open.
    EXPECT_EQ(preview(window).takeCalls().mid(0, 7),
        QStringList({ "InputInterlaced = 1", "OutputMode = 0", "AudioRouting = 0", "OutputOption = False",
            "RefreshRate = 25", "DeviceList(0)", "DeviceList(1)" }));

    // The stored card in use: the picture in place of the preview, no Start.
    window.cboCard->setCurrentIndex(1);
    EXPECT_FALSE(window.Picture1->isHidden());
    EXPECT_TRUE(window.Cadmer1->widget()->isHidden());
    EXPECT_FALSE(window.cmdStart->isEnabled());
    // Moving to a free card undoes the picture, so the state follows the current choice and not
    // only the stored one.
    window.cboCard->setCurrentIndex(2);
    EXPECT_TRUE(window.Picture1->isHidden());

    window.cmdStart_Click();
    // Start uses what the controls show now: card 2 as just chosen, with input 1 and 720 x 576
    // from the settings. The exact match also shows that changing the card made no player call.
    EXPECT_EQ(preview(window).takeCalls(),
        QStringList({ "InputInterlaced = 1", "StartCapture(2, 1, 720, 576, 1, 0)", "Play()" }));
}

TEST_F(LiveSettingsWindow, DeviceListsAsThePlayerGivesThem)
{
    struct Case {
        const char* video;
        const char* audio;
        int cards;
        QStringList messages;
    };
    // An error text and an empty string give different messages. In "One;Two" the second name has
    // no closing semicolon, so one card is listed and no message appears. A failing audio list
    // leaves the video list usable.
    const Case cases[] = {
        { "Error: no device", "Mic;", 0, { "Video Input Device Not Found" } },
        { "One;Two", "Mic;", 1, {} },
        { "One;", "Error: none", 1, { "Audio Input Device Not Found" } },
        { "", "Mic;", 0, { "No Video Device or Video Device not free" } },
    };
    // With -1 nothing is stored, so no case depends on a stored position that its short list
    // lacks.
    Settings.live.InCardNo = -1;
    Settings.live.InputNo = -1;
    Settings.live.AudioCardNo = -1;
    for (const Case& c : cases) {
        videoDevices = c.video;
        audioDevices = c.audio;
        MessageSink::clear();
        frmTV& window = open(1);
        EXPECT_EQ(window.cboCard->count(), c.cards) << c.video;
        EXPECT_EQ(MessageSink::shown(), c.messages) << c.video;
        // Unloading here makes the next pass load a new window, which reads the device strings of
        // its own case.
        Forms::unload(frmTV::WindowName);
    }
}

TEST_F(LiveSettingsWindow, NewsProEditionShowsTheLinksTab)
{
    // The edition flags are set before open(), since the tab is shown or hidden by the time the
    // window is returned.
    App.EditionNews = 0;
    App.EditionNewsPro = 1;
    EXPECT_TRUE(open(2).SSTab1->isTabVisible(1));
}

TEST_F(LiveSettingsWindow, OkWritesInputOnesKeysInOrder)
{
    frmTV& window = open(1);
    // The operator window is brought up before OK so that its button for input 1 can take the new
    // name, checked below.
    operatorWindow();
    window.OptionLinkType[1]->setChecked(true); // an RTSP link: the resolved link is kept
    window.txtFrName->setText("Studio A");
    window.cboCard->setCurrentIndex(1); // a DV camera brings its own sound
    window.cboInputNo->setCurrentIndex(2);
    window.txtWidth->setText("640");
    // The ini file keeps the text as typed, "480px", while the setting gets the leading number,
    // 480.
    window.txtHeight->setText("480px");
    window.chkInterlace->setChecked(false);
    window.txtIPAddress->setText("rtsp://10.0.0.5/live");
    window.Command23->click();
    // The whole list is compared, so key order matters too: height comes before width and the
    // audio card comes last. YTAddress1 is the value from the fixture, untouched by OK.
    EXPECT_EQ(written(),
        QStringList({ "InCardNo=1", "InputNo=2", "InHeight=480px", "InWidth=640", "InInterlace=0",
            "FriendlyName1=Studio A", "IPAddress1=rtsp://10.0.0.5/live", "YTAddress1=10.1.1.1", "UseIPLive=1",
            "AudioCardNo=100" }));
    EXPECT_EQ(Settings.live.InHeight, 480);
    EXPECT_EQ(Settings.live.InInterlace, 0);
    EXPECT_EQ(Settings.live.AudioCardNo, 100);
    EXPECT_EQ(operatorWindow().cmdInputSet[0]->text(), "Studio A");
    // This has to be read before events are processed, because the preview goes away with the
    // window.
    EXPECT_TRUE(preview(window).takeCalls().contains("Close()"));
    QCoreApplication::processEvents();
    EXPECT_EQ(Forms::find(frmTV::WindowName), nullptr);
}

TEST_F(LiveSettingsWindow, OkWritesAnotherInputsKeysWithoutTheResolvedLink)
{
    frmTV& window = open(2);
    window.cboCard->setCurrentIndex(2); // Blackmagic brings its own sound for inputs 2-4
    window.Command23->click();
    // Each key carries the input's number, and there is no YTAddress2: of these two inputs only
    // the first writes a resolved link.
    EXPECT_EQ(written(),
        QStringList({ "InCardNo2=2", "InputNo2=0", "InHeight2=480", "InWidth2=640", "InInterlace2=0",
            "FriendlyName2=Field", "IPAddress2=10.1.1.1", "UseIPLive2=0", "AudioCardNo2=100" }));
}

TEST_F(LiveSettingsWindow, RefusedOkWritesNothing)
{
    // In this edition an rtsp address is refused, although the same address is accepted in the OK
    // test above.
    App.EditionNews = 0;
    App.EditionLive = 1;
    frmTV& window = open(1);
    window.txtIPAddress->setText("rtsp://10.0.0.5/live");
    window.Command23->click();
    EXPECT_EQ(MessageSink::shown(), QStringList({ "Invalid URL.." }));
    EXPECT_FALSE(QFile::exists(local("Pellior3/pelr.ini")));
    // A refused OK leaves the window open, so the operator can correct the entry.
    EXPECT_EQ(Forms::find(frmTV::WindowName), &window);

    window.txtIPAddress->setText("https://example.com/stream");
    // The address now passes, so the size check is reached. 40000 is above 32767, the largest
    // signed 16-bit number.
    window.txtWidth->setText("40000");
    MessageSink::clear();
    window.Command23->click();
    EXPECT_EQ(MessageSink::shown(), QStringList({ "Invalid Width or Height.." }));
    EXPECT_FALSE(QFile::exists(local("Pellior3/pelr.ini")));
    // The setting in memory is unchanged as well, so a refusal does not leave half of the entries
    // applied.
    EXPECT_EQ(Settings.live.InWidth, 720);
}

TEST_F(LiveSettingsWindow, UpdateResolvesTheVideoPageAndOkStoresTheLink)
{
    // The doubled backslashes reach the script as escapes, and its printf turns them into a real
    // CR and LF.
    resolverPrints("https://cdn.example/live/index.m3u8\\r\\n");
    TempDrives::writeFile(drives.programDir() + "/yl.txt", "old");
    frmTV& window = open(1);
    window.cmdGetYTLink->click();
    ASSERT_TRUE(waitFor(*window.resolver));
    // yl.txt holds the program's raw output, line end included, in place of the old text. The
    // setting stored by OK has the line end removed.
    EXPECT_EQ(
        TempDrives::readFile(drives.programDir() + "/yl.txt"), "https://cdn.example/live/index.m3u8\r\n");
    window.Command23->click();
    EXPECT_EQ(Settings.live.YTAddress1, "https://cdn.example/live/index.m3u8");
    EXPECT_TRUE(written().contains("YTAddress1=https://cdn.example/live/index.m3u8"));
    EXPECT_TRUE(MessageSink::shown().isEmpty());
}

TEST_F(LiveSettingsWindow, WithoutAResolvedLinkTheStoredOneStays)
{
    struct Case {
        const char* prints; // nullptr: Update is not pressed
        const char* addressAtOk;
    };
    // Three ways to have no usable link: Update was not pressed, the program printed something
    // that is no link, or the address changed after Update. In the last case the link was resolved
    // for v=abc while OK finds v=other, so it is not stored.
    const Case cases[] = {
        { nullptr, "https://www.youtube.com/watch?v=abc" },
        { "ERROR: video unavailable", "https://www.youtube.com/watch?v=abc" },
        { "https://cdn.example/index.m3u8", "https://www.youtube.com/watch?v=other" },
    };
    for (const Case& c : cases) {
        // Set again in each pass, so an overwrite in one case cannot carry over into the next.
        Settings.live.YTAddress1 = "https://cdn.example/kept.m3u8";
        MessageSink::clear();
        frmTV& window = open(1);
        if (c.prints) {
            resolverPrints(c.prints);
            window.cmdGetYTLink->click();
            ASSERT_TRUE(waitFor(*window.resolver));
        }
        // Changed after Update and before OK, because the comparison is between the address that
        // was resolved and the one present at OK.
        window.txtIPAddress->setText(c.addressAtOk);
        window.Command23->click();
        EXPECT_EQ(Settings.live.YTAddress1, "https://cdn.example/kept.m3u8") << c.addressAtOk;
        EXPECT_TRUE(written().contains("YTAddress1=https://cdn.example/kept.m3u8"));
        EXPECT_EQ(MessageSink::shown(), QStringList({ "Error in Youtube Link\nClick Update and try again" }));
        // Lets the closed window go, so the next open() starts with a new one that has no earlier
        // result.
        QCoreApplication::processEvents();
    }
}

TEST_F(LiveSettingsWindow, OnlyWebAddressesReachTheResolver)
{
    resolverPrints("https://cdn.example/index.m3u8");
    frmTV& window = open(1);
    // The third address begins with a dash, which a program would read as an option. Each is
    // refused before any process starts, with the same message, and so is an empty one.
    for (const char* address : { "rtsp://10.0.0.5/live", "file:///etc/passwd", "-g; rm -rf /", "" }) {
        MessageSink::clear();
        window.txtIPAddress->setText(address);
        window.cmdGetYTLink->click();
        EXPECT_FALSE(window.resolver->running()) << address;
        EXPECT_EQ(MessageSink::shown(),
            QStringList({ "Update takes the address of a web page (http:// or https://)" }));
    }
    // The address reaches the program as one argument, never through a shell.
    const QString script = drives.programDir() + "/ssink";
    // This script reports its argument count and first two arguments. A shell in between would
    // split the address at the space and the semicolon, and the count would no longer be 2.
    TempDrives::writeFile(script, "#!/bin/sh\nprintf '%s|%s|%s' \"$#\" \"$1\" \"$2\"\n");
    QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    window.txtIPAddress->setText("https://example.com/a b;$(touch x)");
    window.cmdGetYTLink->click();
    ASSERT_TRUE(waitFor(*window.resolver));
    EXPECT_EQ(
        TempDrives::readFile(drives.programDir() + "/yl.txt"), "2|-g|https://example.com/a b;$(touch x)");
    EXPECT_FALSE(QFile::exists(drives.programDir() + "/x"));
}

// Debian's yt-dlp takes over when the named resolver cannot run: a yt-dlp of
// the test's own, first on the search path, writes down how it was asked.
TEST_F(LiveSettingsWindow, WithoutTheNamedResolverUpdateRunsYtDlp)
{
    const QString bin = drives.root() + "/bin";
    // Writes each argument followed by a bar into "asked" beside the script, then prints a link as
    // the real program would.
    TempDrives::writeFile(bin + "/yt-dlp",
        "#!/bin/sh\nprintf '%s|' \"$@\" >\"$(dirname \"$0\")/asked\"\nprintf 'https://cdn.example/yt.m3u8\\n'\n");
    QFile::setPermissions(bin + "/yt-dlp", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Puts the folder first on PATH and restores the old value in the destructor, so it is undone
    // even when an ASSERT leaves the test early. The member "old" is initialised before the
    // constructor body changes the variable.
    struct PathFirst {
        QByteArray old = qgetenv("PATH");
        explicit PathFirst(const QString& folder) { qputenv("PATH", folder.toLocal8Bit() + ":" + old); }
        ~PathFirst() { qputenv("PATH", old); }
    } path(bin);
    struct Case {
        const char* setting;
        bool notRunnableSsink; // an ssink file without the right to run
    };
    // The fallback is taken when ssink is absent, when the setting names a file that does not
    // exist, and when ssink exists but may not be run.
    for (const Case c : { Case { "", false }, Case { "resolvers/gone", false }, Case { "", true } }) {
        SCOPED_TRACE(c.setting);
        Settings.live.LinkResolver = c.setting;
        QFile::remove(drives.programDir() + "/ssink");
        if (c.notRunnableSsink) TempDrives::writeFile(drives.programDir() + "/ssink", "#!/bin/sh\n");
        // Removed so that a record from an earlier pass cannot satisfy this one.
        QFile::remove(bin + "/asked");
        frmTV& window = open(1);
        window.cmdGetYTLink->click();
        ASSERT_TRUE(waitFor(*window.resolver));
        EXPECT_EQ(TempDrives::readFile(bin + "/asked"),
            "--no-playlist|-f|b|-g|https://www.youtube.com/watch?v=abc|");
        window.Command23->click();
        EXPECT_EQ(Settings.live.YTAddress1, "https://cdn.example/yt.m3u8");
        QCoreApplication::processEvents();
    }
}

TEST_F(LiveSettingsWindow, ExitWritesNothingAndAResolverStillRunningEndsWithTheWindow)
{
    const QString script = drives.programDir() + "/ssink";
    // The link is printed at once but the program then sleeps for 30 seconds, so complete-looking
    // output exists while the run is unfinished.
    TempDrives::writeFile(script, "#!/bin/sh\nprintf 'https://cdn.example/half.m3u8'\nsleep 30\n");
    QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    TempDrives::writeFile(drives.programDir() + "/yl.txt", "old");
    frmTV& window = open(1);
    window.cmdGetYTLink->click();
    ASSERT_TRUE(window.resolver->running());
    window.Command22->click();
    EXPECT_TRUE(preview(window).takeCalls().contains("Close()"));
    QDeadlineTimer took(5000);
    QCoreApplication::processEvents();
    EXPECT_EQ(Forms::find(frmTV::WindowName), nullptr);
    // More than 3000 of 5000 ms left means that closing took under 2 seconds, against the script's
    // 30.
    EXPECT_GT(took.remainingTime(), 3000); // not waiting for the program to end by itself
    EXPECT_FALSE(QFile::exists(local("Pellior3/pelr.ini")));
    // The old text is gone too, so a stale yl.txt cannot be taken for the result of this run.
    EXPECT_FALSE(QFile::exists(drives.programDir() + "/yl.txt")); // a run cut short is not kept

    // OK while Update still runs keeps the stored link and says why.
    frmTV& again = open(1);
    again.cmdGetYTLink->click();
    ASSERT_TRUE(again.resolver->running());
    again.Command23->click();
    EXPECT_EQ(Settings.live.YTAddress1, "10.1.1.1");
    // An unfinished run has its own message, different from the one for a missing link, and OK
    // still closes the window.
    EXPECT_EQ(MessageSink::shown(), QStringList({ "Update has not finished: the stored link stays" }));
    QCoreApplication::processEvents();
    EXPECT_EQ(Forms::find(frmTV::WindowName), nullptr);
}
