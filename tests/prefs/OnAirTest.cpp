// The switches that act on the running output: the load's side effects on
// air, the volume by edition, Save's on-air steps and the FLC offset viewer.
#include "core/Forms.h"
#include "core/SettingsFile.h"
#include "engine/Links.h"
#include "engine/OperatorLink.h"
#include "engine/OutputRegistration.h"
#include "engine/OverlaysLink.h"
#include "engine/frmPlay.h"
#include "render/FlcPlayer.h"
#include "playlist/OperatorWindowFixture.h"
#include "playlist/OutputWindow.h"
#include "prefs/PrefsRegistration.h"
#include "prefs/frmPref.h"
#include "prefs/frmViewFLC.h"
#include "support/LinkFakes.h"
#include "ui/SharedFields.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTimer>

namespace {

// The overlays as the dialog reaches them, recorded.
class RecordingOverlays : public FakeOverlaysLink {
public:
    explicit RecordingOverlays(QStringList& calls)
        : m_calls(calls)
    {
    }
    void showMagicBarsNow() override
    {
        m_calls << "showMagicBarsNow";
        m_showing = 1;
    }
    void HideMagicBars() override
    {
        m_calls << "HideMagicBars";
        m_showing = 0;
    }
    int MagicBarsAreShowing() override { return m_showing; }
    void ShowTimeBoxNow() override { m_calls << "ShowTimeBoxNow"; }
    void HideTimeBoxNow() override { m_calls << "HideTimeBoxNow"; }

private:
    QStringList& m_calls;
    int m_showing = 0;
};

// The operator session's flags, with the scroll buttons' refresh recorded.
class RecordingOperator : public FakeOperatorLink {
public:
    explicit RecordingOperator(QStringList& calls)
        : m_calls(calls)
    {
    }
    int OnAirFlag() override { return Session.OnAirFlag; }
    void setOnAirFlag(int value) override { Session.OnAirFlag = qint16(value); }
    void LoadOnlineVars() override { m_calls << "LoadOnlineVars"; }

private:
    QStringList& m_calls;
};

class OnAir : public OperatorWindowTest {
protected:
    void SetUp() override
    {
        OperatorWindowTest::SetUp();
        Links::resetAll();
        App.EditionIniName = "pelr.ini";
        App.ProgramFolder = drives.programDir();
        App.ScaleX = App.ScaleY = 0.96;
        App.OutputHeight = 576;
        App.VideoFrameWidth = 720;
        App.VideoFrameHeight = 576;
        Settings.playout.DisplayUnitNumber = 1;
        CurrentIniPath = SettingsFile::editionIni();
        FontNames = QStringList { "Arial", QString() };
        FontCount = 1;
        oldConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
        registerOutputWindow();
        registerPrefsAtStartUp();
        PlaylistEntry alpha;
        alpha.Time = "07/03/2026 10:00:00";
        alpha.File = "Alpha.mpg";
        alpha.Duration = 60;
        alpha.CAT = 1;
        PlaylistFile::write("C:\\Pellior3\\PlayList.Ref", { alpha });
        window().SHOWPLAYLIST();
    }
    void TearDown() override
    {
        Forms::unload("frmPref");
        Forms::unload("frmViewFLC");
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        OperatorWindowTest::TearDown();
        OutputWindows::setFactory({});
        Links::resetAll();
        qputenv("XDG_CONFIG_HOME", oldConfig);
    }

    // Starts playout in the first output and installs the recording links.
    frmPlay& goOnAir()
    {
        window().Check1->setChecked(true);
        window().cmdStartPlaylist_Click();
        EXPECT_EQ(Session.OnAirFlag, 1);
        Links::install<OverlaysLink>(std::make_unique<RecordingOverlays>(calls));
        Links::install<OperatorLink>(std::make_unique<RecordingOperator>(calls));
        output().takeCalls();
        return *qobject_cast<frmPlay*>(window().outputWindow()->widget());
    }
    CadmerDouble& output() { return *static_cast<CadmerDouble*>(window().outputWindow()->Cadmer1()); }
    frmPref& open() { return *qobject_cast<frmPref*>(Forms::show("frmPref")); }

    QTemporaryDir config;
    QByteArray oldConfig;
    QStringList calls;
};

}

TEST_F(OnAir, OpeningPutsTheMagicBarsAndTheTimeBoxOnTheOutput)
{
    goOnAir();
    Settings.playout.ShowMagicBars = 1;
    Settings.playout.ShowTimeBox = 1;
    frmPref& dialog = open();
    EXPECT_EQ(calls, QStringList({ "showMagicBarsNow", "ShowTimeBoxNow" }));
    EXPECT_FALSE(dialog.cmdStart->isHidden()) << "Start shows on air";

    calls.clear();
    dialog.Check3->setChecked(true);
    dialog.Check3->setCheckState(Qt::PartiallyChecked);
    EXPECT_EQ(calls, QStringList {}) << "showing already, and grey does nothing";
    dialog.Check3->setChecked(false);
    dialog.Check4->setChecked(false);
    EXPECT_EQ(calls, QStringList({ "HideMagicBars", "HideTimeBoxNow" }));
}

TEST_F(OnAir, OffAirTheSwitchesLeaveTheOutputAlone)
{
    Links::install<OverlaysLink>(std::make_unique<RecordingOverlays>(calls));
    Settings.playout.ShowMagicBars = 1;
    Settings.playout.ShowTimeBox = 1;
    Settings.playout.DecklinkVol = 60;
    App.EditionNews = 0;
    App.EditionHD = 1;
    frmPref& dialog = open();
    dialog.Check3->setChecked(false);
    dialog.Check4->setChecked(false);
    dialog.Slider1->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    dialog.txtCompressInterval->setText("30");
    dialog.cmdStart_Click();
    EXPECT_EQ(calls, QStringList {});
    EXPECT_EQ(window().outputWindow(), nullptr);
    EXPECT_EQ(Settings.scroll.CompressInterval, 30) << "Start still sets the interval";
    EXPECT_EQ(dialog.lbldecklinkVol->text(), "61");
}

TEST_F(OnAir, TheVolumeFollowsTheSliderByEdition)
{
    Settings.playout.DecklinkVol = 60;
    struct Case {
        qint16 AppGlobals::*edition;
        int volumeAtOpening;
    };
    goOnAir();
    const int before = output().properties().volume;
    for (const Case& c : { Case { &AppGlobals::EditionNews, before }, Case { &AppGlobals::EditionVideo, 60 },
             Case { &AppGlobals::EditionHD, 60 }, Case { &AppGlobals::EditionNewsPro, 60 } }) {
        App.EditionNews = 0;
        App.*c.edition = 1;
        output().setVolume(before);
        frmPref& dialog = open();
        EXPECT_EQ(output().properties().volume, c.volumeAtOpening);
        EXPECT_EQ(dialog.lbldecklinkVol->text(), "60");
        // The operator's movement reaches the output in every edition.
        dialog.Slider1->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        EXPECT_EQ(output().properties().volume, 61);
        EXPECT_EQ(dialog.lbldecklinkVol->text(), "61");
        Forms::unload("frmPref");
        App.*c.edition = 0;
    }
}

TEST_F(OnAir, SaveMovesTheFlcBoxAndRefreshesTheScrollButtons)
{
    frmPlay& play = goOnAir();
    frmPref& dialog = open();
    dialog.txtScrollTop->setText("480");
    dialog.cmdOK_Click();
    EXPECT_EQ(play.picFLCContainer->y(), 480);
    EXPECT_EQ(Settings.scroll.SCROLLTOP, 480);
    EXPECT_EQ(calls, QStringList { "LoadOnlineVars" });
}

TEST_F(OnAir, StartRunsTheSqueezeBackCycle)
{
    frmPlay& play = goOnAir();
    frmPref& dialog = open();
    dialog.txtCompressInterval->setText("40000");
    dialog.cmdStart_Click();
    EXPECT_TRUE(dialog.picMsg->isVisibleTo(&dialog)) << "not a 16-bit number";
    EXPECT_FALSE(play.tmrBannerAds->isActive());
    dialog.txtCompressInterval->setText("45");
    dialog.cmdStart_Click();
    EXPECT_EQ(Settings.scroll.CompressInterval, 45);
    EXPECT_TRUE(play.tmrBannerAds->isActive());
}

TEST_F(OnAir, TheFlcSliderSetsTheOffsetAndMovesTheOutputsPlayer)
{
    frmPlay& play = goOnAir();
    App.OutputHeight = 576;
    frmPref& dialog = open();
    dialog.txtFLCOffset->setText("500");
    dialog.Command21_Click();
    auto* viewer = Forms::find<frmViewFLC>("frmViewFLC");
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->Slider1->value(), 76);
    EXPECT_EQ(viewer->lblOffset->text(), "500");
    EXPECT_EQ(Settings.scroll.FLCOffSet, 500);
    EXPECT_EQ(play.MasFLCPlayer1->y(), -76);

    viewer->Slider1->setValue(176);
    EXPECT_EQ(viewer->lblOffset->text(), "400");
    EXPECT_EQ(Settings.scroll.FLCOffSet, 400);
    EXPECT_EQ(play.MasFLCPlayer1->y(), -176);
}
