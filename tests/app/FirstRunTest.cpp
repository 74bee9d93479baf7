// A first run and a restart of the program as main() starts it: what a
// fresh data folder lacks, an odd playlist entry or a viewer that does not
// start never ends the program nor covers the operator window, and the
// settings a run saved come back as saved.
#include "FreshStartFixture.h"
#include "core/PlaylistFile.h"
#include "core/Settings.h"
#include "core/frmMain.h"
#include "playlist/frmMovieData.h"
#include "core/Forms.h"
#include "platform/MessageSink.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QPushButton>

namespace {

// Entries differ only in file name and CAT code. Time, Duration and To are fixed, so a different
// outcome between two entries comes from those two values.
PlaylistEntry entry(const QString& file, qint16 code)
{
    PlaylistEntry e;
    e.Time = "24/12/2026 10:00:00";
    e.File = file;
    e.Duration = 5;
    e.CAT = code;
    e.To = 5;
    return e;
}

}

// None of the three files is created, so the check behind Command2 finds no media for the codes
// 50, -1 and 104. The click has to report all three and still open the operator window.
TEST_F(FreshStartFixture, StartWithEntriesOfNoFolderReportsThemAndKeepsTheProgramAndTheQueue)
{
    writeEditionIni("LogServiceAddress=127.0.0.1:0\r\n");
    frmMain menu;
    ASSERT_FALSE(menu.Form_Load().endProgram);
    const QList<PlaylistEntry> queue { entry("removed.mpg", 50), entry("odd.mpg", -1), entry("old.mpg", 104) };
    PlaylistFile::write("C:\\Pellior3\\PlayList.Ref", queue);
    // Taken after the write, so the last check compares the file byte for byte with what
    // PlaylistFile::write produced.
    const QByteArray before = TempDrives::readFile(dataDir() + "/PlayList.Ref");
    frmMain::setReportViewer([](const QString&) { return false; }); // no desktop opener
    MessageSink::clear();

    menu.Command2->click();
    // The viewer is set through the class and not through menu, so it would outlast this test if
    // it were not put back.
    frmMain::setReportViewer({});
    EXPECT_EQ(ends, QStringList {});
    EXPECT_NE(Forms::find<frmMovieData>("frmMovieData"), nullptr) << "no operator window";
    const QByteArray report = TempDrives::readFile(dataDir() + "/Missing.txt");
    for (const char* name : { "\\removed.mpg", "\\odd.mpg", "\\old.mpg" })
        EXPECT_TRUE(report.contains(name)) << name;
    EXPECT_TRUE(MessageSink::shown().contains(
        "Some playlist entries have no media file. They are listed in C:\\Pellior3\\Missing.txt, which could not be "
        "opened here."));
    EXPECT_EQ(TempDrives::readFile(dataDir() + "/PlayList.Ref"), before);
}

// A directory named Missing.txt makes the report's write fail, while the one entry without media
// ensures there is something to report.
TEST_F(FreshStartFixture, AReportThatCannotBeWrittenIsToldAndTheStartGoesOn)
{
    writeEditionIni("LogServiceAddress=127.0.0.1:0\r\n");
    frmMain menu;
    ASSERT_FALSE(menu.Form_Load().endProgram);
    PlaylistFile::write("C:\\Pellior3\\PlayList.Ref", { entry("gone.mpg", 1) });
    ASSERT_TRUE(QDir().mkpath(dataDir() + "/Missing.txt")); // a folder where the report goes
    // Cleared just before the click, so the count of one below covers the messages of the click
    // alone.
    MessageSink::clear();

    menu.Command2->click();
    EXPECT_EQ(ends, QStringList {});
    EXPECT_NE(Forms::find<frmMovieData>("frmMovieData"), nullptr) << "no operator window";
    ASSERT_EQ(MessageSink::shown().size(), 1);
    EXPECT_TRUE(MessageSink::shown()[0].startsWith("Error when Checking the Playlist for Missing Media RMV"));
}

TEST_F(FreshStartFixture, AFreshDataFolderPutsNoMessageOverTheOperatorWindow)
{
    writeEditionIni("LogServiceAddress=127.0.0.1:0\r\n");
    frmMain menu;
    ASSERT_FALSE(menu.Form_Load().endProgram);
    menu.Command2->click();
    auto* operatorWindow = Forms::find<frmMovieData>("frmMovieData");
    ASSERT_NE(operatorWindow, nullptr);
    // Messages from opening the window are dropped here; only those of the session's start are
    // checked.
    MessageSink::clear();
    operatorWindow->Check1->setChecked(true);
    operatorWindow->cmdStartPlaylist_Click();
    // An empty message list would also result from a start that did nothing, so the output window
    // must exist first.
    ASSERT_NE(operatorWindow->outputWindow(), nullptr);
    EXPECT_EQ(MessageSink::shown(), QStringList {});
    operatorWindow->cmdStopSession_Click();
}

TEST_F(FreshStartFixture, LiveInputKeysOfNoToleranceLoadAsNone)
{
    writeEditionIni("LogServiceAddress=127.0.0.1:0\r\nChromaTolerance1=0\r\nChromaTolerance2=0\r\n"
                    "ChromaTolerance3=\r\nChromaTolerance4=x\r\n");
    frmMain menu;
    ASSERT_FALSE(menu.Form_Load().endProgram);
    // The array counts from 0 and the keys from 1: input 2 reads ChromaTolerance3, the empty one,
    // and input 3 reads the "x".
    for (int input = 0; input < 4; ++input)
        EXPECT_EQ(Settings.live.ChromaTolerance[size_t(input)], 0) << "input " << input + 1;
}
