#include "SettingsFixture.h"
#include "core/SettingsLoader.h"

class ReadLogoINI : public SettingsFixture { };

TEST_F(ReadLogoINI, NoFileGivesTheDefaultsAndPointsBackAtTheEditionFile)
{
    SettingsLoader::ReadLogoINI();
    EXPECT_EQ(MessageSink::shown(), QStringList {});
    EXPECT_EQ(Settings.WMARKTRANS, 50);
    for (quint8 trans :
        { Settings.LogoTrans1, Settings.LogoTrans2, Settings.LogoTrans3, Settings.LogoTrans4 })
        EXPECT_EQ(trans, 250);
    for (qint32 size : { Settings.LogoWD1, Settings.LogoWD4, Settings.LogoHT1, Settings.LogoHT4 })
        EXPECT_EQ(size, 2500);
    EXPECT_EQ(Settings.ShowLogo1, 0);
    EXPECT_EQ(Settings.LogoIsSet1, 0);
    EXPECT_EQ(Settings.LogoName1, "");
    EXPECT_EQ(CurrentIniPath, "C:\\Pellior3\\pelr.ini");
}

TEST_F(ReadLogoINI, ReadsEveryKindAndReloadsKeepMissingKeys)
{
    writeIni(data() + "/chlogo.ini",
        { "showlogo1=1", "ShowLogo3=1", "ShowLogo5=1", "LogoTop1=12.5", "LogoTop2=13.5", "LogoLeft1=1234567",
            "LogoInterval1=2.5", "LogoName1=" + QString(250, 'n'), "LogoText2=" + QString(60, 't'),
            "LogoTrans1=0", "WMARKTRANS=0", "LogoWD2=0", "LogoHT3=90", "LogoTB1=1", "SEETHRUCOLOR5=1" });
    SettingsLoader::ReadLogoINI();
    EXPECT_EQ(MessageSink::shown(), QStringList {});
    EXPECT_EQ(Settings.ShowLogo1, 1);
    EXPECT_EQ(Settings.LogoIsSet1, 1);
    EXPECT_EQ(Settings.LogoIsSet3, 1);
    EXPECT_EQ(Settings.LogoIsSet2, 0);
    EXPECT_EQ(Settings.ShowLogo5, 1);
    EXPECT_EQ(Settings.LogoTop1, 12);
    EXPECT_EQ(Settings.LogoTop2, 14);
    EXPECT_EQ(Settings.LogoLeft1, 12345);
    EXPECT_EQ(Settings.LogoInterval1, 2.5);
    EXPECT_EQ(Settings.LogoName1, QString(250, 'n')) << "logo paths are read whole";
    EXPECT_EQ(Settings.LogoText2, QString(47, 't'));
    EXPECT_EQ(Settings.LogoTrans1, 250);
    EXPECT_EQ(Settings.WMARKTRANS, 50);
    EXPECT_EQ(Settings.LogoWD2, 2500);
    EXPECT_EQ(Settings.LogoHT3, 90);
    EXPECT_EQ(Settings.LogoTB1, 1);
    EXPECT_EQ(Settings.SEETHRUCOLOR5, 1);

    // A rotating logo changed the name in memory; closing the output reloads it.
    Settings.LogoName1 = "logos1\\other.png";
    writeIni(data() + "/chlogo.ini", { "LogoName1=" + QString(250, 'n'), "ShowLogo3=0" });
    SettingsLoader::ReadLogoINI();
    EXPECT_EQ(Settings.LogoName1, QString(250, 'n'));
    EXPECT_EQ(Settings.ShowLogo1, 1) << "a key gone from the file keeps its value";
    EXPECT_EQ(Settings.LogoIsSet1, 1);
    EXPECT_EQ(Settings.LogoIsSet3, 0);
}

TEST_F(ReadLogoINI, BadValuesAreReportedAndTheRestStillLoads)
{
    Settings.LogoIsSet2 = 1;
    writeIni(
        data() + "/chlogo.ini", { "ShowLogo2=300", "LogoTrans2=300", "LogoTrans3=120", "LogoInterval4=3" });
    SettingsLoader::ReadLogoINI();
    EXPECT_EQ(MessageSink::shown(), (QStringList { "Unknown error RLINI 6", "Unknown error RLINI 6" }));
    EXPECT_EQ(Settings.ShowLogo2, 300);
    EXPECT_EQ(Settings.LogoIsSet2, 1) << "the copy that does not fit keeps its value";
    EXPECT_EQ(Settings.LogoTrans2, 250);
    EXPECT_EQ(Settings.LogoTrans3, 120);
    EXPECT_EQ(Settings.LogoInterval4, 3);
    EXPECT_EQ(CurrentIniPath, "C:\\Pellior3\\pelr.ini");
}
