/*
 * Checks the background painting that SubClassControl adds to a widget. Style and colours are set
 * as properties or through setters, HookControl attaches the painter, and the widget is then
 * grabbed into an image whose pixels are compared. Styles 0 to 3 are taken in turn: solid, tiled
 * picture, gradient and fading. The last test renders one part of a page and checks that children
 * outside it are left alone.
 */
#include "ui/BackgroundPainter.h"

#include <QCoreApplication>
#include <QPainter>
#include <QWidget>
#include <gtest/gtest.h>

using namespace CPICKERmodColor;

namespace {
// A control that paints a red box and, inside it, a box in its own background colour.
class Sample : public QWidget {
public:
    Sample()
    {
        resize(100, 60);
        setAutoFillBackground(true);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(10, 10, 30, 30, Qt::red);
        painter.fillRect(20, 20, 10, 10, palette().color(backgroundRole()));
    }
};

// Colour of one pixel in the same integer form as RGB(). grab() paints into a pixmap, so the
// widget need not be shown.
qint32 at(QWidget& w, int x, int y) { return fromQColor(w.grab().toImage().pixelColor(x, y)); }
}

TEST(BackgroundPainter, SolidAndDefaultBackgrounds)
{
    Sample plain;
    SubClassControl::HookControl(&plain);
    // With no style or colour set, the background comes out as 0, black, while the control's own
    // red box is still drawn over it.
    EXPECT_EQ(at(plain, 80, 50), 0);
    EXPECT_EQ(at(plain, 15, 15), RGB(255, 0, 0));

    Sample tabs;
    SubClassControl::SetStyle(&tabs, 0);
    SubClassControl::SetSolidColor(&tabs, RGB(212, 211, 206));
    SubClassControl::HookControl(&tabs);
    // Hooked twice on purpose: the picture must be the same as after one call.
    SubClassControl::HookControl(&tabs);
    const QImage image = tabs.grab().toImage();
    EXPECT_EQ(fromQColor(image.pixelColor(80, 50)), RGB(212, 211, 206));
    // The point (25, 25) lies in the inner box, which Sample fills from its palette. It shows the
    // solid colour only if the painter sets the palette too; (15, 15) is in the red frame around
    // it.
    EXPECT_EQ(fromQColor(image.pixelColor(25, 25)), RGB(212, 211, 206));
    EXPECT_EQ(fromQColor(image.pixelColor(15, 15)), RGB(255, 0, 0));

    EXPECT_EQ(SubClassControl::TranslateColor(0x123456), 0x123456);
    // With the top bit set, the value is a system colour index instead of a colour: 15 is the
    // button face and resolves to the palette's Button. A plain value such as the one above passes
    // through unchanged.
    SubClassControl::SetSolidColor(&tabs, qint32(0x80000000u | 15));
    EXPECT_EQ(tabs.property("MySolidColor").toInt(), fromQColor(tabs.palette().color(QPalette::Button)));
}

TEST(BackgroundPainter, TiledPictureAndGradient)
{
    Sample tiled;
    QImage tile(7, 7, QImage::Format_RGB32);
    tile.fill(Qt::blue);
    // One green pixel marks the tile's corner. Tiles start at the control's origin, so 70 = 10 * 7
    // and 49 = 7 * 7 hit that corner, and 71 is the blue pixel beside it.
    tile.setPixel(0, 0, qRgb(0, 255, 0));
    tiled.setProperty("MyStyle", 1);
    tiled.setProperty("MyPicture", tile);
    SubClassControl::HookControl(&tiled);
    EXPECT_EQ(at(tiled, 70, 49), RGB(0, 255, 0));
    EXPECT_EQ(at(tiled, 71, 49), RGB(0, 0, 255));

    Sample gradient;
    gradient.setProperty("MyStyle", 2);
    gradient.setProperty("MyGradientColor1", RGB(255, 0, 0));
    gradient.setProperty("MyGradientColor2", RGB(0, 0, 255));
    SubClassControl::HookControl(&gradient);
    const QColor left = gradient.grab().toImage().pixelColor(0, 50);
    const QColor right = gradient.grab().toImage().pixelColor(99, 50);
    EXPECT_GT(left.red(), 240);
    EXPECT_GT(right.blue(), 240);
    // Direction 1 runs from top to bottom: two points of one row have the same colour, and row 58
    // of 60 is almost the second colour.
    gradient.setProperty("MyGradientDir", 1);
    const QImage vertical = gradient.grab().toImage();
    EXPECT_EQ(vertical.pixelColor(5, 1), vertical.pixelColor(95, 1));
    EXPECT_GT(vertical.pixelColor(5, 58).blue(), 220);
}

TEST(BackgroundPainter, FadeLevelsBounceAndTimerStops)
{
    Sample pulse;
    pulse.setProperty("MyStyle", 3);
    pulse.setProperty("MyFadeTime", 100);
    pulse.setProperty("MyGradientColor1", RGB(32, 64, 128));
    // Both gradient colours are equal, so the colour depends on the fade level alone and not on
    // the point read.
    pulse.setProperty("MyGradientColor2", RGB(32, 64, 128));
    SubClassControl::HookControl(&pulse);
    // The control is painted once before the timer is looked at.
    pulse.grab();
    EXPECT_TRUE(SubClassControl::FadeTimerActive(&pulse));

    std::vector<int> levels;
    for (int i = 0; i < 7; ++i) {
        SubClassControl::FadeTick(&pulse);
        levels.push_back(SubClassControl::FadeLevel());
    }
    // The step is 100 and the range 0 to 255. 200 + 100 is cut to 255 and the direction turns; 55
    // - 100 is cut to 0 and it turns again.
    EXPECT_EQ(levels, (std::vector<int> { 100, 200, 255, 155, 55, 0, 100 }));
    EXPECT_EQ(at(pulse, 80, 50), FadeColor(RGB(32, 64, 128), 100));

    pulse.setProperty("MyStyle", 0);
    // A tick that finds another style stops the timer and leaves the level where it was, at 100.
    SubClassControl::FadeTick(&pulse);
    EXPECT_FALSE(SubClassControl::FadeTimerActive(&pulse));
    EXPECT_EQ(SubClassControl::FadeLevel(), 100);

    // Fade step 0: the base colours from the first tick on.
    Sample still;
    still.setProperty("MyStyle", 3);
    still.setProperty("MyGradientColor1", RGB(1, 2, 3));
    still.setProperty("MyGradientColor2", RGB(1, 2, 3));
    SubClassControl::HookControl(&still);
    SubClassControl::FadeTick(&still);
    EXPECT_EQ(at(still, 80, 50), FadeColor(RGB(1, 2, 3), 100));
}

// A part of the control painted again (a clock ticking on a page) is drawn
// alone: the children elsewhere are not painted, and the part shows what a
// paint of the whole shows there. A solid background in the control's own
// face colour (the operator window's tab strips) takes the same care.
TEST(BackgroundPainter, PaintsOnlyThePartThatChanged)
{
    class Counted : public QWidget {
    public:
        using QWidget::QWidget;
        // Raised on each paint, which lets the test tell a child that was painted again from one
        // that was not.
        int paints = 0;

    protected:
        void paintEvent(QPaintEvent*) override
        {
            ++paints;
            QPainter(this).fillRect(rect(), Qt::darkGreen);
        }
    };
    const qint32 face = fromQColor(Sample().palette().color(QPalette::Window));
    for (const qint32 solid : { RGB(212, 211, 206), face }) {
        SCOPED_TRACE(solid);
        Sample page;
        page.resize(200, 120);
        auto* clock = new Counted(&page);
        clock->setGeometry(120, 70, 40, 20);
        auto* grid = new Counted(&page);
        grid->setGeometry(0, 60, 100, 60);
        SubClassControl::SetStyle(&page, 0);
        SubClassControl::SetSolidColor(&page, solid);
        SubClassControl::HookControl(&page);
        const QImage whole = page.grab().toImage();
        EXPECT_EQ(fromQColor(whole.pixelColor(25, 25)), solid);
        EXPECT_EQ(fromQColor(whole.pixelColor(15, 15)), RGB(255, 0, 0));
        page.show();
        // Lets the paints caused by show() happen now, so they are not counted against the partial
        // paint below.
        QCoreApplication::processEvents();

        const int gridPaints = grid->paints;
        clock->update();
        // Covers x 110 to 169 and y 60 to 99: the clock lies wholly inside it, the grid ends at x
        // 99 and stays outside.
        const QRect part(110, 60, 60, 40);
        QImage image(page.size(), QImage::Format_ARGB32_Premultiplied);
        // White occurs nowhere in the expected part, so a spot left unpainted would make the
        // comparison fail.
        image.fill(Qt::white);
        // The target offset equals the part's own corner, so the pixels land at the same
        // coordinates as in the full picture.
        page.render(&image, part.topLeft(), QRegion(part));
        EXPECT_EQ(grid->paints, gridPaints);
        // Images of different formats never compare equal, hence the conversion first.
        EXPECT_EQ(image.copy(part), whole.convertToFormat(image.format()).copy(part));
        EXPECT_EQ(fromQColor(image.pixelColor(125, 75)), fromQColor(QColor(Qt::darkGreen)));
        EXPECT_EQ(fromQColor(image.pixelColor(112, 62)), solid);
    }
}
