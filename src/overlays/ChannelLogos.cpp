#include "ChannelLogos.h"

#include "core/AppGlobals.h"
#include "core/LogoFields.h"
#include "core/LogoSizeSidecar.h"
#include "core/Settings.h"
#include "engine/OverlayLayerTable.h"
#include "engine/PlayoutQueue.h"
#include "engine/frmPlay.h"
#include "render/AnimatedGif.h"
#include "media/Cadmer.h"
#include "platform/ErrorTrap.h"
#include "render/FlashMovie.h"
#include "platform/Log.h"
#include "platform/PictureFile.h"
#include "platform/RuntimeError.h"
#include "platform/SharedHelpers.h"
#include "platform/WinPath.h"
#include "playlist/SessionState.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QThread>
#include <QTimer>

namespace {

const QString LogoFolders[4] = { QStringLiteral("\\logos1\\"), QStringLiteral("\\logos2\\"),
    QStringLiteral("\\logos3\\"), QStringLiteral("\\logos4\\") };

QString kindOf(const QString& file) { return file.right(3).toUpper(); }

// A path with its drive ("C:\...") or from the root ("\\server\..."), as a
// sequence frame chosen through the file browser is stored.
bool isFullPath(const QString& path)
{
    return (path.size() >= 2 && path[1] == u':') || path.startsWith(u'\\') || path.startsWith(u'/');
}

void yieldOnce() { QCoreApplication::processEvents(); }

// A picture file as the still-picture box loads it: a missing file is error 53.
QImage loadPicture(const QString& file)
{
    const QImage picture = PictureFile::read(WinPath::toLocal(file), file, logOverlays());
    if (picture.isNull()) raiseError(Err::FileNotFound, QStringLiteral("File not found"));
    return picture;
}

}

ChannelLogos::ChannelLogos(frmPlay& window)
    : QObject(&window)
    , m_window(window)
{
    setObjectName(QStringLiteral("ChannelLogos"));
    for (int i = 0; i < 4; ++i) {
        tmrChannelLogo[i] = new QTimer(this);
        tmrChannelLogo[i]->setInterval(1000);
        ErrorTrap::connect(tmrChannelLogo[i], &QTimer::timeout, this,
            QStringLiteral("Error in logo rotation"), [this, i] { tmrChannelLogo_Timer(i + 1); });
        tmrLogoswf[i] = new QTimer(this);
        tmrLogoswf[i]->setInterval(100);
        ErrorTrap::connect(tmrLogoswf[i], &QTimer::timeout, this, QStringLiteral("Error in logo push"),
            [this, i] { tmrLogoswf_Timer(i); });
        shockLogo[i] = new FlashMovie(window.picLogoswf[i]);
        shockLogo[i]->setObjectName(QStringLiteral("shockLogo"));
        shockLogo[i]->setGeometry(8, 8, 197, 197);
        ErrorTrap::connect(window.AniGIF1[i], &AnimatedGif::FrameChanged, this,
            QStringLiteral("Error in GIF logo"), [this, i] { AniGIF1_FrameChanged(i); });
    }
}

ChannelLogos* ChannelLogos::of(frmPlay* window)
{
    if (!window) return nullptr;
    if (auto* logos = window->findChild<ChannelLogos*>(QString(), Qt::FindDirectChildrenOnly)) return logos;
    return new ChannelLogos(*window);
}

int ChannelLogos::layer(int slot) const
{
    const OverlayLayerTable& t = overlayLayerTable();
    return t.layer(t.ChannelLogo[size_t(slot)]);
}

void ChannelLogos::SetIniLogoNames()
{
    for (int n = 1; n <= 4; ++n)
        LogoForPlay[n - 1] = *logoFields(n).name;
}

void ChannelLogos::clearSequence(int slot)
{
    m_window.Cadmer1().SetSequenceLayer(layer(slot), {}, 0, 0, 0, 0, 0);
}

// Alpha 0, 5, 10, ... up to the last step not above `alpha`, yielding between
// steps; without `smooth` one call at `alpha`.
void ChannelLogos::fadeIn(
    int slot, const QImage& picture, int left, int top, int alpha, bool smooth, int sleepMs)
{
    Cadmer& player = m_window.Cadmer1();
    if (!smooth) {
        player.SetPictureLayer(layer(slot), picture, left, top, 0, alpha, 0, 0);
        yieldOnce();
        return;
    }
    for (int step = 0; step <= alpha; step += 5) {
        player.SetPictureLayer(layer(slot), picture, left, top, 0, step, 0, 0);
        yieldOnce();
        QThread::msleep(sleepMs);
    }
}

void ChannelLogos::OverlayLogo(int slot, const QString& file, int left, int top, bool smooth, int alpha)
{
    if (slot < 0 || slot > 3) return;
    Cadmer& player = m_window.Cadmer1();
    AnimatedGif* gif = m_window.AniGIF1[slot];
    const QString kind = kindOf(file);
    // Whatever takes the slot stops its GIF, whose frames would come back over it.
    if (file.isEmpty()) {
        gif->Stop();
        player.SetLayerAlpha(layer(slot), 0);
        return;
    }
    const LogoFields f = logoFields(slot + 1);
    if (kind == u"SWF") {
        gif->Stop();
        clearSequence(slot);
        fadeIn(slot, m_window.picLogoswf[slot]->grab().toImage(), left, top, alpha, smooth, 3);
        tmrLogoswf[slot]->start();
    } else if (kind == u"JPG" || kind == u"BMP") {
        gif->Stop();
        tmrLogoswf[slot]->stop();
        DeckLogoBMP[slot] = loadPicture(file);
        yieldOnce();
        clearSequence(slot);
        fadeIn(slot, DeckLogoBMP[slot], left, top, alpha, smooth, 2);
    } else if (kind == u"GIF") {
        gif->Play();
        tmrLogoswf[slot]->stop();
        tmrLogoswf_Timer(slot);
        clearSequence(slot);
        if (gif->FrameCount() == 1)
            player.SetPictureLayer(
                layer(slot), gif->CurrentPicture(), *f.left, *f.top, GifKey, *f.transparency, 0, 0);
    } else if (kind == u"TGA" || kind == u"PNG") {
        gif->Stop();
        tmrLogoswf[slot]->stop();
        const QString folder = file.left(file.lastIndexOf(u'\\') + 1);
        player.SetSequenceLayer(
            layer(slot), folder + QStringLiteral("*.") + file.right(3), left, top, 0, 255, 1);
    } else if ((kind == u"AVI" || kind == u"MOV")
        && (App.EditionVideo || App.EditionHD || App.EditionMoviePlus)) {
        gif->Stop();
        player.SetMediaLayer(layer(slot), file, left, top, -2, 255, 1);
    }
}

bool ChannelLogos::heldForBreak(int logo) const
{
    return *logoFields(logo).hideForBreaks == 1 && m_window.queue().breakOnAir();
}

bool ChannelLogos::isDataFolderFile(const QString& path)
{
    const QString root = App.DataFolder + u'\\';
    if (!path.startsWith(root, Qt::CaseInsensitive)) return false;
    const QString rest = path.mid(root.size());
    if (rest.isEmpty() || rest.contains(u':') || rest.startsWith(u'\\') || rest.startsWith(u'/'))
        return false;
    static const QRegularExpression separators(QStringLiteral("[\\\\/]"));
    for (const QString& part : rest.split(separators))
        if (part.trimmed() == u"..") return false;
    return true;
}

void ChannelLogos::overlayEntryLogo(int slot, const QString& file, int left, int top)
{
    if (slot < 0 || slot > 3) return;
    EntryLogoHeld[size_t(slot)] = true;
    if (file.isEmpty()) {
        tmrLogoswf[slot]->stop();
        OverlayLogo(slot, file, left, top, false, 255);
        return;
    }
    if (!isDataFolderFile(file)) {
        qCWarning(logOverlays) << "entry logo outside the data folder refused:" << file;
        return;
    }
    const QString kind = kindOf(file);
    if (kind == u"SWF") {
        shockLogo[slot]->setMovie(WinPath::toLocal(file));
        shockLogo[slot]->GotoFrame(1);
        shockLogo[slot]->Play();
    } else if (kind == u"GIF") {
        m_window.AniGIF1[slot]->LoadFile(WinPath::toLocal(file));
    }
    OverlayLogo(slot, file, left, top, false, 255);
}

void ChannelLogos::tmrLogoswf_Timer(int slot)
{
    m_window.Cadmer1().SetWindowLayer(layer(slot), m_window.picLogoswf[slot]);
}

void ChannelLogos::AniGIF1_FrameChanged(int slot)
{
    AnimatedGif* gif = m_window.AniGIF1[slot];
    // A GIF stopped by a break or a blanked slot puts nothing back on air.
    if (!gif->Playing()) return;
    if (HideLogoForThisSession[slot] != 1) {
        const LogoFields f = logoFields(slot + 1);
        m_window.Cadmer1().SetPictureLayer(
            layer(slot), gif->CurrentPicture(), *f.left, *f.top, GifKey, *f.transparency, 0, 0);
    }
    gif->Play();
}

// Logo 4 marked live-only stays off while no live session runs; once the rule
// has hidden it, breaks treat it as a logo hidden for breaks.
bool ChannelLogos::liveOnlyHidesLogo4() const
{
    return Settings.logos.LiveOnlyLogo4 == 1 && Session.LiveSessionActive != 1;
}

void ChannelLogos::LoadNShowChannelLogoz(int logo)
{
    // A refresh or a rotation tick while an entry holds the slot leaves the entry's logo.
    if (logo < 1 || logo > 4 || EntryLogoHeld[size_t(logo - 1)]) return;
    if (logo == 1) {
        ErrorTrap::show(QStringLiteral("Error in SCHL1"), [&] { loadAndShow(1); });
        return;
    }
    ErrorTrap::ignore(QStringLiteral("LSCL%1").arg(logo), [&] {
        try {
            loadAndShow(logo);
        } catch (const RuntimeError& e) {
            if (e.number() == Err::FileNotFound) SharedHelpers::ShowMessage(QStringLiteral("Error LSCL2"));
            throw;
        }
    });
}

void ChannelLogos::loadAndShow(int logo)
{
    const int i = logo - 1;
    const LogoFields f = logoFields(logo);
    Cadmer& player = m_window.Cadmer1();
    if (heldForBreak(logo)) return;
    if (*f.show == 0) {
        player.SetLayerAlpha(layer(i), 0);
        return;
    }
    if (logo == 4 && liveOnlyHidesLogo4()) {
        player.SetLayerAlpha(layer(i), 0);
        Settings.logos.LogoHide4ForBreaks = 1;
        m_window.AniGIF1[i]->Stop();
        return;
    }
    LogoPath[i] = *f.timeBased == 1 ? App.DataFolder + LogoFolders[i] + LogoForPlay[i]
                                    : App.DataFolder + u'\\' + LogoForPlay[i];
    const QSize size = LogoSizeSidecar::flashLogoSize(LogoPath[i], *f.height, *f.width);
    LogoExtension[i] = kindOf(LogoForPlay[i]);
    // A sequence frame stored with its full path is taken as it stands; one
    // named relative to the data folder resolves as every other kind does.
    if ((LogoExtension[i] == u"TGA" || LogoExtension[i] == u"PNG") && isFullPath(LogoForPlay[i]))
        LogoPath[i] = LogoForPlay[i];
    if (LogoExtension[i] == u"SWF") {
        shockLogo[i]->setMovie(WinPath::toLocal(LogoPath[i]));
        yieldOnce();
        m_window.picLogoswf[i]->setGeometry(0, 0, int(1.25 * size.width()), int(1.25 * size.height()));
        shockLogo[i]->setGeometry(8, 8, size.width(), size.height());
        shockLogo[i]->GotoFrame(1);
        shockLogo[i]->Play();
    } else if (LogoExtension[i] == u"GIF") {
        m_window.AniGIF1[i]->LoadFile(WinPath::toLocal(LogoPath[i]));
    }
    LogoLoaded[i] = true;
    OverlayLogo(i, LogoPath[i], *f.left, *f.top, false, *f.transparency);
}

void ChannelLogos::reloadChannelLogo(int logo)
{
    if (logo < 1 || logo > 4) return;
    EntryLogoHeld[size_t(logo - 1)] = false;
    LoadNShowChannelLogoz(logo);
}

void ChannelLogos::JustShowChannelLogoz(int logo)
{
    if (logo < 1 || logo > 4) return;
    const int i = logo - 1;
    const LogoFields f = logoFields(logo);
    // The live-only rule holds at every re-show, also for a logo 4 first loaded during live.
    if (logo == 4 && liveOnlyHidesLogo4()) {
        m_window.Cadmer1().SetLayerAlpha(layer(i), 0);
        Settings.logos.LogoHide4ForBreaks = 1;
        m_window.AniGIF1[i]->Stop();
        return;
    }
    if (*f.hideForBreaks != 1) return;
    // The refresh at each media start must not bring a logo back over the break that hid it.
    if (heldForBreak(logo)) return;
    m_window.Cadmer1().SetLayerAlpha(layer(i), *f.transparency);
    if (LogoExtension[i] == u"GIF") {
        m_window.AniGIF1[i]->Play();
        AniGIF1_FrameChanged(i);
    }
}

void ChannelLogos::EnableLogos()
{
    for (int n = 1; n <= 4; ++n) {
        const int i = n - 1;
        // A rotation started under a break would keep its logo off air after it.
        if (HideLogoForThisSession[i] == 1 || EntryLogoHeld[i] || heldForBreak(n)) continue;
        if (*logoFields(n).timeBased != 1) {
            if (LogoLoaded[i])
                JustShowChannelLogoz(n);
            else
                LoadNShowChannelLogoz(n);
            if (n == 1) yieldOnce();
        } else if (!tmrChannelLogo[i]->isActive()) {
            // A rotation stopped by an entry's own logos or by a break starts again.
            LogoRotationIndex[i] = 0;
            LogoRotationStarted[i] = 1;
            FileLogo_Click(n, 0);
            tmrChannelLogo[i]->start();
            tmrChannelLogo_Timer(n);
        }
    }
    if (HideLogoForThisSession[4] != 1) ShowWaterMark();
}

void ChannelLogos::FileLogo_Click(int logo, int index)
{
    const int i = logo - 1;
    if (HideLogoForThisSession[i] == 1) return;
    const LogoFields f = logoFields(logo);
    if (*f.timeBased == 1) {
        const QStringList& files = m_window.FileLogo[size_t(i)];
        // An empty rotation folder shows nothing there.
        if (index < 0 || index >= files.size()) {
            m_window.Cadmer1().SetLayerAlpha(layer(i), 0);
            qCInfo(logOverlays) << "logo" << logo << "has no file to rotate";
            return;
        }
        LogoForPlay[i] = files[index];
        *f.name = files[index];
    } else {
        tmrChannelLogo[i]->stop();
        LogoForPlay[i] = *f.name;
    }
    LoadNShowChannelLogoz(logo);
}

void ChannelLogos::tmrChannelLogo_Timer(int logo)
{
    const int i = logo - 1;
    ++lblLogoFinishedTime[i];
    if (lblLogoFinishedTime[i] < *logoFields(logo).interval) return;
    lblLogoFinishedTime[i] = 0;
    const int count = int(m_window.FileLogo[size_t(i)].size());
    if (++LogoRotationIndex[i] >= count) LogoRotationIndex[i] = 0;
    FileLogo_Click(logo, LogoRotationIndex[i]);
}

void ChannelLogos::stopLogoRotation()
{
    for (QTimer* t : tmrChannelLogo)
        t->stop();
}

void ChannelLogos::clearSessionMarks()
{
    LogoLoaded = {};
    EntryLogoHeld = {};
    LogoRotationStarted = {};
    lblLogoFinishedTime = {};
}

void ChannelLogos::stopTimers()
{
    stopLogoRotation();
    for (QTimer* t : tmrLogoswf)
        t->stop();
}

void ChannelLogos::HideChannelLogozForAds()
{
    Cadmer& player = m_window.Cadmer1();
    for (int n = 1; n <= 4; ++n) {
        const int i = n - 1;
        const LogoFields f = logoFields(n);
        if (*f.hideForBreaks != 1) continue;
        if (*f.timeBased == 1) {
            tmrChannelLogo[i]->stop();
            yieldOnce();
            LogoRotationStarted[i] = 0;
        }
        player.SetLayerAlpha(layer(i), 0);
        m_window.AniGIF1[i]->Stop();
    }
    if (Settings.logos.LogoHide5ForBreaks == 1) {
        const OverlayLayerTable& t = overlayLayerTable();
        player.SetLayerAlpha(t.layer(t.Watermark), 0);
    }
}

namespace {
int watermarkKey() { return Settings.logos.SEETHRUCOLOR5 != 0 ? 0xFFFFFF : 0; }
int watermarkLayer() { return overlayLayerTable().layer(overlayLayerTable().Watermark); }
}

void ChannelLogos::ShowWaterMark(const QString& file)
{
    const LogoSettings& s = Settings.logos;
    if (s.ShowLogo5 == 0) return;
    QString path = file;
    if (path.isEmpty() && !s.LogoName5.isEmpty() && s.ShowLogo5 == 1)
        path = App.DataFolder + u'\\' + s.LogoName5;
    // A missing or damaged picture keeps what the box holds.
    if (!path.isEmpty())
        ErrorTrap::ignore(QStringLiteral("WATERMARK"), [&] {
            const QImage picture = PictureFile::read(WinPath::toLocal(path), path, logOverlays());
            if (!picture.isNull()) picWaterMark = picture;
        });
    // Loaded all the same: the break's end shows the picture just chosen.
    if (heldForBreak(5)) return;
    m_window.Cadmer1().SetPictureLayer(
        watermarkLayer(), picWaterMark, s.LogoLeft5, s.LogoTop5, watermarkKey(), s.WMARKTRANS, 0, 0);
}

void ChannelLogos::HideWaterMark()
{
    const LogoSettings& s = Settings.logos;
    for (int alpha = s.WMARKTRANS; alpha >= 0; --alpha)
        m_window.Cadmer1().SetPictureLayer(
            watermarkLayer(), picWaterMark, s.LogoLeft5, s.LogoTop5, watermarkKey(), alpha, 0, 0);
}
