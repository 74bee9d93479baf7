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

TEST_F(MakeAdsWindow, PainterOpensWithItsCaption)
{
    window->Command9_Click();
    QWidget* painter = Forms::find("frmPainter");
    ASSERT_NE(painter, nullptr);
    EXPECT_EQ(painter->windowTitle(), "Pellior 3 - Painter");
}
