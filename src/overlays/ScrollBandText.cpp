// The scroll band's text: a strip ad's layout values and text, the picture
// the text rolls as, and the roll itself (or the JPG strip in its place).
#include "OperatorScrollPanel.h"
#include "ScrollBand.h"
#include "StripAdTextPicture.h"
#include "core/AppGlobals.h"
#include "core/Settings.h"
#include "engine/frmPlay.h"
#include "render/BandText.h"
#include "media/Cadmer.h"
#include "platform/ErrorTrap.h"
#include "platform/Log.h"
#include "platform/RuntimeError.h"
#include "platform/SafeFileName.h"
#include "platform/VbValue.h"
#include "platform/WinPath.h"
#include "ui/PictureLoader.h"

#include <QCoreApplication>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <algorithm>

namespace {

constexpr int TextKey = 0x100010; // RGB(16, 0, 16)

int rounded(double value) { return int(Vb::roundHalfEven(value)); }

bool exists(const QString& path)
{
    bool found = false;
    ErrorTrap::ignore(QStringLiteral("SCROLLFILE"), [&] { found = WinPath::fileExists(path); });
    return found;
}

}

void ScrollBand::HideStripAdBoxes()
{
    ScrollStopRequest = -1;
    tmrFLCPush->stop();
    m_window.picFLCContainer->hide();
}

void ScrollBand::PrepareTextAd(const QString& adFile)
{
    const StripAdLayout& l = Ad.Layout;
    label3playad = adsFolder() + adFile;
    FlashHeight = l.GraphicHeight * 15;
    FlashNaturalSize = l.OverlapFlag;
    StripTop = l.StripTop;
    int speed = l.ScrollSpeed;
    StripLeft = l.StripLeft;
    JPGScrollFile = l.JpgStripFile;
    TextPictureHeight = l.TextBoxHeight == 0 ? 50 : l.TextBoxHeight;
    GraphicTop = l.GraphicTop;
    TextTop = l.TextTop;
    GraphicAlpha = l.GraphicAlpha == 0 ? 255 : l.GraphicAlpha;
    TextAlpha = l.TextAlpha == 0 ? 255 : l.TextAlpha;
    AdOneLineText = l.UtfFlag;
    if (AdOneLineText) {
        AdTextFontName = l.UtfFontName.isEmpty() ? QStringLiteral("Arial") : l.UtfFontName;
        AdTextColour = l.UtfColour;
        AdTextFontSize = l.UtfFontSize == 0 ? 10 : l.UtfFontSize;
        AdTextBold = l.UtfBold;
    }
    if (speed == 0 || speed > 10) speed = 2;
    if (StripTop == 0) StripTop = 320;
    if (FlashHeight == 0) FlashHeight = 75 * 15;
    Settings.news.CaptionScrollSpeed = qint16(speed);
    BandTop = StripTop;
    m_window.picDeckLinkGraphic->resize(int(App.VideoFrameWidth), m_window.picDeckLinkGraphic->height());
    // Kept to what a picture can be wide; a value that is no number reads 0.
    lblEndPoint = QString::number(
        std::clamp(Ad.EndPoint, -StripAdTextPicture::MostPixels, StripAdTextPicture::MostPixels), 'g', 15);
    HeaderTextTop = Ad.HeaderTextTop;
    AdBackColour = qint32(std::clamp(Ad.BackColour, 0.0, double(0xFFFFFF)));

    // The text companion the layout names: the one line of .mt.UTF, or the rich text of .mt.
    const QString base = adFile.left(adFile.size() - 3);
    const QString companion = base + (AdOneLineText ? QStringLiteral(".MT.UTF") : QStringLiteral(".mt"));
    AdTextFile = exists(adsFolder() + companion) ? companion : base + QStringLiteral(".BMP");
    loadAdText();
    if (Vb::Val(lblEndPoint) == 0) lblEndPoint = QStringLiteral("16838");
    AdHasNoGraphics = graphicUsable() ? 0 : 1;
    useJpgStrip();
}

// The ad's own text, or none: nothing of the ad before stays in the box.
void ScrollBand::loadAdText()
{
    QTextDocument& box = RichTextBox2();
    box.clear();
    txtUnicodePlay.clear();
    AdHasNoText = 1;
    if (AdTextFile.endsWith(QStringLiteral("BMP"), Qt::CaseInsensitive)) return;
    const QString path = adsFolder() + AdTextFile;
    ErrorTrap::ignore(QStringLiteral("PTAD"), [&] {
        if (!AdOneLineText) {
            // Bounded: an oversized text file is skipped, a long text cut to what the band shows.
            BandText::loadRtf(box, path);
            QCoreApplication::processEvents();
            const QString plain = box.toPlainText().trimmed();
            AdHasNoText = plain.isEmpty() || plain == u"None" || plain == u"RichTextBox2" ? 1 : 0;
            return;
        }
        BandText::readFirstLine(path, txtUnicodePlay);
        box.setPlainText(txtUnicodePlay);
        QTextCharFormat format;
        format.setFontFamilies({ AdTextFontName });
        format.setFontPointSize(AdTextFontSize);
        format.setFontWeight(AdTextBold ? QFont::Bold : QFont::Normal);
        format.setForeground(
            QColor(AdTextColour & 0xff, (AdTextColour >> 8) & 0xff, (AdTextColour >> 16) & 0xff));
        QTextCursor all(&box);
        all.select(QTextCursor::Document);
        all.mergeCharFormat(format);
        AdHasNoText = txtUnicodePlay.trimmed().isEmpty() ? 1 : 0;
    });
    if (AdHasNoText == 1) box.clear();
}

// Record 2's graphic is there to be shown: a bare name in the images
// folder, or a PNG/TGA banner's full path.
bool ScrollBand::graphicUsable() const
{
    if (!Ad.HasGraphicRecord) return false;
    const QString name = Ad.GraphicFile.trimmed();
    if (name.isEmpty() || name == u"None") return false;
    const QString kind = name.right(3).toUpper();
    const bool banner = kind == u"PNG" || kind == u"TGA";
    if (!banner && !SafeFileName::isBare(name)) {
        qCWarning(logOverlays) << "Scroll ad" << label3playad
                               << "graphic left out, not a file of images:" << name;
        return false;
    }
    const QString path = banner ? name : App.DataFolder + QStringLiteral("\\images\\") + name;
    if (exists(path)) return true;
    qCWarning(logOverlays) << "Scroll ad" << label3playad << "graphic left out, missing:" << path;
    return false;
}

// A JPG strip that cannot be shown is left out; the ad's own text rolls, if any.
void ScrollBand::useJpgStrip()
{
    picJPG = QImage();
    if (JPGScrollFile.isEmpty()) return;
    const QString path = adsFolder() + JPGScrollFile;
    try {
        if (!SafeFileName::isBare(JPGScrollFile))
            raiseError(Err::BadFileName, QStringLiteral("Bad file name"));
        if (!exists(path)) raiseError(Err::FileNotFound, QStringLiteral("File not found"));
        qint32 width = -1, height = -1;
        picJPG = modGDIPlusResize::LoadPictureResized(path, width, height, 0, false);
    } catch (const RuntimeError& e) {
        qCWarning(logOverlays) << "Scroll ad" << label3playad << "JPG strip left out:" << path << e.number();
        JPGScrollFile.clear();
        picJPG = QImage();
    }
}

void ScrollBand::startStripAd()
{
    ScrollAdsActive = -1;
    if (App.EditionDisplayName == u"Ostrand 5") OperatorScrollPanel::releaseCover();
    if (AdHasNoGraphics == 0 || !JPGScrollFile.isEmpty()) {
        PrepareAdGraphics(2);
        return;
    }
    RTXWait();
    timer1playad_Timer();
}

void ScrollBand::RTXWait()
{
    picRTFPicture = StripAdTextPicture::render(
        RichTextBox2(), Vb::Val(lblEndPoint), int(App.VideoFrameWidth), TextPictureHeight, AdBackColour);
    SupressScroll = 0;
}

void ScrollBand::StartTextRoll()
{
    TextRollMark = 0;
    if (JPGScrollFile.isEmpty())
        RTXScroll();
    else
        RollJpgStrip();
}

// One call starts the whole pass: the player moves the picture by the
// speed each frame, to the left, or to the right from the end point for a
// negative speed.
void ScrollBand::RTXScroll()
{
    const int speed = Settings.news.CaptionScrollSpeed;
    const int x = speed >= 0 ? 0 : rounded(Vb::Val(lblEndPoint) - App.VideoFrameWidth);
    player().SetPictureLayer(layer24(), picRTFPicture, x, StripTop + TextTop, TextKey, TextAlpha, -speed, 0);
}

void ScrollBand::RollJpgStrip()
{
    if (JPGScrollFile.isEmpty() || picJPG.isNull()) return;
    SupressScroll = 0;
    const int speed = Settings.news.CaptionScrollSpeed;
    player().SetPictureLayer(layer24(), picJPG, 0, StripTop + HeaderTextTop, TextKey, TextAlpha, -speed, 0);
    QCoreApplication::processEvents();
}

// The operator's Refresh. On a loaded output window the text picture only
// goes back to its start in the window, which never reaches the output.
// Before the window has loaded, the next ad follows.
void ScrollBand::RTXSCROOOOLPART2()
{
    if (frmPlay::OutputWindowLoaded == 1) return;
    if (ScrollStopRequest == -1 || OutputWindowClosing == -1) return;
    TextRollMark = 1;
    advanceRecord();
    if (Settings.scroll.TimeBasedScrolls == 1) {
        stopFlashWatchers();
        stopScrollGif();
        clearBandLayers();
        return;
    }
    int record = ScrollCurrentRecord;
    GotoAdRecordInScriptFile(record);
}
