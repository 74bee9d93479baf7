// The load: its order and side effects, the load marks, the editions' layouts,
// and what happens when a value cannot be shown.
#include "PrefFixture.h"
#include "platform/ProfileFile.h"
#include "platform/SecretCode.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

namespace {

class Load : public PrefFixture {
protected:
    QString loadMark()
    {
        QString step;
        ProfileFile::getString(drives.programDir() + "/d.ini", "Part", "Key", 20, &step);
        return step;
    }
    int checkedResolution(frmPref& dialog)
    {
        for (int i = 0; i < 3; ++i)
            if (dialog.OptionRes[i]->isChecked()) return i;
        return -1;
    }
};

}

TEST_F(Load, MarksEachStepAndEndsLoaded)
{
    frmPref& dialog = open();
    EXPECT_TRUE(dialog.LoadDone);
    EXPECT_EQ(loadMark(), "20");
    EXPECT_EQ(dialog.windowTitle(), "Pellior 3 - Settings");
    EXPECT_EQ(dialog.cmbNowfont->count(), 2);
    EXPECT_EQ(dialog.Label19->text(), "720");
    EXPECT_EQ(dialog.Label20->text(), "576");
    EXPECT_TRUE(dialog.cmdOK->isEnabled());
    EXPECT_EQ(MessageSink::shown(), QStringList {});

    // Showing it again only brings it to the front; Exit unloads it.
    EXPECT_EQ(qobject_cast<frmPref*>(Forms::show("frmPref")), &dialog);
    dialog.cmdCancel_Click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(loaded(), nullptr);
}

TEST_F(Load, AnErrorFromTheSkinsOnIsShownAndSaveStaysOff)
{
    Settings.scroll.RunVertForFillers = 5; // no state of a check box
    TempDrives::writeFile(data("pelr.ini"), "[General]\r\nRunVertForFillers=5\r\n");
    frmPref& dialog = open();
    EXPECT_EQ(MessageSink::shown(), QStringList { "Error when Loading the Settings PREF 380" });
    EXPECT_FALSE(dialog.LoadDone);
    EXPECT_FALSE(dialog.cmdOK->isEnabled());
    EXPECT_EQ(loadMark(), "13") << "the last step reached";
    dialog.cmdOK_Click();
    EXPECT_EQ(read(data("pelr.ini")), "[General]\r\nRunVertForFillers=5\r\n")
        << "nothing written over the settings";
}

TEST_F(Load, ASkinPathThatCannotBeExaminedClearsBothSkinsAndGoesOn)
{
    Settings.nowNext.BarSkin = "Q:\\skins\\bar.png"; // drive Q is not mapped
    Settings.nowNext.NowBGSkin = "C:\\Pellior3\\skins\\now.png";
    frmPref& dialog = open();
    EXPECT_EQ(MessageSink::shown(), QStringList { "PNG File for Background not found" });
    EXPECT_EQ(Settings.nowNext.BarSkin, "");
    EXPECT_EQ(Settings.nowNext.NowBGSkin, "");
    EXPECT_EQ(dialog.lblSkinName->text(), "");
    EXPECT_EQ(dialog.lblPNGBG->text(), "");
    EXPECT_TRUE(dialog.LoadDone);
}

TEST_F(Load, MissingSkinsAreBothTold)
{
    Settings.nowNext.BarSkin = "C:\\Pellior3\\skins\\videobar\\gone.swf";
    Settings.nowNext.NowBGSkin = "C:\\Pellior3\\skins\\gone.png";
    frmPref& dialog = open();
    EXPECT_EQ(MessageSink::shown(),
        QStringList({ "You Are Watching SWF/PNG File is missing... select some other PNG",
            "Now PNG Files are missing... select some other PNG" }));
    EXPECT_EQ(dialog.lblSkinName->text(), "C:\\Pellior3\\skins\\videobar\\gone.swf")
        << "the names still show";
}

TEST_F(Load, AResolutionNoOptionShowsSelectsNoneAndSaveKeepsIt)
{
    App.Resolution = 1280; // not an option of the news edition
    App.ScaleX = 1.6;
    frmPref& dialog = open();
    EXPECT_EQ(checkedResolution(dialog), -1);
    dialog.cmdOK_Click();
    EXPECT_EQ(read(drives.programDir() + "/Resolution.ini"), "[General]\r\nResolution=1280\r\n");
    EXPECT_EQ(App.ScaleX, 1.6);
}

TEST_F(Load, ResolutionOptionsByEdition)
{
    struct Case {
        qint16 AppGlobals::*edition;
        qint16 width;
        int option;
        const char* caption;
        double scaleY;
    };
    const Case cases[] = {
        { &AppGlobals::EditionNews, 1024, 1, "1024x768", 1.28 },
        { &AppGlobals::EditionNews, 720, 2, "720x576", 0.96 },
        { &AppGlobals::EditionHD, 1920, 1, "1080p", 1.8 },
        { &AppGlobals::EditionNewsPro, 1280, 0, "720p", 1.2 },
        { &AppGlobals::EditionNewsPro, 800, -1, "720p", 1.0 },
    };
    for (const Case& c : cases) {
        App.EditionNews = 0;
        App.*c.edition = 1;
        App.Resolution = c.width;
        App.ScaleY = 1.0;
        frmPref& dialog = open();
        EXPECT_EQ(checkedResolution(dialog), c.option) << c.width;
        EXPECT_EQ(dialog.OptionRes[c.option >= 0 ? c.option : 0]->text(), QString(c.caption));
        dialog.cmdOK_Click();
        EXPECT_EQ(App.Resolution, c.width);
        EXPECT_EQ(App.ScaleY, c.scaleY) << c.width;
        Forms::unload("frmPref");
        App.*c.edition = 0;
    }
}

TEST_F(Load, HandlersThatTheLoadRuns)
{
    Settings.playout.TimeBasedPlayout = 1;
    Settings.playout.AlwaysCalibrate = 1;
    Settings.nowNext.VinfoGap = 0;
    Settings.playout.DIRECTSTART = 2;
    frmPref& dialog = open();
    EXPECT_FALSE(dialog.Check2->isChecked()) << "time-based playout unticks it";
    EXPECT_FALSE(dialog.Check2->isEnabled());
    EXPECT_FALSE(dialog.Check10->isChecked());
    EXPECT_TRUE(dialog.txtVideoBarGap->isEnabled());
    EXPECT_EQ(dialog.txtVideoBarGap->text(), "0");
    EXPECT_TRUE(dialog.Check7->isChecked());
    EXPECT_TRUE(dialog.OptionDSL->isChecked());
    EXPECT_TRUE(dialog.txtPhoneCode->text().isEmpty());
    EXPECT_EQ(dialog.txtPhoneCode->placeholderText(), "(none)");

    dialog.cmdOK_Click();
    EXPECT_EQ(Settings.playout.AlwaysCalibrate, 0);
    dialog.Check10->setChecked(true);
    dialog.txtVideoBarGap->setText("5");
    dialog.Check10->setChecked(false);
    EXPECT_EQ(dialog.txtVideoBarGap->text(), "0");
    EXPECT_FALSE(dialog.txtVideoBarGap->isEnabled());
}

TEST_F(Load, TheLiveEditionStartsLive)
{
    App.EditionNews = 0;
    App.EditionLive = 1;
    Settings.playout.DIRECTSTART = 1;
    frmPref& dialog = open();
    EXPECT_TRUE(dialog.OptionDSL->isChecked());
    EXPECT_TRUE(dialog.OptionDSL->isHidden());
    dialog.cmdOK_Click();
    EXPECT_EQ(Settings.playout.DIRECTSTART, 2);
    dialog.Check7->setChecked(false);
    dialog.cmdOK_Click();
    EXPECT_EQ(Settings.playout.DIRECTSTART, 0);
}

TEST_F(Load, TheBackgroundAdDefaultsToTheFirstBannerAtOnce)
{
    TempDrives::writeFile(data("verticalads/b.jpg"), "x");
    TempDrives::writeFile(data("verticalads/a.bmp"), "x");
    TempDrives::writeFile(data("verticalads/notes.txt"), "x");
    frmPref& dialog = open();
    EXPECT_EQ(Settings.scroll.BannerAdFileName, "a.bmp") << "before any Save";
    EXPECT_EQ(dialog.lblAdFileName->text(), "a.bmp");
    EXPECT_EQ(dialog.fileVbanners->count(), 2);
    EXPECT_TRUE(dialog.Command6->isEnabled());
}

TEST_F(Load, AnEmptyBannerFolderLeavesApplyAndResetOff)
{
    frmPref& dialog = open();
    EXPECT_EQ(Settings.scroll.BannerAdFileName, "");
    EXPECT_FALSE(dialog.Command6->isEnabled());
    EXPECT_FALSE(dialog.Command10->isEnabled());
}

TEST_F(Load, AStoredCodeShowsAsSetAndAnEmptyBoxKeepsIt)
{
    Settings.playout.SecretPhoneCode = SecretCode::hash(7654321);
    const QString stored = Settings.playout.SecretPhoneCode;
    frmPref& dialog = open();
    EXPECT_EQ(dialog.txtPhoneCode->text(), "");
    EXPECT_EQ(dialog.txtPhoneCode->placeholderText(), "(set)");
    dialog.cmdOK_Click();
    EXPECT_EQ(Settings.playout.SecretPhoneCode, stored);
    EXPECT_TRUE(read(data("pelr.ini")).contains(("SecretPhoneCode=" + stored).toLatin1()));
    EXPECT_FALSE(read(data("pelr.ini")).contains("7654321"));
}

// What each edition group shows and hides.
TEST_F(Load, LayoutPerEdition)
{
    struct Case {
        const char* name;
        qint16 AppGlobals::*edition;
        std::function<void(frmPref&)> check;
    };
    const Case cases[] = {
        { "news", &AppGlobals::EditionNews,
            [](frmPref& d) {
                EXPECT_TRUE(d.Frame13->isHidden());
                EXPECT_FALSE(d.Frame7->isHidden());
                EXPECT_TRUE(d.OptionDisplay[3]->isHidden());
                EXPECT_TRUE(d.OptionRes[2]->isHidden());
                EXPECT_EQ(d.OptionRes[0]->text(), "800x600");
                for (int tab = 0; tab < 5; ++tab)
                    EXPECT_TRUE(d.SSTab1->isTabVisible(tab));
            } },
        { "HD", &AppGlobals::EditionHD,
            [](frmPref& d) {
                EXPECT_FALSE(d.OptionRes[2]->isHidden());
                EXPECT_TRUE(d.OptionRes[2]->isEnabled());
                EXPECT_EQ(d.OptionRes[2]->text(), "576p");
                EXPECT_EQ(d.OptionDisplay[3]->text(), "Decklink");
                EXPECT_FALSE(d.OptionDisplay[3]->isHidden());
                EXPECT_TRUE(d.Command18->isHidden());
                EXPECT_TRUE(d.Frame7->isHidden());
                EXPECT_FALSE(d.Frame13->isHidden());
                EXPECT_TRUE(d.chkRenderSoundCard->isHidden());
            } },
        { "news-pro", &AppGlobals::EditionNewsPro,
            [](frmPref& d) {
                EXPECT_TRUE(d.OptionRes[2]->isHidden());
                EXPECT_EQ(d.OptionRes[1]->text(), "1080p");
                EXPECT_FALSE(d.Frame13->isHidden());
            } },
        { "info", &AppGlobals::EditionInfo, [](frmPref& d) { EXPECT_FALSE(d.SSTab1->isTabVisible(4)); } },
        { "game", &AppGlobals::EditionGame,
            [](frmPref& d) {
                for (int tab : { 2, 3, 4 })
                    EXPECT_FALSE(d.SSTab1->isTabVisible(tab));
                for (QWidget* w : std::initializer_list<QWidget*> {
                         d.OptionDSL, d.Check640480, d.Picture7, d.Picture8, d.chkTBScrolls })
                    EXPECT_TRUE(w->isHidden()) << w->objectName().toStdString();
            } },
        { "video", &AppGlobals::EditionVideo,
            [](frmPref& d) {
                EXPECT_FALSE(d.Frame13->isHidden());
                EXPECT_TRUE(d.Frame7->isHidden());
                EXPECT_TRUE(d.Frame8->isHidden());
                EXPECT_TRUE(d.Picture6->isHidden());
                EXPECT_TRUE(d.Picture7->isHidden());
            } },
        { "live", &AppGlobals::EditionLive,
            [](frmPref& d) {
                EXPECT_FALSE(d.SSTab1->isTabVisible(2));
                EXPECT_FALSE(d.SSTab1->isTabVisible(4));
                EXPECT_TRUE(d.SSTab1->isTabVisible(3));
            } },
        { "stream", &AppGlobals::EditionStream,
            [](frmPref& d) {
                EXPECT_EQ(d.Frame7->title(), "Audio Channel (Pro Only)");
                EXPECT_EQ(d.Frame8->title(), "Display Output No (Pro Only)");
            } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        App.EditionNews = 0;
        App.*c.edition = 1;
        frmPref& dialog = open();
        EXPECT_TRUE(dialog.LoadDone);
        EXPECT_TRUE(dialog.Picture12->isHidden());
        EXPECT_TRUE(dialog.cmdStart->isHidden()) << "off air";
        c.check(dialog);
        Forms::unload("frmPref");
        App.*c.edition = 0;
    }
}

TEST_F(Load, TheHdDecklinkOutputSetsTwentyFiveHertzUntilTheStoredRateComes)
{
    App.EditionNews = 0;
    App.EditionHD = 1;
    App.Resolution = 1920;
    Settings.playout.DisplayUnitNumber = 4;
    Settings.playout.RefHz = 50;
    frmPref& dialog = open();
    EXPECT_TRUE(dialog.OptionDisplay[3]->isChecked());
    EXPECT_EQ(dialog.txtHz->text(), "50");
    dialog.OptionDisplay[0]->setChecked(true);
    dialog.OptionDisplay[3]->setChecked(true);
    EXPECT_EQ(dialog.txtHz->text(), "25");
    App.NativeResolutionMode = 0;
    dialog.cmdOK_Click();
    EXPECT_EQ(App.NativeResolutionMode, 1);
    EXPECT_EQ(Settings.playout.RefHz, 25);
}

TEST_F(Load, TabsShowTheDecorationOnlyOnTheMiddleTabs)
{
    frmPref& dialog = open();
    for (int tab : { 1, 2, 3, 4, 0 }) {
        dialog.SSTab1->setCurrentIndex(tab);
        EXPECT_EQ(dialog.Picture2->isVisibleTo(&dialog), tab >= 1 && tab <= 3) << tab;
    }
}

TEST_F(Load, OutputsAndChannelsOutOfRangeSelectNothingAndSaveKeepsThem)
{
    Settings.playout.DisplayUnitNumber = 7;
    Settings.playout.AudioUnitNo = 5;
    frmPref& dialog = open();
    EXPECT_TRUE(dialog.LoadDone);
    for (QRadioButton* option : dialog.OptionDisplay)
        EXPECT_FALSE(option->isChecked());
    for (QRadioButton* option : dialog.OptionAudio)
        EXPECT_FALSE(option->isChecked());
    dialog.cmdOK_Click();
    EXPECT_EQ(Settings.playout.DisplayUnitNumber, 7);
    EXPECT_EQ(Settings.playout.AudioUnitNo, 5);
    EXPECT_TRUE(read(data("pelr.ini")).contains("DisplayUnitNumber=7\r\nAudioUnitNo=5\r\n"));
}
