// The logo window's Save: chlogo.ini key by key in the program's order, the
// fields with it, the refusals, and the edition file named again afterwards.
#include "ScreenFixture.h"
#include "core/SettingsLoader.h"
#include "screen/frmChannelLogos.h"

#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <functional>

namespace {

class ChannelLogoSaveTest : public ScreenFixture {
protected:
    frmChannelLogos& window() { return *Forms::load<frmChannelLogos>(frmChannelLogos::WindowName); }
    void closeWindow()
    {
        Forms::unload(frmChannelLogos::WindowName);
        flushDeletes();
    }
    static void pick(QListWidget* list, const QString& file)
    {
        const auto found = list->findItems(file, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        list->setCurrentItem(found.first());
        emit list->itemClicked(found.first());
    }
};

}

TEST_F(ChannelLogoSaveTest, FreshSaveWritesEveryKeyInOrderThenTheEditionFileIsCurrent)
{
    QImage(20, 10, QImage::Format_RGB32).save(data("one.jpg"));
    SettingsLoader::ReadLogoINI();
    frmChannelLogos& w = window();
    pick(w.FileListLogos[0], "one.jpg");
    w.chkShowLogo[0]->setChecked(true);
    for (int i = 0; i < 3; ++i)
        w.cmdMoveRight[0]->click();
    w.cmdMoveDown[0]->click();
    w.txtLogoText[0]->setText("Hello");
    w.txtLogoInterval[1]->setText("2.5");
    w.chkLiveLogo->setChecked(true);
    w.chkHideLogoForAds[4]->setChecked(true);
    w.optionSeetColor->setChecked(true);
    w.cmdSave->click();

    EXPECT_EQ(MessageSink::shown(), QStringList {});
    QStringList expected = { "[General]", "LiveOnlyLogo4=1", "ShowLogo1=1", "ShowLogo2=0", "ShowLogo3=0",
        "ShowLogo4=0", "ShowLogo5=0", "LogoTB1=0", "LogoName1=one.jpg", "LogoHT1=10", "LogoWD1=20",
        "LogoHide1ForBreaks=0", "LogoTop1=10", "LogoLeft1=30", "LogoInterval1=0" };
    for (int n = 2; n <= 4; ++n)
        expected << QString("LogoTB%1=0").arg(n) << QString("LogoName%1=").arg(n)
                 << QString("LogoHT%1=2500").arg(n) << QString("LogoWD%1=2500").arg(n)
                 << QString("LogoHide%1ForBreaks=0").arg(n) << QString("LogoTop%1=0").arg(n)
                 << QString("LogoLeft%1=0").arg(n)
                 << QString("LogoInterval%1=%2").arg(n).arg(n == 2 ? "2.5" : "0");
    expected << "LogoName5="
             << "LogoHT5=0"
             << "LogoWD5=0"
             << "LogoHide5ForBreaks=1"
             << "LogoTop5=0"
             << "LogoLeft5=0"
             << "LogoTrans1=250"
             << "LogoTrans2=250"
             << "LogoTrans3=250"
             << "LogoTrans4=250"
             << "WMARKTRANS=50"
             << "SEETHRUCOLOR5=1"
             << "LogoText1=Hello"
             << "LogoText2="
             << "LogoText3="
             << "LogoText4=";
    EXPECT_EQ(lines("chlogo.ini"), expected);
    EXPECT_EQ(expected.size(), 55);

    const LogoSettings& s = Settings.logos;
    EXPECT_EQ(s.ShowLogo1, 1);
    EXPECT_EQ(s.LogoName1, "one.jpg");
    EXPECT_EQ(s.LogoHT1, 10);
    EXPECT_EQ(s.LogoTop1, 10);
    EXPECT_EQ(s.LogoLeft1, 30);
    EXPECT_EQ(s.LogoInterval2, 2.5);
    EXPECT_EQ(s.LiveOnlyLogo4, 1);
    EXPECT_EQ(s.SEETHRUCOLOR5, 1);
    EXPECT_EQ(s.LogoHide5ForBreaks, 1);

    // The next window's settings write lands in the edition's file.
    QString probe;
    ASSERT_TRUE(SettingsFile::writeSetting("Probe", probe, "1"));
    EXPECT_EQ(lines("pelr.ini"), (QStringList { "[General]", "Probe=1" }));
    EXPECT_FALSE(lines("chlogo.ini").contains("Probe=1"));

    // Reopened, the window shows what was saved.
    closeWindow();
    frmChannelLogos& again = window();
    EXPECT_EQ(again.lblTop[0]->text(), "10");
    EXPECT_EQ(again.lblLeft[0]->text(), "30");
    EXPECT_EQ(again.blockLeft(0), 30);
    EXPECT_TRUE(again.chkShowLogo[0]->isChecked());
    EXPECT_EQ(again.lblLogoFileName[0]->text(), "one.jpg");
}

TEST_F(ChannelLogoSaveTest, ATickedLogoWithoutAFileRefusesTheWholeSave)
{
    writeIni("chlogo.ini", { "ShowLogo1=0", "LogoName1=keep.jpg" });
    const QByteArray before = TempDrives::readFile(data("chlogo.ini"));
    SettingsLoader::ReadLogoINI();
    frmChannelLogos& w = window();
    MessageSink::clear();
    w.chkShowLogo[2]->setChecked(true);
    w.txtTransLogo[0]->setText("0");
    w.cmdSave->click();
    EXPECT_EQ(MessageSink::shown(), QStringList { "Please select Logo 3" });
    EXPECT_EQ(w.txtTransLogo[0]->text(), "0") << "nothing is corrected before the refusal";
    EXPECT_EQ(TempDrives::readFile(data("chlogo.ini")), before);
    EXPECT_EQ(CurrentIniPath, "C:\\Pellior3\\pelr.ini");
    EXPECT_EQ(Settings.logos.ShowLogo3, 0);

    MessageSink::clear();
    w.chkShowLogo[2]->setChecked(false);
    w.chkShowLogo[4]->setChecked(true);
    w.cmdSave->click();
    EXPECT_EQ(MessageSink::shown(), QStringList { "Please select Logo 5" });
    EXPECT_EQ(TempDrives::readFile(data("chlogo.ini")), before);
}

TEST_F(ChannelLogoSaveTest, StoredTextsThroughLoaderWindowAndSave)
{
    using Edit = std::function<void(frmChannelLogos&)>;
    struct Case {
        const char* what;
        QStringList stored;
        Edit edit;
        QStringList saved;
        std::function<bool()> fields;
    };
    const LogoSettings& s = Settings.logos;
    const Case cases[] = {
        { "stored zero opacities load as their defaults", { "LogoTrans1=0", "WMARKTRANS=0" }, {},
            { "LogoTrans1=250", "WMARKTRANS=50" },
            [&] { return s.LogoTrans1 == 250 && s.WMARKTRANS == 50; } },
        { "a typed 0 is saved as 255 and 100", {},
            [](frmChannelLogos& w) {
                w.txtTransLogo[0]->setText("0");
                w.txtTransLogo[4]->setText("0");
            },
            { "LogoTrans1=255", "WMARKTRANS=100" },
            [&] { return s.LogoTrans1 == 255 && s.WMARKTRANS == 100; } },
        { "300 is a logo's 255 but the watermark's 300", {},
            [](frmChannelLogos& w) {
                w.txtTransLogo[1]->setText("300");
                w.txtTransLogo[4]->setText("300");
            },
            { "LogoTrans2=255", "WMARKTRANS=300" },
            [&] { return s.LogoTrans2 == 255 && s.WMARKTRANS == 300; } },
        { "letters count as 0", {},
            [](frmChannelLogos& w) {
                w.txtTransLogo[2]->setText("abc");
                w.txtTransLogo[4]->setText("abc");
            },
            { "LogoTrans3=255", "WMARKTRANS=100" }, [&] { return s.LogoTrans3 == 255; } },
        { "a negative opacity is no logo opacity; the watermark keeps it", {},
            [](frmChannelLogos& w) {
                w.txtTransLogo[3]->setText("-4");
                w.txtTransLogo[4]->setText("-4");
            },
            { "LogoTrans4=255", "WMARKTRANS=-4" },
            [&] { return s.LogoTrans4 == 255 && s.WMARKTRANS == -4; } },
        { "a fraction is rounded into the field", {},
            [](frmChannelLogos& w) { w.txtTransLogo[0]->setText("12.5"); }, { "LogoTrans1=12.5" },
            [&] { return s.LogoTrans1 == 12; } },
        { "five characters of an interval are read", { "LogoInterval2=100000" }, {},
            { "LogoInterval2=10000" }, [&] { return s.LogoInterval2 == 10000; } },
        { "a fractional position is rounded on load and kept whole",
            { "LogoTop1=124.6667", "LogoLeft3=1234567" }, {}, { "LogoTop1=125", "LogoLeft3=12345" },
            [&] { return s.LogoTop1 == 125 && s.LogoLeft3 == 12345; } },
        { "a nudge moves ten output pixels", { "LogoTop1=125" },
            [](frmChannelLogos& w) { w.cmdMoveDown[0]->click(); }, { "LogoTop1=135" },
            [&] { return s.LogoTop1 == 135; } },
        { "template texts are read to 47 characters", { "LogoText3=" + QString(60, 't') }, {},
            { "LogoText3=" + QString(47, 't') }, [&] { return s.LogoText3 == QString(47, 't'); } },
        { "the watermark's stored size is not read", { "LogoHT5=77", "LogoWD5=66" }, {},
            { "LogoHT5=0", "LogoWD5=0" }, [&] { return s.LogoHT5 == 0; } },
        { "sizes load as 2500 and take their box's number", { "LogoHT2=0" },
            [](frmChannelLogos& w) { w.txtWidth[1]->setText("64.5"); }, { "LogoHT2=2500", "LogoWD2=64.5" },
            [&] { return s.LogoHT2 == 2500 && s.LogoWD2 == 64; } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Settings = SettingsStore {};
        writeIni("chlogo.ini", c.stored);
        SettingsLoader::ReadLogoINI();
        MessageSink::clear();
        frmChannelLogos& w = window();
        if (c.edit) c.edit(w);
        w.cmdSave->click();
        EXPECT_EQ(MessageSink::shown(), QStringList {});
        const QStringList saved = lines("chlogo.ini");
        for (const QString& line : c.saved)
            EXPECT_TRUE(saved.contains(line)) << line.toStdString();
        EXPECT_TRUE(c.fields());
        closeWindow();
    }
}

TEST_F(ChannelLogoSaveTest, CorrectedOpacitiesShowInTheBoxes)
{
    SettingsLoader::ReadLogoINI();
    frmChannelLogos& w = window();
    w.txtTransLogo[0]->setText("0");
    w.txtTransLogo[4]->setText("0");
    w.cmdSave->click();
    EXPECT_EQ(w.txtTransLogo[0]->text(), "255");
    EXPECT_EQ(w.txtTransLogo[4]->text(), "100");
}

TEST_F(ChannelLogoSaveTest, ANumberBeyondItsFieldOrAFileThatCannotBeWrittenSavesNothing)
{
    SettingsLoader::ReadLogoINI();
    frmChannelLogos& w = window();
    w.txtHeight[1]->setText("99999999999");
    w.cmdSave->click();
    EXPECT_EQ(MessageSink::shown(), QStringList { "The Height of Logo 2 is too large" });
    EXPECT_FALSE(QFile::exists(data("chlogo.ini")));

    w.txtHeight[1]->setText("40");
    w.txtTransLogo[4]->setText("70000");
    MessageSink::clear();
    w.cmdSave->click();
    EXPECT_EQ(MessageSink::shown(), QStringList { "The Transparency of the Watermark is too large" });

    // A folder where the file should be: the write fails and no field changes.
    w.txtTransLogo[4]->setText("60");
    QDir().mkpath(data("chlogo.ini"));
    CurrentIniPath = "C:\\Pellior3\\elsewhere.ini";
    MessageSink::clear();
    w.cmdSave->click();
    EXPECT_EQ(MessageSink::shown(),
        QStringList { "The settings were not saved: the file C:\\Pellior3\\chlogo.ini cannot be written." });
    EXPECT_EQ(Settings.logos.LogoHT2, 2500);
    EXPECT_EQ(Settings.logos.WMARKTRANS, 50);
    EXPECT_EQ(CurrentIniPath, "C:\\Pellior3\\pelr.ini");
}
