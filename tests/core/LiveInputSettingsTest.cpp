#include "SettingsFixture.h"
#include "core/SettingsLoader.h"

class ReadLiveInputSettings : public SettingsFixture {
protected:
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
    EXPECT_EQ((QStringList { s.FriendlyName1, s.FriendlyName2, s.FriendlyName3, s.FriendlyName4 }),
        (QStringList { "INPUT 1", "INPUT 2", "INPUT 3", "INPUT 4" }));
    for (qint16 width : { s.InWidth, s.InWidth2, s.InWidth3, s.InWidth4 })
        EXPECT_EQ(width, 720);
    for (qint16 height : { s.InHeight, s.InHeight2, s.InHeight3, s.InHeight4 })
        EXPECT_EQ(height, 576);
    for (qint16 interlace : { s.InInterlace, s.InInterlace2, s.InInterlace3, s.InInterlace4 })
        EXPECT_EQ(interlace, 1);
    for (const QString& colour : s.ChromaColor)
        EXPECT_EQ(colour, "0");
    EXPECT_EQ(s.ChromaTolerance[0], 0);
    EXPECT_EQ(s.ChromaTolerance[1], 1);
    EXPECT_EQ(s.ChromaTolerance[3], 1);
    for (const QString& address : { s.IPAddress1, s.IPAddress2, s.IPAddress3, s.IPAddress4, s.YTAddress1 })
        EXPECT_EQ(address, "10.1.1.1");
    EXPECT_EQ(s.UseIPLive, 0);
    EXPECT_EQ(s.MontageBG, "");
    EXPECT_EQ(s.ChromaImage[0], "");
}

TEST_F(ReadLiveInputSettings, OtherEditionsLoadInputOneAndTheStreamsOnly)
{
    App.EditionNews = 0;
    App.EditionMovie = 1;
    writeIni(data() + "/pelr.ini", { "InCardNo2=3", "UseIPLive4=1", "IPAddress3=rtsp://cam" });
    load();
    EXPECT_EQ(Settings.FriendlyName1, "INPUT 1");
    EXPECT_EQ(Settings.FriendlyName2, "");
    EXPECT_EQ(Settings.ChromaColor[1], "");
    EXPECT_EQ(Settings.ChromaTolerance[1], 0);
    EXPECT_EQ(Settings.InWidth3, 0);
    EXPECT_EQ(Settings.InCardNo2, 0);
    EXPECT_EQ(Settings.UseIPLive4, 1);
    EXPECT_EQ(Settings.IPAddress3, "rtsp://cam");
    EXPECT_EQ(Settings.IPAddress2, "10.1.1.1");
}

TEST_F(ReadLiveInputSettings, StoredValues)
{
    writeIni(data() + "/pelr.ini",
        { "InInterlace=0", "InInterlace3=0", "InWidth3=0", "ChromaTolerance2=0", "ChromaTolerance1=0",
            "ChromaColor1=255abc", "ChromaColor2=255abc", "chromaImage3=D:\\keys\\studio.png",
            "InCardNo2=2.5", "InCardNo3=3.5", "IPAddress1=" + QString(3000, 'a'),
            "MontageBG=" + QString(200, 'm'), "FriendlyName2=Studio" });
    load();
    const SettingsStore& s = Settings;
    EXPECT_EQ(s.InInterlace, 0) << "a stored 0 stays 0";
    EXPECT_EQ(s.InInterlace3, 0);
    EXPECT_EQ(s.InInterlace2, 1);
    EXPECT_EQ(s.InWidth3, 720);
    EXPECT_EQ(s.ChromaTolerance[1], 1);
    EXPECT_EQ(s.ChromaTolerance[0], 0);
    EXPECT_EQ(s.ChromaColor[0], "255");
    EXPECT_EQ(s.ChromaColor[1], "255abc");
    EXPECT_EQ(s.ChromaImage[2], "D:\\keys\\studio.png");
    EXPECT_EQ(s.InCardNo2, 2);
    EXPECT_EQ(s.InCardNo3, 4);
    EXPECT_EQ(s.IPAddress1, QString(2499, 'a'));
    EXPECT_EQ(s.MontageBG, QString(200, 'm')) << "paths are read whole";
    EXPECT_EQ(s.FriendlyName2, "Studio");
}

TEST_F(ReadLiveInputSettings, BadValuesAreReportedAndTheRestStillLoads)
{
    Settings.UseIPLive3 = 1;
    writeIni(data() + "/pelr.ini", { "InCardNo=99999", "UseIPLive3=300", "UseIPLive4=1" });
    load();
    EXPECT_EQ(MessageSink::shown(),
        (QStringList { "Error when Loading Capture Device Details RTVC 6",
            "Error when Loading Capture Device Details RTVC 6" }));
    EXPECT_EQ(Settings.InCardNo, 0);
    EXPECT_EQ(Settings.UseIPLive3, 1);
    EXPECT_EQ(Settings.UseIPLive4, 1);
    EXPECT_EQ(Settings.InWidth, 720);
    EXPECT_EQ(CurrentIniPath, "C:\\Pellior3\\pelr.ini");
}
