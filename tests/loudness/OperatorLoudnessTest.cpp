#include "LoudClips.h"
#include "common/NewsEdition.h"
#include "common/TempDrives.h"
#include "core/AppGlobals.h"
#include "core/Settings.h"
#include "core/StartUp.h"
#include "engine/Links.h"
#include "loudness/LibraryLoudness.h"
#include "loudness/LoudnessMeasurer.h"
#include "loudness/LoudnessMeterPanel.h"
#include "loudness/LoudnessOnAir.h"
#include "loudness/LoudnessRegistration.h"
#include "playlist/OperatorPanels.h"
#include "playlist/SessionState.h"
#include "playlist/frmMovieData.h"
#include "support/ServeUntil.h"

#include <QDir>
#include <QEvent>
#include <QListWidget>
#include <gtest/gtest.h>

namespace {

struct PaintCount : QObject {
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) ++paints;
        return false;
    }
};

}

// The meter repaints only when a figure it shows changes (at rest it costs
// the UI thread nothing); where there is no reading, a pause's silence
// among them, it shows "—".
TEST(LoudnessMeterPanel, RepaintsOnlyWhenWhatItShowsChanges)
{
    OutputLoudnessMeter::Reading reading { -23.04, -22.46, -HUGE_VAL, -3 };
    LoudnessMeterPanel panel([&] { return reading; });
    PaintCount count;
    panel.installEventFilter(&count);
    panel.show();
    serveUntil([] { return false; }, 50);
    EXPECT_EQ(panel.text(), "M -23.0  S -22.5  I \u2014 LUFS");
    const int painted = count.paints;
    EXPECT_GE(painted, 1);
    for (int tick = 0; tick < 10; ++tick) {
        reading.momentary = -23.04 + tick * 0.001; // the same to a tenth
        panel.figuresChanged();
        serveUntil([] { return false; }, 5);
    }
    EXPECT_EQ(count.paints, painted);
    reading = { -2354.8, -2354.8, -HUGE_VAL, -HUGE_VAL }; // a pause
    panel.figuresChanged();
    serveUntil([] { return false; }, 50);
    EXPECT_EQ(count.paints, painted + 1);
    EXPECT_EQ(panel.text(), "M \u2014  S \u2014  I \u2014 LUFS");
    reading = { -80, -HUGE_VAL, -75, -HUGE_VAL }; // under the gate still
    panel.figuresChanged();
    serveUntil([] { return false; }, 50);
    EXPECT_EQ(count.paints, painted + 1);
}

// The operator's on-air panel holds the meter; the library's lists show
// each clip's loudness once it is measured, their items' names as they were.
TEST(OperatorLoudness, TheOnAirPanelHoldsTheMeterAndTheLibraryShowsEachClipsLoudness)
{
    TempDrives drives;
    StartUp::resetShared();
    Session = SessionState {};
    useNewsEdition(drives.programDir());
    QDir(drives.drive('C')).mkpath("Media/Movies");
    QDir(drives.drive('C')).mkpath("Pellior3/playLogs");
    Settings.run.CategoryFolders[1] = "C:\\Media\\Movies";
    // The library lists the edition's kinds of media file.
    const QString clip = drives.drive('C') + "/Media/Movies/Loud.mpg";
    ASSERT_TRUE(QFile::copy(LoudClips::make(drives.drive('C'), -31, LoudClips::Sound::PinkNoise, 3), clip));
    TempDrives::writeFile(drives.drive('C') + "/Media/Movies/Unmeasured.mpg", "x");
    registerLoudnessAtStartUp();
    {
        frmMovieData& window = frmMovieData::load();
        EXPECT_TRUE(window.Picture10->findChild<LoudnessMeterPanel*>("LoudnessMeter"));
        QListWidget* list = window.FileForTab[0];
        ASSERT_GE(list->count(), 2);
        auto* shown = qobject_cast<LibraryLoudness*>(list->itemDelegate());
        ASSERT_TRUE(shown);
        const QString name = QFileInfo(clip).fileName();
        EXPECT_EQ(shown->figureFor(name), "");
        LoudnessMeasurer* measurer = LoudnessOnAir::instance().measurer();
        ASSERT_TRUE(measurer);
        measurer->request(clip, 0, 0, false);
        measurer->request(drives.drive('C') + "/Media/Movies/Unmeasured.mpg", 0, 0, false);
        ASSERT_TRUE(serveUntil([&] { return measurer->idle(); }, 30000));
        const QString figure = shown->figureFor(name);
        EXPECT_TRUE(figure.endsWith(" LUFS")) << figure.toStdString();
        EXPECT_NEAR(figure.chopped(5).toDouble(), -31, 0.3);
        EXPECT_EQ(shown->figureFor("Unmeasured.mpg"), "not measured");
        EXPECT_FALSE(list->findItems(name, Qt::MatchExactly).isEmpty());
        measurer->flush();
    }
    frmMovieData::unload();
    OperatorPanels::clear();
    Links::resetAll();
}
