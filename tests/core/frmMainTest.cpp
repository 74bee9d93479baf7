#include "core/Forms.h"
#include "core/frmMain.h"

#include "StartUpFixture.h"
#include "TestPlaylist.h"
#include "core/AppGlobals.h"
#include "core/Settings.h"
#include "core/SettingsFile.h"
#include "core/SingleInstance.h"
#include "core/StartUp.h"
#include "core/SubFolders.h"
#include "core/frmMainPanel.h"
#include "platform/MessageSink.h"
#include "platform/SharedHelpers.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLockFile>
#include <QPushButton>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTimer>

namespace {

const QString versionText = QStringLiteral("%1.%2.%3")
                                .arg(PELLIOR_VERSION_MAJOR)
                                .arg(PELLIOR_VERSION_MINOR)
                                .arg(PELLIOR_VERSION_REVISION);

class frmMainTest : public StartUpFixture {
protected:
    frmMain::LoadResult load(const QString& product = {})
    {
        const frmMain::LoadResult result = menu.Form_Load(product);
        return result;
    }

    void pressKey()
    {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
        QCoreApplication::sendEvent(menu.StyleButton1[0], &key);
    }

    void writePlaylist(const char* file, qint16 cat)
    {
        writeTestPlaylist("C:\\Pellior3\\PlayList.Ref", { { "17/12/2026 10:00:00", file, 60, cat } });
    }

    frmMain menu;
};

}

TEST_F(frmMainTest, ComesUpOnTheNewsMenuOfACompleteDataFolder)
{
    ASSERT_FALSE(load().endProgram);
    menu.Form_Activate();
    EXPECT_EQ(menu.windowTitle(), "Pellior Ver " + versionText + "    Display Screen : 1");

    EXPECT_EQ(App.EditionNews, 1);
    EXPECT_EQ(App.DataFolder, "C:\\Pellior3");
    EXPECT_EQ(App.DataDrive, "C");
    EXPECT_EQ(App.EditionIniName, "pelr.ini");
    EXPECT_EQ(App.EditionDisplayName, "Pellior 3");
    EXPECT_EQ(App.OutputWidth, 720);
    EXPECT_EQ(App.OutputHeight, 576);
    EXPECT_EQ(Startup.ApplicationTitle, "Pellior");
    EXPECT_EQ(Startup.BuildYear, "2024");
    EXPECT_EQ(menu.lblYear[0]->text(), "2024");
    EXPECT_TRUE(MessageSink::shown().isEmpty()) << MessageSink::shown().join(" | ").toStdString();

    EXPECT_TRUE(menu.picPelr->isVisibleTo(&menu));
    EXPECT_EQ(menu.picPelr->pos(), QPoint(0, 0));
    EXPECT_FALSE(menu.picJW->isVisibleTo(&menu));
    EXPECT_TRUE(menu.Picture1->picture().isEmpty());
    EXPECT_FALSE(menu.ShockwaveFlash1->isVisibleTo(&menu));
    EXPECT_EQ(menu.StyleButton1[0]->text(), "Start");
    EXPECT_EQ(menu.StyleButtonNews->text(), "News +");
    EXPECT_FALSE(menu.Command2->isVisibleTo(&menu));

    for (QString path : SubFolders::list(false))
        EXPECT_TRUE(QFileInfo(dataDir() + path.replace(u'\\', u'/')).isDir()) << path.toStdString();

    EXPECT_FALSE(menu.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(menu.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_FALSE(menu.tmrDirectStart->isActive());
}

TEST_F(frmMainTest, RefusesEveryCloseAndKeepsItsSize)
{
    ASSERT_FALSE(load().endProgram);
    menu.show();
    const QSize size = menu.size();
    EXPECT_EQ(size, QSize(6700 / 15, 8610 / 15));
    EXPECT_FALSE(menu.close());
    EXPECT_TRUE(menu.isVisible());
    menu.resize(200, 200);
    EXPECT_EQ(menu.size(), size);
}

TEST_F(frmMainTest, DataDriveComesFromDriveIni)
{
    struct Case {
        QByteArray file;
        const char* folder;
        bool message;
    };
    const Case cases[] = {
        { "[General]\r\nNetworkDrivename=D\r\n", "D:\\Pellior3", false },
        { "[general]\r\nnetworkdrivename= e \r\n", "E:\\Pellior3", false },
        { "", "C:\\Pellior3", true },
        { "[General]\r\nNetworkDrivename=D:\\other\r\n", "C:\\Pellior3", true },
        { "[General]\r\nNetworkDrivename=7\r\n", "C:\\Pellior3", true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        StartUp::resetShared();
        MessageSink::clear();
        writeProgramFile("drive.ini", c.file);
        StartUp::chooseEdition("Pellior3");
        StartUp::setDataFolder(StartUp::readDataDrive());
        EXPECT_EQ(App.DataFolder, c.folder);
        EXPECT_EQ(App.DataDrive, QString(QChar(c.folder[0])));
        EXPECT_EQ(
            MessageSink::shown().contains("Default drive Set to C:\\... Change it in Settings if needed..."),
            c.message);
    }
    // The stream edition keeps its data in the program folder whatever the drive.
    StartUp::chooseEdition("Fenlow2");
    StartUp::setDataFolder("D");
    EXPECT_EQ(App.DataFolder, drives.programDir());
    EXPECT_EQ(App.DataDrive, drives.programDir().left(1));
}

TEST_F(frmMainTest, ProgramFilesTooLargeForSettingsAreReportedAndTheStartGoesOn)
{
    // Neither is a settings file: each counts as missing once it is reported.
    const QByteArray huge
        = "[General]\r\nNetworkDrivename=D\r\nResolution=800\r\n" + QByteArray(1100 * 1024, ' ');
    writeProgramFile("drive.ini", huge);
    writeProgramFile("Resolution.ini", huge);
    ASSERT_NO_THROW(EXPECT_FALSE(load().endProgram));
    EXPECT_EQ(App.DataFolder, "C:\\Pellior3");
    EXPECT_EQ(App.Resolution, 720);
    const QStringList shown = MessageSink::shown();
    EXPECT_EQ(shown.filter(QRegularExpression("^Error when Reading .*drive\\.ini RPS 7$")).size(), 1)
        << shown.join('|').toStdString();
    EXPECT_EQ(shown.filter(QRegularExpression("^Error when Reading .*Resolution\\.ini RPS 7$")).size(), 1);
    EXPECT_TRUE(shown.contains("Default drive Set to C:\\... Change it in Settings if needed..."));
}

TEST_F(frmMainTest, ResolutionIniSetsTheGeometry)
{
    writeProgramFile("Resolution.ini", "[General]\r\nResolution=1920x1080\r\n");
    StartUp::chooseEdition("PelliorPro");
    StartUp::readOutputGeometry();
    EXPECT_EQ(App.OutputWidth, 1920);
    EXPECT_EQ(App.OutputHeight, 1080);
    EXPECT_EQ(App.VideoFrameWidth, 1920);
    EXPECT_TRUE(CurrentIniPath.endsWith("Resolution.ini"));

    StartUp::resetShared();
    StartUp::chooseEdition("Pellior3");
    StartUp::readOutputGeometry();
    EXPECT_EQ(App.Resolution, 720);
    EXPECT_EQ(App.MediaFilePattern.left(12), "*.DAT;*.MPG;");
}

TEST_F(frmMainTest, AutoStartPressesStartPlayOnceThenStops)
{
    writeEditionIni("DIRECTStart=1\r\n");
    ASSERT_FALSE(load().endProgram);
    ASSERT_TRUE(menu.tmrDirectStart->isActive());
    EXPECT_EQ(menu.tmrDirectStart->interval(), 3000);
    menu.tmrDirectStart_Timer();
    EXPECT_EQ(startPlay, 1);
    EXPECT_TRUE(menu.tmrDirectStart->isActive());
    menu.tmrDirectStart_Timer();
    EXPECT_EQ(startPlay, 1);
    EXPECT_EQ(startLive, 0);
    EXPECT_FALSE(menu.tmrDirectStart->isActive());
}

TEST_F(frmMainTest, AutoStartOfLiveChoosesStartLive)
{
    writeEditionIni("DIRECTSTART=2\r\n");
    ASSERT_FALSE(load().endProgram);
    menu.tmrDirectStart_Timer();
    EXPECT_EQ(startLive, 1);
    EXPECT_EQ(startPlay, 0);
}

TEST_F(frmMainTest, KeyPressAndMenuActionsCancelTheAutoStart)
{
    writeEditionIni("DIRECTSTART=1\r\n");
    ASSERT_FALSE(load().endProgram);
    pressKey();
    EXPECT_FALSE(menu.tmrDirectStart->isActive());

    // The news panel's Folders opens the dialog directly and leaves the count running.
    menu.tmrDirectStart->start();
    menu.StyleButton2[0]->click();
    EXPECT_TRUE(menu.tmrDirectStart->isActive());
    EXPECT_EQ(opened.last(), "frmCat");
    menu.StyleButtonNews->click();
    menu.Command3->click();
    EXPECT_TRUE(menu.tmrDirectStart->isActive());

    struct Press {
        QPushButton* button;
        const char* window;
    };
    for (const Press& p :
        { Press { menu.StyleButton1[0], "frmMovieData" }, Press { menu.StyleButton3[0], "frmScriptsForEdit" },
            Press { menu.StyleButton4[0], "frmPref" }, Press { menu.StyleButtonOst[0], "frmCat" } }) {
        SCOPED_TRACE(p.window);
        Forms::unloadAll(); // each press loads its window afresh
        menu.tmrDirectStart->start();
        p.button->click();
        EXPECT_FALSE(menu.tmrDirectStart->isActive());
        EXPECT_EQ(opened.last(), p.window);
    }
    EXPECT_EQ(startPlay, 0);
}

TEST_F(frmMainTest, LiveEditionStartsLiveAndGuardsPort8700)
{
    writeEditionIni(""); // the live edition's own file is absent: DIRECTSTART comes from lvorn.ini
    QDir().mkpath(drives.drive('C') + "/LiveVorlaine3");
    TempDrives::writeFile(drives.drive('C') + "/LiveVorlaine3/lvorn.ini", "[General]\r\nDIRECTSTART=1\r\n");
    QTcpServer news;
    ASSERT_TRUE(news.listen(QHostAddress::LocalHost, guardPort(8000)));
    ASSERT_FALSE(load("LiveVorlaine3").endProgram);
    QTcpServer live;
    EXPECT_FALSE(live.listen(QHostAddress::LocalHost, guardPort(8700)));
    menu.Form_Activate();
    EXPECT_EQ(menu.windowTitle(), "Live Vorlaine Ver " + versionText + "    Display Screen : 1");
    EXPECT_TRUE(menu.picJW->isVisibleTo(&menu));
    EXPECT_FALSE(menu.Label6->isVisibleTo(&menu));
    menu.tmrDirectStart_Timer();
    EXPECT_EQ(startLive, 1);
    EXPECT_EQ(startPlay, 0);
}

TEST_F(frmMainTest, ExitAsksAndEndsOnlyOnYes)
{
    ASSERT_FALSE(load().endProgram);
    menu.StyleButton5[0]->click();
    const DialogHost::Request asked = DialogHost::lastYesNo();
    EXPECT_EQ(asked.caption, "Exit");
    EXPECT_EQ(asked.text, "Are you sure you want to leave?");
    EXPECT_EQ(asked.code, "1");
    qint32 no = 7;
    ReplyRoutes::runYesNo("1", no);
    EXPECT_TRUE(ends.isEmpty());
    qint32 yes = 6;
    ReplyRoutes::runYesNo("1", yes);
    EXPECT_EQ(ends, QStringList { QString() });
}

TEST_F(frmMainTest, StartReportsMissingMediaBeforeTheOperatorWindow)
{
    ASSERT_FALSE(load().endProgram);
    Settings.run.CategoryFolders[1] = "C:\\Media";
    writePlaylist("gone.mpg", 1);
    menu.Command2->click();
    ASSERT_EQ(viewed.size(), 1);
    EXPECT_TRUE(viewed[0].endsWith("/Missing.txt", Qt::CaseInsensitive));
    EXPECT_TRUE(TempDrives::readFile(dataDir() + "/Missing.txt").contains("C:\\Media\\gone.mpg"));
    EXPECT_EQ(opened, QStringList { "frmMovieData" });

    // A code without a folder is reported like any missing file; a viewer
    // that cannot start is told, and the program goes on to the operator window.
    writePlaylist("odd.mpg", 50);
    frmMain::setReportViewer([](const QString&) { return false; });
    MessageSink::clear();
    menu.Command2->click();
    EXPECT_TRUE(ends.isEmpty());
    EXPECT_TRUE(TempDrives::readFile(dataDir() + "/Missing.txt").contains("\\odd.mpg"));
    EXPECT_EQ(MessageSink::shown(),
        QStringList { "Some playlist entries have no media file. They are listed in C:\\Pellior3\\Missing.txt, "
                      "which could not be opened here." });
    EXPECT_EQ(opened.size(), 1) << "the operator window was open already";

    // Time-based playout makes no report.
    QFile::remove(dataDir() + "/Missing.txt");
    Settings.playout.TimeBasedPlayout = 1;
    Forms::unloadAll();
    menu.Command2->click();
    EXPECT_FALSE(QFileInfo::exists(dataDir() + "/Missing.txt"));
    EXPECT_EQ(opened.size(), 2);
}

// With the user's lock held, no copy of this program holds the port: the
// operator is told another program has it, and the program starts.
TEST_F(frmMainTest, PortTakenByAnotherProgramIsToldAndTheStartGoesOn)
{
    QTcpServer other;
    ASSERT_TRUE(other.listen(QHostAddress::Any, guardPort(8000)));
    MessageSink::clear();
    const frmMain::LoadResult result = load();
    EXPECT_FALSE(result.endProgram);
    EXPECT_EQ(MessageSink::shown(),
        QStringList("Port 8000, which keeps a second copy of Pellior 3 from starting, is in use by another "
                    "program. Pellior 3 starts without it."));
    EXPECT_FALSE(App.DataFolder.isEmpty());
}

TEST_F(frmMainTest, SecondCopyEndsBeforeTouchingAnyFile)
{
    QLockFile first(runtime.path() + "/pellior3.lock");
    ASSERT_TRUE(first.tryLock(0));
    TempDrives::writeFile(
        drives.programDir() + "/Kestrun", "#!/bin/sh\ntouch \"$(dirname \"$0\")/started\"\n");
    QFile::setPermissions(
        drives.programDir() + "/Kestrun", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    const frmMain::LoadResult result = load();
    EXPECT_TRUE(result.endProgram);
    EXPECT_EQ(result.message, "Software is Already running...");
    EXPECT_TRUE(QDir(dataDir()).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(drives.programDir() + "/started"));
    EXPECT_TRUE(App.DataFolder.isEmpty());
}

TEST_F(frmMainTest, EveryEditionShowsItsOwnPanel)
{
    struct Case {
        const char* product;
        const char* panel;
        bool defaultPanelVisible;
    };
    const Case cases[] = { { "Ketterel3", "Picture1", true }, { "Ketterel2", "Picture1", true },
        { "LiveVorlaine3", "picJW", true }, { "Dravik2018", "picCscore", true },
        { "Ostrand5", "Picture1", true }, { "LottrelPlay", "Picture1", true },
        { "Ostrand5P", "Picture1", true }, { "Ostrand4", "Picture1", true }, { "Sablon3", "picSBL", false },
        { "PelliorPro", "picPelrplus", true }, { "Fenlow2", "picWendle", false },
        { "Brivane3", "picBrivane", true }, { "Quorrel5", "picQuorrel", true },
        { "Tolvern2", "picTolvern", true }, { "Unknown", "", true } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.product);
        StartUp::resetShared();
        SingleInstance::release();
        frmMain window;
        ASSERT_FALSE(window.Form_Load(c.product).endProgram);
        const auto panels = window.findChildren<frmMainPanel*>(QString(), Qt::FindDirectChildrenOnly);
        for (frmMainPanel* panel : panels) {
            const bool shown = panel->isVisibleTo(&window);
            if (panel == window.Picture1)
                EXPECT_EQ(shown, c.defaultPanelVisible);
            else
                EXPECT_EQ(shown, panel->objectName() == c.panel) << panel->objectName().toStdString();
        }
    }
    // The movie-plus panel takes its own picture after the guard; the game hides four year labels.
    StartUp::resetShared();
    SingleInstance::release();
    frmMain plus;
    ASSERT_FALSE(plus.Form_Load("Ostrand5P").endProgram);
    EXPECT_EQ(plus.Picture1->picture(), "picost5plus");
    StartUp::resetShared();
    SingleInstance::release();
    frmMain game;
    ASSERT_FALSE(game.Form_Load("LottrelPlay").endProgram);
    EXPECT_EQ(game.Picture1->picture(), "picLottrel");
    EXPECT_FALSE(game.lblYear[3]->isVisibleTo(&game));
}
