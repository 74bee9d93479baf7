// Timed spot ads and clips over live on the clip layer.
#include "LiveAdList.h"
#include "LiveOutput.h"
#include "LivePanel.h"
#include "LiveState.h"
#include "core/AppGlobals.h"
#include "core/Settings.h"
#include "engine/Links.h"
#include "engine/OverlaysLink.h"
#include "engine/PlayoutQueue.h"
#include "engine/frmPlay.h"
#include "media/Cadmer.h"
#include "platform/ErrorTrap.h"
#include "platform/Log.h"
#include "platform/VbValue.h"
#include "playlist/SessionState.h"
#include "schedule/SchedulePaths.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

namespace {
constexpr int ClipLayer = 11;
const QString AdError = QStringLiteral("Error when Playing Top Ad in Live PTAL");

QString adPath(const QString& file) { return Settings.run.AdFolder + u'\\' + file; }
}

int LiveOutput::LiveAdBreakActive() const { return m_window.queue().AdsInLive ? 1 : 0; }

void LiveOutput::setLiveAdBreakActive(int active) { m_window.queue().AdsInLive = active != 0; }

void LiveOutput::startAdsTimer()
{
    if (tmrAds4Live->isActive()) return;
    m_adsCheckedUpTo = now().addSecs(-1);
    tmrAds4Live->start();
}

// Every record due since the last second looked at is queued, so a tick that
// comes late loses no ad; a list that cannot be read is looked at again at
// the next tick, for the same seconds.
void LiveOutput::tmrAds4Live_Timer()
{
    const QDateTime upTo = now();
    if (!m_adsCheckedUpTo.isValid()) m_adsCheckedUpTo = upTo.addSecs(-1);
    bool read = false;
    ErrorTrap::ignore(QStringLiteral("LADS"), [&] {
        lstAds4Live << LiveAdList::dueFiles(SchedulePaths::liveAdList(), m_adsCheckedUpTo, upTo);
        read = true;
    });
    if (read) m_adsCheckedUpTo = upTo;
    PlayLiveAd();
}

// A file the player refuses is reported and dropped from the queue, so that
// the ads after it still play; when none can go on air the overlays come back.
// Hiding the overlays lets events run: a tick that comes then only queues.
void LiveOutput::PlayLiveAd()
{
    if (lstAds4Live.isEmpty() || m_startingAd) return;
    const QPointer<LiveOutput> alive(this);
    m_startingAd = true;
    // The break is on before anything lets events run: no logo refresh comes back over it.
    m_window.queue().AdsOverLive = true;
    Links::call(&OverlaysLink::HideChannelLogozForAds);
    Links::call(&OverlaysLink::HideCONTROLS);
    if (!alive) return;
    m_startingAd = false;
    const int w = Vb::toLong(App.VideoFrameWidth), h = Vb::toLong(App.VideoFrameHeight);
    while (!lstAds4Live.isEmpty()) {
        bool onAir = false;
        ErrorTrap::show(AdError, [&] {
            player().SetMediaLayer(ClipLayer, adPath(lstAds4Live.first()), 0, 0, -1, 255, 0);
            player().SetLayerRect(ClipLayer, 0, 0, w, h, w, h);
            onAir = true;
        });
        if (onAir) break;
        qCWarning(logLive) << "timed ad left out:" << lstAds4Live.first();
        lstAds4Live.removeFirst();
    }
    if (lstAds4Live.isEmpty()) {
        m_window.queue().AdsOverLive = false;
        Links::call(&OverlaysLink::EnableLogos);
        m_window.startGapToShowControls();
        return;
    }
    Live.ControlsHiddenDuringVideoPlayoutDuringLive = 1;
    Session.ClipOverLive = 1;
    setLiveAdBreakActive(1);
    lstAds4Live.removeFirst();
    tmrAds4Live->stop();
    tmrJustAsecBeforeIstartAds->start();
}

void LiveOutput::tmrJustAsecBeforeIstartAds_Timer()
{
    tmrJustAsecBeforeIstartAds->stop();
    player().Play();
    cadmost2_MovieStarted();
}

void LiveOutput::cadmost2_MovieStarted()
{
    Session.ClipOverLive = 1;
    if (Live.LiveClipKind == u"ADVT") {
        Links::call(&OverlaysLink::HideCONTROLS);
        QCoreApplication::processEvents();
    }
}

void LiveOutput::cadmost2_MovieOver()
{
    const QPointer<LiveOutput> alive(this);
    if (LiveAdBreakActive() == 1) {
        while (!lstAds4Live.isEmpty()) {
            Links::call(&OverlaysLink::HideChannelLogozForAds);
            Links::call(&OverlaysLink::HideCONTROLS);
            if (!alive) return;
            // The next ad replaces the main source: input 1 has to start again afterwards.
            m_breakReplacedMain = true;
            bool opened = false;
            ErrorTrap::show(AdError, [&] {
                player().Open(adPath(lstAds4Live.first()), 0, 0, 0);
                opened = true;
            });
            if (!opened) {
                qCWarning(logLive) << "timed ad left out:" << lstAds4Live.first();
                lstAds4Live.removeFirst();
                continue;
            }
            Live.ControlsHiddenDuringVideoPlayoutDuringLive = 1;
            Session.ClipOverLive = 1;
            setLiveAdBreakActive(1);
            lstAds4Live.removeFirst();
            player().Play();
            cadmost2_MovieStarted();
            return;
        }
        setLiveAdBreakActive(0);
        startAdsTimer();
    }
    Session.ClipOverLive = 0;
    m_window.queue().AdsOverLive = false;
    if (LivePanel* panel = LivePanel::hosted()) panel->clipOff();
    if (Session.LiveSessionActive == 1 && Settings.live.UseIPLive == 1)
        StartLiveIPAfterAds();
    else
        StartLiveNormalAfterAds();
    if (Live.ControlsHiddenDuringVideoPlayoutDuringLive == 1) {
        Links::call(&OverlaysLink::EnableLogos);
        m_window.startGapToShowControls();
    }
}

void LiveOutput::StartLiveIPAfterAds()
{
    m_breakReplacedMain = false;
    ErrorTrap::ignore(QStringLiteral("SLIPA"), [this] { PlayIPStream(); });
}

// A break of more than one ad left the last ad on the main source: a capture
// input 1 starts there again.
void LiveOutput::StartLiveNormalAfterAds()
{
    player().SetMediaLayer(ClipLayer, QString(), 0, 0, 0, 0, 0);
    player().SetMediaLayer(ClipLayer, QString(), 0, 0, 0, 0, 0);
    const bool restart
        = m_breakReplacedMain && Session.LiveSessionActive == 1 && Settings.live.UseIPLive != 1;
    m_breakReplacedMain = false;
    if (restart) startCapture1();
}
