/*
 * Takes the overlays off the output window for a break and puts them back afterwards. HideCONTROLS
 * clears or toggles off what is up and sets OverlaysHidden in the session, which turns further
 * hides away until ShowCONTROLS resets it. Flags that hiding leaves alone, such as
 * DirectScoresOnAir, tell ShowCONTROLS what to bring back; the weather box needs WeatherWasShown
 * for this. ShowCONTROLS deals with the news boxes, the scrolls and breaking news towards its end
 * and sets OverlaysShown last.
 */
#include "OverlayFrame.h"

#include "ScrollBand.h"
#include "core/Settings.h"
#include "engine/FeedsLink.h"
#include "engine/Links.h"
#include "engine/LiveLink.h"
#include "engine/NewsLink.h"
#include "engine/OperatorLink.h"
#include "engine/OverlayLayerTable.h"
#include "engine/OverlaysLink.h"
#include "engine/PlayoutQueue.h"
#include "engine/frmPlay.h"
#include "media/Cadmer.h"
#include "playlist/SessionState.h"

#include <QCoreApplication>
#include <QLabel>

namespace {

int layer(OverlayLayerTable::Entry entry) { return overlayLayerTable().layer(entry); }

// Pending events run, so timers and player events go on during the re-show.
void yield() { QCoreApplication::processEvents(); }

// The height a flash news box takes: 1.2 times its message label's.
int newsBoxHeight(QWidget* box)
{
    // The product is cut to whole pixels: a label 33 high gives 39.6, so 39. Without a label the
    // box keeps its height.
    const QLabel* message = box->findChild<QLabel*>();
    return message ? int(1.2 * message->height()) : box->height();
}

}

OverlayFrame::OverlayFrame(frmPlay& window)
    : QObject(&window)
    , m_window(window)
{
    setObjectName(QStringLiteral("OverlayFrame"));
}

OverlayFrame* OverlayFrame::of(frmPlay* window)
{
    if (!window) return nullptr;
    // The constructor makes the window the parent, so a later call finds the same frame here, and
    // Qt deletes it with the window.
    if (auto* frame = window->findChild<OverlayFrame*>(QString(), Qt::FindDirectChildrenOnly)) return frame;
    return new OverlayFrame(*window);
}

void OverlayFrame::HideCONTROLS()
{
    // A repeated hide stops here, so the steps below, toggles among them, run once between two
    // shows.
    if (Session.OverlaysHidden == 1) return;
    OverlaysShown = 0;
    Session.OverlaysHidden = 1;
    const OverlayLayerTable& t = overlayLayerTable();
    Cadmer& player = m_window.Cadmer1();
    Links::call(&LiveLink::HidePIP);
    player.SetLayerAlpha(layer(t.ClockBox), 0);
    Links::call(&OverlaysLink::HideWatchingBar);
    Links::call(&OverlaysLink::HideChannelLogozForAds);
    Links::call(&NewsLink::HideInfoLinesOnly);
    if (ScrollBand* band = ScrollBand::of(&m_window)) band->HideScrollsOnly();
    // The on-air mark is cleared along with the graphic and the text. ShowCONTROLS goes by
    // BreakingNewsWanted instead, so the box can still come back.
    if (Links::call(&NewsLink::BreakingNewsOnAir) == 1) {
        player.SetLayerAlpha(layer(t.BreakingNewsGraphic), 0);
        player.SetTextLayer(layer(t.BreakingNewsText), {}, 0, 0, {}, 0, false, false, 0, 0, 0, 0);
        Links::call(&NewsLink::setBreakingNewsOnAir, 0);
    }
    if (Links::call(&OperatorLink::ShockPoll_Visible) != 0) Links::call(&OperatorLink::cmdSMSPoll_Click);
    if (Links::call(&OperatorLink::CricketButtonPressed) != 0)
        Links::call(&OperatorLink::ShowHideCricketScores, 0);
    if (Links::call(&FeedsLink::DirectScoresOnAir) == 1) player.SetLayerAlpha(layer(t.CricketScores), 0);
    // The key press is a toggle, so it is sent only while the box is up. WeatherWasShown then
    // makes ShowCONTROLS press it again.
    if (Links::call(&OverlaysLink::WeatherBoxOnAir)) {
        Links::call(&OverlaysLink::KeyForWeatherPressed);
        WeatherWasShown = 1;
    }
}

void OverlayFrame::ShowCONTROLS()
{
    const OverlayLayerTable& t = overlayLayerTable();
    Cadmer& player = m_window.Cadmer1();
    if (Settings.playout.PicInPic == 1 && Session.LiveSessionRequested == 0) Links::call(&LiveLink::StartPIP);
    if (Links::call(&NewsLink::InfoLineStarted, 1) == 1)
        Links::call(&OperatorLink::cmdStartStopInfoLines_Click);
    Session.OverlaysHidden = 0;
    if (!Settings.nowNext.VANTREOID.isEmpty() && Settings.nowNext.ShowPolls == 1) {
        // HideCONTROLS uses the same click to take the box down when this flag is nonzero, so it
        // has to be 0 for the click to bring the box up.
        Links::call(&OperatorLink::setShockPoll_Visible, 0);
        Links::call(&OperatorLink::cmdSMSPoll_Click);
    }
    if (Links::call(&OperatorLink::CricketButtonPressed) != 0)
        Links::call(&OperatorLink::ShowHideCricketScores, 1);
    if (Links::call(&FeedsLink::DirectScoresOnAir) == 1) player.SetLayerAlpha(layer(t.CricketScores), 255);
    // The toggle again: lines that ran before the break run again, lines the operator stopped stay stopped.
    Links::call(&OperatorLink::cmdStartStopInfoLines_Click);
    if (Settings.news.WeatherOnStartup == 1 || WeatherWasShown == 1) {
        // Cleared before the press, so one hide brings the box back by this mark once.
        WeatherWasShown = 0;
        Links::call(&OverlaysLink::KeyForWeatherPressed);
    }
    Links::call(&OverlaysLink::ShowTimeBoxNow);
    placeNewsLines();
    ScrollBand* band = ScrollBand::of(&m_window);
    const bool hide = Settings.playout.HideFillerScrolls == 1 && m_window.queue().PLAYINGFILLER;
    if (band && m_window.ScrollEngineMode == u"CORVANE") {
        // With NoScrollItem set and no filler to hide for, neither call runs and the band stays as
        // it is.
        if (!hide && !m_window.queue().NoScrollItem) band->ShowScrollsOnly();
        if (hide) band->HideScrollsOnly();
    }
    if (Links::call(&NewsLink::BreakingNewsWanted) == 1) Links::call(&NewsLink::ShowBreakingNews, 1);
    OverlaysShown = 1;
}

// The two flash news lines and the breaking-news box at their places; line 2
// takes line 1's place when line 1 is off.
void OverlayFrame::placeNewsLines()
{
    const PositionSettings& p = Settings.positions;
    QWidget* box4 = m_window.FlashNewsBox[4];
    QWidget* box5 = m_window.FlashNewsBox[5];
    box4->move(p.NEWSLINEBOXLEFT, box4->y());
    box5->move(p.NEWSLINEBOXLEFT, box5->y());
    m_window.picBN->move(p.BNEWSLEFT, p.BNEWSTOP);
    const qint16 line1 = Settings.news.Emline1Show;
    const qint16 line2 = Settings.news.Emline2Show;
    if (line1 == 1) {
        Links::call(&NewsLink::LoadNewsLines, 0);
        Links::call(&NewsLink::startFlashNewsTimer, 4);
        box4->show();
    }
    if (line2 == 1) {
        Links::call(&NewsLink::LoadNewsLines, 1);
        Links::call(&NewsLink::startFlashNewsTimer, 5);
        box5->show();
    }
    if (line1 != 1 && line2 != 1) return;
    box4->resize(box4->width(), newsBoxHeight(box4));
    box5->resize(box5->width(), newsBoxHeight(box5));
    box4->move(box4->x(), p.NEWSLINEBOXTOP);
    yield();
    box5->move(box5->x(), box4->y() + box4->height());
    yield();
    if (line1 == 0) {
        box5->move(box5->x(), p.NEWSLINEBOXTOP);
        yield();
    }
    box4->move(p.NEWSLINEBOXLEFT, box4->y());
    box5->move(p.NEWSLINEBOXLEFT, box5->y());
}
