/*
 * Checks SettingsLoader::Readini, the full load of the settings. A run reads pelr.ini and Poll.ini
 * in the data folder, another pelr.ini in the program folder, the first playlist entry, the resume
 * position in point.txt and, last, the logo settings, and puts the results in the global Settings
 * and App. Tests write some of these files, call Readini and compare fields and messages, the
 * latter in order. Settings and App carry over from one run to the next within a test, so a test
 * that needs a fresh start resets them itself.
 */
#include "SettingsFixture.h"
#include "core/SettingsLoader.h"
#include "platform/FileWriteQueue.h"
#include "platform/RecordFile.h"
#include "platform/SecretCode.h"
#include "platform/WriteGate.h"

#include <QFile>
#include <QFileInfo>

namespace {
const QString driveMessage
    = "Network Drive Selected in preferences doesnt exist... Pellior 3 will select default drive";

// Writes two identical 712-byte entries with the time text in the first 30 bytes; the other bytes
// stay as a new Record has them. The tests here depend on the time of the first entry.
void writePlaylist(const QString& local, const QString& firstTime)
{
    RecordLayout layout(712);
    const RecordField time = layout.text(30);
    Record entry(layout);
    entry.setText(time, firstTime);
    TempDrives::writeFile(local, entry.bytes() + entry.bytes());
}
}

class Readini : public SettingsFixture { };

// With no ini file present a field gets a default from the loader or stays at zero or empty.
// Absent files are no error, so no message may appear.
TEST_F(Readini, NoSettingsFilesGiveTheDefaults)
{
    SettingsLoader::Readini();
    const SettingsStore& s = Settings;
    EXPECT_EQ(MessageSink::shown(), QStringList {});
    EXPECT_EQ(CurrentIniPath, "C:\\Pellior3\\pelr.ini");

    EXPECT_EQ(s.scroll.SCROLLTOP, 450);
    // DefaultScrollTop follows SCROLLTOP: the next test stores 380.5 under one key and finds it in
    // both fields.
    EXPECT_EQ(s.scroll.DefaultScrollTop, 450);
    EXPECT_EQ(s.scroll.SWFBANNERWIDTH, 720);
    EXPECT_EQ(s.scroll.SWFBANNEHEIGHT, 100);
    EXPECT_EQ(s.scroll.VVWIDTH, 600);
    EXPECT_EQ(s.scroll.VVHEIGHT, 450);
    EXPECT_EQ(s.scroll.VAWIDTH, 200);
    EXPECT_EQ(s.scroll.VAHEIGHT, 450);
    EXPECT_EQ(s.scroll.CompressDuration, 5);
    EXPECT_EQ(s.scroll.FLCBGCOLOR, "0");
    EXPECT_EQ(s.nowNext.NowTextSize, 12);
    EXPECT_EQ(s.nowNext.NowNextFont, "Arial");
    EXPECT_EQ(s.nowNext.BarSkin, "C:\\Pellior3\\skins\\videobar\\YouAre390-Pink.swf");
    EXPECT_EQ(s.playout.DisplayUnitNumber, 1);
    EXPECT_EQ(s.playout.RefHz, 50);
    EXPECT_EQ(s.playout.DecklinkVol, 100);
    EXPECT_EQ(s.news.InfoLine1Trans, 255);
    EXPECT_EQ(s.news.InfoLine4Trans, 255);
    EXPECT_EQ(s.news.RTFNEWSCOLOR3, "0");
    EXPECT_EQ(s.news.MsgbgColto2, "0");
    EXPECT_EQ(s.news.BNFont, "Arial");
    EXPECT_EQ(s.news.capFont, "Arial");
    EXPECT_EQ(s.news.BNSize, 20);
    EXPECT_EQ(s.news.BNswfHeight, 45);
    EXPECT_EQ(s.news.BNswfWidth, 645);
    EXPECT_EQ(s.news.BNTextMarginTop, 85);
    EXPECT_EQ(s.news.BNTextMarginLeft, 50);
    EXPECT_EQ(s.news.capfontSize, 15);
    EXPECT_EQ(s.news.WeatherAlpha, 255);
    // Empty because the skins folder has no breakingnews.swf yet. Once the end of this test
    // creates it, the same load yields its path.
    EXPECT_EQ(s.news.BnewsSWF, "");
    EXPECT_EQ(s.positions.MOVIEWIDTH, 1280);
    EXPECT_EQ(s.positions.MOVIEHEIGHT, 720);
    EXPECT_EQ(s.positions.WLIVEWIDTH, 352);
    EXPECT_EQ(s.positions.WLIVEHEIGHT, 288);
    EXPECT_EQ(s.positions.NowBGLeft, 24);
    EXPECT_EQ(s.positions.NowBGTop, 328);
    EXPECT_EQ(s.positions.BackinBGLeft, 14);
    EXPECT_EQ(s.positions.BackinBGTop, 8);
    EXPECT_EQ(s.positions.PollBoxTop, 200);
    EXPECT_EQ(s.positions.SCALATOP, 500);
    EXPECT_EQ(s.news.MsgCol1, "0");
    EXPECT_EQ(s.news.Sep1, "*");
    EXPECT_EQ(s.news.Sep2, "*");
    EXPECT_EQ(s.news.EmSpeed2, 50);
    EXPECT_EQ(s.news.CaptionScrollSpeed, 10);
    EXPECT_EQ(s.positions.CLOCKTOP, 0);
    EXPECT_EQ(s.scroll.ShowCrawlers, 0);
    EXPECT_EQ(s.nowNext.PollY, 0);
    EXPECT_EQ(s.run.FirstItemPlayTime, "");
    EXPECT_EQ(s.run.PlayPosition, 0);
    EXPECT_EQ(s.run.CategoryFolders[1], "");
    EXPECT_EQ(s.run.AdFolder, "");
    EXPECT_EQ(s.logos.WMARKTRANS, 50) << "the logo settings are loaded last";
    EXPECT_EQ(s.logos.LogoTrans1, 250);
    EXPECT_EQ(s.logos.LogoTrans4, 250);
    EXPECT_TRUE(QFileInfo(data() + "/PlayList.Ref").isFile()) << "an absent playlist is created empty";
    EXPECT_EQ(QFileInfo(data() + "/PlayList.Ref").size(), 0);

    TempDrives::writeFile(data() + "/skins/breakingnews.swf", "FWS");
    SettingsLoader::Readini();
    EXPECT_EQ(Settings.news.BnewsSWF, "C:\\Pellior3\\skins\\breakingnews.swf");
}

TEST_F(Readini, EveryKindOfRow)
{
    // Several numbers are cut to a fixed length before they are read: InfoLine1Top 123456 gives
    // 12345, EmSpeed 125 gives 12, CaptionScrollSpeed 99999 gives 999 and AudioUnitNo 12 gives 1.
    // An overlong value thus becomes a different number without a message.
    writeIni(data() + "/pelr.ini",
        { "scrolltop=380.5", "NowNextFont=" + QString(300, 'f'), "ShowMagicBars=10", "MagicBar1Top=120",
            "InfoLine1Top=123456", "NowTextSize=3.5", "ShutPCTime=930", "ShutSWTime=14305", "AudioUnitNo=12",
            "ShowCrawlers=-1", "EmSpeed=125", "CaptionScrollSpeed=99999", "CompressDuration=-5",
            "SWFBANNERWIDTH=-5", "NowBGTop=-3", "MOVIEWIDTH=5000", "MOVIEHEIGHT=-1", "BNFont=Font",
            "capFont=font", "MsgFont2=Verdana", "EmergencySize1=24", "DIRECTStart=2", "WeatherOnStartup=1",
            "DecklinkVol= 80 ", "BnewsSWF=D:\\news.swf", "BarSkin=D:\\bar.swf", "TimeBasedPlayout=1",
            "SecretPhoneCode=1234567", "RSSSite2=http://feed", "PollQn=Who?" });
    // PollY and PollN come from a file of their own, while PollQn is read from pelr.ini above.
    writeIni(data() + "/Poll.ini", { "PollY=7", "PollN=3" });
    // Category folders, category names and the ad folder come from the pelr.ini of the program
    // folder, not from the one in the data folder.
    writeIni(drives.programDir() + "/pelr.ini",
        { "VideoPath3=" + QString(300, 'v'), "catName9=Late Night", "catName1=" + QString(60, 'n'),
            "AdPath=E:\\" + QString(280, 'a') });

    SettingsLoader::Readini();
    const SettingsStore& s = Settings;
    EXPECT_EQ(MessageSink::shown(), QStringList {});
    EXPECT_EQ(s.scroll.SCROLLTOP, 380.5);
    EXPECT_EQ(s.scroll.DefaultScrollTop, 380.5);
    EXPECT_EQ(s.nowNext.NowNextFont, QString(255, 'f'));
    // ShowMagicBars drops from 10 to 0 as a whole, but the top stored for the first bar is still
    // kept.
    EXPECT_EQ(s.playout.ShowMagicBars, 0) << "the second bar has no top";
    EXPECT_EQ(s.playout.MagicBar1Top, 120);
    EXPECT_EQ(s.news.InfoLine1Top, 12345);
    EXPECT_EQ(s.nowNext.NowTextSize, 4);
    // A time needs four digits: 930 has three and is dropped, while 14305 is cut to 1430.
    EXPECT_EQ(s.playout.ShutPCTime, "");
    EXPECT_EQ(s.playout.ShutSWTime, "1430");
    EXPECT_EQ(s.playout.AudioUnitNo, 1);
    EXPECT_EQ(s.scroll.ShowCrawlers, 0);
    EXPECT_EQ(s.news.EmSpeed, 12);
    EXPECT_EQ(s.news.CaptionScrollSpeed, 999);
    // A negative number stands for CompressDuration and NowBGTop, but SWFBANNERWIDTH=-5 is
    // replaced by the default 720.
    EXPECT_EQ(s.scroll.CompressDuration, -5);
    EXPECT_EQ(s.scroll.SWFBANNERWIDTH, 720);
    EXPECT_EQ(s.positions.NowBGTop, -3);
    // 5000 and -1 are both turned down in favour of the defaults 1280 and 720.
    EXPECT_EQ(s.positions.MOVIEWIDTH, 1280);
    EXPECT_EQ(s.positions.MOVIEHEIGHT, 720);
    // The word Font counts as no choice for BNFont and gives Arial, while capFont keeps its
    // lower-case font.
    EXPECT_EQ(s.news.BNFont, "Arial");
    EXPECT_EQ(s.news.capFont, "font");
    EXPECT_EQ(s.news.MsgFont[1], "Verdana");
    EXPECT_EQ(s.news.EmergencySize[0], 24);
    EXPECT_EQ(s.playout.DIRECTSTART, 2);
    EXPECT_EQ(s.news.WeatherOnStartup, 1);
    EXPECT_EQ(s.playout.DecklinkVol, 80);
    EXPECT_EQ(s.news.BnewsSWF, "D:\\news.swf");
    EXPECT_EQ(s.nowNext.BarSkin, "D:\\bar.swf");
    EXPECT_TRUE(SecretCode::matches(s.playout.SecretPhoneCode, 1234567)) << "kept as its hash";
    EXPECT_EQ(s.news.RSSSite2, "http://feed");
    EXPECT_EQ(s.nowNext.PollQn, "Who?");
    EXPECT_EQ(s.nowNext.PollY, 7);
    EXPECT_EQ(s.nowNext.PollN, 3);
    EXPECT_EQ(s.run.CategoryFolders[3], QString(300, 'v')) << "paths are read whole";
    // Names are cut, here from 60 characters to 47, unlike the folder paths beside them.
    EXPECT_EQ(s.run.CategoryNames[1], QString(47, 'n'));
    EXPECT_EQ(s.run.CategoryNames[9], "Late Night");
    EXPECT_EQ(s.run.AdFolder, "E:\\" + QString(280, 'a'));
    EXPECT_FALSE(QFileInfo::exists(data() + "/PlayList.Ref")) << "time-based playout skips the playlist";
    // The path must name the data folder's file again, although Poll.ini and the program folder's
    // ini were read as well.
    EXPECT_EQ(CurrentIniPath, "C:\\Pellior3\\pelr.ini");
}

TEST_F(Readini, ValuesThatDoNotFitAreReportedAndTheLoadGoesOn)
{
    writeIni(data() + "/pelr.ini",
        { "NowTextSize=70000", "InfoLine2Trans=1234567", "DecklinkVol=loud", "CLOCKTOP=40000", "RefHz=60" });
    writeIni(data() + "/Poll.ini", { "PollY=70000" });
    writeIni(drives.programDir() + "/pelr.ini", { "VideoPath1=C:\\Films" });
    writeIni(data() + "/chlogo.ini", { "ShowLogo1=1" });

    SettingsLoader::Readini();
    // Five bad values give five messages. DecklinkVol=loud is no number and raises error 13, a
    // type mismatch; the four numbers that are too large give the plain variable error.
    EXPECT_EQ(MessageSink::shown(),
        (QStringList { "Inifile variable error", "Inifile variable error", "Unknown error RI 13",
            "Inifile variable error", "Inifile variable error" }));
    EXPECT_EQ(Settings.nowNext.NowTextSize, 12);
    EXPECT_EQ(Settings.news.InfoLine2Trans, 255);
    EXPECT_EQ(Settings.playout.DecklinkVol, 100) << "the bad key gets its default";
    EXPECT_EQ(Settings.nowNext.PollY, 0);
    EXPECT_EQ(Settings.positions.CLOCKTOP, 0);
    EXPECT_EQ(Settings.playout.RefHz, 60) << "keys after an unknown error are still read";
    EXPECT_EQ(Settings.nowNext.BarSkin, "C:\\Pellior3\\skins\\videobar\\YouAre390-Pink.swf");
    EXPECT_EQ(Settings.run.CategoryFolders[1], "C:\\Films");
    EXPECT_EQ(Settings.logos.LogoIsSet1, 1);

    MessageSink::clear();
    QFile::remove(data() + "/Poll.ini");
    // A number too large for the same key gives the other message and again the default 100.
    // Poll.ini is removed first, or its PollY would add a second message.
    writeIni(data() + "/pelr.ini", { "DecklinkVol=300" });
    SettingsLoader::Readini();
    EXPECT_EQ(MessageSink::shown(), QStringList { "Inifile variable error" });
    EXPECT_EQ(Settings.playout.DecklinkVol, 100);
}

TEST_F(Readini, EditionRules)
{
    // Unit 4 switches on NativeResolutionMode in the HD edition but not in the news edition; the
    // same file is loaded twice with just the App flags changed.
    writeIni(data() + "/pelr.ini", { "DisplayUnitNumber=4" });
    SettingsLoader::Readini();
    EXPECT_EQ(App.NativeResolutionMode, 0) << "news edition";

    App.EditionNews = 0;
    App.EditionHD = 1;
    SettingsLoader::Readini();
    EXPECT_EQ(App.NativeResolutionMode, 1);

    App.EditionHD = 0;
    App.EditionRadio = 1;
    // Values from the two earlier loads would otherwise remain in the store and blur what this
    // edition sets.
    Settings = SettingsStore {};
    writeIni(data() + "/pelr.ini", { "DisplayUnitNumber=2", "TimeBasedPlayout=0" });
    // The earlier loads in this test create the playlist, so it has to go before the last check
    // can show that this edition leaves it alone.
    QFile::remove(data() + "/PlayList.Ref");
    SettingsLoader::Readini();
    // The radio edition overrides the file: the stored 2 becomes 4, and TimeBasedPlayout=0 becomes
    // 1.
    EXPECT_EQ(Settings.playout.DisplayUnitNumber, 4);
    EXPECT_EQ(Settings.playout.TimeBasedPlayout, 1);
    EXPECT_FALSE(QFileInfo::exists(data() + "/PlayList.Ref"));
}

TEST_F(Readini, FirstPlaylistEntryAndResumePosition)
{
    struct Case {
        QString time;
        QString playTime;
    };
    // A full stamp loses its date and colons, so 14:30:05 gives 143005, and a time alone is
    // accepted. 31/02/2026 is no real date, so the valid time behind it is dropped too. None of
    // these texts may cause a message.
    for (const Case& c :
        { Case { "16/12/2026 14:30:05", "143005" }, Case { "      COPIED", "" }, Case { "MULTI", "" },
            Case { "12:00:00", "120000" }, Case { "31/02/2026 10:00:00", "" }, Case { "", "" } }) {
        // The old text shows that the field is really cleared when the entry gives no time.
        Settings.run.FirstItemPlayTime = "old";
        writePlaylist(data() + "/PlayList.Ref", c.time);
        SettingsLoader::Readini();
        EXPECT_EQ(Settings.run.FirstItemPlayTime, c.playTime) << c.time.toStdString();
    }
    EXPECT_EQ(MessageSink::shown(), QStringList {});

    struct Point {
        QByteArray text;
        qint32 position;
        QStringList messages;
    };
    // 40000 shows that a position may exceed 16 bits; 99999999999 exceeds 32 bits and gives 0 with
    // a message. Text without a number gives 0 silently, while an empty file is reported. The
    // empty case has to stay last, because the check after the loop expects its file to be gone.
    const Point points[] = {
        { "754\r\n", 754, {} },
        { "40000\r\n", 40000, {} },
        { "99999999999\r\n", 0, { "Inifile variable error" } },
        { "abc\r\n", 0, {} },
        { "", 0, { "Corrupt file will be deleted" } },
    };
    for (const Point& p : points) {
        MessageSink::clear();
        TempDrives::writeFile(data() + "/point.txt", p.text);
        SettingsLoader::Readini();
        EXPECT_EQ(Settings.run.PlayPosition, p.position) << p.text.constData();
        EXPECT_EQ(MessageSink::shown(), p.messages) << p.text.constData();
    }
    // The deletion goes through the write queue, so the queue has to be emptied before the disk is
    // checked.
    FileWriteQueue::drain();
    EXPECT_FALSE(QFileInfo::exists(data() + "/point.txt")) << "an empty point.txt is deleted";
    SettingsLoader::Readini();
    EXPECT_EQ(Settings.run.PlayPosition, 0);
}

// A position still on its way to the disk (a full drive holds it back) is
// the one the start resumes from, whether the file on disk is older or absent.
TEST_F(Readini, AResumePositionThatWaitsToBeWrittenIsTheOneRead)
{
    for (const bool onDisk : { true, false }) {
        QFile::remove(data() + "/point.txt");
        if (onDisk) TempDrives::writeFile(data() + "/point.txt", " 754 \r\n");
        // The gate has to be in place before the write is queued; otherwise 12 could reach the
        // disk first and be read from the file. It ends with each round of the loop.
        WriteGate gate;
        FileWriteQueue::replace("C:\\Pellior3\\point.txt", " 12 \r\n");
        SettingsLoader::Readini();
        EXPECT_EQ(Settings.run.PlayPosition, 12) << "on disk: " << onDisk;
    }
}

TEST_F(Readini, MissingDataDriveFallsBackToTheProgramFolder)
{
    // Drive E is absent here, so the load moves both DataDrive and DataFolder to the program
    // folder and carries on. One message is expected, even though later steps use the data folder
    // again.
    App.DataFolder = "E:\\Pellior3";
    App.DataDrive = "E";
    writeIni(drives.programDir() + "/pelr.ini", { "AdPath=C:\\Ads" });
    SettingsLoader::Readini();
    EXPECT_EQ(MessageSink::shown(), QStringList { driveMessage });
    EXPECT_EQ(App.DataDrive, "C");
    EXPECT_EQ(App.DataFolder, drives.programDir());
    EXPECT_EQ(Settings.news.BnewsSWF, drives.programDir() + "\\skins\\breakingnews.swf");
    EXPECT_EQ(Settings.playout.RefHz, 50) << "the load runs to its end";
    EXPECT_EQ(Settings.run.AdFolder, "C:\\Ads");
    EXPECT_EQ(Settings.logos.WMARKTRANS, 50);
    EXPECT_EQ(CurrentIniPath, drives.programDir() + "\\pelr.ini");
    EXPECT_TRUE(QFileInfo::exists(drives.programDir() + "/PlayList.Ref"))
        << "later steps use the program folder";
}

TEST_F(Readini, MissingDataFolderFallsBackWhenThePlaylistCannotBeOpened)
{
    // Here drive C exists and just the folder is missing, so the trouble shows when the playlist
    // is opened and not at the drive. The outcome is the same message and the same move to the
    // program folder.
    App.DataFolder = "C:\\Gone";
    SettingsLoader::Readini();
    EXPECT_EQ(MessageSink::shown(), QStringList { driveMessage });
    EXPECT_EQ(App.DataFolder, drives.programDir());
    EXPECT_EQ(Settings.playout.RefHz, 50);
    EXPECT_EQ(CurrentIniPath, drives.programDir() + "\\pelr.ini");
}
