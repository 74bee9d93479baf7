#pragma once

#include <QImage>
#include <QObject>
#include <QString>
#include <array>

class FlashMovie;
class QTimer;
class frmPlay;

// Channel logos 1-4 on their player layers and the watermark (logo 5): each
// logo one file or a rotating folder, placed by its kind (Flash box pushes,
// still pictures, GIF frames, PNG/TGA sequences, video in the editions that
// have it), hidden for breaks when asked and, for logo 4, only during live.
// One per output window, a child of it. Slots are numbered 0-3, logos 1-4.
class ChannelLogos : public QObject {
    Q_OBJECT

public:
    explicit ChannelLogos(frmPlay& window);
    // The logos of `window`, made on first use; nullptr without a window.
    static ChannelLogos* of(frmPlay* window);

    // The key colour of GIF frames, RGB(16, 0, 16).
    static constexpr int GifKey = 0x100010;

    void SetIniLogoNames();
    void EnableLogos();
    void LoadNShowChannelLogoz(int logo);
    // The channel logo back in its slot, which an entry's own logo held until now.
    void reloadChannelLogo(int logo);
    void JustShowChannelLogoz(int logo);
    void HideChannelLogozForAds();
    // Logo 1-4, or 5 the watermark, is set to hide for breaks and a break
    // is on air, whichever way its ads went on: nothing shows it until the break is over.
    bool heldForBreak(int logo) const;
    // Puts `file` on the slot's layer by its kind; `smooth` fades it in to `alpha`.
    void OverlayLogo(int slot, const QString& file, int left, int top, bool smooth, int alpha);
    // A playlist entry's own logo: loaded into the slot's Flash box or GIF
    // control first, so the entry's file shows and not the channel logo; an
    // empty name blanks the slot. The slot stays the entry's until the next
    // media entry reloads the channel logo. A file that is not inside
    // the data folder (an absolute name or "..") is refused.
    void overlayEntryLogo(int slot, const QString& file, int left, int top);
    static bool isDataFolderFile(const QString& path);
    void stopLogoRotation();
    // The window's load and close: nothing loaded, no rotation started.
    void clearSessionMarks();
    void stopTimers();
    void FileLogo_Click(int logo, int index);
    void tmrChannelLogo_Timer(int logo);
    void tmrLogoswf_Timer(int slot);
    void AniGIF1_FrameChanged(int slot);

    // The watermark on its layer; a non-empty `file` is loaded first.
    void ShowWaterMark(const QString& file = {});
    void HideWaterMark();
    QImage picWaterMark;

    // The operator's "off for this session" marks, logos 1-4 and the watermark (5).
    std::array<qint16, 5> HideLogoForThisSession {};
    std::array<QString, 4> LogoForPlay, LogoPath, LogoExtension;
    std::array<bool, 4> LogoLoaded {};
    // The slot shows what the entry on air asked for (its own file or nothing):
    // re-shows, refreshes and rotations leave it alone.
    std::array<bool, 4> EntryLogoHeld {};
    std::array<qint16, 4> LogoRotationStarted {};
    std::array<int, 4> LogoRotationIndex {};
    std::array<int, 4> lblLogoFinishedTime {}; // seconds of each rotation's current file
    std::array<QTimer*, 4> tmrChannelLogo {};
    std::array<QTimer*, 4> tmrLogoswf {};
    std::array<FlashMovie*, 4> shockLogo {};
    std::array<QImage, 4> DeckLogoBMP;

private:
    int layer(int slot) const;
    void fadeIn(int slot, const QImage& picture, int left, int top, int alpha, bool smooth, int sleepMs);
    void clearSequence(int slot);
    bool liveOnlyHidesLogo4() const;
    void loadAndShow(int logo);

    frmPlay& m_window;
};
