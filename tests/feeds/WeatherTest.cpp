/*
 * Drives the weather window together with its file Weather.Ref: edits in the boxes go to the
 * grid's current row, a save writes the grid as 100 fixed slots, and opening the window reads them
 * back. Other tests go straight to WeatherFile for field widths, slot counts and the cities on
 * air, or watch the overlays link for a restart of the box. Handlers are called directly, since
 * setting a widget's text moves no focus.
 */
#include "FeedsFixture.h"
#include "core/WeatherFile.h"
#include "core/WeatherIcons.h"
#include "engine/OverlaysLink.h"
#include "feeds/frmWeather.h"
#include "support/LinkFakes.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>

namespace {

// One weather slot: blank-padded fields at their offsets, nothing after them.
QByteArray weatherSlot(const QByteArray& city, const QByteArray& min, const QByteArray& max,
    const QByteArray& climate, const QByteArray& icon)
{
    // The slot starts as zero bytes and the fields cover only the first 211 (100 + 30 + 30 + 48 +
    // 3), so the zeros behind them are part of the comparison.
    QByteArray s(WeatherFile::SlotLength, '\0');
    const auto field = [&](int at, int width, const QByteArray& text) {
        // The last argument of leftJustified cuts a text that is too long, so the slot keeps its
        // length and later fields keep their offsets.
        s.replace(at, width, text.leftJustified(width, ' ', true));
    };
    field(0, 100, city);
    field(100, 30, min);
    field(130, 30, max);
    field(160, 48, climate);
    field(208, 3, icon);
    return s;
}

class RecordingWeather : public FakeOverlaysLink {
public:
    void ShowWeatherData() override { ++shown; }
    int shown = 0;
};

class Weather : public FeedsFixture {
protected:
    frmWeather& open() { return *qobject_cast<frmWeather*>(Forms::show(frmWeather::WindowName)); }
    QByteArray file() const { return TempDrives::readFile(data("Weather.Ref")); }
};

}

TEST_F(Weather, SavedFileIsOneHundredSlotsByteForByte)
{
    frmWeather& w = open();
    w.Text1->setText("chennai");
    w.Text1_LostFocus();
    EXPECT_EQ(w.Text1->text(), "CHENNAI");
    w.Text2->setText("24");
    w.Text2_LostFocus();
    w.Text3->setText("33 C");
    w.Text3_LostFocus();
    w.Combo1_Click(35);
    w.Command1_Click();

    QByteArray expected = weatherSlot("CHENNAI", "24", "33 C", "TSTORMS", "35");
    // Unfilled rows are still saved, with blanks in their fields, so the file's length does not
    // depend on how many cities it holds.
    for (int n = 2; n <= 100; ++n)
        expected += weatherSlot("", "", "", "", "");
    EXPECT_EQ(file(), expected);
}

TEST_F(Weather, LoadedFileFillsTheGridAndRowOneTakesTheFirstEdit)
{
    TempDrives::writeFile(data("Weather.Ref"),
        weatherSlot("MUMBAI", "26", "31", "RAIN", "24") + weatherSlot("pune", "19", "29", "SUNNY", "33"));
    // The file has to be there before the window opens, because opening loads the grid.
    frmWeather& w = open();
    EXPECT_EQ(w.cell(1, 0), "MUMBAI");
    EXPECT_EQ(w.cell(2, 0), "pune");
    EXPECT_EQ(w.cell(2, 4), "33");
    EXPECT_EQ(w.Row(), 1);

    // Edits go to row 1, not to row 100, after a load and after a save.
    w.Text2->setText("27");
    w.Text2_LostFocus();
    EXPECT_EQ(w.cell(1, 1), "27");
    w.Command1_Click();
    w.Text3->setText("32");
    w.Text3_LostFocus();
    EXPECT_EQ(w.cell(1, 2), "32");
    EXPECT_TRUE(w.cell(100, 2).isEmpty());
    // A city loaded in lower case stays so until it is edited.
    EXPECT_EQ(WeatherFile::read(App.DataFolder).at(1).City, "pune");
}

TEST_F(Weather, ClickingARowFillsTheBoxesAndShowsItsPicture)
{
    TempDrives::writeFile(data("Weather.Ref"),
        weatherSlot("DELHI", "12", "22", "HAZE", "6") + weatherSlot("AGRA", "10", "20", "", ""));
    frmWeather& w = open();
    EXPECT_FALSE(w.Picture1->isVisibleTo(&w));
    // The current cell starts in column 0, so the 4 expected below is the click's doing.
    w.setCurrentCell(1, 0);
    emit w.MSFlexGrid1->cellClicked(0, 0);
    EXPECT_EQ(w.Text1->text(), "DELHI");
    EXPECT_EQ(w.Text3->text(), "22");
    EXPECT_EQ(w.Combo1->currentText(), "HAZE");
    EXPECT_TRUE(w.Picture1->isVisibleTo(&w));
    EXPECT_EQ(w.MSFlexGrid1->currentColumn(), 4);

    // An empty icon cell shows picture 0, as an index outside the list does.
    for (const auto& [icon, index] :
        { std::pair { "", 0 }, { "35", 35 }, { "36", 0 }, { "-1", 0 }, { "7x", 7 } })
        EXPECT_EQ(WeatherFile::iconIndex(icon), index) << icon;
}

TEST_F(Weather, ChoosingAConditionStoresItsNameAndIndex)
{
    frmWeather& w = open();
    for (const auto& [index, name] :
        { std::pair { 0, "NO REPORT ICON" }, { 35, "TSTORMS" }, { 23, "PARTLY CLOUDY" } }) {
        // setCurrentIndex does not emit activated, which Qt keeps for a user's choice, so the
        // signal is sent by hand.
        w.Combo1->setCurrentIndex(index);
        emit w.Combo1->activated(index);
        EXPECT_EQ(w.cell(1, 3), name);
        EXPECT_EQ(w.cell(1, 4), QString::number(index));
    }
    ASSERT_EQ(WeatherConditions::names().size(), 36);
    for (int i = 0; i < 36; ++i)
        EXPECT_EQ(WeatherIcons::picture(i).size(), QSize(50, 50));
}

TEST_F(Weather, LongTextsAreCutToTheirFieldsAndTheCountRoundsHalfToEven)
{
    const WeatherRecord longCity { QString(120, 'X'), "1", "2", "SUNNY", "35" };
    WeatherFile::write(App.DataFolder, { longCity });
    const QList<WeatherRecord> back = WeatherFile::read(App.DataFolder);
    ASSERT_EQ(back.size(), 100);
    EXPECT_EQ(back[0].City, QString(100, 'X'));
    // The 120-letter city lost its last 20 letters, so the icon still begins at 208, padded to
    // three bytes.
    EXPECT_EQ(file().mid(208, 3), "35 ");

    // 1.5 slots count as 2, 2.5 as 2, 0.4 as none.
    for (const auto& [bytes, count] : { std::pair { 633, 2 }, { 1055, 2 }, { 168, 0 } }) {
        // A slot is 422 bytes: 633 / 422 = 1.5, 1055 / 422 = 2.5 and 168 / 422 is about 0.4.
        TempDrives::writeFile(data("Weather.Ref"), QByteArray(bytes, ' '));
        EXPECT_EQ(WeatherFile::read(App.DataFolder).size(), count) << bytes;
    }
}

TEST_F(Weather, TheBoxOnAirEndsAtTheFirstGap)
{
    // The third record is empty, so D in the fourth slot is not reached.
    WeatherFile::write(App.DataFolder,
        { { "A", "1", "2", "SUNNY", "33" }, { "B", "1", "2", "RAIN", "24" }, {},
            { "D", "1", "2", "SNOW", "30" } });
    const QList<WeatherRecord> cities = WeatherFile::citiesOnAir(App.DataFolder);
    ASSERT_EQ(cities.size(), 2);
    EXPECT_EQ(cities[1].City, "B");
    // An empty grid saved: no city on air.
    WeatherFile::write(App.DataFolder, {});
    EXPECT_TRUE(WeatherFile::citiesOnAir(App.DataFolder).isEmpty());
    // 100 slots of 422 bytes, even with no city given.
    EXPECT_EQ(file().size(), 42200);
}

TEST_F(Weather, AFailedSaveIsShownAndKeepsTheFile)
{
    frmWeather& w = open();
    w.Text1->setText("goa");
    w.Text1_LostFocus();
    w.Command1_Click();
    const QByteArray saved = file();
    // The data folder's drive goes away: the save cannot complete.
    App.DataFolder = "Q:\\Pellior3";
    w.Text1->setText("surat");
    w.Text1_LostFocus();
    MessageSink::clear();
    w.Command1_Click();
    ASSERT_EQ(MessageSink::shown().size(), 1);
    EXPECT_TRUE(MessageSink::shown().first().startsWith("Error when Saving Weather Data"));
    EXPECT_EQ(file(), saved);
}

TEST_F(Weather, RefreshRestartsTheBoxOnlyOnAir)
{
    auto overlays = std::make_unique<RecordingWeather>();
    // Links takes ownership of the fake, so a plain pointer is kept beforehand to read its count.
    RecordingWeather* recorded = overlays.get();
    Links::install<OverlaysLink>(std::move(overlays));
    frmWeather& w = open();
    w.Command3_Click();
    EXPECT_EQ(recorded->shown, 0);
    Session.OnAirFlag = 1;
    w.Command3_Click();
    EXPECT_EQ(recorded->shown, 1);
}
