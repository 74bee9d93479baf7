// The controls of the "Online Changes" page as the operator meets them
// session after session: each one is as usable as what is on air now,
// whatever an earlier session (its scroll band, its live part, its Stop or
// the windows opened during it) left.
#include "ProgramFixture.h"
#include "ads/AdDates.h"
#include "ads/AdGroupFile.h"
#include "ads/StripAdFile.h"
#include "ads/frmMakeScript.h"
#include "ads/frmScriptsForEdit.h"
#include "core/AppGlobals.h"
#include "core/Forms.h"
#include "core/Settings.h"
#include "engine/frmPlay.h"
#include "live/frmMontages.h"
#include "news/BreakingNews.h"
#include "news/frmEditNotepad.h"
#include "news/frmNewsRelevant.h"
#include "overlays/ScrollAdLog.h"
#include "overlays/ScrollBand.h"
#include "platform/FileWriteQueue.h"
#include "platform/MessageSink.h"
#include "platform/TextFile.h"
#include "playlist/frmMovieData.h"
#include "schedule/FileListBox.h"
#include "screen/frmChannelLogos.h"
#include "support/StripAdLayout.h"
#include "support/WindowCheck.h"
#include "ui/FolderList.h"
#include "ui/frmBrowse.h"
#include "ui/frmInputBox.h"

#include <QApplication>
#include <QDateEdit>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

namespace {

const QStringList AllScrollButtons { "cmdStartStopScrolls", "cmdRefreshScrolls", "cmdNextScroll" };
const QString TimeBarred = "All Scrolls are Time Barred... \r\nPlease check FROM TO dates of scrolls";

class OnAirControls : public ProgramFixture {
protected:
    OnAirControls()
    {
        QDir().mkpath(data("scripts"));
        QDir().mkpath(data("ads"));
        Settings.scroll.ShowCrawlers = 1;
        Settings.scroll.ScrollFileForSession = "Today.sc";
        StripAdFile::write(
            "C:\\Pellior3\\ads\\Bread.ad", AdRecord { 20, stripAdLayout(), -300, 0, 1048592 }, {});
        write("ads/Bread.mt", "{\\rtf1\\ansi{\\fonttbl{\\f0\\fnil Arial;}}\\f0\\fs40 Fresh bread\\par}");
    }

    // The session's group: the one ad, due until `to`.
    static void group(const QDate& to)
    {
        AdGroupEntry ad;
        ad.AdFile = "Bread.ad";
        ad.FromDate = "01-Jan-2020";
        ad.ToDate = to.toString("dd-MMM-yyyy");
        AdGroupFile::write("C:\\Pellior3\\scripts\\Today.sc", { ad });
    }
    // Start Play and the band's start as its timers run it.
    ScrollBand& startWithScrolls()
    {
        queue({ { "Alpha.mp4", 30 } });
        startPlay();
        ScrollBand* band = ScrollBand::of(output());
        band->tmrForScrollStart_Timer();
        band->TmrWaitAminute_Timer();
        return *band;
    }
    QPushButton* button(const QString& name) { return operatorWindow().findChild<QPushButton*>(name); }
    QStringList enabledScrollButtons()
    {
        QStringList on;
        for (const QString& name : AllScrollButtons)
            if (button(name)->isEnabled()) on << name;
        return on;
    }
    QStringList loggedAds() const
    {
        FileWriteQueue::drain();
        return TextFile::readLines(ScrollAdLog::path(App.DataFolder, QDateTime::currentDateTime()));
    }
    // The page as the operator sees it, saved as a screenshot; the file.
    QString showOnlineChanges(const QString& name)
    {
        frmMovieData& window = operatorWindow();
        window.resize(1000, 700);
        window.show();
        window.SSTab2->setCurrentIndex(2);
        QApplication::processEvents();
        return WindowCheck::save(window, name);
    }
};

}

// A time-based band locks three scroll buttons for its session; the next
// session, with the ads out of date, has them back; with the dates fixed
// the band runs and Next Scroll moves it on.
TEST_F(OnAirControls, TheScrollButtonsFollowEachSessionsBand)
{
    group(QDate::currentDate().addYears(-1));
    Settings.scroll.TimeBasedScrolls = 1;
    startWithScrolls();
    EXPECT_EQ(enabledScrollButtons(), QStringList {}) << "a time-based band leaves its buttons on";
    stop();

    Settings.scroll.TimeBasedScrolls = 0;
    MessageSink::clear();
    startWithScrolls();
    EXPECT_TRUE(MessageSink::shown().contains(TimeBarred));
    EXPECT_EQ(enabledScrollButtons(), AllScrollButtons) << "the last session's lock holds";
    stop();

    group(QDate::currentDate().addYears(1));
    MessageSink::clear();
    startWithScrolls();
    EXPECT_FALSE(MessageSink::shown().contains(TimeBarred));
    EXPECT_EQ(enabledScrollButtons(), AllScrollButtons);
    ASSERT_EQ(loggedAds().size(), 1) << "the band does not run";
    button("cmdNextScroll")->click();
    EXPECT_EQ(loggedAds().size(), 2) << "Next Scroll does not move the band";
    showOnlineChanges("frmMovieData-online-scrolls");
    stop();

    Settings.scroll.ShowCrawlers = 0;
    queue({ { "Alpha.mp4", 30 } });
    startPlay();
    EXPECT_EQ(enabledScrollButtons(), QStringList {}) << "scroll buttons without a band";
}

// Live Views serves every session; the music box serves live, as its
// session's buttons say, also after a Stop and a window opened meanwhile.
TEST_F(OnAirControls, LiveViewsAndTheMusicBoxFollowWhatIsOnAir)
{
    Settings.scroll.ShowCrawlers = 0;
    frmMovieData& window = operatorWindow();
    for (int session = 1; session <= 2; ++session) {
        queue({ { "Alpha.mp4", 30 } });
        startPlay();
        EXPECT_TRUE(window.Command12->isEnabled()) << "session " << session;
        EXPECT_FALSE(window.PictureMP3->isEnabled())
            << "session " << session << ": the music box during a playlist";
        window.cmdSetBNEws->click();
        QWidget* news = Forms::find<QWidget>("frmNewsRelevant");
        ASSERT_NE(news, nullptr);
        news->close();
        QApplication::processEvents();

        window.cmdStartLive_Click();
        EXPECT_TRUE(window.Command12->isEnabled()) << "session " << session << " on live";
        EXPECT_TRUE(window.PictureMP3->isEnabled()) << "session " << session << ": no music box on live";
        EXPECT_TRUE(window.Command40->isEnabled() && window.Command23->isEnabled());
        if (session == 2) showOnlineChanges("frmMovieData-online-live");
        window.cmdStartPlaylist_Click();
        EXPECT_FALSE(window.PictureMP3->isEnabled())
            << "session " << session << ": the music box back on the playlist";
        window.Command12->click();
        QWidget* views = Forms::find<QWidget>(frmMontages::WindowName);
        ASSERT_NE(views, nullptr) << "Live Views does not open";
        views->close();
        stop();
        EXPECT_FALSE(window.Command12->isEnabled()) << "Live Views without a session";
    }
}

// Start with saved text and no template chosen: the built-in one goes on air
// and the button says so; where the edition has none, the operator is told.
TEST_F(OnAirControls, BreakingNewsWithoutATemplateShowsTheBuiltInOneOrSaysWhy)
{
    Settings.scroll.ShowCrawlers = 0;
    // The news keys as the settings loader leaves them for a fresh data folder.
    NewsSettings& news = Settings.news;
    news.BnewsSWF.clear();
    news.BNswfWidth = 645;
    news.BNswfHeight = 45;
    news.BNFont = "Arial";
    news.BNSize = 20;
    Settings.positions.BNEWSTOP = 400;
    write("BreakingNews.txt", "Storm warning for the coast\r\n");
    queue({ { "Alpha.mp4", 30 } });
    startPlay();
    QPushButton* start = button("cmdStartStopBreakingNews");
    ASSERT_NE(start, nullptr);
    MessageSink::clear();
    start->click();
    EXPECT_EQ(start->text(), "Stop");
    EXPECT_EQ(MessageSink::shown(), QStringList {});
    const QString page = showOnlineChanges("frmMovieData-breaking-news");
    const QImage shown = frame();
    shown.save(QFileInfo(page).path() + "/output-breaking-news.png");
    EXPECT_GT(brightPixels(shown, QRect(0, 400, 645, 45), 60), 1000)
        << "nothing of breaking news on the output";
    start->click();
    EXPECT_EQ(start->text(), "Start");
    EXPECT_EQ(brightPixels(frame(), QRect(0, 400, 645, 45), 60), 0) << "breaking news stays on the output";

    App.EditionNews = 0;
    start->click();
    EXPECT_EQ(start->text(), "Start");
    EXPECT_EQ(MessageSink::shown(),
        QStringList { "Breaking News has no Animation File...\rPlease select one in News Based Items" });
}

// Online Changes > Breaking News "Set News" > "Edit Text": the text typed and
// saved goes on air at the next Start; Exit and Esc close the editor.
TEST_F(OnAirControls, TheBreakingNewsEditorSavesAndClosesWithExitAndEsc)
{
    Settings.scroll.ShowCrawlers = 0;
    queue({ { "Alpha.mp4", 30 } });
    startPlay();
    operatorWindow().cmdSetBNEws->click();
    auto* settings = Forms::find<frmNewsRelevant>(frmNewsRelevant::WindowName);
    ASSERT_NE(settings, nullptr);
    const auto openEditor = [&] {
        settings->cmdEditBreakingNews->click();
        return Forms::find<frmEditNotepad>(frmEditNotepad::WindowName);
    };
    const auto gone = [] {
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return Forms::find<frmEditNotepad>(frmEditNotepad::WindowName) == nullptr;
    };

    frmEditNotepad* editor = openEditor();
    ASSERT_NE(editor, nullptr);
    editor->Text1->clear();
    EXPECT_EQ(WindowCheck::typing(*editor->Text1, "Bridge closed"), QStringList {});
    editor->Command1->click();
    EXPECT_EQ(editor->Label2->text(), "Saved!");
    WindowCheck::save(*editor, "frmEditNotepad-breaking-news");
    editor->Command2->click();
    EXPECT_TRUE(gone()) << "Exit leaves the editor open";

    editor = openEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->Text1->toPlainText(), "Bridge closed");
    editor->Text1->setFocus();
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(editor->Text1, &esc);
    EXPECT_TRUE(gone()) << "Esc leaves the editor open";

    settings->close();
    button("cmdStartStopBreakingNews")->click();
    EXPECT_EQ(BreakingNews::of(output())->BreakingNewsLines[0], "Bridge closed");
}

// Channel Logos > "Use PNG/TGA Sequence" > a picture of the sequence: the
// logo the output shows is the one the window previews, on opening as much
// as after the choice.
TEST_F(OnAirControls, TheLogoWindowPreviewsTheSequenceOnAir)
{
    Settings.scroll.ShowCrawlers = 0;
    const QRect logo(600, 460, 40, 30);
    QDir().mkpath(data("logos1/Spin"));
    for (const char* frame : { "spin001.png", "spin002.png" }) {
        QImage red(logo.size(), QImage::Format_RGB32);
        red.fill(Qt::red);
        ASSERT_TRUE(red.save(data("logos1/Spin/") + frame));
    }
    LogoSettings& s = Settings.logos;
    s.ShowLogo1 = 1;
    s.LogoName1 = "C:\\Pellior3\\logos1\\Spin\\spin001.png";
    s.LogoLeft1 = qint16(logo.x());
    s.LogoTop1 = qint16(logo.y());
    s.LogoTrans1 = 255;
    queue({ { "Alpha.mp4", 30 } });
    startPlay();
    const auto reds = [](const QImage& picture, QRect area) {
        int count = 0;
        area &= picture.rect();
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x) {
                const QColor c = picture.pixelColor(x, y);
                count += c.red() > 200 && c.green() < 60 && c.blue() < 60;
            }
        return count;
    };
    ASSERT_GT(reds(frame(), logo), 600) << "the sequence logo is not on air";

    operatorWindow().cmdSetLogos->click();
    auto* logos = Forms::find<frmChannelLogos>(frmChannelLogos::WindowName);
    ASSERT_NE(logos, nullptr);
    QApplication::processEvents();
    EXPECT_TRUE(logos->DisplayBMP[0]->isVisible()) << "the stored sequence is not previewed";

    logos->cmdOpenPNG[0]->click();
    frmBrowse* browse = frmBrowse::existing();
    ASSERT_NE(browse, nullptr);
    browse->Dir1->setPath("C:\\Pellior3\\logos1\\Spin");
    const QList<QListWidgetItem*> found = browse->File1->findItems("spin002.png", Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1);
    browse->File1->setCurrentItem(found.front());
    browse->cmdOK->click();
    QApplication::processEvents();
    EXPECT_EQ(logos->lblLogoFileName[0]->text(), "C:\\Pellior3\\logos1\\Spin\\spin002.png");
    ASSERT_TRUE(logos->DisplayBMP[0]->isVisible()) << "the chosen sequence is not previewed";
    EXPECT_EQ(reds(logos->DisplayBMP[0]->grab().toImage(), QRect(0, 0, 40, 30)), 1200);
    WindowCheck::save(*logos, "frmChannelLogos-sequence");
}

// A window the operator minimized to watch the output comes back, as it
// was, with the Online Changes button that opens it.
TEST_F(OnAirControls, AMinimizedWindowComesBackWithItsButton)
{
    Settings.scroll.ShowCrawlers = 0;
    queue({ { "Alpha.mp4", 30 } });
    startPlay();
    frmMovieData& window = operatorWindow();
    const std::pair<QPushButton*, QString> buttons[] = { { window.cmdSetBNEws, "frmNewsRelevant" },
        { window.cmdSetInfoLines, "frmNewsRelevant" }, { window.cmdSetLogos, frmChannelLogos::WindowName },
        { window.cmdSetPositions, "frmPositioning2007" } };
    for (const auto& [button, name] : buttons) {
        button->click();
        QWidget* opened = Forms::find(name);
        ASSERT_NE(opened, nullptr) << name.toStdString();
        opened->showMaximized();
        opened->showMinimized();
        QApplication::processEvents();
        ASSERT_TRUE(opened->isMinimized());
        button->click();
        QApplication::processEvents();
        EXPECT_TRUE(opened->isVisible()) << name.toStdString();
        EXPECT_FALSE(opened->isMinimized()) << name.toStdString() << " stays minimized";
        EXPECT_TRUE(opened->isMaximized()) << name.toStdString() << " comes back otherwise than it was";
        opened->close();
        QApplication::processEvents();
    }
}

// The first ad group a new operator makes: Online Changes > "Set Ads" >
// "Make New Group", an ad added. Its row runs a year from today, so the
// session plays it; its To Date takes typed digits and the arrow keys.
TEST_F(OnAirControls, ANewGroupsFirstAdRunsAYearAndItsDatesTakeTyping)
{
    operatorWindow().Command5->click();
    auto* chooser = Forms::find<frmScriptsForEdit>("frmScriptsForEdit");
    ASSERT_NE(chooser, nullptr);
    chooser->Command2->click();
    frmInputBox* name = frmInputBox::existing();
    ASSERT_NE(name, nullptr);
    name->Text1->setText("Today");
    name->cmdOK->click();
    auto* group = Forms::find<frmMakeScript>(frmMakeScript::WindowName);
    ASSERT_NE(group, nullptr);
    const QList<QListWidgetItem*> ads = group->File1->findItems("Bread.ad", Qt::MatchFixedString);
    ASSERT_EQ(ads.size(), 1);
    group->File1->setCurrentItem(ads.front());
    group->File1_Click();
    group->cmdAdd->click();
    const QDate aYearOn = QDate::currentDate().addYears(1);
    ASSERT_EQ(group->entries().size(), 1);
    EXPECT_EQ(group->entries()[0][4], AdDates::text(aYearOn));

    // The To Date box: digits fill day, month and year in turn; Up adds a day.
    group->FlexGrid1->setCurrentCell(0, 4);
    group->FlexGrid1_Click();
    ASSERT_TRUE(group->picTimeDetails->isVisibleTo(group));
    QDateEdit* to = group->DTPicker2;
    EXPECT_EQ(to->date(), aYearOn);
    group->show();
    to->setFocus();
    to->setCurrentSectionIndex(0);
    const auto key = [to](Qt::Key code, const QString& text = {}) {
        QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, text);
        QApplication::sendEvent(to, &press);
    };
    const QDate typed(aYearOn.year() + 1, 3, 15);
    for (const QChar digit : typed.toString("ddMMyyyy"))
        key(Qt::Key(Qt::Key_0 + digit.digitValue()), QString(digit));
    EXPECT_EQ(to->date(), typed);
    to->setCurrentSectionIndex(0);
    key(Qt::Key_Up);
    EXPECT_EQ(to->date(), typed.addDays(1));
    WindowCheck::save(*group, "frmMakeScript-new-row");
    to->setDate(aYearOn);
    group->Command6->click();
    group->cmdSave->click();
    group->close();

    // The session's band plays the ad: it is not out of date.
    MessageSink::clear();
    startWithScrolls();
    EXPECT_FALSE(MessageSink::shown().contains(TimeBarred));
    EXPECT_EQ(loggedAds().size(), 1) << "the new group's ad does not play";
}
