/*
 * Checks how SettingsLoader::ReadLiveInputSettings turns the edition's ini file into
 * Settings.live. A test writes pelr.ini or leaves it absent, may preset App or Settings, then
 * calls load() and compares the global Settings and the messages in MessageSink. The cases cover
 * defaults, edition differences, rounding and cutting of stored values, and values that are
 * refused.
 */
#include "SettingsFixture.h"
#include "core/SettingsLoader.h"

class ReadLiveInputSettings : public SettingsFixture {
protected:
    // The loader takes no path argument, so CurrentIniPath is pointed at the edition's file first.
    // A test must write its ini before calling this.
    void load()
    {
        CurrentIniPath = SettingsFile::editionIni();
        SettingsLoader::ReadLiveInputSettings();
    }
};

TEST_F(ReadLiveInputSettings, NoKeysGiveTheDefaultsOfTheNewsEdition)
{
    load();
    const SettingsStore& s = Settings;
    EXPECT_EQ(MessageSink::shown(), QStringList {});
    EXPECT_EQ((QStringList { s.live.FriendlyName1, s.live.FriendlyName2, s.live.FriendlyName3, s.live.FriendlyName4 }),
        (QStringList { "INPUT 1", "INPUT 2", "INPUT 3", "INPUT 4" }));
    for (qint16 width : { s.live.InWidth, s.live.InWidth2, s.live.InWidth3, s.live.InWidth4 })
        EXPECT_EQ(width, 720);
    for (qint16 height : { s.live.InHeight, s.live.InHeight2, s.live.InHeight3, s.live.InHeight4 })
        EXPECT_EQ(height, 576);
    for (qint16 interlace : { s.live.InInterlace, s.live.InInterlace2, s.live.InInterlace3, s.live.InInterlace4 })
        EXPECT_EQ(interlace, 1);
    for (const QString& colour : s.live.ChromaColor)
        EXPECT_EQ(colour, "0");
    for (qint16 tolerance : s.live.ChromaTolerance)
        EXPECT_EQ(tolerance, 0) << "no key";
    for (const QString& address : { s.live.IPAddress1, s.live.IPAddress2, s.live.IPAddress3, s.live.IPAddress4, s.live.YTAddress1 })
        EXPECT_EQ(address, "10.1.1.1");
    EXPECT_EQ(s.live.UseIPLive, 0);
    EXPECT_EQ(s.live.MontageBG, "");
    EXPECT_EQ(s.live.ChromaImage[0], "");
}

TEST_F(ReadLiveInputSettings, OtherEditionsLoadInputOneAndTheStreamsOnly)
{
    App.EditionNews = 0;
    App.EditionMovie = 1;
    // InCardNo2=3 is stored yet the field stays 0, since this edition skips the device keys of
    // input two, while the stream keys of inputs three and four are taken.
    writeIni(data() + "/pelr.ini", { "InCardNo2=3", "UseIPLive4=1", "IPAddress3=rtsp://cam" });
    load();
    EXPECT_EQ(Settings.live.FriendlyName1, "INPUT 1");
    EXPECT_EQ(Settings.live.FriendlyName2, "");
    EXPECT_EQ(Settings.live.ChromaColor[1], "");
    EXPECT_EQ(Settings.live.ChromaTolerance[1], 0);
    EXPECT_EQ(Settings.live.InWidth3, 0);
    EXPECT_EQ(Settings.live.InCardNo2, 0);
    EXPECT_EQ(Settings.live.UseIPLive4, 1);
    EXPECT_EQ(Settings.live.IPAddress3, "rtsp://cam");
    EXPECT_EQ(Settings.live.IPAddress2, "10.1.1.1");
}

TEST_F(ReadLiveInputSettings, StoredValues)
{
    // Halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4 and 13.5 gives 14. Key names match
    // without regard to case, as chromaImage3 shows.
    writeIni(data() + "/pelr.ini",
        { "InInterlace=0", "InInterlace3=0", "InWidth3=0", "ChromaTolerance2=0", "ChromaTolerance1=0", "ChromaTolerance3=x", "ChromaTolerance4=13.5",
            "ChromaColor1=255abc", "ChromaColor2=255abc", "chromaImage3=D:\\keys\\studio.png",
            "InCardNo2=2.5", "InCardNo3=3.5", "IPAddress1=" + QString(3000, 'a'),
            "MontageBG=" + QString(200, 'm'), "FriendlyName2=Studio" });
    load();
    const SettingsStore& s = Settings;
    EXPECT_EQ(s.live.InInterlace, 0) << "a stored 0 stays 0";
    EXPECT_EQ(s.live.InInterlace3, 0);
    EXPECT_EQ(s.live.InInterlace2, 1);
    // A width of 0 counts as unset and becomes 720, unlike the interlace flags, where 0 is a real
    // choice.
    EXPECT_EQ(s.live.InWidth3, 720);
    EXPECT_EQ(s.live.ChromaTolerance[1], 0) << "a stored 0 is no key, and stays so";
    EXPECT_EQ(s.live.ChromaTolerance[0], 0);
    EXPECT_EQ(s.live.ChromaTolerance[2], 0);
    EXPECT_EQ(s.live.ChromaTolerance[3], 14);
    // The same text 255abc ends as 255 for the first input and stays whole for the second, so the
    // two do not share one reading rule.
    EXPECT_EQ(s.live.ChromaColor[0], "255");
    EXPECT_EQ(s.live.ChromaColor[1], "255abc");
    EXPECT_EQ(s.live.ChromaImage[2], "D:\\keys\\studio.png");
    EXPECT_EQ(s.live.InCardNo2, 2);
    EXPECT_EQ(s.live.InCardNo3, 4);
    // The 3000 stored characters are cut to 2499.
    EXPECT_EQ(s.live.IPAddress1, QString(2499, 'a'));
    EXPECT_EQ(s.live.MontageBG, QString(200, 'm')) << "paths are read whole";
    EXPECT_EQ(s.live.FriendlyName2, "Studio");
}

TEST_F(ReadLiveInputSettings, BadValuesAreReportedAndTheRestStillLoads)
{
    // The 1 is set beforehand to tell a refused value from a reset: after the bad 300 the field
    // must still hold 1.
    Settings.live.UseIPLive3 = 1;
    writeIni(data() + "/pelr.ini", { "InCardNo=99999", "UseIPLive3=300", "UseIPLive4=1" });
    load();
    // One message for each refused value, 99999 and 300; the load does not stop at either.
    EXPECT_EQ(MessageSink::shown(),
        (QStringList { "Error when Loading Capture Device Details RTVC 6",
            "Error when Loading Capture Device Details RTVC 6" }));
    EXPECT_EQ(Settings.live.InCardNo, 0);
    EXPECT_EQ(Settings.live.UseIPLive3, 1);
    EXPECT_EQ(Settings.live.UseIPLive4, 1);
    EXPECT_EQ(Settings.live.InWidth, 720);
    EXPECT_EQ(CurrentIniPath, "C:\\Pellior3\\pelr.ini");
}
