/*
 * Checks the filler order window from three sides: filled by a shuffle, asked for the codecs of an
 * entry, and opened as a format list. A shuffle runs through the installed FillersLink, whose
 * double reverses its order and hands it to FillerOrderList::show; the tests then read the
 * window's list. Because reversing twice restores the order, the first row tells how many shuffles
 * have run.
 */
#include "OperatorToolsFixture.h"
#include "engine/FillerOrderList.h"
#include "engine/FillersLink.h"
#include "support/LinkFakes.h"
#include "tools/frmRandomList.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace {
// The output's filler blocks as far as the list sees them: each shuffle
// hands on the order reversed.
class ReversingFillers : public FakeFillersLink {
public:
    void MakeRandomNosList() override
    {
        std::reverse(order.begin(), order.end());
        FillerOrderList::show("C:\\Media\\Fillers", order);
    }
    QStringList order { "a.mpg", "b.avi", "c.mpg" };
};
}

class RandomListTest : public OperatorToolsFixture {
protected:
    frmRandomList* list() { return Forms::find<frmRandomList>("frmRandomList"); }
};

TEST_F(RandomListTest, ShufflesFillTheHiddenWindowAndRandomizeShufflesAgain)
{
    auto fillers = std::make_unique<ReversingFillers>();
    // Kept before the move: the link registry owns the double afterwards, and the test still has
    // to call it.
    ReversingFillers* output = fillers.get();
    Links::install<FillersLink>(std::move(fillers));
    EXPECT_EQ(list(), nullptr);
    output->MakeRandomNosList();
    ASSERT_NE(list(), nullptr);
    EXPECT_FALSE(list()->isVisible());
    EXPECT_EQ(list()->List1->item(0)->text(), "c.mpg");

    window().cmdRandomFillers->setEnabled(true);
    window().cmdRandomFillers->click();
    EXPECT_TRUE(list()->isVisible());
    // Second shuffle: a,b,c became c,b,a above and now turns back, so a.mpg is first again.
    list()->cmdRandomize->click();
    EXPECT_EQ(list()->List1->item(0)->text(), "a.mpg");
    list()->Command1->click();
    EXPECT_FALSE(list()->isVisible());
    EXPECT_NE(list(), nullptr); // hidden, never closed
}

TEST_F(RandomListTest, DoubleClickShowsTheCodecsOfTheEntry)
{
    FillerOrderList::show("C:\\Media\\Fillers", { "a.mpg" });
    auto& player = *static_cast<CadmerDouble*>(list()->Cadmer1);
    struct Case {
        QString entry, info, extension, shown, opened;
    };
    // The info is split at '%' and joined with " | ". Fields equal to the opened path are dropped,
    // also in the middle, as the second case shows. A bare name is opened from the folder given to
    // show, a full path as it stands.
    const Case cases[] = {
        { "a.mpg", "C:\\Media\\Fillers\\a.mpg%MPEG-1%352x288%25 fps", "MPG", "MPEG-1 | 352x288 | 25 fps",
            "C:\\Media\\Fillers\\a.mpg" },
        { "C:\\X\\b.avi", "C:\\X\\b.avi%MPEG-4%C:\\X\\b.avi%25 fps", "AVI", "MPEG-4 | 25 fps",
            "C:\\X\\b.avi" },
    };
    for (const Case& c : cases) {
        list()->List1->clear();
        list()->List1->addItem(c.entry);
        list()->List1->setCurrentRow(0);
        player.setMediaInfo(c.info);
        // Empties the record, so that value(0) below is the first call the double click makes.
        player.takeCalls();
        list()->List1_DblClick();
        EXPECT_EQ(list()->Label2->text(), c.extension);
        EXPECT_EQ(list()->Label1->text(), c.shown);
        EXPECT_TRUE(player.calls().value(0).startsWith("Open(\"" + c.opened))
            << player.calls().value(0).toStdString();
    }
}

TEST_F(RandomListTest, AllFormatsTurnsItIntoTheFormatList)
{
    window().cmdViewAllFormats->click();
    ASSERT_NE(list(), nullptr);
    EXPECT_TRUE(list()->cmdRandomize->isHidden());
    EXPECT_EQ(list()->windowTitle(), "All Format List");
    EXPECT_EQ(list()->List1->count(), 1); // one .mpg of the movie folder
}
