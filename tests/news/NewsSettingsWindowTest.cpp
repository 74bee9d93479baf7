/*
 * Drives the news settings window through its widgets and checks the result in the settings file,
 * in Settings, in the messages shown and in the calls recorded by the player double. A test puts
 * its settings and message files in place, opens the window, and calls load() only if an output
 * window should exist, since many switches act on air only then. Ticking a line can change
 * Settings at once, but the file changes through Save. Settings, forms and messages are shared by
 * the whole program, so the windows are unloaded after each test.
 */
#include "OnAirFixture.h"
#include "core/Forms.h"
#include "engine/OutputRegistration.h"
#include "news/frmEditNotepad.h"
#include "news/frmNewsRelevant.h"
#include "overlays/ChannelLogos.h"
#include "overlays/OperatorOverlayPanel.h"
#include "render/FlashMovie.h"
#include "platform/SharedHelpers.h"
#include "playlist/OutputWindow.h"
#include "playlist/frmMovieData.h"
#include "ui/FontList.h"
#include "ui/SharedFields.h"
#include "core/AppGlobals.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

namespace {

const QString Ini = "C:/Pellior3/pelr.ini";

class NewsSettingsWindowTest : public OnAirFixture {
protected:
    NewsSettingsWindowTest()
    {
        // A fixed list keeps the tests independent of the fonts installed; FontCount must match
        // its length.
        FontNames = QStringList { "Arial", "Liberation Sans" };
        FontCount = 2;
    }
    ~NewsSettingsWindowTest() override
    {
        // Deferred deletes wait for an event loop, which does not run here, so they are delivered
        // by hand. This happens before the base destructor takes down the output window and the
        // links.
        Forms::unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    frmNewsRelevant& open()
    {
        // The window picks up Settings and the edition flags as it opens, so a test sets them
        // before this call.
        return *qobject_cast<frmNewsRelevant*>(Forms::show(frmNewsRelevant::WindowName));
    }
    QByteArray ini() const { return read("pelr.ini"); }
    // The [General] keys of the settings file in file order.
    QStringList keys() const
    {
        QStringList names;
        // The section header has no '=' and so drops out.
        for (const QByteArray& line : ini().split('\n'))
            if (line.contains('=')) names << QString::fromLatin1(line.left(line.indexOf('=')));
        return names;
    }
    QString key(const char* name) const
    {
        // The '=' belongs to the match, so a key that merely begins with the name is passed over.
        // trimmed() takes off the '\r' that the split leaves, and "<absent>" tells a missing key
        // from an empty value.
        for (const QByteArray& line : ini().split('\n'))
            if (line.startsWith(QByteArray(name) + '='))
                return QString::fromLatin1(line.mid(line.indexOf('=') + 1)).trimmed();
        return "<absent>";
    }
};

TEST_F(NewsSettingsWindowTest, OpensOnABuiltInSampleKeepingTheSavedSizes)
{
    Settings.news.BnewsSWF = "SAMPLE2";
    // These differ from the size a picked sample brings, so the checks below show whether opening
    // overwrote them.
    Settings.news.BNswfWidth = 600;
    Settings.news.BNswfHeight = 40;
    Settings.news.InfoLine2show = 1;
    frmNewsRelevant& w = open();

    EXPECT_TRUE(MessageSink::shown().isEmpty());
    EXPECT_TRUE(w.optSample[2]->isChecked());
    EXPECT_EQ(w.lblSwfName->text(), "SAMPLE2");
    EXPECT_EQ(w.txtSwfW->text(), "600");
    EXPECT_EQ(w.txtSwfH->text(), "40");
    EXPECT_FALSE(w.SSTab1->isTabVisible(4));
    EXPECT_EQ(w.SSTab1->currentIndex(), 0);
    EXPECT_TRUE(w.chkInfoLine[1]->isChecked());
    EXPECT_TRUE(w.Loaded());

    w.optSample[3]->setChecked(true); // the operator picks another sample
    // A pick by hand brings the sample's own size, 720 x 110, in place of 600 x 40. Selecting the
    // saved sample while opening must therefore not count as a pick.
    EXPECT_EQ(w.lblSwfName->text(), "SAMPLE3");
    EXPECT_EQ(w.txtSwfW->text(), "720");
    EXPECT_EQ(w.txtSwfH->text(), "110");
}

TEST_F(NewsSettingsWindowTest, AMissingAnimationIsReportedOnceAndSavedUnchanged)
{
    Settings.news.BnewsSWF = "C:\\Pellior3\\skins\\gone\\bar001.png";
    frmNewsRelevant& w = open();
    // Comparing the whole list also fails the test if the report comes twice.
    EXPECT_EQ(
        MessageSink::shown(), QStringList { "Breaking News PNG Files are missing... select some other PNG" });
    EXPECT_EQ(w.lblSwfName->text(), Settings.news.BnewsSWF);
    // Saving must not swap the missing path for a default, or the operator's choice would be lost
    // once the files are back.
    w.cmdSave->click();
    EXPECT_EQ(key("BnewsSWF"), "C:\\Pellior3\\skins\\gone\\bar001.png");
}

TEST_F(NewsSettingsWindowTest, SaveWritesEveryKeyInOrderAsTyped)
{
    frmNewsRelevant& w = open();
    w.chkInfoLine[0]->setChecked(false);
    w.chkBnewsAutoStart->setChecked(true);
    // The file keeps the text, while the setting takes the number: " 1000 " gives 1000, and
    // "12abc" is saved as it stands but read as 12.
    w.txtEmSize[2]->setText(" 1000 ");
    w.txtEmSize[3]->setText("12abc");
    w.txtSwfW->setText("645");
    w.txtSwfH->setText("45");
    w.txtTextIn->setText("3");
    w.txtTextOut->setText("3"); // equal seconds pass
    // Forty-five characters, so a name cut short on its way to the file would show.
    const QString longFont(45, 'F');
    w.cmbFont[2]->setEditText(longFont);
    // Zero is a real value here and must not be taken for "not set".
    w.txtWeatherAlpha->setText("0");
    w.chkWeatherOnStartup->setChecked(true);
    w.cmdSave->click();

    // The comparison covers order as well as content: a key added, dropped or moved fails it.
    EXPECT_EQ(keys(),
        (QStringList { "InfoLine1show", "InfoLine2show", "InfoLine3show", "InfoLine4show", "BnewsAutoStart",
            "BNSize", "CapFontSize", "BNSWFWidth", "BNSWFHeight", "BNTextMarginTop", "BNTextMarginLeft",
            "BNTextIn", "BNTextOut", "BnewsSWF", "DNDTextInBNews", "BNFont", "CapFont", "WeatherAlpha",
            "WeatherOnStartup" }));
    EXPECT_EQ(key("BNSize"), "1000");
    EXPECT_EQ(Settings.news.BNSize, 1000);
    EXPECT_EQ(key("CapFontSize"), "12abc");
    EXPECT_EQ(Settings.news.capfontSize, 12);
    EXPECT_EQ(key("BNFont"), longFont);
    EXPECT_EQ(key("WeatherAlpha"), "0");
    EXPECT_EQ(Settings.news.WeatherAlpha, 0);
    EXPECT_EQ(Settings.news.WeatherOnStartup, 1);
    EXPECT_EQ(Settings.news.BnewsAutoStart, 1);
    EXPECT_EQ(key("BNTextIn"), "3");
}

TEST_F(NewsSettingsWindowTest, AnInTimeAfterTheOutTimeLeavesTheFileByteIdentical)
{
    // The file starts with the opposite of what is ticked below, so even a partial save would
    // alter it.
    write("pelr.ini", "[General]\r\nInfoLine1show=0\r\n");
    frmNewsRelevant& w = open();
    w.chkInfoLine[0]->setChecked(true);
    // 5 is later than 3 and is refused, whereas 3 and 3 pass in the test above. The check has to
    // come before the first key is written.
    w.txtTextIn->setText("5");
    w.txtTextOut->setText("3");
    w.cmdSave->click();
    // last() looks past a message that ticking the line may have raised earlier.
    EXPECT_EQ(MessageSink::shown().last(), "Text Out Time cannot be less than In Time");
    EXPECT_EQ(ini(), QByteArray("[General]\r\nInfoLine1show=0\r\n"));
}

TEST_F(NewsSettingsWindowTest, BreakingNewsRefreshActsOnlyWhileTheOutputPlays)
{
    frmNewsRelevant& w = open();
    // No output window is loaded, so the click must leave no trace; a new settings file would be
    // one.
    w.cmdRefreshBN->click();
    EXPECT_FALSE(exists("pelr.ini"));
}

TEST_F(NewsSettingsWindowTest, EditionRulesHideSamplesAndFrameSequencesInTheMovieEdition)
{
    // The edition decides what is hidden as the window opens, so the flags are changed first.
    App.EditionNews = 0;
    App.EditionMovie = 1;
    frmNewsRelevant& w = open();
    // isHidden() asks whether the widget itself was hidden; isVisible() would also be false for a
    // widget on a tab that is not in front.
    EXPECT_TRUE(w.fraSamples->isHidden());
    EXPECT_TRUE(w.cmdUsePNG->isHidden());
    EXPECT_TRUE(w.fraFlap->isHidden());
}

TEST_F(NewsSettingsWindowTest, BrowserRepliesSetTheAnimation)
{
    frmNewsRelevant& w = open();
    QString movie = "C:\\Pellior3\\skins\\bar.swf";
    ReplyRoutes::runBrowse("6", movie);
    EXPECT_EQ(w.lblSwfName->text(), movie);
    EXPECT_EQ(w.OwnFile, movie);
    QString frames = "C:\\Pellior3\\skins\\bn\\f001.png";
    // The two replies differ: "6" sets both the shown name and OwnFile, while "4" changes the
    // shown name only, so OwnFile still holds the movie.
    ReplyRoutes::runBrowse("4", frames);
    EXPECT_EQ(w.lblSwfName->text(), frames);
    EXPECT_EQ(w.OwnFile, movie);
}

TEST_F(NewsSettingsWindowTest, AnEmptyLineCannotBeSwitchedOnAndItsLayersEndHidden)
{
    // Loading also drops the calls recorded so far, so the record below starts with what the
    // settings window causes.
    load();
    Settings.news.InfoLine2Trans = 100;
    frmNewsRelevant& w = open();
    w.chkInfoLine[1]->setChecked(true);

    EXPECT_EQ(
        MessageSink::shown().last(), "Cannot enable InfoLine - 2\r\nType in the message, Save and try again");
    EXPECT_FALSE(w.chkInfoLine[1]->isChecked());
    EXPECT_EQ(Settings.news.InfoLine2show, 0);
    const OverlayLayerTable& t = overlayLayerTable();
    const int text = t.layer(t.InfoLineText[1]), background = t.layer(t.InfoLineBackground[1]);
    QStringList expected;
    // The text fades from 255 in steps of 10 down to 5, which is 26 calls; it never lands on 0.
    for (int a = 255; a > 0; a -= 10)
        expected << QString("SetLayerAlpha(%1, %2)").arg(text).arg(a);
    // The background starts from the line's own transparency, 100, and reaches 0 after 11 calls.
    for (int a = 100; a >= 0; a -= 10)
        expected << QString("SetLayerAlpha(%1, %2)").arg(background).arg(a);
    // Both layers are then set to 0 outright, which the text needs because its fade stopped at 5.
    expected << QString("SetLayerAlpha(%1, 0)").arg(text) << QString("SetLayerAlpha(%1, 0)").arg(background);
    QStringList alphas;
    // Other player calls are left out, so only the order of the alpha changes matters.
    for (const QString& call : cadmer->takeCalls())
        if (call.startsWith("SetLayerAlpha")) alphas << call;
    EXPECT_EQ(alphas, expected);
}

TEST_F(NewsSettingsWindowTest, ALineWithSingleLineMessagesGoesOnAirAtOnce)
{
    // A plain one-line message file is enough for the line to count as filled; no rich-text
    // message is needed.
    write("Info3/a.UTF", "Hello\r\n");
    load();
    frmNewsRelevant& w = open();
    w.chkInfoLine[2]->setChecked(true);
    EXPECT_EQ(Settings.news.InfoLine3show, 1);
    EXPECT_TRUE(MessageSink::shown().isEmpty());
    EXPECT_FALSE(exists("pelr.ini")); // the file changes only through Save
}

TEST_F(NewsSettingsWindowTest, SwitchesActOnlyWhileTheOutputIsOpen)
{
    frmNewsRelevant& w = open();
    // An empty line is refused even without an output window.
    w.chkInfoLine[2]->setChecked(true);
    EXPECT_EQ(
        MessageSink::shown().last(), "Cannot enable InfoLine - 3\r\nType in the message, Save and try again");
    write("Info3/a.rtf", "{\\rtf1 x}");
    // A refusal clears the box, as the test of the empty line shows, so this call is a change
    // again and is signalled. The line now has a message, but with no output open Settings stays
    // at 0 until Save.
    w.chkInfoLine[2]->setChecked(true);
    EXPECT_EQ(Settings.news.InfoLine3show, 0);
    w.cmdSave->click();
    EXPECT_EQ(key("InfoLine3show"), "1");
    EXPECT_EQ(Settings.news.InfoLine3show, 1);
}

}

// The operator window's "Set" buttons open the news settings at their page,
// and its "Captions" button the caption list editor.
TEST_F(NewsSettingsWindowTest, TheOperatorWindowsButtonsOpenThePageAndTheCaptionEditor)
{
    frmMovieData& operatorWindow = frmMovieData::load();
    operatorWindow.cmdSetInfoLines->click();
    auto* news = Forms::find<frmNewsRelevant>(frmNewsRelevant::WindowName);
    ASSERT_NE(news, nullptr);
    EXPECT_TRUE(news->isVisible());
    EXPECT_EQ(news->SSTab1->currentIndex(), 1);
    // The second button turns the page of the window already open, so the pointer found above
    // still serves.
    operatorWindow.cmdSetBNEws->click();
    EXPECT_EQ(news->SSTab1->currentIndex(), 0);

    operatorWindow.Command7->click();
    auto* editor = Forms::find<frmEditNotepad>(frmEditNotepad::WindowName);
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->editingCaptions);
    frmMovieData::unload();
}

// "Show" hands the flap text to the output's channel-logo movie, which the
// logo push lays on the logo's layer; without an output window it does nothing.
TEST_F(NewsSettingsWindowTest, FlapLogoShowReachesTheOutputsLogoMovieOnlyWhileItIsOpen)
{
    frmNewsRelevant& w = open();
    w.txtFlap[1]->setText("Election night");
    w.cmdShowFlap[1]->click();
    EXPECT_TRUE(MessageSink::shown().isEmpty());

    // The settings window was opened before the output, so it has to look for the output at each
    // click.
    load();
    ChannelLogos* logos = ChannelLogos::of(window.get());
    w.cmdShowFlap[1]->click();
    EXPECT_EQ(logos->shockLogo[1]->GetVariable("txtline1"), "Election night");
    EXPECT_EQ(logos->shockLogo[0]->GetVariable("txtline1"), "");
    // An empty text is passed on as well; skipping it would leave the old words on air.
    w.txtFlap[1]->setText("");
    w.cmdShowFlap[1]->click();
    EXPECT_EQ(logos->shockLogo[1]->GetVariable("txtline1"), "");

    // load() stopped the timers, so the logo push is run by hand.
    logos->tmrLogoswf_Timer(1);
    const OverlayLayerTable& t = overlayLayerTable();
    const CadmerDouble::Layer* layer = cadmer->layer(t.layer(t.ChannelLogo[1]));
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->window, window->picLogoswf[1]);
    EXPECT_TRUE(MessageSink::shown().isEmpty());
}

// A line switched on while the output runs turns the operator's news-line
// toggle to "Stop", before the line starts.
TEST_F(NewsSettingsWindowTest, SwitchingALineOnTurnsTheOperatorsToggleToStop)
{
    registerOutputWindow(); // the operator session's link
    struct NoOutputFactory {
        // A destructor clears the factories even when an ASSERT leaves the test early; otherwise
        // they would reach into later tests.
        ~NoOutputFactory()
        {
            OutputWindows::setFactory({});
            OutputWindows::setDeletePowerOffVideos({});
        }
    } restore;
    // Without a message the line would be refused and the toggle never touched.
    write("Info1/a.rtf", "{\\rtf1 x}");
    frmMovieData& operatorWindow = frmMovieData::load();
    auto* panel = operatorWindow.findChild<OperatorOverlayPanel*>();
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(panel->cmdStartStopInfoLines->text(), "Start");

    frmNewsRelevant& w = open();
    w.chkInfoLine[0]->setChecked(true); // no output window: the toggle stays
    EXPECT_EQ(panel->cmdStartStopInfoLines->text(), "Start");
    // setChecked() signals only a change, so the box is cleared to let the same tick act again
    // once the output is loaded.
    w.chkInfoLine[0]->setChecked(false);

    load();
    w.chkInfoLine[0]->setChecked(true);
    EXPECT_EQ(panel->cmdStartStopInfoLines->text(), "Stop");
    w.chkInfoLine[0]->setChecked(false);
    EXPECT_EQ(panel->cmdStartStopInfoLines->text(), "Stop") << "a switch-off only fades its line";
    frmMovieData::unload();
}

// Unlike the other tests, this one replaces the constructor's two-name list with the fonts found
// on the machine.
TEST_F(NewsSettingsWindowTest, TheFontCheckFindsArialServedThroughItsAliasAndTellsOfAMissingFont)
{
    // The font list as the program reads it at start on a fresh machine,
    // where Arial comes through its metric-compatible substitute.
    SharedHelpers::LoadFontList();
    Settings.news.MsgFont[0] = "Arial";
    Settings.news.MsgFont[1] = "Pellior No Such Face";
    Settings.news.EmergencySize[0] = 14;
    frmNewsRelevant& w = open();

    const QString missing = "The font Pellior No Such Face you had selected for Emergency Message is not "
                            "available on the PC\r\n"
        + App.EditionDisplayName + " will now replace the font with Arial";
    // The list must hold this message alone: failing to find Arial would add another for the first
    // font.
    EXPECT_EQ(MessageSink::shown(), QStringList { missing });
    // QFont's family() gives the name asked for, not the substitute that draws it, so this holds
    // on a machine without the real Arial.
    EXPECT_EQ(w.lblFontSample[0]->font().family(), "Arial");
    EXPECT_EQ(w.lblFontSample[0]->font().pointSize(), 14);
    EXPECT_EQ(w.cmbFont[0]->currentText(), "Arial");
}
