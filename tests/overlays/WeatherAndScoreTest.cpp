// The weather box's cycle over a Weather.Ref fixture and the score bars' pushes.
#include "LogosFixture.h"
#include "core/DataFiles.h"
#include "core/Forms.h"
#include "core/WeatherFile.h"
#include "engine/OverlaysLink.h"
#include "overlays/ScoreBars.h"
#include "overlays/WeatherBox.h"
#include "overlays/WeatherIcons.h"
#include "platform/RecordFile.h"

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

    // Weather.Ref of `cities` (city, low, high, icon) then blank records up to `records`.
    void writeWeather(const QList<QStringList>& cities, int records = 100)
    {
        const WeatherRecordLayout f;
        QList<Record> all;
        for (int n = 0; n < records; ++n) {
            Record r(f.layout);
            const QStringList c = cities.value(n);
            r.setText(f.City, c.value(0));
            r.setText(f.MinTemp, c.value(1));
            r.setText(f.MaxTemp, c.value(2));
            r.setText(f.Icon, c.value(3));
            all << r;
        }
        RecordFile::rewrite(DataFiles::weather(App.DataFolder), f.layout.slotLength(), all);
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

TEST(WeatherIcons, ThirtySixDistinctPicturesAndNoReportOutsideThem)
{
    QSet<qint64> keys;
    for (int i = 0; i < 36; ++i) {
        const QImage icon = WeatherIcons::icon(i);
        EXPECT_EQ(icon.size(), QSize(50, 50));
        keys.insert(icon.cacheKey() ^ qHashBits(icon.constBits(), size_t(icon.sizeInBytes())));
    }
    EXPECT_EQ(keys.size(), 36);
    EXPECT_EQ(WeatherIcons::icon(36), WeatherIcons::icon(0));
    EXPECT_EQ(WeatherIcons::icon(-1), WeatherIcons::icon(0));
}

TEST_F(WeatherAndScoreTest, ScoreBarsPushTheirBoxAtTheScorePlace)
{
    Settings.positions.SCORELEFT = 40;
    Settings.positions.SCORETOP = 500;
    ScoreBars* bars = ScoreBars::of(window.get());
    Links::call(&OverlaysLink::ShowTypedScoreBar);
    QStringList calls = cadmer->takeCalls().filter("(32,");
    ASSERT_EQ(calls.size(), 1);
    EXPECT_TRUE(calls[0].endsWith(", 40, 500, 65280, 255, 0, 0)")) << calls[0].toStdString();
    EXPECT_TRUE(bars->tmrDCricket->isActive());
    bars->tmrDCricket_Timer();
    EXPECT_EQ(
        cadmer->takeCalls().filter("(32,"), QStringList { "SetWindowLayer(32, picDirectCricketScore)" });

    // The cricket bar takes over: the typed bar's push stops.
    Links::call(&OverlaysLink::ShowCricketScoreBar, 1);
    calls = cadmer->takeCalls().filter("(32,");
    ASSERT_EQ(calls.size(), 1);
    EXPECT_TRUE(calls[0].startsWith("SetPictureLayer(32, Picture(140x60), 40, 500, 65280, 255"));
    EXPECT_FALSE(bars->tmrDCricket->isActive());
    bars->tmrCricketScoreswf_Timer();
    EXPECT_EQ(cadmer->takeCalls().filter("(32,"), QStringList { "SetWindowLayer(32, picCricketScore)" });
    Links::call(&OverlaysLink::ShowCricketScoreBar, 0);
    EXPECT_EQ(cadmer->takeCalls().filter("(32,"), QStringList { "SetLayerAlpha(32, 0)" });
    EXPECT_TRUE(bars->tmrCricketScoreswf->isActive());
}

}
