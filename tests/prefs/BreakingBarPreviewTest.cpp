#include "PrefFixture.h"
#include "news/NewsRegistration.h"
#include "news/frmNewsRelevant.h"
#include "news/frmShowPNG.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

class BreakingBarPreviewTest : public PrefFixture {
protected:
    BreakingBarPreviewTest() { registerNewsAtStartUp(); }
};

TEST_F(BreakingBarPreviewTest, ThePreviewTakesTheBreakingNewsTimingAndHandsItBack)
{
    QImage(40, 20, QImage::Format_RGB32).save(data("skins/videobar/bn001.png"));
    Settings.news.BnewsSWF = "C:\\Pellior3\\skins\\videobar\\bn001.png";
    Settings.news.BNTextMarginTop = 85;
    Settings.news.BNTextMarginLeft = 50;
    Settings.news.BNTextIn = 1;
    Settings.news.BNTextOut = 4;
    Settings.news.BNSize = 20;
    auto* news = qobject_cast<frmNewsRelevant*>(Forms::show(frmNewsRelevant::WindowName));
    news->cmdUsePNG->click();

    auto* preview = Forms::find<frmShowPNG>("frmShowPNG");
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->lblMode->text(), "BREAKING");
    EXPECT_EQ(preview->lblPNGFile->text(), Settings.news.BnewsSWF);
    EXPECT_EQ(preview->lbltop->text(), "85");
    EXPECT_EQ(preview->lblLeft->text(), "50");
    EXPECT_EQ(preview->lblFontSize->text(), "20");
    EXPECT_EQ(preview->txtNowOut->text(), "4");

    preview->lbltop->setText("90");
    preview->txtNowIn->setText("2");
    preview->Command3->click();
    EXPECT_EQ(news->txtBNMarginTop->text(), "90");
    EXPECT_EQ(news->txtTextIn->text(), "2");
    EXPECT_EQ(news->lblSwfName->text(), Settings.news.BnewsSWF);
}

}
