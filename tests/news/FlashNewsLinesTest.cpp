/*
 * Loads the flash news files into their message labels and checks that the boxes showing them also
 * reach the player's frame. The link counts lines from 0, so 0 reads news1.txt and 1 reads
 * news2.txt. A load that fails leaves the earlier message standing, which is why the tests load a
 * good file first.
 */
#include "news/FlashNewsLines.h"

#include "OnAirFixture.h"
#include "engine/NewsLink.h"
#include "engine/OverlaysLink.h"

#include <QLabel>

namespace {

class FlashNewsLinesTest : public OnAirFixture {
protected:
    FlashNewsLines& flash() { return *FlashNewsLines::of(window.get()); }
    QString message(int which) { return flash().NewsMessage[size_t(which)]->text(); }
};

}

TEST_F(FlashNewsLinesTest, FirstTwoLinesEachFollowedByTwoSpaces)
{
    write("news1.txt", "A\r\nB\r\nC\r\n");
    load();
    Links::call(&NewsLink::LoadNewsLines, 0);
    // All three lines enter the table, but the message takes only the first two.
    EXPECT_EQ(message(0), "A  B  ");
    EXPECT_EQ(flash().lineTable[0].size(), 3);
    // A file that shrinks shows only what it holds.
    write("news1.txt", "D\r\n");
    Links::call(&NewsLink::LoadNewsLines, 0);
    EXPECT_EQ(message(0), "D  ");
}

TEST_F(FlashNewsLinesTest, MissingOrOverlongFilesKeepTheMessage)
{
    write("news2.txt", "Kept\r\n");
    load();
    Links::call(&NewsLink::LoadNewsLines, 1);
    QByteArray many;
    // 1002 lines are too many, and the load is then given up whole: not even the first two x lines
    // reach the message.
    for (int i = 0; i < 1002; ++i)
        many += "x\r\n";
    write("news2.txt", many);
    Links::call(&NewsLink::LoadNewsLines, 1);
    EXPECT_EQ(message(1), "Kept  ");
    QFile::remove(data("news2.txt"));
    Links::call(&NewsLink::LoadNewsLines, 1);
    EXPECT_EQ(message(1), "Kept  ");
    EXPECT_TRUE(MessageSink::shown().isEmpty());
}

// The re-show of the overlays loads only the lines switched on, and what
// the boxes show reaches the player's frame as well as the window.
TEST_F(FlashNewsLinesTest, OnlyLinesSwitchedOnAndTheirBoxesOnTheFrame)
{
    write("news1.txt", "One\r\n");
    write("news2.txt", "Two\r\n");
    load();
    window->show();
    Settings.news.Emline1Show = 0;
    Settings.news.Emline2Show = 1;
    Settings.positions.NEWSLINEBOXTOP = 500;
    Links::call(&OverlaysLink::ShowCONTROLS);
    // news1.txt has text, so an empty message shows that the switched-off line was not loaded.
    EXPECT_EQ(message(0), "");
    EXPECT_EQ(message(1), "Two  ");
    EXPECT_FALSE(window->FlashNewsBox[5]->isHidden());
    const CadmerDouble::Layer* line2 = cadmer->layer(OverlayLayers::FlashNewsLine2);
    ASSERT_NE(line2, nullptr);
    EXPECT_EQ(line2->kind, "Picture");
    EXPECT_EQ(line2->y, 500); // line 2 takes line 1's place
    EXPECT_EQ(line2->alpha, 255);
    EXPECT_EQ(line2->picture.size(), window->FlashNewsBox[5]->size());
    window->FlashNewsBox[5]->hide();
    // Hiding the box keeps its layer and only turns the alpha from 255 to 0.
    EXPECT_EQ(cadmer->layer(OverlayLayers::FlashNewsLine2)->alpha, 0);
}
