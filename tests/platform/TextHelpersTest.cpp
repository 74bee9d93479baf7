#include "platform/TextHelpers.h"

#include "platform/ErrorReport.h"
#include "platform/MessageSink.h"
#include "platform/RuntimeError.h"

#include <gtest/gtest.h>

TEST(TextHelpers, CleanApiStringBlanksNulsAndTrims)
{
    QString buffer = QString("abc") + QString(252, QChar(0));
    EXPECT_EQ(SharedHelpers::CleanApiString(buffer), "abc");
    // The caller's buffer keeps its length, NULs turned to spaces.
    EXPECT_EQ(buffer, "abc" + QString(252, u' '));

    QString empty;
    EXPECT_EQ(SharedHelpers::CleanApiString(empty), "");

    QString inner = QString("  a") + QChar(0) + "b  ";
    EXPECT_EQ(SharedHelpers::CleanApiString(inner), "a b");

    // Only spaces are trimmed; a line break stays for CleanApiString.
    QString withBreak = "rtsp://cam\r\n";
    EXPECT_EQ(SharedHelpers::CleanApiString(withBreak), "rtsp://cam\r\n");
}

TEST(TextHelpers, CleanLineStringAlsoFlattensLineBreaks)
{
    QString ending = "rtsp://cam\r\n";
    EXPECT_EQ(SharedHelpers::CleanLineString(ending), "rtsp://cam");
    QString inside = QString("a\r\nb") + QChar(0);
    EXPECT_EQ(SharedHelpers::CleanLineString(inside), "a  b");
}

TEST(TextHelpers, OverlongTextOverflows)
{
    QString longest(32767, u'x');
    EXPECT_NO_THROW(SharedHelpers::CleanApiString(longest));
    QString tooLong(32768, u'x');
    try {
        SharedHelpers::CleanLineString(tooLong);
        FAIL();
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.number(), Err::Overflow);
    }
}

TEST(ErrorReport, TrapShowsTheFixedTextWithTagAndNumber)
{
    MessageSink::clear();
    ErrorReport::trap("YESNO", [] { raiseError(Err::TypeMismatch); });
    ErrorReport::trap("YESNO", [] {});
    ASSERT_EQ(MessageSink::shown().size(), 1);
    EXPECT_EQ(MessageSink::shown().front(), "Unknown error YESNO 13");
}
