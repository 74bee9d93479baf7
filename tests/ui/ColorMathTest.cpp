/*
 * Compares colour conversions, channel reduction and two colour tables with literal values. A
 * packed colour holds red in its lowest byte, then green, then blue, so RGB(255, 128, 0) is 255 +
 * 128 * 256 = 33023. Reduction depends on the shared ColorStep, which the tests change through a
 * scoped guard. Values out of range are expected to raise an error, whose number raisedNumber
 * hands back for comparison.
 */
#include "ui/ColorMath.h"

#include "platform/RuntimeError.h"
#include "support/RaisedNumber.h"

#include <QColor>
#include <QComboBox>
#include <gtest/gtest.h>
#include <set>

using namespace CPICKERmodColor;

namespace {
// Sets the shared step for one scope. The destructor puts back 1, not the earlier value, so a
// guard nested in another would leave the outer scope running at step 1.
struct StepGuard {
    explicit StepGuard(qint16 step) { ColorStep = step; }
    ~StepGuard() { ColorStep = 1; }
};
}

TEST(ColorMath, HexTextsGiveColours)
{
    // Digit pairs are read as red, green, blue. A short text fills from the front: "F0C" is F0 for
    // red and a lone C, 12, for green. A pair that is not hex counts as 0.
    const struct {
        const char* text;
        qint32 color;
        const char* rewritten;
    } cases[] = {
        { "#0000FF", 16711680, "0000FF" },
        { "ff8000", 33023, "FF8000" },
        { "#GG0000", 0, "GG0000" },
        { "F0C", 0xF0 + 256 * 0x0C, "F0C" },
        { "#FFF", 255 + 256 * 15, "FFF" },
        { "", 0, "" },
    };
    for (const auto& c : cases) {
        // HexToColor rewrites its argument, dropping the # and raising the case, so it needs a
        // variable of its own for each case.
        QString text = c.text;
        EXPECT_EQ(HexToColor(text), c.color) << c.text;
        EXPECT_EQ(text, c.rewritten);
    }
    QString tooBig = "FFFFFFFF";
    EXPECT_EQ(raisedNumber([&] { HexToColor(tooBig); }), Err::Overflow);
}

TEST(ColorMath, HexToLongLimits)
{
    EXPECT_EQ(HexToLong("7FFFFFFF"), 2147483647);
    EXPECT_EQ(HexToLong("7fffffff"), 2147483647);
    EXPECT_EQ(HexToLong("1G"), 0);
    EXPECT_EQ(HexToLong(""), 0);
    // Length alone is no overflow: 256 digits give 0, and leading zeros do not count against the
    // limit. 80000000 is one above the largest signed 32-bit number and raises instead of turning
    // negative.
    EXPECT_EQ(HexToLong(QString(256, '1')), 0);
    EXPECT_EQ(HexToLong("00000000000FF"), 255);
    EXPECT_EQ(raisedNumber([] { HexToLong("80000000"); }), Err::Overflow);
}

TEST(ColorMath, RgbTexts)
{
    EXPECT_EQ(RGBTextToColor("255,255,255"), 16777215);
    EXPECT_EQ(RGBTextToColor("255,128,0"), 33023);
    EXPECT_EQ(RGBTextToColor(""), 0);
    // A part above 255 is not clamped but carries into the next byte: 256 * 256 = 65536. Empty and
    // non-numeric parts count as 0.
    EXPECT_EQ(RGBTextToColor("0,256"), 65536);
    EXPECT_EQ(RGBTextToColor("10,,x3"), 10);
    EXPECT_EQ(raisedNumber([] { RGBTextToColor("0,0,0,128"); }), Err::Overflow);
}

TEST(ColorMath, LongToBytesAndInvert)
{
    std::vector<quint8> bytes;
    LongToBytes(19778, 2, bytes, true);
    // The bytes start at index 1, lowest first, so two bytes need a vector of three: 19778 = 66 +
    // 77 * 256.
    ASSERT_EQ(bytes.size(), 3u);
    EXPECT_EQ(bytes[1], 66);
    EXPECT_EQ(bytes[2], 77);
    LongToBytes(RGB(1, 2, 3), 3, bytes, true);
    EXPECT_EQ((std::vector<int> { bytes[1], bytes[2], bytes[3] }), (std::vector<int> { 1, 2, 3 }));
    EXPECT_EQ(raisedNumber([&] { LongToBytes(-1, 3, bytes, true); }), Err::Overflow);
    // 16777216 is 256 to the third power, the first value that three bytes cannot hold.
    EXPECT_EQ(raisedNumber([&] { LongToBytes(16777216, 3, bytes, true); }), Err::Overflow);

    // 1048592 is RGB(16, 0, 16), and each channel becomes 255 minus itself.
    EXPECT_EQ(InvertColor(1048592), RGB(239, 255, 239));
    EXPECT_EQ(InvertColor(0), 16777215);
    EXPECT_EQ(raisedNumber([] { InvertColor(-1); }), Err::Overflow);
}

TEST(ColorMath, ReduceChannelAtEachStep)
{
    {
        StepGuard step(1);
        for (int v = 0; v < 256; ++v)
            EXPECT_EQ(ReduceChannel(v), v);
    }
    {
        StepGuard step(51);
        // A channel falls to the multiple of the step below it, 205 to 4 * 51 = 204. The top end
        // differs: 254 already gives 255 here, while at step 8 only 255 does, although 8 does not
        // divide it.
        const std::pair<int, int> cases[] = { { 0, 0 }, { 50, 0 }, { 51, 51 }, { 204, 204 }, { 205, 204 },
            { 253, 204 }, { 254, 255 }, { 255, 255 } };
        for (auto [in, out] : cases)
            EXPECT_EQ(ReduceChannel(in), out) << in;
    }
    {
        StepGuard step(8);
        const std::pair<int, int> cases[]
            = { { 7, 0 }, { 8, 8 }, { 247, 240 }, { 248, 248 }, { 254, 248 }, { 255, 255 } };
        for (auto [in, out] : cases)
            EXPECT_EQ(ReduceChannel(in), out) << in;
    }
    for (qint16 s : { 8, 51 }) {
        StepGuard step(s);
        std::set<int> values;
        for (int v = 0; v < 256; ++v) {
            values.insert(ReduceChannel(v));
            EXPECT_EQ(ReduceChannel(ReduceChannel(v)), ReduceChannel(v));
        }
        // Step 8 gives the 32 multiples from 0 to 248 and 255; step 51 gives 0, 51, 102, 153, 204
        // and 255.
        EXPECT_EQ(values.size(), s == 8 ? 33u : 6u);
    }
    StepGuard step(51);
    // The highest byte is ignored, and 16 lies below the first multiple of 51.
    EXPECT_EQ(ReduceColor(0x7F000000 | RGB(16, 0, 16)), 0);
    EXPECT_EQ(ReduceColor(RGB(254, 60, 110)), RGB(255, 51, 102));
}

TEST(ColorMath, FadeColor)
{
    // Red and green gain the full 64, but blue gains less: 128 becomes 170, not 192. Sums above
    // 255 stop there, as 200 + 100 does.
    EXPECT_EQ(FadeColor(RGB(32, 64, 128), 64), RGB(96, 128, 170));
    EXPECT_EQ(FadeColor(RGB(250, 200, 255), 100), RGB(255, 255, 255));
    EXPECT_EQ(FadeColor(RGB(10, 20, 30), 0), RGB(10, 20, 30));
}

TEST(ColorMath, NamedList)
{
    const auto& list = WebColors();
    ASSERT_EQ(list.size(), 141u);
    // Entry 0 is a placeholder whose -1 is no packed colour, so the loop over the names starts at
    // 1.
    EXPECT_STREQ(list[0].name, "[not in the list]");
    EXPECT_EQ(list[0].value, -1);
    EXPECT_STREQ(list[1].name, "aliceblue");
    EXPECT_EQ(list[1].value, RGB(0xF0, 0xF8, 0xFF));
    EXPECT_STREQ(list[140].name, "yellowgreen");
    EXPECT_EQ(list[140].value, RGB(0x9A, 0xCD, 0x32));
    // Every entry carries its standard colour, except the picker's own spellings.
    for (size_t i = 1; i < list.size(); ++i) {
        const QString name = list[i].name;
        if (i > 1) {
            // Strictly ascending order also rules out a name listed twice.
            EXPECT_LT(QString(list[i - 1].name), name);
        }
        if (name == "darkseagreen") {
            EXPECT_EQ(list[i].value, RGB(0x8F, 0xBC, 0x8B));
            continue;
        }
        const QString standard = name == "cornflower" ? "cornflowerblue"
            : name == "fuchia"                        ? "fuchsia"
                                                      : name;
        EXPECT_EQ(list[i].value, fromQColor(QColor::fromString(standard))) << name.toStdString();
    }
    QComboBox box;
    FillWebColors(&box);
    EXPECT_EQ(box.count(), 141);
    EXPECT_EQ(box.itemText(3), "aqua");
    EXPECT_EQ(box.itemData(0).toInt(), -1);
}

TEST(ColorMath, PaletteTable)
{
    const auto& palette = PaletteColors();
    ASSERT_EQ(palette.size(), 224u);
    EXPECT_EQ(palette[0], 16777215);
    EXPECT_EQ(palette[1], RGB(0xCC, 0x66, 0x00));
    EXPECT_EQ(palette[14], RGB(0xFF, 0xFF, 0xCC));
    EXPECT_EQ(palette[111], 0);
    EXPECT_EQ(palette[216], RGB(0, 0, 255));
    // The 216 web-safe colours once each, and white eight times more.
    std::set<qint32> distinct(palette.begin(), palette.end());
    EXPECT_EQ(distinct.size(), 216u);
    EXPECT_EQ(std::count(palette.begin(), palette.end(), 16777215), 9);
    StepGuard step(51);
    // White's nine places and the 215 other colours make up the 224 entries.
    for (qint32 c : palette)
        EXPECT_EQ(ReduceColor(c), c);
}
