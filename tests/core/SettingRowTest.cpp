#include "core/SettingRow.h"

#include "SettingsFixture.h"
#include "platform/RuntimeError.h"

namespace {
struct Fields {
    quint8 byte = 0;
    qint16 integer = 0;
    qint32 longInt = 0;
    double real = 0;
    QString text;
};
}

class SettingRowTest : public SettingsFixture { };

TEST_F(SettingRowTest, ReadKindsConvertRoundAndRangeCheck)
{
    const QString ini = "C:\\Pellior3\\pelr.ini";
    writeIni(data() + "/pelr.ini",
        { "Text=  " + QString(60, 'x') + "  ", "Px=450px", "Gap=1 2", "Ten=10", "Six=123456", "Seven=1234567",
            "Half=2.5", "OddHalf=3.5", "Neg=-2.5", "Minus=-1", "Word=loud", "Blanks= 12 ", "Hex=&H1F",
            "Big=70000", "Real=380.5", "Colour=255abc" });
    Fields f;
    KeyReader reader;
    struct Case {
        SettingRow row;
        int error; // 0 = none
        double number; // expected when the field is numeric
        QString text; // expected when it is text
    };
    const Case cases[] = {
        { { 1, "text", 48, Read::Text, &f.text }, 0, 0, QString(47, 'x') },
        { { 2, "Px", 8, Read::Number, &f.integer }, 0, 450, {} },
        { { 3, "Gap", 8, Read::Number, &f.integer }, 0, 12, {} },
        { { 4, "Ten", 8, Read::first(1), &f.byte }, 0, 1, {} },
        { { 5, "Six", 8, Read::first(5), &f.integer }, 0, 12345, {} },
        { { 6, "Seven", 8, Read::first(4), &f.byte }, Err::Overflow, 0, {} },
        { { 7, "Half", 8, Read::Number, &f.integer }, 0, 2, {} },
        { { 8, "OddHalf", 8, Read::Number, &f.longInt }, 0, 4, {} },
        { { 9, "Neg", 8, Read::Number, &f.integer }, 0, -2, {} },
        { { 10, "Minus", 4, Read::first(1), &f.byte }, 0, 0, {} },
        { { 11, "Word", 8, Read::Whole, &f.byte }, Err::TypeMismatch, 0, {} },
        { { 12, "Blanks", 8, Read::Whole, &f.byte }, 0, 12, {} },
        { { 13, "Hex", 8, Read::Whole, &f.byte }, 0, 31, {} },
        { { 14, "Big", 8, Read::Number, &f.integer }, Err::Overflow, 0, {} },
        { { 15, "Real", 8, Read::Number, &f.real }, 0, 380.5, {} },
        { { 16, "Colour", 50, Read::Number, &f.text }, 0, 0, "255" },
    };
    for (const Case& c : cases) {
        f = Fields {};
        try {
            EXPECT_TRUE(reader.read(c.row, ini)) << c.row.key;
            EXPECT_EQ(c.error, 0) << c.row.key;
        } catch (const RuntimeError& e) {
            EXPECT_EQ(e.number(), c.error) << c.row.key;
        }
        if (std::holds_alternative<QString*>(c.row.field))
            EXPECT_EQ(f.text, c.text) << c.row.key;
        else
            EXPECT_EQ(numberOf(c.row.field), c.number) << c.row.key;
    }
    EXPECT_FALSE(reader.read({ 17, "Missing", 8, Read::Number, &f.integer }, ini));
}

TEST_F(SettingRowTest, RulesRunWhetherOrNotTheKeyGaveAValue)
{
    Fields f;
    const std::function<void(const RuntimeError&)> ignore = [](const RuntimeError&) {};
    struct Case {
        Rule rule;
        double before;
        bool yielded;
        double after;
    };
    const Case cases[] = {
        { Rules::zeroTo(12), 0, false, 12 },
        { Rules::zeroTo(12), -5, true, -5 },
        { Rules::atMostZeroTo(600), -5, true, 600 },
        { Rules::belowOneTo(720), 0.5, true, 720 },
        { Rules::belowOneTo(720), 1, true, 1 },
        { Rules::nothingReadTo(1), 0, true, 0 },
        { Rules::nothingReadTo(1), 0, false, 1 },
    };
    for (const Case& c : cases) {
        f.real = c.before;
        applyRule({ 1, "k", 8, Read::Number, &f.real, c.rule }, c.yielded, ignore);
        EXPECT_EQ(f.real, c.after) << int(c.rule.kind) << " from " << c.before;
    }
    applyRule({ 1, "k", 8, Read::Text, &f.text, Rules::emptyTo("Arial") }, false, ignore);
    EXPECT_EQ(f.text, "Arial");
    f.integer = 300;
    EXPECT_THROW(applyRule({ 1, "k", 8, Read::Number, &f.integer, Rules::copyTo(&f.byte) }, true, ignore),
        RuntimeError);
    f.integer = 1;
    applyRule({ 1, "k", 8, Read::Number, &f.integer, Rules::copyTo(&f.byte) }, true, ignore);
    EXPECT_EQ(f.byte, 1);
}

TEST_F(SettingRowTest, WriteRuleWritesTheKeyAndSetsTheField)
{
    CurrentIniPath = SettingsFile::editionIni();
    writeIni(data() + "/pelr.ini", { "SCROLLTOP=1", "Other=x" });
    EXPECT_TRUE(SettingsFile::writeSetting("scrolltop", Settings.scroll.SCROLLTOP, 380.5));
    EXPECT_TRUE(SettingsFile::writeSetting("NowTextSize", Settings.nowNext.NowTextSize, qint16(-3)));
    EXPECT_TRUE(SettingsFile::writeSetting("BNFont", Settings.news.BNFont, QString("Tahoma")));
    EXPECT_EQ(Settings.scroll.SCROLLTOP, 380.5);
    EXPECT_EQ(Settings.news.BNFont, "Tahoma");
    EXPECT_EQ(TempDrives::readFile(data() + "/pelr.ini"),
        "[General]\r\nSCROLLTOP=380.5\r\nOther=x\r\nNowTextSize=-3\r\nBNFont=Tahoma\r\n");

    CurrentIniPath = "Q:\\pelr.ini";
    EXPECT_FALSE(SettingsFile::writeSetting("RefHz", Settings.playout.RefHz, qint16(60)));
    EXPECT_EQ(Settings.playout.RefHz, 60);
}
