// The program's start as main() runs it: the registrations, then the main
// window's load, whose steps yield to the event loop on the way.
#include "FreshStartFixture.h"
#include "core/Forms.h"
#include "core/MenuTargets.h"
#include "core/frmMain.h"
#include "feeds/PlayLogService.h"
#include "feeds/frmCommunicate.h"
#include "platform/MessageSink.h"
#include "platform/ProfileFile.h"
#include "platform/RuntimeError.h"
#include "platform/SecretCode.h"
#include "playlist/frmMovieData.h"
#include "tools/frmCat.h"

#include <QCoreApplication>
#include <QTcpSocket>
#include <QTimer>

TEST_F(FreshStartFixture, TheFeedsStartWithTheSettingsTheMainWindowLoaded)
{
    // A loopback address of its own and a port the system picks: nothing
    // of the default 127.0.0.1:1616.
    writeEditionIni("LogServiceAddress=127.0.0.2:0\r\nStreamTestUserID=tester\r\nStreamTestPassword=open sesame\r\n");
    frmMain menu;
    ASSERT_FALSE(menu.Form_Load().endProgram);
    QCoreApplication::processEvents();

    auto* window = Forms::find<frmCommunicate>(frmCommunicate::WindowName);
    ASSERT_NE(window, nullptr);
    const quint16 port = window->service().port();
    EXPECT_NE(port, 0);
    EXPECT_NE(port, PlayLogService::DefaultPort);
    QTcpSocket client;
    client.connectToHost(QHostAddress("127.0.0.2"), port);
    EXPECT_TRUE(client.waitForConnected(5000)) << "the service listens where LogServiceAddress says";

    // The clear password was sealed in the settings file.
    QString stored;
    ProfileFile::getString(dataDir() + "/pelr.ini", "General", "StreamTestPassword", 200, &stored);
    EXPECT_TRUE(SecretCode::isHash(stored)) << stored.toStdString();
    EXPECT_TRUE(SecretCode::matchesText(stored, "open sesame"));
    EXPECT_EQ(ends, QStringList {});
}

// The operator window's load meets an unavailable video drive (error 68): the
// program goes on with the folders window open, which puts the operator
// window out of its way once, a second later.
TEST_F(FreshStartFixture, AnUnavailableVideoDriveOpensTheFoldersWindowThatHidesTheOperatorWindowOnce)
{
    writeEditionIni("LogServiceAddress=127.0.0.1:0\r\n");
    frmMain menu;
    ASSERT_FALSE(menu.Form_Load().endProgram);
    // A window the load opens stands on a drive that is not ready.
    Forms::registerWindow("frmToolsGoto", []() -> QWidget* { raiseError(Err::DeviceUnavailable); });
    MessageSink::clear();

    MenuTargets::open(MenuTargets::Target::OperatorWindow);
    auto* operatorWindow = Forms::find<frmMovieData>("frmMovieData");
    ASSERT_NE(operatorWindow, nullptr);
    EXPECT_TRUE(MessageSink::shown().contains(
        "Videos Path Error... Please correct the Video Paths set in Folders Option"));
    auto* folders = Forms::find<frmCat>("frmCat");
    ASSERT_NE(folders, nullptr);
    EXPECT_TRUE(folders->isVisible());
    ASSERT_TRUE(folders->Timer1->isActive());
    EXPECT_TRUE(operatorWindow->isVisible());

    folders->Timer1_Timer();
    EXPECT_FALSE(operatorWindow->isVisible());
    EXPECT_FALSE(folders->Timer1->isActive()) << "once";
    EXPECT_EQ(ends, QStringList {});
}
