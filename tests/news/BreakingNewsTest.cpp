/*
 * Puts breaking news on and off air through the links and compares the player's recorded calls
 * with exact strings, the animation on layer 27 and the text on layer 28. Settings and the lines
 * file are laid before the show that is to use them. From there the end of the animation, told by
 * the player for image sequences and by the movie for templates, brings the next line. Taking the
 * calls also empties the record, so each comparison covers only what happened since the last one.
 * Timer handlers are called by hand, one call standing for one tick.
 */
#include "news/BreakingNews.h"

#include "OnAirFixture.h"
#include "engine/NewsLink.h"
#include "news/NewsTextFiles.h"
#include "render/FlashMovie.h"

#include <QLabel>

namespace {

class BreakingNewsTest : public OnAirFixture {
protected:
    BreakingNewsTest()
    {
        // The text is expected at 80, 585 by default, which is 50 to the right of and 85 below
        // this corner.
        Settings.positions.BNEWSLEFT = 30;
        Settings.positions.BNEWSTOP = 500;
    }
    BreakingNews& news() { return *BreakingNews::of(window.get()); }
    void lines(const QStringList& l)
    {
        NewsTextFiles::writeWhole(NewsTextFiles::breakingNewsPath(), l.join("\r\n"));
    }
    static QString text(const QString& line, int x = 80, int y = 585)
    {
        return QString("SetTextLayer(28, \"%1\", %2, %3, \"Arial\", 20, True, True, 16777215, -1, 0, 0)")
            .arg(line)
            .arg(x)
            .arg(y);
    }
};

}

TEST_F(BreakingNewsTest, SequenceKindCyclesItsShownLines)
{
    Settings.news.BnewsSWF = "C:\\Pellior3\\skins\\bn\\frame0001.png";
    // The starred line is passed over and the empty one closes the list, so the cycle is First,
    // Second, First and "Never" is not reached.
    lines({ "First", "*hidden", "Second", "", "Never" });
    load();
    Links::call(&NewsLink::ShowBreakingNews, 1);
    // One frame's name stands for its whole folder: frame0001.png becomes *.png, and the pattern
    // keeps the extension as it was typed.
    const QString sequence = "SetSequenceLayer(27, \"C:\\Pellior3\\skins\\bn\\*.png\", 30, 500, -1, 255, 0)";
    EXPECT_EQ(cadmer->takeCalls(), QStringList({ sequence, text("First") }));
    EXPECT_EQ(Links::call(&NewsLink::BreakingNewsOnAir), 1);
    EXPECT_EQ(Links::call(&NewsLink::BreakingNewsTemplateKind), "PNG");
    emit cadmer->SequenceEnded(27);
    EXPECT_EQ(cadmer->takeCalls(), QStringList({ sequence, text("Second") }));
    emit cadmer->SequenceEnded(27); // the empty line ends the cycle
    EXPECT_EQ(cadmer->takeCalls(), QStringList({ sequence, text("First") }));

    // Going off air clears both layers, the animation first and then the text.
    Links::call(&NewsLink::ShowBreakingNews, 0);
    EXPECT_EQ(cadmer->takeCalls(),
        QStringList({ "SetSequenceLayer(27, \"\", 0, 0, 0, 0, 0)",
            "SetTextLayer(28, \"\", 0, 0, \"\", 0, False, False, 0, 0, 0, 0)" }));
    emit cadmer->SequenceEnded(27); // off air: nothing follows
    EXPECT_TRUE(cadmer->takeCalls().isEmpty());
}

TEST_F(BreakingNewsTest, TextInAndOutTimes)
{
    Settings.news.BnewsSWF = "C:\\Pellior3\\skins\\bn\\f1.TGA";
    Settings.news.BNTextIn = 2;
    Settings.news.BNTextOut = 4;
    lines({ "Only" });
    load();
    Links::call(&NewsLink::ShowBreakingNews, 1);
    // With an in time of 2 the show sends the sequence alone; the text is left to the timer.
    EXPECT_EQ(cadmer->takeCalls(),
        QStringList({ "SetSequenceLayer(27, \"C:\\Pellior3\\skins\\bn\\*.TGA\", 30, 500, -1, 255, 0)" }));
    EXPECT_TRUE(news().tmrBNTextInOut->isActive());
    QStringList ticks;
    // Ticks 1 and 3 send nothing, tick 2 puts the text on and tick 4 clears it. The timer then
    // stops itself, so the text does not come back by a further tick.
    for (int second = 1; second <= 4; ++second) {
        news().tmrBNTextInOut_Timer();
        ticks << cadmer->takeCalls().join(";");
    }
    EXPECT_EQ(ticks,
        QStringList(
            { "", text("Only"), "", "SetTextLayer(28, \"\", 0, 0, \"\", 0, False, False, 0, 0, 0, 0)" }));
    EXPECT_FALSE(news().tmrBNTextInOut->isActive());
}

TEST_F(BreakingNewsTest, BuiltInTemplateTakesEachLineOnItsEnd)
{
    Settings.news.BnewsSWF = "SAMPLE2";
    lines({ "One", "Two" });
    load();
    Links::call(&NewsLink::ShowBreakingNews, 1);
    BreakingNews& b = news();
    ASSERT_EQ(b.ShockBreakingNews, b.shockSample02);
    EXPECT_EQ(b.shockSample02->GetVariable("text1"), "One");
    EXPECT_TRUE(b.shockSample02->Playing());
    // The box is the movie's 45 plus one and a quarter label heights, cut to a whole number: a
    // label 21 high would give 26.25 + 45, so 71.
    EXPECT_EQ(window->picBN->height(),
        int(b.lblBreakingNews->height() * 1.25 + 45)); // the label shows under the movie
    // A still picture of the box goes on the layer first, and the first tick of the timer replaces
    // it with the live window.
    EXPECT_EQ(cadmer->takeCalls(),
        QStringList({ QString("SetPictureLayer(27, Picture(645x%1), 30, 500, -1, 255, 0, 0)")
                          .arg(window->picBN->height()) }));
    EXPECT_TRUE(b.tmrBNswf->isActive());
    b.tmrBNswf_Timer();
    EXPECT_EQ(cadmer->takeCalls(), QStringList({ "SetWindowLayer(27, picBN)" }));
    emit b.shockSample02->FSCommand("end", {});
    EXPECT_EQ(b.shockSample02->GetVariable("text1"), "Two");
    EXPECT_EQ(b.lblBreakingNews->text(), "Two");
    emit b.shockSample02->FSCommand("end", {});
    EXPECT_EQ(b.shockSample02->GetVariable("text1"), "One");
    // Only "end" moves the lines on; another command from the movie leaves the current line in
    // place.
    emit b.shockSample02->FSCommand("other", {});
    EXPECT_EQ(b.shockSample02->GetVariable("text1"), "One");

    // With the label switched off the box is the movie's height.
    Settings.news.DNDTextInBNews = 1;
    // The label setting is read at each show, so the change takes effect without loading the
    // window again.
    Links::call(&NewsLink::ShowBreakingNews, 1);
    EXPECT_EQ(window->picBN->height(), 45);
}

// A name that shows nothing puts nothing on air, says so and is not wanted
// back after a break; with no name the first built-in template serves where
// the edition has them.
TEST_F(BreakingNewsTest, TemplateNamesThatShowNothing)
{
    lines({ "One" });
    load();
    // Template names are matched with their case: "sample2" fails here although "SAMPLE2" is a
    // template.
    for (const char* name : { "sample2", "SAMPLE4" }) {
        Settings.news.BnewsSWF = name;
        MessageSink::clear();
        // Wanted is set beforehand, so that the 0 read below can only come from the failed show.
        Links::call(&NewsLink::setBreakingNewsWanted, 1);
        Links::call(&NewsLink::ShowBreakingNews, 1);
        EXPECT_TRUE(cadmer->takeCalls().isEmpty()) << name;
        EXPECT_EQ(news().ShockBreakingNews, nullptr);
        EXPECT_EQ(Links::call(&NewsLink::BreakingNewsWanted), 0) << name;
        EXPECT_EQ(MessageSink::shown(),
            QStringList { QString("Breaking News cannot show the Animation File ") + name
                + "...\rPlease select a SWF, PNG or TGA file or a Sample in News Based Items" });
    }
    Settings.news.BnewsSWF = "";
    Links::call(&NewsLink::ShowBreakingNews, 1);
    EXPECT_EQ(news().ShockBreakingNews, news().shockSample01);
    EXPECT_EQ(Links::call(&NewsLink::BreakingNewsOnAir), 1);

    // The template shown above is taken off first and its calls dropped, so that the loop below
    // starts off air with an empty record.
    Links::call(&NewsLink::ShowBreakingNews, 0);
    App.EditionNews = 0; // the built-in templates belong to some editions only
    cadmer->takeCalls();
    MessageSink::clear();
    for (const char* name : { "SAMPLE1", "" }) {
        Settings.news.BnewsSWF = name;
        Links::call(&NewsLink::ShowBreakingNews, 1);
        EXPECT_TRUE(cadmer->takeCalls().isEmpty()) << name;
        EXPECT_EQ(Links::call(&NewsLink::BreakingNewsOnAir), 0) << name;
    }
    // The empty name comes last in the loop, and its message differs from the one for a name that
    // cannot be shown.
    EXPECT_EQ(MessageSink::shown().last(),
        "Breaking News has no Animation File...\rPlease select one in News Based Items");
}

TEST_F(BreakingNewsTest, OwnMovieLoadsFromItsPath)
{
    // The extension is recognised in mixed case, and the loaded path keeps the spelling of the
    // setting.
    Settings.news.BnewsSWF = "C:\\Pellior3\\skins\\Mine.Swf";
    write("skins/Mine.Swf", "FWS");
    lines({ "One" });
    load();
    Links::call(&NewsLink::ShowBreakingNews, 1);
    EXPECT_EQ(news().ShockBreakingNews, news().shockSample99);
    EXPECT_TRUE(news().shockSample99->Movie().endsWith("skins/Mine.Swf"));
    EXPECT_EQ(news().shockSample99->GetVariable("text1"), "One");
}

TEST_F(BreakingNewsTest, MissingFileIsCreatedAndShown)
{
    Settings.news.BnewsSWF = "C:\\Pellior3\\skins\\bn\\a.png";
    // No lines are written here: the show itself creates the file with one default line. The line
    // break belongs to the file only and is not part of the text on air.
    load();
    Links::call(&NewsLink::ShowBreakingNews, 1);
    EXPECT_EQ(read("BreakingNews.txt"), "Get the best from Corvane Softwares Now!\r\n");
    EXPECT_EQ(cadmer->takeCalls().last(), text("Get the best from Corvane Softwares Now!"));
}

TEST_F(BreakingNewsTest, SlotsWrapAfterTheLastAndA102ndLineIsLeftOut)
{
    Settings.news.BnewsSWF = "C:\\Pellior3\\skins\\bn\\a.png";
    QStringList many;
    for (int i = 0; i < 101; ++i)
        many << QString("L%1").arg(i);
    lines(many);
    load();
    Links::call(&NewsLink::ShowBreakingNews, 1);
    // The show puts up L0, so 100 ends lead to index 100, the last of the 101 slots, and one more
    // end wraps to 0.
    for (int i = 0; i < 100; ++i)
        emit cadmer->SequenceEnded(27);
    EXPECT_EQ(news().BreakingNewsLineIndex, 100);
    emit cadmer->SequenceEnded(27);
    EXPECT_EQ(news().BreakingNewsLineIndex, 0);
    cadmer->takeCalls();

    // The lines that fit go on air; the rest is left out.
    lines(many << "L101" << "L102");
    // The file now has 103 lines. A new show reads it again from L0, fills the slots up to L100
    // and drops L101 and L102 without a message.
    Links::call(&NewsLink::ShowBreakingNews, 1);
    EXPECT_EQ(MessageSink::shown(), QStringList {});
    EXPECT_EQ(cadmer->takeCalls().last(), text("L0"));
    EXPECT_EQ(news().BreakingNewsLines.back(), "L100");
}

TEST_F(BreakingNewsTest, TextTimerPutsNothingBackOnceTakenOff)
{
    Settings.news.BnewsSWF = "C:\\Pellior3\\skins\\bn\\a.png";
    // With an in time of 1 the very first tick would put the text on, so the single late tick
    // below is enough to prove that nothing returns.
    Settings.news.BNTextIn = 1;
    Settings.news.BNTextOut = 3;
    lines({ "One" });
    load();
    Links::call(&NewsLink::ShowBreakingNews, 1);
    Links::call(&NewsLink::ShowBreakingNews, 0);
    cadmer->takeCalls();
    news().tmrBNTextInOut_Timer();
    EXPECT_TRUE(cadmer->takeCalls().isEmpty());
}
