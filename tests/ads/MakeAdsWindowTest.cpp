// The ad builder's window: loading, its controls and their first values.
#include "MakeAdsFixture.h"

#include <QLabel>
#include <QTabWidget>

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

TEST_F(MakeAdsWindow, LooksRightOnScreen)
{
    if (qEnvironmentVariableIsEmpty("MAKE_ADS_SCREENSHOT")) GTEST_SKIP();
    window->RichTextBox1->setPlainText("Fresh bread and cakes baked daily");
    window->Slider5->setValue(450);
    window->Slider7->setValue(720);
    window->Slider8->setValue(100);
    window->Slider9->setValue(50);
    window->show();
    window->cmdPreview_Click();
    for (int tab = 0; tab < 3; ++tab) {
        window->SSTab1->setCurrentIndex(tab);
        window->grab().save(qEnvironmentVariable("MAKE_ADS_SCREENSHOT") + QString::number(tab) + ".png");
    }
}
