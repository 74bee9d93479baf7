#include "platform/RuntimeError.h"

#include <gtest/gtest.h>

TEST(RuntimeError, CarriesNumberAndStandardOrGivenText)
{
    try {
        raiseError(Err::Overflow);
        FAIL() << "raiseError returned";
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.number(), 6);
        EXPECT_EQ(e.text(), "Overflow");
    }
    const RuntimeError own(999, "Error loading picture c:\\a.bmp");
    EXPECT_EQ(own.text(), "Error loading picture c:\\a.bmp");
}
