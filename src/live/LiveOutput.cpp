// Live inputs 1-4 on the output window.
#include "LiveOutput.h"

#include "ChromaPanel.h"
#include "LiveState.h"
#include "core/AppGlobals.h"
#include "core/Settings.h"
#include "engine/Links.h"
#include "engine/NowNextBar.h"
#include "engine/OperatorLink.h"
#include "engine/OverlaysLink.h"
#include "engine/PlayoutQueue.h"
#include "engine/ScrollBandLink.h"
#include "engine/frmPlay.h"
#include "media/Cadmer.h"
#include "platform/ErrorTrap.h"
#include "platform/Log.h"
#include "platform/PictureFile.h"
#include "platform/SharedHelpers.h"
#include "platform/VbValue.h"
#include "platform/WinPath.h"
#include "playlist/SessionState.h"

#include <QImage>
#include <QPointer>
#include <QTimer>

namespace {

// The parking place of the output window in native-resolution mode, in twips.
constexpr double ParkedLeftTwips = -85000;
// Layer 1 holds the montage picture. Input n puts its background on layer 2n and its video on 2n +
// 1, so inputs 1-4 take layers 2 to 9 and leave the clip layer 11 alone.
constexpr int MontageBackgroundLayer = 1;
constexpr int ClipLayer = 11;

// The guarded pointer turns null by itself when the output window deletes its live side, so
// current() cannot hand out a dangling one.
QPointer<LiveOutput>& currentLive()
{
    static QPointer<LiveOutput> live;
    return live;
}

// The parent owns the timer, which comes back stopped; whoever needs it calls start().
QTimer* timer(QObject* parent, int interval, bool singleShot = false)
{
    auto* t = new QTimer(parent);
    t->setInterval(interval);
    t->setSingleShot(singleShot);
    return t;
}

int frameWidth() { return Vb::toLong(App.VideoFrameWidth); }
int frameHeight() { return Vb::toLong(App.VideoFrameHeight); }

// The last three characters in capitals, without a dot: "bg.mpg" gives "MPG". An empty path gives
// empty text, which matches no kind of file.
QString extension(const QString& path) { return path.right(3).toUpper(); }

// A background or montage picture as the hidden picture box picCHRBG1 holds it.
QImage loadPicture(const QString& path)
{
    if (path.isEmpty()) return {};
    const QImage picture = PictureFile::read(WinPath::toLocal(path), path, logLive());
    if (picture.isNull()) qCWarning(logLive) << "background picture cannot be loaded:" << path;
    return picture;
}

// Inputs count from 1 and the settings arrays from 0. The colour is stored as text and turned into
// a number here.
qint32 keyColour(int input) { return Vb::toLong(Vb::Val(Settings.live.ChromaColor[input - 1])); }

struct InputSettings {
    quint8 useStream;
    QString address;
    qint16 card;
    qint16 connector;
};

// Serves ShowTVNo, which is called for 2, 3 and 4; input 1 is read straight from Settings.live by
// StartTV and the methods it calls.
InputSettings inputSettings(int n)
{
    const LiveSettings& s = Settings.live;
    switch (n) {
    case 2:
        return { s.UseIPLive2, s.IPAddress2, s.InCardNo2, s.InputNo2 };
    case 3:
        return { s.UseIPLive3, s.IPAddress3, s.InCardNo3, s.InputNo3 };
    default:
        return { s.UseIPLive4, s.IPAddress4, s.InCardNo4, s.InputNo4 };
    }
}

}

LiveOutput::LiveOutput(frmPlay& window)
    : QObject(&window)
    , tmrAds4Live(timer(this, 1000))
    , tmrJustAsecBeforeIstartAds(timer(this, 1000, true))
    , tmrReadIPStream(timer(this, 2000, true))
    , tmrCheckStreamConnection(timer(this, 10000))
    , tmrPipFade(timer(this, 40))
    , m_window(window)
{
    setObjectName(QStringLiteral("LiveOutput"));
    ErrorTrap::connect(tmrAds4Live, &QTimer::timeout, this,
        QStringLiteral("Error when Reading the Live Ad List LADS"), [this] { tmrAds4Live_Timer(); });
    ErrorTrap::connect(tmrJustAsecBeforeIstartAds, &QTimer::timeout, this,
        QStringLiteral("Error when Playing Top Ad in Live PTAL"),
        [this] { tmrJustAsecBeforeIstartAds_Timer(); });
    ErrorTrap::connect(tmrReadIPStream, &QTimer::timeout, this,
        QStringLiteral("Error when Playing the Stream RIPS"), [this] { tmrReadIPStream_Timer(); });
    ErrorTrap::connect(tmrCheckStreamConnection, &QTimer::timeout, this,
        QStringLiteral("Error when Opening the Stream Again CSC"),
        [this] { tmrCheckStreamConnection_Timer(); });
    // A coarse timer may be off by some five percent, and the fade wants even steps of 40 ms. From
    // 0 to 255 in steps of 20 it takes 13 ticks, about 520 ms.
    tmrPipFade->setTimerType(Qt::PreciseTimer);
    ErrorTrap::connect(tmrPipFade, &QTimer::timeout, this,
        QStringLiteral("Error when Fading the Picture in Picture FPIP"), [this] { tmrPipFade_Timer(); });
    ErrorTrap::connect(&player(), &Cadmer::MediaStarted, this, QStringLiteral("Error when Media Started CMS"),
        [this] { Cadmer1_MediaStarted(); });
}

LiveOutput& LiveOutput::attach(frmPlay& window)
{
    // A second attach of the same window reuses its live side, so no timer or MediaStarted
    // connection is doubled.
    auto* live = window.findChild<LiveOutput*>(QString(), Qt::FindDirectChildrenOnly);
    if (!live) live = new LiveOutput(window);
    // Cleared so that the next capture start places and shows the window again.
    Live.LiveWindowPlaced = 0;
    currentLive() = live;
    return *live;
}

LiveOutput* LiveOutput::current() { return currentLive(); }

Cadmer& LiveOutput::player() { return m_window.Cadmer1(); }

void LiveOutput::LiveStart()
{
    m_window.queue().PLAYINGFILLER = false;
    m_window.HideMovieNameContinuous();
    StartTV();
    Links::call(&OperatorLink::setOnAirFlag, 1);
    m_window.startGapToShowControls();
    // The bars are asked for last, and not while spot ads play or when they already show.
    if (Settings.playout.ShowMagicBars == 1 && !m_window.queue().PLAYINGSPOTADSCURRENTLY
        && Links::call(&OverlaysLink::MagicBarsAreShowing) == 0)
        Links::call(&OverlaysLink::showMagicBarsNow);
}

void LiveOutput::StartTV()
{
    Session.LiveSessionActive = 1;
    Links::call(&OverlaysLink::EnableLogos);
    m_window.nowNextBar().tmrBARSSHOW->stop(); // no now/next bars during live
    if (Settings.scroll.ShowCrawlers == 1) {
        m_window.queue().SCROLLS_ALREADY_INITED = true;
        Links::call(&ScrollBandLink::startScrollBand);
    }
    Live.InputOnAir[0] = true;
    // A stream ends the start here: everything below, from placing the window to keying, is for a
    // capture card. The picture then comes from PlayIPStream and its delayed Play.
    if (Settings.live.UseIPLive == 1) {
        PlayIPStream();
        return;
    }
    if (Live.LiveWindowPlaced == 0) {
        Live.LiveWindowPlaced = 1;
        // The parking place is in twips, 15 to a pixel: -85000 / 15 is cut to -5666 pixels, far to
        // the left. OutputOriginX is used as it stands.
        const double left = App.NativeResolutionMode != 0 ? ParkedLeftTwips / 15 : Session.OutputOriginX;
        m_window.move(int(left), m_window.y());
        m_window.showOutputWindow();
    }
    if (App.EditionNews == 1 || App.EditionNewsPro == 1) player().setNewsOption(1);
    startCapture1();
    startAdsTimer();
    setInput1Background();
    player().SetChromaKey(3, keyColour(1), Settings.live.ChromaTolerance[0]);
    if (!Settings.live.MontageBG.isEmpty()) setMontageBackground();
    // Taken up by Cadmer1_MediaStarted, which has the chroma panel apply its key once the main
    // player reports a start.
    Live.ChromaOnStartPending = 1;
    if (Settings.scroll.CompressInterval > 0) m_window.setBannerAdsRunning(true);
}

// Also runs after an ad break that used the main source. A card missing from the device list gets
// a message and no capture, but the player is still opened, played and given its full-frame
// rectangle.
void LiveOutput::startCapture1()
{
    const LiveSettings& s = Settings.live;
    player().setInputInterlaced(s.InInterlace);
    player().Open(QStringLiteral("-1"), 0, 0, 0);
    const bool listed = checkCard(s.InCardNo, 1);
    if (listed) player().StartCapture(s.InCardNo, s.InputNo, s.InWidth, s.InHeight, s.AudioCardNo, 0);
    Links::call(&OperatorLink::SetAspectRatio);
    if (listed) markCardInUse(s.InCardNo);
    player().Play();
    player().SetLayerRect(3, 0, 0, frameWidth(), frameHeight(), frameWidth(), frameHeight());
}

// The card number is an index into the player's device list: with two devices 0 and 1 pass, while
// -1 and 2 are reported. The caller must then leave the card alone.
bool LiveOutput::checkCard(int card, int input)
{
    const QStringList devices = LiveInputs::deviceNames(player().DeviceList(0));
    if (card >= 0 && card < devices.size()) return true;
    SharedHelpers::ShowMessage(
        QStringLiteral("Live input %1: capture card %2 is not in the list of video devices")
            .arg(input)
            .arg(card));
    return false;
}

// The table has its own size, so a card the player lists can still lie beyond it; that is logged
// and nothing is written.
void LiveOutput::markCardInUse(int card)
{
    if (card >= 0 && card < int(Live.CaptureCardInUse.size()))
        Live.CaptureCardInUse[size_t(card)] = 1;
    else
        qCWarning(logLive) << "capture card" << card << "is beyond the in-use table";
}

// A path of another kind, or none, leaves layer 2 as it is. The background lies there because
// input 1's video is keyed on layer 3.
void LiveOutput::setInput1Background()
{
    const QString path = Settings.live.ChromaImage[0];
    const QString kind = extension(path);
    if (kind == u"MPG" || kind == u"AVI") {
        player().SetMediaLayer(2, path, 0, 0, -1, 255, 0);
    } else if (kind == u"JPG" || kind == u"BMP") {
        player().SetPictureLayer(2, loadPicture(path), 0, 0, -1, 255, 0, 0);
    }
}

void LiveOutput::setMontageBackground()
{
    player().SetPictureLayer(
        MontageBackgroundLayer, loadPicture(Settings.live.MontageBG), 0, 0, -1, 255, 0, 0);
}

// A YouTube address is not opened itself: YTAddress1 must hold a link ending in M3U8, in capitals
// or not. StartTV, the reconnect timer and the return from ads all come through here.
void LiveOutput::PlayIPStream()
{
    const LiveSettings& s = Settings.live;
    QString address = s.IPAddress1;
    if (address.contains(QLatin1String("YOUTUBE"), Qt::CaseInsensitive)) {
        if (!s.YTAddress1.endsWith(QLatin1String("M3U8"), Qt::CaseInsensitive)) {
            // Nothing is opened, so nothing is played either.
            SharedHelpers::ShowMessage(QStringLiteral("Invalid Youtube Link"));
            return;
        }
        address = s.YTAddress1;
    }
    qCInfo(logLive) << "input 1 opens the stream" << LiveInputs::loggable(address);
    player().Open(address, 0, 0, 0);
    // Play follows two seconds after Open. A new call within that time starts the two seconds
    // again, so one Play answers the latest Open.
    tmrReadIPStream->start();
}

void LiveOutput::tmrReadIPStream_Timer()
{
    tmrReadIPStream->stop();
    player().Play();
}

// The first new try comes ten seconds later; another call before that starts the ten seconds anew.
void LiveOutput::markStreamLost()
{
    Live.StreamLost = 1;
    tmrCheckStreamConnection->start();
}

// Tries again at each tick until Cadmer1_MediaStarted clears StreamLost. As Play comes two seconds
// after the open, a stream has about eight seconds to start before the next try opens it again.
void LiveOutput::tmrCheckStreamConnection_Timer()
{
    if (Live.StreamLost == 1)
        PlayIPStream();
    else
        tmrCheckStreamConnection->stop();
}

// A start on the main player counts as the stream being back; what was started is not looked at.
void LiveOutput::Cadmer1_MediaStarted()
{
    Links::call(&OverlaysLink::refreshLogos);
    Live.StreamLost = 0;
    tmrCheckStreamConnection->stop();
    // The pending flag lets this happen once for a capture start, not at later media starts. With
    // a tolerance of 0 nothing is done here and the flag stays up.
    if (Settings.live.ChromaTolerance[0] > 0 && Live.ChromaOnStartPending == 1) {
        Live.ChromaOnStartPending = 0;
        if (ChromaPanel* chroma = ChromaPanel::hosted()) chroma->SetChromaNow(chroma->backImage());
        player().SetLayerAlpha(ClipLayer, 0);
    }
}

// For n = 2 the background goes to layer 4 and the video to layer 5.
void LiveOutput::ShowTVNo(int n)
{
    const InputSettings input = inputSettings(n);
    const QString background = Settings.live.ChromaImage[n - 1];
    const int backgroundLayer = 2 * n;
    const int videoLayer = 2 * n + 1;
    // A video background plays on its layer as input 1's does, hidden until the layer is shown.
    const QString kind = extension(background);
    if (kind == u"MPG" || kind == u"AVI")
        player().SetMediaLayer(backgroundLayer, background, 0, 0, -1, 0, 0);
    else
        player().SetPictureLayer(backgroundLayer, loadPicture(background), 0, 0, -1, 0, 0, 0);
    if (input.useStream == 1) {
        qCInfo(logLive) << "input" << n << "opens the stream" << LiveInputs::loggable(input.address);
        player().SetMediaLayer(videoLayer, input.address, 0, 0, 0, 0, 0);
    } else if (checkCard(input.card, n)) {
        player().SetCaptureLayer(
            videoLayer, input.card, input.connector, frameWidth(), frameHeight(), 0, 0, -1, 255, 0, 0, -5, 0);
        markCardInUse(input.card);
    }
    Live.InputOnAir[size_t(n - 1)] = true;
    // The background was put on its layer at alpha 0 and is uncovered here, after the input's own
    // layer has been dealt with.
    player().SetLayerAlpha(backgroundLayer, 255);
    player().SetChromaKey(videoLayer, keyColour(n), Settings.live.ChromaTolerance[n - 1]);
}

// Acts on 0 alone; another number leaves the keys as they are.
void LiveOutput::StopChroma(int Liveno)
{
    if (Liveno == 0) player().SetChromaKey(-1, -1, -1);
}

void LiveOutput::StopLive()
{
    for (QTimer* t : { tmrAds4Live, tmrJustAsecBeforeIstartAds, tmrReadIPStream, tmrCheckStreamConnection })
        t->stop();
    Live.CaptureCardInUse.fill(0);
    Live.InputOnAir.fill(false);
    m_window.queue().AdsOverLive = false;
    // A newer output window may have attached its own live side meanwhile; that one must stay
    // current.
    if (currentLive() == this) currentLive() = nullptr;
}
