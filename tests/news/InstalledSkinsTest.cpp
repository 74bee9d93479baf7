// A data folder laid as a first start lays it (scripts/lay-data-folder.sh,
// which the run command uses) has the skins the news windows and the output
// look for: the bar preview's checkerboard and the four news bands.
#include "OnAirFixture.h"
#include "core/Forms.h"
#include "engine/NewsLink.h"
#include "news/BarTimingRequest.h"
#include "news/frmEditRTFNews.h"
#include "news/frmNewsRelevant.h"
#include "news/frmShowPNG.h"
#include "ui/SharedFields.h"

#include <QCoreApplication>
#include <QImage>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>

namespace {

class InstalledSkinsTest : public OnAirFixture {
protected:
    InstalledSkinsTest()
    {
        FontNames = QStringList { "Arial" };
        FontCount = 1;
        QDir(data("skins")).removeRecursively(); // nothing but what the installer lays
    }
    ~InstalledSkinsTest() override
    {
        Forms::unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The run command's own step, into this test's drives and program folder.
    void layDataFolder()
    {
        QProcess lay;
        lay.start("bash", { PELLIOR_SOURCE_DIR "/scripts/lay-data-folder.sh", drives.programDir() });
        ASSERT_TRUE(lay.waitForFinished(30000));
        ASSERT_EQ(lay.exitCode(), 0) << lay.readAllStandardError().toStdString();
    }
};

}

TEST_F(InstalledSkinsTest, TheBarPreviewPlaysOverTheInstalledCheckerboard)
{
    layDataFolder();
    EXPECT_FALSE(QImage(data("skins/checks.jpg")).isNull());
    BarTimingRequest boxes { "NOWONLY", "40", "30", "Arial", "18", "", "", "", "",
        "C:\\Pellior3\\skins\\bars\\intro_001.tga" };
    BarPreview::open(boxes);
    auto& preview = *Forms::find<frmShowPNG>(frmShowPNG::WindowName);
    auto& player = *qobject_cast<CadmerDouble*>(preview.Cadmer1);
    player.takeCalls();
    preview.Timer1_Timer();
    EXPECT_TRUE(MessageSink::shown().isEmpty());
    EXPECT_EQ(player.takeCalls().value(0), "Open(\"C:\\Pellior3\\Skins\\checks.jpg\", 0, 0, 0)");
    EXPECT_TRUE(preview.Timer2->isActive());
}

// "Use  Newsbar.jpg" in the editor shows line n's band, and the output lays
// the same band behind the line.
TEST_F(InstalledSkinsTest, EachNewsLineFindsItsInstalledBand)
{
    layDataFolder();
    for (int n = 1; n <= 4; ++n) {
        SCOPED_TRACE(n);
        Forms::unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        auto* settings = qobject_cast<frmNewsRelevant*>(Forms::show(frmNewsRelevant::WindowName));
        settings->cmdEditLine[size_t(n - 1)]->click();
        auto& editor = *Forms::find<frmEditRTFNews>(frmEditRTFNews::WindowName);
        MessageSink::clear();
        editor.optBackground[1]->click();
        EXPECT_TRUE(MessageSink::shown().isEmpty());
        EXPECT_EQ(editor.savePicture.size(), QSize(1920, 60));
    }

    Settings.news.InfoLine1show = 1;
    Settings.news.InfoLine1Top = 400;
    Settings.news.InfoLine1Height = 60;
    Settings.news.InfoLine1Speed = 3;
    Settings.news.InfoLine1Trans = 255;
    Settings.news.ShowNewsbar1 = 1;
    writeRtf("Info1/A.RTF", "A");
    load();
    Links::call(&NewsLink::tmrFlashNews_START, 0);
    EXPECT_EQ(callsOn(15).value(0), "SetPictureLayer(15, Picture(1920x60), 0, 400, 1048592, 0, 0, 0)");
}
