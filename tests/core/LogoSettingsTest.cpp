/*
 * Checks the loading of chlogo.ini into Settings.logos, both directly with ReadLogoINI and in the
 * background with ReadLogoINIBehind. Tests write the file, run a load and compare the fields, the
 * messages and CurrentIniPath, which must name pelr.ini again afterwards. A load works on top of
 * the values already in memory, so several tests load twice or preset a field to see what a
 * missing key, a refused value or a late result leaves alone.
 */
#include "SettingsFixture.h"
#include "core/SettingsLoader.h"
#include "support/ServeUntil.h"

class ReadLogoINI : public SettingsFixture { };

TEST_F(ReadLogoINI, NoFileGivesTheDefaultsAndPointsBackAtTheEditionFile)
{
    SettingsLoader::ReadLogoINI();
    EXPECT_EQ(MessageSink::shown(), QStringList {});
    EXPECT_EQ(Settings.logos.WMARKTRANS, 50);
    for (quint8 trans :
        { Settings.logos.LogoTrans1, Settings.logos.LogoTrans2, Settings.logos.LogoTrans3, Settings.logos.LogoTrans4 })
        EXPECT_EQ(trans, 250);
    for (qint32 size : { Settings.logos.LogoWD1, Settings.logos.LogoWD4, Settings.logos.LogoHT1, Settings.logos.LogoHT4 })
        EXPECT_EQ(size, 2500);
    EXPECT_EQ(Settings.logos.ShowLogo1, 0);
    EXPECT_EQ(Settings.logos.LogoIsSet1, 0);
    EXPECT_EQ(Settings.logos.LogoName1, "");
    EXPECT_EQ(CurrentIniPath, "C:\\Pellior3\\pelr.ini");
}

TEST_F(ReadLogoINI, ReadsEveryKindAndReloadsKeepMissingKeys)
{
    // Tops round half to even, 12.5 to 12 and 13.5 to 14, while the interval keeps its 2.5.
    // LogoLeft1 is cut to five characters, 12345, and LogoText2 to 47. A stored 0 for LogoTrans1,
    // WMARKTRANS or LogoWD2 counts as unset and gives the default.
    writeIni(data() + "/chlogo.ini",
        { "showlogo1=1", "ShowLogo3=1", "ShowLogo5=1", "LogoTop1=12.5", "LogoTop2=13.5", "LogoLeft1=1234567",
            "LogoInterval1=2.5", "LogoName1=" + QString(250, 'n'), "LogoText2=" + QString(60, 't'),
            "LogoTrans1=0", "WMARKTRANS=0", "LogoWD2=0", "LogoHT3=90", "LogoTB1=1", "SEETHRUCOLOR5=1" });
    SettingsLoader::ReadLogoINI();
    EXPECT_EQ(MessageSink::shown(), QStringList {});
    EXPECT_EQ(Settings.logos.ShowLogo1, 1);
    // LogoIsSet1 has no key in the file written above; it follows ShowLogo1.
    EXPECT_EQ(Settings.logos.LogoIsSet1, 1);
    EXPECT_EQ(Settings.logos.LogoIsSet3, 1);
    EXPECT_EQ(Settings.logos.LogoIsSet2, 0);
    EXPECT_EQ(Settings.logos.ShowLogo5, 1);
    EXPECT_EQ(Settings.logos.LogoTop1, 12);
    EXPECT_EQ(Settings.logos.LogoTop2, 14);
    EXPECT_EQ(Settings.logos.LogoLeft1, 12345);
    EXPECT_EQ(Settings.logos.LogoInterval1, 2.5);
    EXPECT_EQ(Settings.logos.LogoName1, QString(250, 'n')) << "logo paths are read whole";
    EXPECT_EQ(Settings.logos.LogoText2, QString(47, 't'));
    EXPECT_EQ(Settings.logos.LogoTrans1, 250);
    EXPECT_EQ(Settings.logos.WMARKTRANS, 50);
    EXPECT_EQ(Settings.logos.LogoWD2, 2500);
    EXPECT_EQ(Settings.logos.LogoHT3, 90);
    EXPECT_EQ(Settings.logos.LogoTB1, 1);
    EXPECT_EQ(Settings.logos.SEETHRUCOLOR5, 1);

    // A rotating logo changed the name in memory; closing the output reloads it.
    Settings.logos.LogoName1 = "logos1\\other.png";
    // This file has no ShowLogo1 and a 0 for ShowLogo3. The missing key keeps its 1, the stored 0
    // clears LogoIsSet3.
    writeIni(data() + "/chlogo.ini", { "LogoName1=" + QString(250, 'n'), "ShowLogo3=0" });
    SettingsLoader::ReadLogoINI();
    EXPECT_EQ(Settings.logos.LogoName1, QString(250, 'n'));
    EXPECT_EQ(Settings.logos.ShowLogo1, 1) << "a key gone from the file keeps its value";
    EXPECT_EQ(Settings.logos.LogoIsSet1, 1);
    EXPECT_EQ(Settings.logos.LogoIsSet3, 0);
}

TEST_F(ReadLogoINI, BadValuesAreReportedAndTheRestStillLoads)
{
    Settings.logos.LogoIsSet2 = 1;
    writeIni(
        data() + "/chlogo.ini", { "ShowLogo2=300", "LogoTrans2=300", "LogoTrans3=120", "LogoInterval4=3" });
    SettingsLoader::ReadLogoINI();
    // One report comes from LogoIsSet2: ShowLogo2 itself takes 300, but its copy cannot. The other
    // comes from LogoTrans2, which ends at its default 250.
    EXPECT_EQ(MessageSink::shown(), (QStringList { "Unknown error RLINI 6", "Unknown error RLINI 6" }));
    EXPECT_EQ(Settings.logos.ShowLogo2, 300);
    EXPECT_EQ(Settings.logos.LogoIsSet2, 1) << "the copy that does not fit keeps its value";
    EXPECT_EQ(Settings.logos.LogoTrans2, 250);
    EXPECT_EQ(Settings.logos.LogoTrans3, 120);
    EXPECT_EQ(Settings.logos.LogoInterval4, 3);
    EXPECT_EQ(CurrentIniPath, "C:\\Pellior3\\pelr.ini");
}

// The output window's close reads the file off the UI thread: the settings
// are the file's once it is read, and a read that came after it wins.
TEST_F(ReadLogoINI, AReadBehindSetsTheFieldsOnceTheFileIsRead)
{
    writeIni(data() + "/chlogo.ini", { "LogoName1=logos1\\saved.png", "LogoTop1=40" });
    Settings.logos.LogoName1 = "logos1\\rotated.png";
    SettingsLoader::ReadLogoINIBehind();
    EXPECT_EQ(Settings.logos.LogoName1, "logos1\\rotated.png") << "nothing is read on the caller's thread";
    // The result lands while serveUntil runs, so the stored name shows up after a wait and not on
    // return from the call.
    ASSERT_TRUE(serveUntil([] { return Settings.logos.LogoName1 == "logos1\\saved.png"; }, 5000));
    EXPECT_EQ(Settings.logos.LogoTop1, 40);
    EXPECT_EQ(CurrentIniPath, "C:\\Pellior3\\pelr.ini");

    // The file is rewritten and read directly while the background read may still be pending.
    // Waiting on a condition that never holds gives that older result time to arrive; it must not
    // replace newer.png.
    SettingsLoader::ReadLogoINIBehind();
    writeIni(data() + "/chlogo.ini", { "LogoName1=logos1\\newer.png" });
    SettingsLoader::ReadLogoINI();
    serveUntil([] { return false; }, 300);
    EXPECT_EQ(Settings.logos.LogoName1, "logos1\\newer.png");

    // A field set before the read is back (a save, a new session's logo) is newer than the file.
    SettingsLoader::ReadLogoINIBehind();
    // The file now holds LogoName1 and no LogoTop1, so 77 has to survive the late result with no
    // key to restore it.
    Settings.logos.LogoTop1 = 77;
    serveUntil([] { return false; }, 300);
    EXPECT_EQ(Settings.logos.LogoTop1, 77);
}
