#include "platform/SafeFileName.h"

#include "platform/RuntimeError.h"

#include <gtest/gtest.h>

TEST(SafeFileName, AcceptsBareNamesOnly)
{
    struct Case {
        QString name;
        bool bare;
    };
    const Case cases[] = {
        { "news.rtf", true },
        { " spaced name .REF", true },
        { "Mon 12-03", true },
        { "", false },
        { "   ", false },
        { "..", false },
        { ".", false },
        { " . ", false },
        { "...", false },
        { "..\\PlayList.Ref", false },
        { "a..b", true },
        { "news..ref", true },
        { ".hidden", true },
        { "lists\\x.ref", false },
        { "lists/x.ref", false },
        { "C:x.ref", false },
        { "D:", false },
        { QString("tab\there"), false },
        { QString("nul") + QChar(0), false },
        { QString("line\n"), false },
        { QString("del") + QChar(0x7F), false },
    };
    for (const Case& c : cases)
        EXPECT_EQ(SafeFileName::isBare(c.name), c.bare) << c.name.toStdString();
}

TEST(SafeFileName, RequireRaisesBadFileName)
{
    EXPECT_NO_THROW(SafeFileName::require("ok.txt"));
    try {
        SafeFileName::require("../x");
        FAIL();
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.number(), Err::BadFileName);
    }
}
