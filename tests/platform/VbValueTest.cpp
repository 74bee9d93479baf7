#include "platform/VbValue.h"

#include "platform/RuntimeError.h"

#include <QDate>
#include <QTime>
#include <cmath>
#include <gtest/gtest.h>

TEST(Val, ReadsTheLeadingNumber)
{
    const struct { const char* text; double value; } cases[] = {
        { "450", 450 }, { "450px", 450 }, { "abc", 0 }, { "", 0 }, { "1 2", 12 }, { " \t-3.5\n", -3.5 },
        { "+7", 7 }, { "1.2.3", 1.2 }, { ".5", 0.5 }, { "-", 0 }, { "2E3", 2000 }, { "2d2", 200 },
        { "1e", 1 }, { "1e+", 1 }, { "&H1F", 31 }, { "&hff", 255 }, { "&O17", 15 }, { "&Hzz", 0 },
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(Vb::Val(QString::fromLatin1(c.text)), c.value) << c.text;
}

TEST(Val, BeyondDoubleRangeOverflows)
{
    for (const QString& text :
        { QString("1e400"), "&H" + QString(300, 'F'), "&O" + QString(400, '7'), "&h1" + QString(256, '0') }) {
        try {
            Vb::Val(text);
            ADD_FAILURE() << text.toStdString();
        } catch (const RuntimeError& e) {
            EXPECT_EQ(e.number(), Err::Overflow);
        }
    }
    EXPECT_DOUBLE_EQ(Vb::Val("&H" + QString(200, '0') + "1F"), 31); // leading zeros are no overflow
}

TEST(Rounding, HalfGoesToTheEvenNeighbour)
{
    EXPECT_EQ(Vb::roundHalfEven(2.5), 2);
    EXPECT_EQ(Vb::roundHalfEven(3.5), 4);
    EXPECT_EQ(Vb::roundHalfEven(-2.5), -2);
    EXPECT_EQ(Vb::roundHalfEven(600 * 0.96), 576);
    EXPECT_EQ(Vb::toInteger(32767.4), 32767);
    EXPECT_EQ(Vb::toByte(255), 255);
    EXPECT_EQ(Vb::toLong(-2147483648.0), INT32_MIN);
}

TEST(Rounding, OutOfRangeRaisesOverflow)
{
    for (auto convert : { +[] { Vb::toByte(256); }, +[] { Vb::toByte(-0.6); }, +[] { Vb::toInteger(32767.5); },
             +[] { Vb::toInteger(70000); }, +[] { Vb::toLong(2147483648.0); } }) {
        try {
            convert();
            ADD_FAILURE();
        } catch (const RuntimeError& e) {
            EXPECT_EQ(e.number(), Err::Overflow);
        }
    }
}

TEST(Str, LeadingBlankForNonNegative)
{
    EXPECT_EQ(Vb::Str(6), " 6");
    EXPECT_EQ(Vb::Str(0), " 0");
    EXPECT_EQ(Vb::Str(-2), "-2");
    EXPECT_EQ(Vb::Str(2.5), " 2.5");
    EXPECT_EQ(Vb::Str(0.5), " .5");
    EXPECT_EQ(Vb::Str(-0.25), "-.25");
    EXPECT_EQ(Vb::Str(1e20), " 1E+20");
}

TEST(DateTexts, FixedFormsWhateverTheLocale)
{
    const QDate d(2026, 3, 7);
    EXPECT_EQ(Vb::dateText(d), "07/03/2026");
    EXPECT_EQ(Vb::logDateName(d), "07Mar2026");
    EXPECT_EQ(Vb::timeText(QTime(9, 5, 3)), "09:05:03");
    EXPECT_EQ(Vb::ampmTime(QTime(0, 10)), "12:10 AM");
    EXPECT_EQ(Vb::ampmTime(QTime(13, 45)), "01:45 PM");
    EXPECT_EQ(Vb::ampmTime(QTime(12, 0)), "12:00 PM");
}

TEST(CodePage, Windows1252RoundTrip)
{
    const QByteArray bytes("caf\xe9 \x80 \x93quoted\x94 \x81", 17);
    const QString text = Vb::fromCp1252(bytes);
    EXPECT_EQ(text, QString::fromUtf8("café € “quoted” \u0081"));
    EXPECT_EQ(Vb::toCp1252(text), bytes);
    EXPECT_EQ(Vb::toCp1252(QString::fromUtf8("日")), "?");
}

// Readers that keep a number within their own range read a number beyond
// the Double range as any other number out of that range, without error 6.
TEST(Val, ReadersKeepNumbersBeyondTheDoubleRangeWithinTheirOwn)
{
    const struct {
        const char* text;
        double low, high, whole, value;
    } cases[] = {
        { "1D400", -32768, 32767, 32767, 32767 },
        { "-1D400", -32768, 32767, -32768, -32768 },
        { "1e400", 0, 255, 255, 255 },
        { "2.5", 0, 10, 2, 2.5 },
        { "-7.5", -5, 5, -5, -5 },
        { "abc", 1, 9, 1, 1 },
        { "1D-400", -1, 1, 0, 0 },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Vb::wholeWithin(QString::fromLatin1(c.text), c.low, c.high), c.whole) << c.text;
        EXPECT_EQ(Vb::ValWithin(QString::fromLatin1(c.text), c.low, c.high), c.value) << c.text;
    }
    EXPECT_EQ(Vb::wholeWithin("&H" + QString(300, 'F'), 0, 99), 99);
    EXPECT_EQ(Vb::ValWithin("1D400", -HUGE_VAL, HUGE_VAL), HUGE_VAL);
}
