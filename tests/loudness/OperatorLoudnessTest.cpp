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
#include "support/WindowCheck.h"

#include <QDir>
#include <QEvent>
#include <QLabel>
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

namespace {

// The list's rows left of the figures' column, as painted.
QImage namesPart(QListWidget& list, int column)
{
    const QImage whole = list.viewport()->grab().toImage();
    return whole.copy(0, 0, whole.width() - column, whole.height());
}

}

// The operator's on-air panel holds the meter; the library's lists show
// each clip's loudness once it is measured, in a column of their own that
// never covers a name, at the operator's screen sizes; while it measures,
// the library says how far it has come; a clip that does not decode says so.
TEST(OperatorLoudness, TheLibraryShowsEachClipsLoudnessInAColumnOfItsOwn)
{
    TempDrives drives;
    StartUp::resetShared();
    Session = SessionState {};
    useNewsEdition(drives.programDir());
    QDir(drives.drive('C')).mkpath("Media/Movies");
    QDir(drives.drive('C')).mkpath("Pellior3/playLogs");
    Settings.run.CategoryFolders[1] = "C:\\Media\\Movies";
    // The library lists the edition's kinds of media file.
    const QString folder = drives.drive('C') + "/Media/Movies/";
    const QStringList names { "Evening news special edition with the regional weather and sport 2026-12-26.mpg",
        "Loud.mpg", "Quiet.mpg" };
    ASSERT_TRUE(QFile::copy(LoudClips::make(drives.drive('C'), -31, LoudClips::Sound::PinkNoise, 3), folder + names[0]));
    ASSERT_TRUE(QFile::copy(LoudClips::make(drives.drive('C'), -14, LoudClips::Sound::PinkNoise, 3), folder + names[1]));
    ASSERT_TRUE(QFile::copy(LoudClips::make(drives.drive('C'), -38, LoudClips::Sound::PinkNoise, 3), folder + names[2]));
    TempDrives::writeFile(folder + "Undecodable.mpg", "x");
    registerLoudnessAtStartUp();
    {
        frmMovieData& window = frmMovieData::load();
        EXPECT_TRUE(window.Picture10->findChild<LoudnessMeterPanel*>("LoudnessMeter"));
        QListWidget* list = window.FileForTab[0];
        ASSERT_EQ(list->count(), 4);
        auto* shown = qobject_cast<LibraryLoudness*>(list->itemDelegate());
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->figureFor(names[1]), "") << "not measured yet";
        auto* progress = window.findChild<QLabel*>("lblLoudnessProgress");
        ASSERT_TRUE(progress);
        EXPECT_FALSE(progress->isVisibleTo(&window));

        LoudnessMeasurer* measurer = LoudnessOnAir::instance().measurer();
        ASSERT_TRUE(measurer);
        QStringList told;
        QObject::connect(measurer, &LoudnessMeasurer::progressed, progress, [&] {
            if (progress->isVisibleTo(&window)) told << progress->text();
        });
        for (const QString& name : names) measurer->request(folder + name, 0, 0, false);
        measurer->request(folder + "Undecodable.mpg", 0, 0, false);
        ASSERT_TRUE(serveUntil([&] { return measurer->idle(); }, 30000));
        ASSERT_FALSE(told.isEmpty());
        EXPECT_EQ(told.first(), "Measuring loudness: 1 of 1");
        EXPECT_TRUE(told.contains("Measuring loudness: 4 of 4")) << told.join(" | ").toStdString();
        EXPECT_FALSE(progress->isVisibleTo(&window)) << "all measured";

        EXPECT_NEAR(shown->figureFor(names[1]).chopped(5).toDouble(), -14, 0.3);
        EXPECT_TRUE(shown->figureFor(names[0]).endsWith(" LUFS"));
        EXPECT_EQ(shown->figureFor("Undecodable.mpg"), "cannot decode");
        for (const QString& name : names) EXPECT_FALSE(list->findItems(name, Qt::MatchExactly).isEmpty());

        window.SSTab1->setCurrentIndex(0);
        for (const QSize size : { QSize(1280, 720), QSize(1920, 1080) }) {
            SCOPED_TRACE(size.width());
            window.resize(size);
            window.show();
            serveUntil([] { return false; }, 50);
            ASSERT_TRUE(list->isVisible());
            QDir().mkpath(WindowCheck::screenshotFolder());
            window.grab().save(QStringLiteral("%1/frmMovieData-loudness-%2x%3.png")
                                   .arg(WindowCheck::screenshotFolder())
                                   .arg(size.width())
                                   .arg(size.height()));
            // The names are painted as they are without any figure: the figures keep to their column.
            const int column = shown->figureWidth();
            ASSERT_LT(column, list->viewport()->width() / 2);
            const QImage withFigures = namesPart(*list, column);
            LibraryLoudness none([](const QString&) { return std::optional<ClipLoudness>(); }, list);
            list->setItemDelegate(&none);
            const QImage withoutFigures = namesPart(*list, column);
            const QImage wholeWithout = list->viewport()->grab().toImage();
            list->setItemDelegate(shown);
            EXPECT_EQ(withFigures, withoutFigures);
            EXPECT_NE(list->viewport()->grab().toImage(), wholeWithout) << "the figures show in their column";
        }
        measurer->flush();
    }
    frmMovieData::unload();
    OperatorPanels::clear();
    Links::resetAll();
}
