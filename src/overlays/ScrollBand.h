#pragma once

#include "ScrollAdFiles.h"

#include <QDateTime>
#include <QImage>
#include <QObject>
#include <functional>
#include <memory>

class Cadmer;
class PlayoutQueue;
class QTextDocument;
class QTimer;
class ScrollSkips;
class SignagePlayer;
class frmPlay;

// The scroll band of paid strip ads at the foot of the output: the session's
// ad group (the setting ScrollFileForSession) played one ad after another in
// an endless loop, or each ad at its minute with time-based scrolls, by the
// program's own engine (mode "CORVANE": text on the scroll-text layer,
// graphics on the scroll-graphic layer, FLC ads in a box of the output
// window) or by the outside signage player (mode "SCALA"). One band per
// output window, a child of it. ScrollBand.cpp walks the group, the
// graphics, Flash and FLC ads are in ScrollBandGraphics.cpp, the text in
// ScrollBandText.cpp, the outside player in ScrollBandSignage.cpp.
//
// The band never stops the output: a damaged or missing ad is logged and the
// band moves on; an error inside a step is caught and shown.
class ScrollBand : public QObject {
    Q_OBJECT

public:
    explicit ScrollBand(frmPlay& window);
    ~ScrollBand() override;

    // The band of `window`, made on first use; nullptr without a window.
    static ScrollBand* of(frmPlay* window);

    // Group playback.
    void tmrForScrollStart_Timer(); // the scroll start, at each entry
    void TmrWaitAminute_Timer(); // the first ad of the run
    void OpenScriptFile();
    // Plays record `record` (corrected to 2 when 0 or past the file).
    void GotoAdRecordInScriptFile(int& record);
    void SkipToNextAD();
    void PUSH2NEXTSCROLL(); // a pass has ended: the next ad
    void PlayNextFLC();
    void tmrCheckForTBScrolls_Timer();
    void tmrPlintorForScroll_Timer();

    // Breaks, the operator, the session's end.
    void HideScrollsOnly();
    void ShowScrollsOnly();
    void StopScrollsForAds();
    void StartScrollsAfterAds();
    void SkeySPressed();
    void StopAllTimers();
    void EndPlayAdForm();
    void StopScrollGraphics();
    void requestScrollStop();

    // The player's end events; true when the layer is the band's.
    bool layerPassEnded(int layer);
    bool sequenceEnded(int layer);

    // Graphics, Flash and FLC ads.
    void SetUpScrollBand();
    void PrepareAdGraphics(int record);
    void StartScrollnowx();
    void UpdateANIGIF();
    void timer1playad_Timer();
    void tmrForSWFBanners_Timer();
    void tmrScrollGraphicswf_Timer();
    void tmrShockUCN_Timer();
    void tmrForENDswfUCN_Timer();
    void tmrFLCPush_Timer();
    void MasFLCPlayer1_End();
    void MasFLCPlayer1_SizeChanged();

    // Text.
    void HideStripAdBoxes();
    // Reads the strip ad in Ad: its layout values, its text, whether it has
    // a graphic and a JPG strip that can be shown. Nothing goes on air.
    void PrepareTextAd(const QString& adFile);
    void RTXWait();
    void StartTextRoll();
    void RTXScroll();
    void RollJpgStrip();
    void RTXSCROOOOLPART2();

    // The outside signage player.
    void LoadScala();
    void tmrRefreshScala_Timer();
    void toggleSignageScrolls();
    void MovePlayerWindow(double leftTwips, double topTwips);
    void StopSignagePlayer();
    SignagePlayer& signagePlayer() { return *m_signage; }

    // The clock the band reads (tests set it).
    std::function<QDateTime()> now;

    QTimer* tmrForScrollStart;
    QTimer* TmrWaitAminute;
    QTimer* timer1playad;
    QTimer* tmrForSWFBanners;
    QTimer* tmrScrollGraphicswf;
    QTimer* tmrShockUCN;
    QTimer* tmrForENDswfUCN;
    QTimer* tmrFLCPush; // the FLC box to the composed frame
    QTimer* tmrCheckForTBScrolls;
    QTimer* tmrRefreshScala;
    QTimer* tmrPlintorForScroll;

    // Group playback.
    int ScrollCurrentRecord = 0;
    int ScrollRecordCount = 0;
    int TimeBarredSkips = 0;
    bool ScrollsRunning = false;
    bool ScrollBandStarted = false;
    int ScrollStopRequest = 0;
    int SupressScroll = 0;
    int ScrollsStoppedByOperator = 0;
    int ScrollBandReady = 0;
    int ScrollAdsActive = 0;
    int SignagePlayerLaunched = 0;
    int OutputWindowClosing = 0;
    int TextRollMark = 0;
    QString PlintorAdName; // the ad the scroll report names next

    // The strip ad on air, from its layout record.
    StripAdFileView Ad;
    int FlashHeight = 0; // twips
    bool FlashNaturalSize = false;
    int StripTop = 0;
    int StripLeft = 0;
    QString JPGScrollFile;
    int TextPictureHeight = 0;
    int GraphicTop = 0;
    int TextTop = 0;
    int GraphicAlpha = 0;
    int TextAlpha = 0;
    int HeaderTextTop = 0;
    bool AdOneLineText = false;
    QString AdTextFontName;
    qint32 AdTextColour = 0;
    int AdTextFontSize = 0;
    bool AdTextBold = false;
    qint32 AdBackColour = 0;
    QString AdTextFile;
    int AdHasNoText = 0;
    int AdHasNoGraphics = 0;
    QString lblEndPoint; // the text's end point
    QString label3playad; // the ad file on air
    QString txtUnicodePlay; // a one-line ad's text
    double BandTop = 0;

    // The graphic on air.
    int FlashGraphicPlaying = 0;
    qint32 FlashCurrentFrame = 0;
    qint32 FlashTotalFrames = 0;
    int SWFBannerLeft = 0;
    QImage graphicPicture; // picDeckLinkGraphic's picture
    QImage picRTFPicture;
    QImage picJPG;

    QTextDocument& RichTextBox2() { return *m_text; }

private:
    frmPlay& m_window;
    std::unique_ptr<QTextDocument> m_text;
    SignagePlayer* m_signage;

    Cadmer& player();
    PlayoutQueue& queue();
    int layer24() const;
    int layer25() const;
    QString groupPath() const;
    QString adsFolder() const;
    // Skipped ads in a row: what a not-due, damaged, empty or missing ad counts as.
    bool skipsExhausted(const ScrollSkips& skips);
    // No ad of the band runs longer than this.
    static constexpr double LongestFlashPassSeconds = 10 * 60;
    static bool flashPassFits(const QString& path);
    bool playable(const ScrollGroupEntry& entry, const QDate& today);
    void playRecord(const ScrollGroupEntry& entry);
    void advanceRecord();
    void clearBandLayers();
    void stopFlashWatchers();
    void stopScrollGif();
    void textPart();
    void stillTextOnGraphic();
    void graphicTail(qint16 seconds);
    void graphicFailed(const QString& file, const QString& why);
    void startFlashAd(const QString& file);
    void startFlcAd(const QString& file);
    void loadAdText();
    bool graphicUsable() const;
    void useJpgStrip();
    void startStripAd();
    void placeSignagePlayer();
    QRect signageRect(int left) const;
    int graphicKey() const;
    bool signageHidden() const;
};
