/*
 * Follows a caption from its markup to the player's layer 26 and off again, and reads captions.txt
 * into the tables. Showing a caption only fills and starts the movie; one timer then puts a still
 * picture on the layer, and a second one pushes the live window until the movie's end command
 * starts the fade. The tests call the timer handlers themselves, in that order, instead of
 * waiting.
 */
#include "news/Captions.h"

#include "OnAirFixture.h"
#include "news/NewsTextFiles.h"
#include "render/FlashMovie.h"

namespace {

class CaptionsTest : public OnAirFixture {
protected:
    CaptionsTest()
    {
        Settings.positions.CAPTIONLEFT = 60;
        Settings.positions.CAPTIONTOP = 420;
        // The tables outlive a test and a failed read leaves their entries, so each test starts
        // from empty ones.
        captionTables() = CaptionTables {};
    }
    Captions& captions() { return *Captions::of(window.get()); }
};

}

TEST_F(CaptionsTest, TextsToTheCharacter)
{
    EXPECT_EQ(Captions::nameText("Ann Lee"),
        "<HTML><p align='center'><FONT FACE='Arial' SIZE='45'>Ann Lee<\\FONT><\\HTML>");
    EXPECT_EQ(Captions::headingText("Mayor"),
        "<HTML><p align='center'><FONT FACE='Arial' SIZE='37.5'>Mayor<\\FONT><\\HTML>");
    // Typed texts cannot break the tags.
    EXPECT_EQ(Captions::nameText("Tom & <Jerry>"),
        "<HTML><p align='center'><FONT FACE='Arial' SIZE='45'>Tom &amp; &lt;Jerry&gt;<\\FONT><\\HTML>");
    // The heading is 2.5 times the setting: 16 gives 40.
    Settings.news.capfontSize = 16;
    EXPECT_EQ(
        Captions::headingText("x"), "<HTML><p align='center'><FONT FACE='Arial' SIZE='40'>x<\\FONT><\\HTML>");
}

TEST_F(CaptionsTest, ShowsOnItsLayerAndFadesOnEnd)
{
    load();
    Captions& c = captions();
    c.ShowCaption("Ann Lee", "Mayor");
    FlashMovie* movie = window->shCaptions;
    EXPECT_EQ(movie->GetVariable("txtname"), Captions::nameText("Ann Lee"));
    EXPECT_EQ(movie->GetVariable("txtheading"), Captions::headingText("Mayor"));
    EXPECT_TRUE(movie->Playing());
    EXPECT_TRUE(c.tmrCaptionOnAir->isActive());
    EXPECT_TRUE(cadmer->takeCalls().isEmpty());
    c.tmrCaptionOnAir_Timer();
    EXPECT_EQ(
        cadmer->takeCalls(), QStringList({ "SetPictureLayer(26, Picture(265x66), 60, 420, -1, 200, 0, 0)" }));
    EXPECT_TRUE(c.tmrCaptionswf->isActive());
    c.tmrCaptionswf_Timer();
    EXPECT_EQ(cadmer->takeCalls(), QStringList({ "SetWindowLayer(26, picCaptionswf)" }));

    emit movie->FSCommand("end", {});
    QStringList fade;
    // From 200 down to 0 in tens makes 21 steps, and a closing 0 follows. They have all been sent
    // by the time the end command returns.
    for (int alpha = 200; alpha >= 0; alpha -= 10)
        fade << QString("SetLayerAlpha(26, %1)").arg(alpha);
    fade << "SetLayerAlpha(26, 0)";
    // The push timer runs on during the fade; the alphas come in order.
    EXPECT_EQ(cadmer->takeCalls().filter("SetLayerAlpha"), fade);
    EXPECT_FALSE(c.tmrCaptionswf->isActive());
    EXPECT_FALSE(movie->Playing());
    EXPECT_EQ(movie->GetVariable("txtname"), "");
    EXPECT_EQ(movie->GetVariable("txtheading"), "");

    // The window's unload ends the pushes of a caption still on.
    c.ShowCaption("Bob", "Host");
    c.tmrCaptionOnAir_Timer();
    window->Form_Unload();
    cadmer->takeCalls();
    // A tick that still arrives after the unload must stop the timer and send nothing to the
    // player.
    c.tmrCaptionswf_Timer();
    EXPECT_FALSE(c.tmrCaptionswf->isActive());
    EXPECT_TRUE(cadmer->takeCalls().isEmpty());
}

TEST_F(CaptionsTest, ReadCaptionsFillsTheTables)
{
    // The quoted name keeps its comma as part of one field, so "Chief" is still read as the
    // designation.
    write("captions.txt", "1,Ann Lee,Mayor\r\n2,\"Smith, John\",Chief\r\n");
    Captions::ReadCaptions();
    const CaptionTables& t = captionTables();
    EXPECT_EQ(t.CaptionNames[0], "Ann Lee");
    EXPECT_EQ(t.CaptionDesignations[0], "Mayor");
    EXPECT_EQ(t.CaptionFirstFields[1], "2");
    EXPECT_EQ(t.CaptionNames[1], "Smith, John");
    EXPECT_TRUE(MessageSink::shown().isEmpty());
}

TEST_F(CaptionsTest, ATwelfthCaptionFailsKeepingElevenAndAMissingFileFails)
{
    QStringList lines;
    for (int i = 0; i < 12; ++i)
        lines << QString("%1,Name%1,Role%1").arg(i);
    NewsTextFiles::writeWhole(NewsTextFiles::captionsPath(), lines.join("\r\n"));
    Captions::ReadCaptions();
    // Name0 to Name10 fill the eleven entries; Name11 finds no place and raises the error, but
    // what was read before it stays.
    EXPECT_EQ(MessageSink::shown(), QStringList({ "Error when reading Captions RCP 9" }));
    EXPECT_EQ(captionTables().CaptionNames[10], "Name10");

    MessageSink::clear();
    QFile::remove(data("captions.txt"));
    // The missing file is noticed before an entry is touched, so Name10 from the earlier read is
    // still there.
    Captions::ReadCaptions();
    EXPECT_EQ(MessageSink::shown(), QStringList({ "Error when reading Captions RCP 53" }));
    EXPECT_EQ(captionTables().CaptionNames[10], "Name10"); // entries stay
}
