#include "VideoSqueeze.h"

#include "FileListBox.h"
#include "core/AppGlobals.h"
#include "core/Settings.h"
#include "engine/Links.h"
#include "engine/NewsLink.h"
#include "engine/OperatorLink.h"
#include "engine/OverlayLayerTable.h"
#include "engine/OverlaysLink.h"
#include "engine/PlayoutQueue.h"
#include "engine/ScrollBandLink.h"
#include "engine/frmPlay.h"
#include "media/Cadmer.h"
#include "platform/ErrorTrap.h"
#include "render/FlashMovie.h"
#include "platform/Log.h"
#include "platform/RuntimeError.h"
#include "platform/SafeFileName.h"
#include "platform/SharedHelpers.h"
#include "platform/WinPath.h"

#include <QApplication>
#include <QLabel>
#include <QPixmap>
#include <QTimer>

namespace {

constexpr int KeyRed = 255;

QString bannerFolder() { return App.DataFolder + QStringLiteral("\\verticalads"); }

QTimer* timer(QObject* parent, int interval)
{
    auto* t = new QTimer(parent);
    t->setInterval(interval);
    return t;
}

QString bannerFile(const QString& banner) { return WinPath::toLocal(bannerFolder() + '\\' + banner); }

QSize bannerBoxSize() { return QSize(App.OutputWidth, App.OutputHeight); }

// What the banner box paints under its banner; a guess until the output window is loaded.
QBrush bannerBoxBackground()
{
    const QWidget* box = frmPlay::loaded() ? frmPlay::loaded()->picbanner : nullptr;
    return box ? box->palette().brush(box->backgroundRole()) : QApplication::palette("QWidget").brush(QPalette::Window);
}

}

VideoSqueeze::VideoSqueeze()
    : fileVbanners(new FileListBox(QStringLiteral("fileVbanners")))
    , tmrSWFVA(timer(this, 100))
    , tmrTBVertAdsDur(timer(this, 1000))
{
    fileVbanners->setPattern(QStringLiteral("*.bmp;*.jpg;*.swf"));
    const auto every = [this](QTimer* t, const char* tag, void (VideoSqueeze::*handler)()) {
        connect(t, &QTimer::timeout, this, [this, tag, handler] {
            ErrorTrap::ignore(QLatin1String(tag), [this, handler] { (this->*handler)(); });
        });
    };
    every(tmrSWFVA, "SWFVA", &VideoSqueeze::tmrSWFVA_Timer);
    every(tmrTBVertAdsDur, "TBVADUR", &VideoSqueeze::tmrTBVertAdsDur_Timer);
    // The first banner is decoded once the program is up, before anyone presses Compress.
    QTimer::singleShot(0, this, [this] {
        ErrorTrap::ignore(QStringLiteral("VBANNER"), [this] {
            readBannerFolder();
            prepareUpcomingBanner();
        });
    });
}

VideoSqueeze::~VideoSqueeze() { delete fileVbanners; }

int VideoSqueeze::bannerLayer() const
{
    return overlayLayerTable().layer(overlayLayerTable().VerticalBanner);
}

bool VideoSqueeze::squeezeBarred(frmPlay& window, bool checkSpotAds) const
{
    const PlayoutQueue& queue = window.queue();
    if (queue.ComingUpShown) return true;
    if (checkSpotAds && queue.PLAYINGSPOTADSCURRENTLY) return true;
    return queue.PLAYINGFILLER && Settings.scroll.RunVertForFillers == 0;
}

void VideoSqueeze::readBannerFolder()
{
    try {
        fileVbanners->setFolder(bannerFolder());
    } catch (const RuntimeError&) {
        // A missing banner folder squeezes nothing.
    }
}

// The banner the cycle shows next starts decoding on a worker.
void VideoSqueeze::prepareUpcomingBanner()
{
    const int count = fileVbanners->count();
    if (count == 0) return;
    const QString banner = fileVbanners->item(BannerIndex < count ? BannerIndex : 0)->text();
    if (!banner.toUpper().endsWith(QStringLiteral("SWF")))
        upcomingBanner.prepare(bannerFile(banner), bannerBoxSize(), bannerBoxBackground());
}

void VideoSqueeze::ContractVideo()
{
    frmPlay* window = frmPlay::loaded();
    if (!window) return;
    readBannerFolder();
    if (squeezeBarred(*window, true) || fileVbanners->count() == 0) return;
    if (BannerIndex >= fileVbanners->count()) BannerIndex = 0;
    const QString banner = fileVbanners->item(BannerIndex)->text();
    ++BannerIndex;
    contract(*window, banner);
}

void VideoSqueeze::contract(frmPlay& window, const QString& banner)
{
    tmrSWFVA->stop();
    Links::call(&OverlaysLink::HideTimeBoxNow);
    CurrentBanner = banner;
    if (!m_picture || m_picture->parentWidget() != window.picbanner) {
        m_picture = new QLabel(window.picbanner);
        m_flash = new FlashMovie(window.picbanner);
    }
    m_flash->setWMode(QStringLiteral("transparent"));
    m_flashBanner = CurrentBanner.toUpper().endsWith(QStringLiteral("SWF"));
    m_still = m_flashBanner
        ? BannerPicture()
        : upcomingBanner.take(bannerFile(CurrentBanner), bannerBoxSize(), bannerBoxBackground());
    if (!m_flashBanner) {
        m_picture->setPixmap(QPixmap::fromImage(m_still.banner));
        m_picture->adjustSize();
        m_flash->hide();
    } else {
        m_flash->setMovie(bannerFolder() + '\\' + CurrentBanner);
        m_flash->GotoFrame(1);
        m_flash->show();
        m_picture->clear();
        m_flash->Play();
    }
    m_flash->setGeometry(0, 0, int(App.VideoFrameWidth), int(App.VideoFrameHeight));
    window.picbanner->setGeometry(0, 0, App.OutputWidth, App.OutputHeight);
    hideFamilies(window);

    const ScrollSettings& s = Settings.scroll;
    const QRect target(s.VVLEFT, s.VVTOP, s.VVWIDTH < 1 ? 600 : s.VVWIDTH, s.VVHEIGHT < 1 ? 450 : s.VVHEIGHT);
    const double step = App.EditionHD || App.EditionNewsPro ? 0.5 : 0.0004;
    const SqueezeSequence sequence
        = SqueezeSequence::squeeze(App.VideoFrameWidth, App.VideoFrameHeight, target, step);
    m_steps = sequence.sizes();
    VideoSqueezed = 1;
    // The banner is up before the video starts to shrink: the frame the video
    // leaves is the banner's from the first step, never bare black.
    showBanner(window);
    animation.start(window.Cadmer1(), sequence);
    prepareUpcomingBanner();
}

// The picture of the banner box: a still banner's is built once from its
// decoded file (the same picture kept, the player keys it once), a Flash
// banner's box is grabbed as the movie stands.
QImage VideoSqueeze::bannerPicture(frmPlay& window)
{
    QWidget& box = *window.picbanner;
    if (m_flashBanner) return box.grab().toImage();
    if (m_still.box.size() != box.size())
        m_still.box = BannerPicture::boxOf(m_still.banner, box.size(), box.palette().brush(box.backgroundRole()));
    return m_still.box;
}

void VideoSqueeze::showBanner(frmPlay& window)
{
    Cadmer& player = window.Cadmer1();
    const QImage image = bannerPicture(window);
    if (m_flashBanner) {
        player.SetPictureLayer(bannerLayer(), image, 0, 0, 0, 255, 0, 0);
    } else {
        for (int alpha = 0; alpha <= 250; alpha += 10)
            player.SetPictureLayer(bannerLayer(), image, 0, 0, 0, alpha, 0, 0);
    }
    player.SetChromaKey(bannerLayer(), KeyRed, 1);
    player.SetWindowLayer(bannerLayer(), window.picbanner);
    tmrSWFVA->start();
    Links::call(&OverlaysLink::HideChannelLogozForAds);
    Links::call(&OverlaysLink::HideTimeBoxNow);
}

void VideoSqueeze::hideFamilies(frmPlay& window)
{
    Links::call(&NewsLink::HideInfoLinesOnly);
    Links::call(&ScrollBandLink::HideScrollsOnly);
    if (Links::call(&NewsLink::BreakingNewsOnAir) == 1) {
        const OverlayLayerTable& t = overlayLayerTable();
        window.Cadmer1().SetLayerAlpha(t.layer(t.BreakingNewsGraphic), 0);
        window.Cadmer1().SetTextLayer(t.layer(t.BreakingNewsText), {}, 0, 0, {}, 0, false, false, 0, 0, 0, 0);
    }
    window.HideMovieNameContinuous();
    if (Links::call(&OverlaysLink::WeatherBoxOnAir)) {
        Links::call(&OverlaysLink::KeyForWeatherPressed);
        WeatherWasShown = 1;
    }
}

void VideoSqueeze::ExpandVideo()
{
    frmPlay* window = frmPlay::loaded();
    if (!window || squeezeBarred(*window, true) || fileVbanners->count() == 0) return;
    animation.finish(); // a squeeze still walking ends at its last rectangle, banner shown
    Cadmer& player = window->Cadmer1();
    const QImage image = bannerPicture(*window);
    for (int alpha = 255; alpha >= 5; alpha -= 10)
        player.SetPictureLayer(bannerLayer(), image, 0, 0, 0, alpha, 0, 0);
    player.SetLayerAlpha(bannerLayer(), 0);
    tmrSWFVA->stop();
    VideoSqueezed = 0;
    QPointer<frmPlay> guard(window);
    animation.start(player, SqueezeSequence::unsqueeze(animation.last, m_steps), [this, guard] {
        if (guard) restoreFamilies(*guard);
    });
}

void VideoSqueeze::restoreFamilies(frmPlay& window)
{
    if (WeatherWasShown == 1) {
        WeatherWasShown = 0;
        Links::call(&OverlaysLink::KeyForWeatherPressed);
    }
    // The lines start again, unless the operator stopped them: the toggle starts from "Start".
    if (Links::call(&OperatorLink::InfoLinesStoppedByOperator) != 1) {
        Links::call(&OperatorLink::setStartStopInfoLinesCaption, QStringLiteral("Start"));
        Links::call(&OperatorLink::cmdStartStopInfoLines_Click);
    }
    Links::call(&ScrollBandLink::ShowScrollsOnly);
    Links::call(&OverlaysLink::EnableLogos);
    Links::call(&OverlaysLink::ShowTimeBoxNow);
    window.ShowMovieNameContinuous();
    if (Links::call(&NewsLink::BreakingNewsOnAir) == 1) Links::call(&NewsLink::ShowBreakingNews, 1);
}

void VideoSqueeze::ContractVideoScheduled(const QString& banner, int seconds)
{
    frmPlay* window = frmPlay::loaded();
    if (!window || window->queue().ComingUpShown
        || (window->queue().PLAYINGFILLER && Settings.scroll.RunVertForFillers == 0))
        return;
    // Banner names come from the schedule file: bare names of the banner folder only.
    if (!SafeFileName::isBare(banner) || !WinPath::fileExists(bannerFolder() + '\\' + banner)) {
        qCWarning(logSchedule) << "scheduled banner missing or not a bare name:" << banner;
        return;
    }
    readBannerFolder();
    if (squeezeBarred(*window, true)) return;
    contract(*window, banner);
    ScheduledSqueezeElapsed = 0;
    ScheduledSqueezeSeconds = seconds;
    tmrTBVertAdsDur->start();
}

void VideoSqueeze::ExpandVideoScheduled()
{
    frmPlay* window = frmPlay::loaded();
    if (window && !window->queue().ComingUpShown) ExpandVideo();
}

void VideoSqueeze::tmrTBVertAdsDur_Timer()
{
    if (!frmPlay::loaded()) {
        tmrTBVertAdsDur->stop();
        return;
    }
    if (++ScheduledSqueezeElapsed < ScheduledSqueezeSeconds) return;
    tmrTBVertAdsDur->stop();
    ExpandVideoScheduled();
}

void VideoSqueeze::cmdCompressVideo_Click()
{
    frmPlay* window = frmPlay::loaded();
    if (window && window->queue().PLAYINGSPOTADSCURRENTLY) {
        SharedHelpers::ShowMessage(
            QStringLiteral("Cannot Compress Video when a \r\nFull Screen Ad is Playing...."));
        return;
    }
    if (CompressCaption == u"Compress") {
        CompressCaption = QStringLiteral("Expand");
        ContractVideo();
    } else {
        CompressCaption = QStringLiteral("Compress");
        ExpandVideo();
    }
}

void VideoSqueeze::tmrBannerAds_Timer()
{
    ++BannerCycleSeconds;
    const ScrollSettings& s = Settings.scroll;
    if (IntervalSqueezeOn == 1) {
        if (BannerCycleSeconds >= (s.CompressDuration == 0 ? 5 : s.CompressDuration)) {
            IntervalSqueezeOn = 0;
            BannerCycleSeconds = 0;
            ExpandVideo();
        }
        return;
    }
    if (s.CompressInterval == 0) {
        if (frmPlay* window = frmPlay::loaded()) window->setBannerAdsRunning(false);
        return;
    }
    // The banner of the squeeze due at the next tick is decoded meanwhile.
    if (BannerCycleSeconds + 1 == s.CompressInterval) {
        readBannerFolder();
        prepareUpcomingBanner();
    }
    if (BannerCycleSeconds >= s.CompressInterval) {
        IntervalSqueezeOn = 1;
        BannerCycleSeconds = 0;
        ContractVideo();
    }
}

void VideoSqueeze::tmrSWFVA_Timer()
{
    frmPlay* window = frmPlay::loaded();
    if (!window) {
        tmrSWFVA->stop();
        return;
    }
    window->Cadmer1().SetWindowLayer(bannerLayer(), window->picbanner);
}

void VideoSqueeze::undoSqueeze()
{
    IntervalSqueezeOn = 0;
    BannerCycleSeconds = 0;
    VideoSqueezed = 0;
    animation.finish(false);
    tmrSWFVA->stop();
    if (frmPlay* window = frmPlay::loaded()) window->Cadmer1().SetLayerAlpha(bannerLayer(), 0);
}

void VideoSqueeze::stop()
{
    animation.finish(false);
    tmrSWFVA->stop();
    tmrTBVertAdsDur->stop();
    VideoSqueezed = 0;
    IntervalSqueezeOn = 0;
    BannerCycleSeconds = 0;
    WeatherWasShown = 0;
}
