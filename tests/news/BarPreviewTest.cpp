// The animated-bar preview: its start step and seconds count on its own
// player, the position cross, and OK's reply to the window owning each mode.
#include "NewsFixture.h"
#include "core/Forms.h"
#include "news/BarTimingRequest.h"
#include "news/NewsRegistration.h"
#include "news/frmNewsRelevant.h"
#include "news/frmShowPNG.h"
#include "media/CadmerDouble.h"
#include "platform/SharedHelpers.h"

#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace {

const QStringList Modes { "BREAKING", "NOWONLY", "NOWNEXT", "BACKIN" };

class BarPreviewTest : public NewsFixture {
protected:
    BarPreviewTest()
    {
        registerNewsAtStartUp();
        write("skins/checks.jpg", "checkerboard");
        write("skins/bars/intro_001.tga", "frame");
    }
    ~BarPreviewTest() override
    {
        Forms::unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (const QString& mode : Modes)
            BarPreview::setOwner(mode, {});
    }

    // An owner that answers with `boxes` and keeps what OK hands back.
    void recordingOwner(const QString& mode)
    {
        BarPreview::setOwner(mode,
            { [this] { return std::optional(boxes); },
                [this](const BarTimingRequest& confirmed) { replies.push_back(confirmed); } });
    }

    frmShowPNG& preview() { return *Forms::find<frmShowPNG>(frmShowPNG::WindowName); }
    CadmerDouble& player() { return *qobject_cast<CadmerDouble*>(preview().Cadmer1); }

    BarTimingRequest boxes { "", "40", "30", "Arial", "18", "1", "4", "5", "9",
        "C:\\Pellior3\\skins\\bars\\intro_001.tga" };
    std::vector<BarTimingRequest> replies;
};

// Opened from the news settings with margins 10 and 20: after the start step
// the bar plays once over the checkerboard with the sample word at 10, 20;
// two outer-right presses and OK give the owner 50.
TEST_F(BarPreviewTest, TheStartStepPlaysTheBarAndOkHandsTheMovedPositionToTheNewsSettings)
{
    Settings.news.BnewsSWF = win("skins/bars/intro_001.tga");
    Settings.news.BNTextMarginLeft = 10;
    Settings.news.BNTextMarginTop = 20;
    Settings.news.BNTextIn = 2;
    Settings.news.BNTextOut = 6;
    Settings.news.BNFont = "Arial";
    Settings.news.BNSize = 20;
    auto& news = *qobject_cast<frmNewsRelevant*>(Forms::show(frmNewsRelevant::WindowName));
    news.cmdUsePNG->click();
    ASSERT_NE(Forms::find(frmShowPNG::WindowName), nullptr);
    EXPECT_TRUE(preview().Timer1->isActive());
    EXPECT_EQ(preview().lblMode->text(), "BREAKING");
    EXPECT_EQ(player().properties().refreshRate, 50);
    player().takeCalls();

    preview().Timer1_Timer();
    EXPECT_EQ(player().takeCalls(),
        (QStringList { "Open(\"C:\\Pellior3\\Skins\\checks.jpg\", 0, 0, 0)", "Play()",
            "SetSequenceLayer(5, \"C:\\Pellior3\\skins\\bars\\*.tga\", 0, 0, 0, 255, 0)",
            "SetTextLayer(8, \"Text\", 10, 20, \"Arial\", 20, False, False, 65535, -1, 0, 0)" }));
    EXPECT_EQ(preview().lblLeft->text(), "10");
    EXPECT_EQ(preview().lbltop->text(), "20");
    EXPECT_FALSE(preview().Timer1->isActive());
    EXPECT_TRUE(preview().Timer2->isActive());

    preview().cmdMoveRight2->click();
    preview().cmdMoveRight2->click();
    preview().cmdMoveUp->click();
    EXPECT_EQ(preview().lblLeft->text(), "50");
    preview().txtNowOut->setText("7");
    news.txtEmSize[2]->setText("24"); // the owner's font is taken again on OK
    preview().Command3->click();
    EXPECT_EQ(news.txtBNMarginLeft->text(), "50");
    EXPECT_EQ(news.txtBNMarginTop->text(), "18");
    EXPECT_EQ(news.txtTextIn->text(), "2");
    EXPECT_EQ(news.txtTextOut->text(), "7");
    EXPECT_EQ(news.lblSwfName->text(), Settings.news.BnewsSWF);
    EXPECT_EQ(player().takeCalls(),
        QStringList { "SetTextLayer(8, \"Text\", 50, 18, \"Arial\", 24, False, False, 65535, -1, 0, 0)" });
    EXPECT_TRUE(preview().isVisible()) << "the preview stays open after OK";
}

// The count gives the seconds since the animation last began; IN and OUT take
// it; PLAY starts again from the owner's margins, dropping unconfirmed moves.
TEST_F(BarPreviewTest, TheSecondsCountRestartsWithTheAnimationAndPlayDropsUnconfirmedMoves)
{
    recordingOwner("NOWNEXT");
    boxes.mode = "NOWNEXT";
    BarPreview::open(boxes);
    frmShowPNG& w = preview();
    w.Timer1_Timer();
    for (int i = 0; i < 3; ++i)
        w.Timer2_Timer();
    EXPECT_EQ(w.Label5->text(), "3");
    w.Command1->click();
    EXPECT_EQ(w.txtNowIn->text(), "3");
    emit player().SequenceEnded(5);
    EXPECT_EQ(w.Label5->text(), "0");
    w.Timer2_Timer();
    w.Command7->click();
    EXPECT_EQ(w.txtNextOut->text(), "1");
    emit player().MediaStarted();
    w.Command8->click();
    EXPECT_EQ(w.txtNextIn->text(), "0");

    w.Command11->click();
    w.Command10->click();
    EXPECT_EQ(w.lbltop->text(), "60");
    EXPECT_EQ(w.lblLeft->text(), "10");
    w.Timer2_Timer();
    player().takeCalls();
    w.Command6->click();
    EXPECT_EQ(w.Label5->text(), "0");
    EXPECT_EQ(w.lbltop->text(), "40");
    EXPECT_EQ(w.lblLeft->text(), "30");
    EXPECT_TRUE(player().takeCalls().last().startsWith("SetTextLayer(8, \"Text\", 30, 40, \"Arial\", 18,"));
    EXPECT_TRUE(replies.empty()) << "nothing reaches the owner before OK";
}

// Each mode's rows, its browse code, and what OK hands back at once: the
// owner's own margins and seconds, unchanged.
TEST_F(BarPreviewTest, EachModeRepliesToItsOwnOwner)
{
    struct Case {
        const char* mode;
        bool nowRow, nextRow, counted;
        const char* code;
    };
    for (const Case& c :
        { Case { "BREAKING", true, false, true, "4" }, Case { "NOWONLY", false, false, true, "5" },
            Case { "NOWNEXT", true, true, true, "10" }, Case { "BACKIN", true, false, false, "9" } }) {
        SCOPED_TRACE(c.mode);
        replies.clear();
        for (const QString& mode : Modes)
            BarPreview::setOwner(mode, {});
        recordingOwner(c.mode);
        boxes.mode = c.mode;
        BarPreview::open(boxes);
        frmShowPNG& w = preview();
        EXPECT_EQ(w.lblMode->text(), c.mode);
        EXPECT_EQ(w.Picture2->isVisibleTo(&w), c.nowRow);
        EXPECT_EQ(w.Picture1->isVisibleTo(&w), c.nextRow);
        for (QWidget* counted : std::initializer_list<QWidget*> { w.Label5, w.Command6 })
            EXPECT_EQ(counted->isVisibleTo(&w), c.counted);
        w.Command5->click();
        EXPECT_EQ(DialogHost::lastBrowse().code, c.code);
        EXPECT_EQ(DialogHost::lastBrowse().text, "*.png;*.tga");

        w.Command3->click();
        ASSERT_EQ(replies.size(), 1u);
        const BarTimingRequest& r = replies.front();
        EXPECT_EQ(r.mode, c.mode);
        EXPECT_EQ(r.textLeft, "30");
        EXPECT_EQ(r.textTop, "40");
        EXPECT_EQ(r.inSeconds, "1");
        EXPECT_EQ(r.outSeconds, "4");
        EXPECT_EQ(r.nextInSeconds, "5");
        EXPECT_EQ(r.nextOutSeconds, "9");
        EXPECT_EQ(r.frameFile, boxes.frameFile);
    }
    BarPreview::setOwner("BACKIN", {});
    preview().Command3->click();
    EXPECT_EQ(replies.size(), 1u) << "without its owner OK hands nothing back";
}

// A file chosen in the browser: an open preview of that mode only takes the
// file; a new preview takes the owner's margins and seconds with it, so that
// OK cannot blank the owner's timing.
TEST_F(BarPreviewTest, TheBrowsersFileKeepsThePreviewsOrTheOwnersTiming)
{
    recordingOwner("BACKIN");
    boxes.mode = "BACKIN";
    const QString chosen = win("skins/bars/intro_001.tga");
    BarPreview::openOnFile("BACKIN", chosen);
    frmShowPNG& w = preview();
    EXPECT_EQ(w.lblPNGFile->text(), chosen);
    EXPECT_EQ(w.txtNowOut->text(), "4");
    EXPECT_EQ(w.lblLeft->text(), "30");
    EXPECT_FALSE(w.txtNowIn->isVisibleTo(&w));

    w.txtNowOut->setText("8");
    w.Command9->click();
    BarPreview::openOnFile("BACKIN", "C:\\Pellior3\\skins\\other\\b.png");
    EXPECT_EQ(w.lblPNGFile->text(), "C:\\Pellior3\\skins\\other\\b.png");
    EXPECT_EQ(w.txtNowOut->text(), "8");
    EXPECT_EQ(w.lbltop->text(), "20");
}

TEST_F(BarPreviewTest, WithoutTheCheckerboardNothingPlaysAndExitUnloads)
{
    QFile::remove(data("skins/checks.jpg"));
    boxes.mode = "NOWONLY";
    BarPreview::open(boxes);
    player().takeCalls();
    preview().Timer1_Timer();
    EXPECT_EQ(MessageSink::shown(), QStringList { "Missing Checks.JPG file in Skins folder..." });
    EXPECT_TRUE(player().takeCalls().isEmpty());
    EXPECT_FALSE(preview().Timer2->isActive());

    preview().Command4->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Forms::find(frmShowPNG::WindowName), nullptr);
    BarPreview::open(boxes);
    EXPECT_EQ(preview().txtNowIn->text(), "1") << "a later opening starts from a new window";
    EXPECT_TRUE(preview().Timer1->isActive());
}

}
