// The weather box's cycle over a Weather.Ref fixture and the score bars' pushes.
#include "LogosFixture.h"
#include "core/Forms.h"
#include "core/WeatherFile.h"
#include "engine/OverlaysLink.h"
#include "overlays/ScoreBars.h"
#include "overlays/WeatherBox.h"

#include <QLabel>

namespace {

class WeatherAndScoreTest : public LogosFixture {
protected:
    WeatherAndScoreTest()
    {
        Settings.positions.WEATHERLEFT = 500;
        Settings.positions.WEATHERTOP = 60;
        Settings.news.WeatherAlpha = 255;
        box = WeatherBox::of(window.get());
    }
    ~WeatherAndScoreTest() override { Forms::unloadAll(); }

    // Weather.Ref of `cities` (city, low, high, icon), then blank rows up to 100.
    void writeWeather(const QList<QStringList>& cities)
    {
        QList<WeatherRecord> rows;
        for (const QStringList& c : cities)
            rows << WeatherRecord { c.value(0), c.value(1), c.value(2), {}, c.value(3) };
        WeatherFile::write(App.DataFolder, rows);
    }

    // What the box shows after each of `ticks` three-second steps, the first its start.
    QStringList cycle(int ticks)
    {
        Links::call(&OverlaysLink::KeyForWeatherPressed);
        QStringList shown;
        for (int t = 0; t < ticks; ++t) {
            if (t) box->tmrWeather_Timer();
            shown << box->lblCity->text() + ' ' + box->lblMinMax->text() + ' ' + box->lbltemp->text();
        }
        return shown;
    }

    WeatherBox* box = nullptr;
};

TEST_F(WeatherAndScoreTest, CitiesCycleLowThenHighInFileOrder)
{
    writeWeather({ { "DELHI", "21", "35", "33" }, { "PUNE", "18", "29", "24" }, { "GOA", "25", "31", "1" } });
    EXPECT_EQ(cycle(7),
        (QStringList { "DELHI MIN 21", "DELHI MAX 35", "PUNE MIN 18", "PUNE MAX 29", "GOA MIN 25",
            "GOA MAX 31", "DELHI MIN 21" }));
    const QStringList calls = cadmer->takeCalls().filter("(36,");
    ASSERT_GE(calls.size(), 2);
    EXPECT_TRUE(calls.contains("SetWindowLayer(36, picWeatherBox)"));
    EXPECT_TRUE(calls.filter("SetPictureLayer(36, Picture(125x75), 500, 60, -1, 255, 0, 0)").size() == 1);
    EXPECT_EQ(Links::call(&OverlaysLink::WeatherBoxOnAir), box->picWeatherBox);

    // The toggle again takes it off.
    Links::call(&OverlaysLink::KeyForWeatherPressed);
    EXPECT_EQ(cadmer->takeCalls().filter("(36,"), QStringList { "SetLayerAlpha(36, 0)" });
    EXPECT_FALSE(box->tmrWeather->isActive());
    EXPECT_EQ(Links::call(&OverlaysLink::WeatherBoxOnAir), nullptr);
}

TEST_F(WeatherAndScoreTest, RecordCountRoundsAndFullFilesCycleEveryCity)
{
    // 211 bytes are no data: the editor opens and nothing goes on air.
    TempDrives::writeFile(data("Weather.Ref"), QByteArray(211, ' '));
    Links::call(&OverlaysLink::KeyForWeatherPressed);
    EXPECT_FALSE(box->tmrWeather->isActive());
    EXPECT_TRUE(cadmer->takeCalls().filter("(36,").isEmpty());
    EXPECT_NE(Forms::find<QWidget>("frmWeather"), nullptr);

    // 212 bytes are one record: a blank city shows empty texts and goes on alternating.
    TempDrives::writeFile(data("Weather.Ref"), QByteArray(212, ' '));
    EXPECT_EQ(cycle(3), (QStringList { " MIN ", " MAX ", " MIN " }));
    Links::call(&OverlaysLink::KeyForWeatherPressed);

    QList<QStringList> hundred;
    for (int n = 1; n <= 100; ++n)
        hundred << QStringList { QString("C%1").arg(n), "1", "2", QString::number(n % 40) }; // icons up to 39
    writeWeather(hundred);
    const QStringList shown = cycle(202);
    EXPECT_EQ(box->WeatherCityCount, 100);
    EXPECT_EQ(shown[198], "C100 MIN 1");
    EXPECT_EQ(shown[200], "C1 MIN 1");
}

TEST_F(WeatherAndScoreTest, CricketScoreBarTakesTheLayerFromTheTypedBar)
{
    Settings.positions.SCORELEFT = 40;
    Settings.positions.SCORETOP = 500;
    ScoreBars* bars = ScoreBars::of(window.get());
    window->tmrDCricket->start(); // the typed score panel's bar is up
    Links::call(&OverlaysLink::ShowCricketScoreBar, 1);
    QStringList calls = cadmer->takeCalls().filter("(32,");
    ASSERT_EQ(calls.size(), 1);
    EXPECT_EQ(calls[0], "SetPictureLayer(32, Picture(140x60), 40, 500, 65280, 255, 0, 0)");
    EXPECT_FALSE(window->tmrDCricket->isActive());
    ASSERT_TRUE(bars->tmrCricketScoreswf->isActive());
    bars->tmrCricketScoreswf_Timer();
    EXPECT_EQ(cadmer->takeCalls().filter("(32,"), QStringList { "SetWindowLayer(32, picCricketScore)" });
    Links::call(&OverlaysLink::ShowCricketScoreBar, 0);
    EXPECT_EQ(cadmer->takeCalls().filter("(32,"), QStringList { "SetLayerAlpha(32, 0)" });
    EXPECT_TRUE(bars->tmrCricketScoreswf->isActive());
}

}
