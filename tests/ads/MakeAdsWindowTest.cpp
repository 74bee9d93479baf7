// The ad builder's window: loading, its controls and their first values.
#include "MakeAdsFixture.h"

#include <QLabel>

namespace {
class MakeAdsWindow : public MakeAdsFixture { };
}

TEST_F(MakeAdsWindow, LoadsByItsName)
{
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(Forms::find<frmMakeAds>("frmMakeAds"), window);
    EXPECT_EQ(window->lblFontSize->text(), "4");
}
