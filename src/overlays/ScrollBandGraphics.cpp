// The scroll band's graphics: a strip ad's picture, SWF, GIF or PNG/TGA
// sequence on the scroll-graphic layer and the moment its text starts; the
// Flash ads and the FLC ads.
#include "ScrollBand.h"
#include "core/AppGlobals.h"
#include "core/Settings.h"
#include "engine/Links.h"
#include "engine/OverlayLayerTable.h"
#include "engine/OverlaysLink.h"
#include "engine/frmPlay.h"
#include "render/AnimatedGif.h"
#include "media/Cadmer.h"
#include "render/FlashMovie.h"
#include "render/FlcPlayer.h"
#include "platform/Log.h"
#include "platform/RuntimeError.h"
#include "platform/SafeFileName.h"
#include "platform/VbValue.h"
#include "platform/WinPath.h"
#include "playlist/SessionState.h"
#include "ui/PictureLoader.h"

#include <QCoreApplication>
#include <QTimer>
#include <algorithm>
#include <cmath>

namespace {

constexpr int TextKey = 0x100010; // RGB(16, 0, 16)
constexpr int GifKey = 0xC6C3C6; // RGB(198, 195, 198)

void yield() { QCoreApplication::processEvents(); }

void paint(QWidget* box, qint32 bgr)
{
    box->setAutoFillBackground(true);
    QPalette palette = box->palette();
    palette.setColor(QPalette::Window, QColor(bgr & 0xff, (bgr >> 8) & 0xff, (bgr >> 16) & 0xff));
    box->setPalette(palette);
}

int rounded(double value) { return int(Vb::roundHalfEven(value)); }

QImage loadPicture(const QString& path)
{
    qint32 width = -1, height = -1;
    return modGDIPlusResize::LoadPictureResized(path, width, height, 0, false);
}

// What a box's window shows now, for the layer that follows it.
QImage boxImage(QWidget* box) { return box->grab().toImage(); }

}

void ScrollBand::SetUpScrollBand()
{
    // Each session's scroll controls start from the crawler setting, not from
    // what an earlier session's band (time-based, signage) locked.
    Links::call(&OverlaysLink::LoadOnlineVars);
    if (Settings.scroll.ShowCrawlers == 0) return;
    const ScrollSettings& s = Settings.scroll;
    m_window.ShockUCN->move(0, 0);
    m_window.picUCNSwf->resize(s.SWFBANNERWIDTH, s.SWFBANNEHEIGHT);
    m_window.ShockUCN->resize(s.SWFBANNERWIDTH, s.SWFBANNEHEIGHT);
    SWFBannerLeft = rounded((App.VideoFrameWidth - s.SWFBANNERWIDTH) / 2.0);
    if (s.swf640 == 1) {
        // A 640 x 480 movie shown from its lower part.
        m_window.picUCNSwf->resize(640, m_window.picUCNSwf->height());
        m_window.ShockUCN->setGeometry(0, -380, 640, 480);
        SWFBannerLeft = 40;
    }
    paint(m_window.picDeckLinkGraphic, 0);
    m_window.ShockUCN->setWMode(QStringLiteral("transparent"));
    paint(m_window.picUCNSwf, 0);
    ScrollsRunning = true;
    MasFLCPlayer1_SizeChanged();
    m_window.MasFLCPlayer1->move(0, s.FLCOffSet - App.OutputHeight);
    m_window.MasFLCPlayer1->raise();
    if (Settings.news.CaptionScrollSpeed == 0) Settings.news.CaptionScrollSpeed = 2;
    OutputWindowClosing = 0;
    ScrollStopRequest = 0;
    FlashGraphicPlaying = 0;
    paint(m_window.picFLCContainer, qint32(Vb::wholeWithin(s.FLCBGCOLOR, INT32_MIN, INT32_MAX)));
    TmrWaitAminute->start();
    ScrollBandReady = 1;
}

int ScrollBand::graphicKey() const { return Settings.scroll.MakeBlackGraphicsTransparent == 1 ? 0 : TextKey; }

void ScrollBand::stopScrollGif() { m_window.AniGIF1[4]->Stop(); }

void ScrollBand::textPart()
{
    if (JPGScrollFile.isEmpty())
        RTXWait();
    else
        RollJpgStrip();
}

void ScrollBand::stillTextOnGraphic()
{
    if (Settings.scroll.ShowTBOXonGraphic != 1) return;
    player().SetPictureLayer(layer24(), picRTFPicture, 0, StripTop + TextTop, TextKey, TextAlpha, 0, 0);
}

// The strip ad's graphic (always its first graphic record), then its text.
void ScrollBand::PrepareAdGraphics(int)
{
    const QString name = Ad.GraphicFile.trimmed();
    const QString kind = name.right(3).toUpper();
    const qint16 seconds = Ad.GraphicSeconds;
    FlashGraphicPlaying = 0;
    const int y = rounded(BandTop + GraphicTop);
    FlashMovie* movie = m_window.shockwaveDecklink;
    QWidget* box = m_window.picDeckLinkGraphic;
    const bool banner = kind == u"PNG" || kind == u"TGA";
    if (name == u"None" || AdHasNoGraphics == 1) {
        // A JPG strip without a graphic to show before it.
        graphicTail(seconds);
        return;
    }
    // A banner is stored with its full path; every other graphic lies in the images folder.
    if (!banner && !SafeFileName::isBare(name)) {
        graphicFailed(name, QStringLiteral("not a file name of the images folder"));
        return;
    }
    const QString path = banner ? name : App.DataFolder + QStringLiteral("\\images\\") + name;
    try {
        if (!WinPath::fileExists(path)) raiseError(Err::FileNotFound, QStringLiteral("File not found"));
        if (kind == u"BMP" || kind == u"JPG") {
            stopScrollGif();
            movie->hide();
            graphicPicture = loadPicture(path);
            box->resize(graphicPicture.size());
            player().SetPictureLayer(
                layer25(), graphicPicture, StripLeft, y, graphicKey(), GraphicAlpha, 0, 0);
            textPart();
            stillTextOnGraphic();
        } else if (kind == u"SWF") {
            stopScrollGif();
            movie->show();
            graphicPicture = QImage();
            movie->setWMode(QStringLiteral("transparent"));
            if (!flashPassFits(path)) raiseError(Err::PictureLoad, QStringLiteral("Damaged movie"));
            movie->setMovie(WinPath::toLocal(path));
            ScrollAdFiles::get().ApplyTemplateText(name, *movie);
            movie->move(0, 0);
            movie->GotoFrame(1);
            if (FlashNaturalSize) {
                movie->resize(int(std::floor(movie->TGetPropertyNum(QStringLiteral("/"), 8))),
                    int(std::floor(movie->TGetPropertyNum(QStringLiteral("/"), 9))));
                box->resize(movie->size());
            } else {
                box->resize(box->width(), FlashHeight / 15);
                movie->resize(box->width(), FlashHeight / 15);
            }
            FlashTotalFrames = movie->TotalFrames();
            FlashCurrentFrame = 1;
            movie->GotoFrame(1);
            movie->Play();
            yield();
            bool textRolls = false;
            if (!FlashNaturalSize || AdHasNoText == 1) {
                tmrForSWFBanners->start();
            } else {
                // The text starts with the movie; it is drawn first.
                tmrForSWFBanners->stop();
                if (JPGScrollFile.isEmpty()) RTXWait();
                StartTextRoll();
                textRolls = true;
            }
            FlashGraphicPlaying = -1;
            // Pushes of the box land where it stands on the output window.
            box->move(0, y);
            player().SetPictureLayer(layer25(), boxImage(box), 0, y, graphicKey(), GraphicAlpha, 0, 0);
            if (!textRolls) textPart();
            stillTextOnGraphic();
            tmrScrollGraphicswf->start();
        } else if (kind == u"GIF") {
            tmrScrollGraphicswf->stop();
            tmrForSWFBanners->stop();
            movie->hide();
            m_window.AniGIF1[4]->LoadFile(WinPath::toLocal(path));
            m_window.AniGIF1[4]->Play();
            UpdateANIGIF();
            textPart();
            stillTextOnGraphic();
        } else if (banner) {
            // Every picture of that kind in the banner's folder, in name order.
            const QString pattern = name.left(name.lastIndexOf(u'\\') + 1) + QStringLiteral("*.") + kind;
            tmrScrollGraphicswf->stop();
            tmrForSWFBanners->stop();
            movie->hide();
            player().SetSequenceLayer(
                layer25(), pattern, StripLeft, y, -1, GraphicAlpha, AdHasNoText == 1 ? 0 : 1);
            RTXWait();
            // Without text the sequence plays once and its end moves the band on.
            if (AdHasNoText == 0) StartScrollnowx();
            return;
        } else {
            raiseError(Err::PictureLoad, QStringLiteral("Not a graphic the band shows"));
        }
    } catch (const RuntimeError& e) {
        graphicFailed(name, e.text().isEmpty() ? QString::number(e.number()) : e.text());
        return;
    }
    graphicTail(seconds);
}

// After the graphic: the text starts with it, after its seconds, or when a
// SWF graphic nears its end (its watcher).
void ScrollBand::graphicTail(qint16 seconds)
{
    if (Settings.scroll.RunTickerWithAnimation == 1 && AdHasNoText == 0) timer1playad_Timer();
    if (!JPGScrollFile.isEmpty()) {
        RollJpgStrip();
        return;
    }
    if (Settings.scroll.RunTickerWithAnimation == 1) return;
    if (FlashGraphicPlaying == -1) return;
    timer1playad->setInterval(int(std::max<qint32>(seconds, 1)) * 1000);
    timer1playad->start();
}

// A graphic that cannot be shown is left out: the ad's text or JPG strip
// rolls at once; an ad without either moves on after the graphic's seconds.
void ScrollBand::graphicFailed(const QString& file, const QString& why)
{
    qCWarning(logOverlays) << "Scroll ad" << label3playad << "graphic" << file << "left out:" << why;
    stopScrollGif();
    tmrScrollGraphicswf->stop();
    tmrForSWFBanners->stop();
    m_window.shockwaveDecklink->hide();
    FlashGraphicPlaying = 0;
    player().SetSequenceLayer(layer25(), {}, 0, 0, 0, 0, 0);
    if (!JPGScrollFile.isEmpty()) {
        RollJpgStrip();
    } else if (AdHasNoText == 1) {
        timer1playad->setInterval(int(std::max<qint32>(Ad.GraphicSeconds, 1)) * 1000);
        timer1playad->start();
    } else {
        RTXWait();
        timer1playad_Timer();
    }
}

void ScrollBand::timer1playad_Timer()
{
    timer1playad->stop();
    ScrollStopRequest = 0;
    if (AdHasNoText == 1)
        PUSH2NEXTSCROLL();
    else
        StartTextRoll();
}

void ScrollBand::tmrForSWFBanners_Timer()
{
    if (Session.SessionStopping == 1) return;
    FlashCurrentFrame = m_window.shockwaveDecklink->CurrentFrame();
    if (FlashTotalFrames - 10 > FlashCurrentFrame) return;
    if (Settings.scroll.DontLoopSWF == 1) m_window.shockwaveDecklink->StopPlay();
    tmrForSWFBanners->stop();
    ScrollStopRequest = 0;
    StartScrollnowx();
}

void ScrollBand::StartScrollnowx()
{
    if (Settings.scroll.RunTickerWithAnimation == 1 && AdHasNoText == 0) return;
    if (AdHasNoText == 1)
        PUSH2NEXTSCROLL();
    else
        StartTextRoll();
}

void ScrollBand::UpdateANIGIF()
{
    if (Session.SessionStopping == 1) return;
    const QImage frame = m_window.AniGIF1[4]->CurrentPicture();
    player().SetPictureLayer(layer25(), frame, 0, rounded(BandTop + GraphicTop), GifKey, GraphicAlpha, 0, 0);
}

void ScrollBand::tmrScrollGraphicswf_Timer()
{
    if (Session.SessionStopping == 1) return;
    player().SetWindowLayer(layer25(), m_window.picDeckLinkGraphic);
}

void ScrollBand::tmrShockUCN_Timer()
{
    if (Session.SessionStopping == 1) return;
    player().SetWindowLayer(layer25(), m_window.picUCNSwf);
}

void ScrollBand::startFlashAd(const QString& file)
{
    FlashMovie* movie = m_window.ShockUCN;
    movie->setMovie(WinPath::toLocal(adsFolder() + file));
    FlashTotalFrames = movie->TotalFrames();
    FlashCurrentFrame = 1;
    movie->GotoFrame(1);
    movie->Play();
    tmrForENDswfUCN->start();
    const int top = rounded(Settings.scroll.SCROLLTOP);
    m_window.picUCNSwf->move(SWFBannerLeft, top);
    const QImage image = boxImage(m_window.picUCNSwf);
    const int key = Settings.scroll.MakeBlackGraphicsTransparent == 1 ? 0 : -1;
    player().SetPictureLayer(layer25(), image, SWFBannerLeft, top, key, 255, 0, 0);
    player().SetPictureLayer(layer24(), image, 0, 0, TextKey, 0, 0, 0);
    yield();
    tmrShockUCN->start();
}

void ScrollBand::tmrForENDswfUCN_Timer()
{
    if (Session.SessionStopping == 1) return;
    FlashCurrentFrame = m_window.ShockUCN->CurrentFrame();
    if (FlashTotalFrames - 10 > FlashCurrentFrame) return;
    tmrForENDswfUCN->stop();
    tmrShockUCN->stop();
    m_window.ShockUCN->StopPlay();
    advanceRecord();
    if (Settings.scroll.TimeBasedScrolls == 1) {
        player().SetLayerAlpha(layer25(), 0);
        return;
    }
    int record = ScrollCurrentRecord;
    GotoAdRecordInScriptFile(record);
}

void ScrollBand::startFlcAd(const QString& file)
{
    FlcPlayer* flc = m_window.MasFLCPlayer1;
    flc->move(flc->x(), Settings.scroll.FLCOffSet - App.OutputHeight);
    flc->resize(int(App.ScaleX * 800), flc->height());
    flc->setFileName(WinPath::toLocal(adsFolder() + file));
    flc->setAutoPlay(true);
    flc->setRun(1);
    QWidget* box = m_window.picFLCContainer;
    box->show();
    box->raise();
    // The pushes land where the box stands on the output window.
    player().SetPictureLayer(layer25(), boxImage(box), box->x(), box->y(), -1, 255, 0, 0);
    tmrFLCPush->start();
}

// The FLC box stands on the output window; its frames also go to the
// composed frame, through the scroll-graphic layer.
void ScrollBand::tmrFLCPush_Timer()
{
    if (Session.SessionStopping == 1) return;
    player().SetWindowLayer(layer25(), m_window.picFLCContainer);
}

void ScrollBand::MasFLCPlayer1_End()
{
    m_window.MasFLCPlayer1->setRun(0);
    tmrFLCPush->stop();
    yield();
    m_window.picFLCContainer->hide();
    player().SetSequenceLayer(layer25(), {}, 0, 0, 0, 0, 0);
    yield();
    if (ScrollStopRequest != -1) PlayNextFLC();
}

void ScrollBand::MasFLCPlayer1_SizeChanged()
{
    m_window.MasFLCPlayer1->resize(int(App.ScaleX * 800), int(App.ScaleY * 600));
}
