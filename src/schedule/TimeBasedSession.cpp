#include "TimeBasedSession.h"

#include "core/Settings.h"
#include "engine/FillerBlocks.h"
#include "engine/FillersLink.h"
#include "engine/DistributionLink.h"
#include "engine/Links.h"
#include "engine/OverlaysLink.h"
#include "engine/PlayoutQueue.h"
#include "engine/ScrollBandLink.h"
#include "engine/frmPlay.h"
#include "platform/ErrorTrap.h"
#include "platform/VbValue.h"
#include "playlist/OutputWindow.h"
#include "playlist/frmMovieData.h"

#include <QEvent>
#include <QLabel>
#include <QTimer>

namespace {

QTimer* timer(QObject* parent, int interval)
{
    auto* t = new QTimer(parent);
    t->setInterval(interval);
    return t;
}

OutputWindow* output()
{
    frmMovieData* operatorWindow = frmMovieData::loaded();
    return operatorWindow ? operatorWindow->outputWindow() : nullptr;
}

}

TimeBasedSession::TimeBasedSession()
    : tmrTimebasedPlayout(timer(this, 1000))
    , tmrLiveinTB(timer(this, 60000))
    , tmrBackIn(timer(this, 1000))
{
    // A failing second is logged and skipped: a dialog a second would bury the operator window.
    const auto every = [this](QTimer* t, const char* tag, void (TimeBasedSession::*handler)()) {
        connect(t, &QTimer::timeout, this, [this, tag, handler] {
            ErrorTrap::ignore(QLatin1String(tag), [this, handler] { (this->*handler)(); });
        });
    };
    every(tmrTimebasedPlayout, "TBPlayout", &TimeBasedSession::tmrTimebasedPlayout_Timer);
    every(tmrLiveinTB, "LiveinTB", &TimeBasedSession::tmrLiveinTB_Timer);
    every(tmrBackIn, "BackIn", &TimeBasedSession::tmrBackIn_Timer);
}

TimeBasedSession::~TimeBasedSession() = default;

void TimeBasedSession::TBPLout()
{
    if (frmMovieData* operatorWindow = frmMovieData::loaded()) {
        operatorWindow->HideOrShowCetainButtonsForSession();
        operatorWindow->lblTBTime->removeEventFilter(this);
        operatorWindow->lblTBTime->installEventFilter(this);
    }
    const QDateTime now = systemTime();
    clock.setFrom(now.time());
    schedule.start(clock.text());
    tmrTimebasedPlayout->start();
    showClock();
    schedule.TBFindWhattoStartWith(now);
}

void TimeBasedSession::lblTBTime_Click()
{
    clock.setFrom(systemTime().time());
    showClock();
}

void TimeBasedSession::sessionStopped()
{
    tmrTimebasedPlayout->stop();
    tmrLiveinTB->stop();
    tmrBackIn->stop();
    schedule.LiveCounting = false;
    frmPlay* window = frmPlay::loaded();
    backIn.clear(window ? &window->Cadmer1() : nullptr);
}

void TimeBasedSession::armBackIn(qint32 countdown, qint32 remaining)
{
    backIn.arm(countdown, remaining);
    tmrBackIn->start();
}

void TimeBasedSession::tmrTimebasedPlayout_Timer()
{
    const QDateTime now = systemTime();
    clock.tick(now.time());
    showClock();
    schedule.tick(clock.text(), now);
}

void TimeBasedSession::tmrLiveinTB_Timer()
{
    schedule.liveMinuteTick();
    if (!schedule.LiveCounting) tmrLiveinTB->stop();
}

void TimeBasedSession::tmrBackIn_Timer()
{
    frmPlay* window = frmPlay::loaded();
    if (!window || !backIn.tick(window->Cadmer1())) {
        tmrBackIn->stop();
        if (!window) backIn.clear(nullptr);
    }
}

void TimeBasedSession::showClock()
{
    if (frmMovieData* operatorWindow = frmMovieData::loaded())
        operatorWindow->lblTBTime->setText(Vb::dateText(systemTime().date()) + ' ' + clock.text());
}

bool TimeBasedSession::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease)
        ErrorTrap::ignore(QStringLiteral("TBTime"), [this] { lblTBTime_Click(); });
    return QObject::eventFilter(watched, event);
}

void TimeBasedSession::playCurrentList()
{
    frmMovieData* operatorWindow = frmMovieData::loaded();
    if (!operatorWindow) return;
    operatorWindow->LoadPlayAviTIMEBASED();
    operatorWindow->PictureCover->hide();
    if (frmPlay* window = frmPlay::loaded()) window->queue().PLAYINGSPOTADSCURRENTLY = false;
    if (OutputWindow* out = output()) out->PlayTopVideo();
}

void TimeBasedSession::startLive()
{
    if (frmPlay* window = frmPlay::loaded()) window->queue().PLAYINGSPOTADSCURRENTLY = false;
    if (OutputWindow* out = output()) out->LiveStart();
}

void TimeBasedSession::liveMinutesStarted() { tmrLiveinTB->start(); }

void TimeBasedSession::sessionGoesLive()
{
    if (frmMovieData* operatorWindow = frmMovieData::loaded()) operatorWindow->cmdStartLive_Click();
}

void TimeBasedSession::playFillers(int folderNo)
{
    frmMovieData* operatorWindow = frmMovieData::loaded();
    if (!operatorWindow) return;
    operatorWindow->LoadPlayAviTIMEBASED();
    Links::call(&FillersLink::SetFillerPath, folderNo);
    frmPlay* window = frmPlay::loaded();
    if (!window) return;
    window->queue().PLAYINGSPOTADSCURRENTLY = false;
    if (window->queue().PLAYINGFILLER) return; // fillers already on air go on
    Settings.run.PlayPosition = 0;
    Links::call(&FillersLink::MakeRandomChart2011);
    Links::call(&FillersLink::PlayFillers);
    Links::call(&OverlaysLink::EnableLogos);
    if (Settings.scroll.ShowCrawlers == 1) Links::call(&ScrollBandLink::startScrollBand);
    // The overlays come back a little after the fillers have begun.
    window->tmrGapToShowControls->setInterval(2000);
    window->tmrGapToShowControls->start();
}

void TimeBasedSession::fillerFolderChanged(int folderNo)
{
    Links::call(&FillersLink::SetFillerPath, folderNo);
    frmPlay* window = frmPlay::loaded();
    if (window && !window->fillers().fileFillers.isEmpty() && window->queue().PLAYINGFILLER) {
        Links::call(&FillersLink::MakeRandomChart2011);
        Links::call(&FillersLink::PlayFillers);
    }
}

void TimeBasedSession::adBreakStarted(long long seconds)
{
    if (backIn.armForBreak(seconds)) tmrBackIn->start();
    Links::call(&DistributionLink::adBreakStarted, double(seconds));
}

void TimeBasedSession::adBreakEnded() { Links::call(&DistributionLink::adBreakEnded); }
