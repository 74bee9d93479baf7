// An editor saving many keys: the fields at once, each file once.
#include "SettingsFixture.h"
#include "core/SettingsLoader.h"
#include "platform/SecretCode.h"

#include <QFileInfo>

using SettingsBatch = SettingsFixture;

TEST_F(SettingsBatch, WritesEachFileOnceInTheOrderWritten)
{
    writeIni(data() + "/pelr.ini", { "RefHz=50", "ShutPCTime=0100" });
    const QString other = drives.programDir() + "/drive.ini";
    {
        SettingsFile::Batch batch;
        CurrentIniPath = "C:\\Pellior3\\pelr.ini";
        SettingsFile::writeSetting("ShutPCTime", Settings.playout.ShutPCTime, "0230");
        SettingsFile::writeSetting("NewKey", Settings.playout.ShutSWTime, "x");
        CurrentIniPath = drives.programDir() + "\\drive.ini";
        SettingsFile::writeSetting("NetworkDrivename", App.DataDrive, "D");
        CurrentIniPath = "C:\\Pellior3\\pelr.ini";
        SettingsFile::writeSetting("RefHz", Settings.playout.RefHz, qint16(60));
        EXPECT_EQ(Settings.playout.RefHz, 60) << "the field at once";
        EXPECT_EQ(TempDrives::readFile(data() + "/pelr.ini"), "[General]\r\nRefHz=50\r\nShutPCTime=0100\r\n");
        EXPECT_FALSE(QFileInfo::exists(other));
        EXPECT_TRUE(batch.commit());
    }
    EXPECT_EQ(TempDrives::readFile(data() + "/pelr.ini"),
        "[General]\r\nRefHz=60\r\nShutPCTime=0230\r\nNewKey=x\r\n");
    EXPECT_EQ(TempDrives::readFile(other), "[General]\r\nNetworkDrivename=D\r\n");
}

TEST_F(SettingsBatch, AFileThatCannotBeWrittenIsNamed)
{
    SettingsFile::Batch batch;
    CurrentIniPath = "Q:\\Pellior3\\pelr.ini"; // drive Q is not mapped
    SettingsFile::writeSetting("RefHz", Settings.playout.RefHz, qint16(60));
    EXPECT_FALSE(batch.commit());
    EXPECT_EQ(batch.failedFiles(), QStringList { "Q:\\Pellior3\\pelr.ini" });
}

TEST_F(SettingsBatch, ACodeInTheClearBecomesItsHashAtStart)
{
    writeIni(data() + "/pelr.ini", { "SecretPhoneCode=0012345" });
    SettingsLoader::Readini();
    EXPECT_TRUE(SecretCode::matches(Settings.playout.SecretPhoneCode, 12345));
    const QByteArray file = TempDrives::readFile(data() + "/pelr.ini");
    EXPECT_TRUE(file.contains(("SecretPhoneCode=" + Settings.playout.SecretPhoneCode).toLatin1()));
    EXPECT_FALSE(file.contains("12345"));

    // A hash is read as it is; "0" stays no code.
    const QString stored = Settings.playout.SecretPhoneCode;
    SettingsLoader::Readini();
    EXPECT_EQ(Settings.playout.SecretPhoneCode, stored);
    writeIni(data() + "/pelr.ini", { "SecretPhoneCode=0" });
    SettingsLoader::Readini();
    EXPECT_EQ(Settings.playout.SecretPhoneCode, "0");
}
