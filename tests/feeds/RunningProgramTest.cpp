#include "common/TempDrives.h"
#include "core/AppGlobals.h"
#include "core/Edition.h"
#include "core/Forms.h"
#include "core/ProgramEnd.h"
#include "core/SettingsLoader.h"
#include "core/StartUp.h"
#include "core/SubFolders.h"
#include "engine/Links.h"
#include "feeds/FeedsRegistration.h"
#include "feeds/PlayLogService.h"
#include "feeds/frmCommunicate.h"
#include "platform/MessageSink.h"
#include "platform/ProfileFile.h"
#include "platform/SecretCode.h"
#include "platform/VbValue.h"
#include "playlist/OperatorPanels.h"
#include "support/ServeUntil.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QTcpSocket>
#include <gtest/gtest.h>

namespace {

// The program as it starts: the start-up sequence without its single-instance
// guards (their fixed port is shared by every copy on the machine), with the
// feeds registered as the program's entry registers them and started where
// the main window's load starts them, after the settings. The play-log
// service listens where the settings file says: a free port on 127.0.0.1.
class RunningProgram : public testing::Test {
protected:
    RunningProgram()
    {
        QDir(drives.drive('C')).mkpath("Pellior3");
        TempDrives::writeFile(drives.programDir() + "/drive.ini", "[General]\r\nNetworkDrivename=C\r\n");
        TempDrives::writeFile(drives.drive('C') + "/Pellior3/pelr.ini",
            "[General]\r\nLogServiceAddress=127.0.0.1:0\r\nStreamTestUserID=tester\r\nStreamTestPassword="
            "open sesame\r\n");
        ProgramEnd::setHandler([](const QString&) {});
        StartUp::resetShared();
        Links::resetAll();
        MessageSink::clear();
        registerFeedsAtStartUp();
        StartUp::chooseEdition(Edition::productName());
        StartUp::readOutputGeometry();
        StartUp::setDataFolder(StartUp::readDataDrive());
        StartUp::setDisplayName();
        SettingsLoader::Readini();
        SubFolders::makeSubFolders(App.DataFolder, App.EditionRadio == 1);
        StartUp::startServices();
    }
    ~RunningProgram() override
    {
        Forms::unloadAll();
        OperatorPanels::clear();
        Links::resetAll();
        ProgramEnd::setHandler({});
    }

    TempDrives drives;
};

}

TEST_F(RunningProgram, AnswersAPlayLogRequestOnceTheSettingsHaveLoaded)
{
    const QString today = Vb::logDateName(QDate::currentDate());
    TempDrives::writeFile(drives.drive('C') + "/Pellior3/PlayLogs/" + today + ".txt", "MVL - one\r\n");
    ASSERT_TRUE(serveUntil([] { return Forms::find(frmCommunicate::WindowName) != nullptr; }));
    auto* service = Forms::find<frmCommunicate>(frmCommunicate::WindowName);
    ASSERT_NE(service->service().port(), 0);

    QTcpSocket client;
    client.connectToHost(QHostAddress::LocalHost, service->service().port());
    ASSERT_TRUE(serveUntil([&] { return client.state() == QAbstractSocket::ConnectedState; }));
    client.write("GETLG" + today.toLatin1() + "\r\n");
    QByteArray reply;
    ASSERT_TRUE(serveUntil([&] {
        reply += client.readAll();
        return reply.size() >= 11;
    }));
    EXPECT_EQ(reply, "\r\nMVL - one");

    // The stream test password was sealed as the program started.
    QString stored;
    ProfileFile::getString(
        drives.drive('C') + "/Pellior3/pelr.ini", "General", "StreamTestPassword", 200, &stored);
    EXPECT_TRUE(SecretCode::matchesText(stored, "open sesame"));
}
