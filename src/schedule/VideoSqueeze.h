#pragma once

#include "BannerPreload.h"
#include "SqueezeAnimation.h"

#include <QObject>
#include <QPointer>
#include <QString>

class FileListBox;
class FlashMovie;
class QLabel;
class QTimer;
class frmPlay;

// The squeeze-back of the main video for vertical banners: the video shrinks
// into the frame beside the banner, the banner fades in over the output on
// the banner layer (its pure red keyed out), and afterwards it fades out and
// the video grows back. Started by the output window's interval cycle, the
// operator's Compress button and the vertical ad schedule. The overlays that
// would collide with the banner are hidden meanwhile and brought back.
class VideoSqueeze : public QObject {
public:
    VideoSqueeze();
    ~VideoSqueeze() override;

    void ContractVideo();
    void ExpandVideo();
    // A squeeze of the vertical ad schedule with its own banner, for `seconds`.
    void ContractVideoScheduled(const QString& banner, int seconds);
    void ExpandVideoScheduled();
    // The operator's Compress/Expand button.
    void cmdCompressVideo_Click();
    // The output window's interval cycle, once a second.
    void tmrBannerAds_Timer();
    // The schedule's countdown of a scheduled squeeze, once a second.
    void tmrTBVertAdsDur_Timer();
    // tmrSWFVA: the banner box again to the banner layer.
    void tmrSWFVA_Timer();
    // A spot ad starts: the squeeze ends at once.
    void undoSqueeze();
    // The output window closes: every timer ends, the animation at its last rectangle.
    void stop();

    int VideoSqueezed = 0;
    int IntervalSqueezeOn = 0;
    int BannerCycleSeconds = 0;
    int WeatherWasShown = 0;
    int BannerIndex = 0;
    QString CurrentBanner;
    int ScheduledSqueezeElapsed = 0;
    int ScheduledSqueezeSeconds = 0;
    QString CompressCaption = QStringLiteral("Compress"); // cmdCompressVideo's caption

    SqueezeAnimation animation;
    BannerPreload upcomingBanner; // the next banner of the cycle, decoded ahead
    FileListBox* fileVbanners;
    QTimer* tmrSWFVA;
    QTimer* tmrTBVertAdsDur;

private:
    bool squeezeBarred(frmPlay& window, bool checkSpotAds) const;
    void readBannerFolder();
    void prepareUpcomingBanner();
    QImage bannerPicture(frmPlay& window);
    void contract(frmPlay& window, const QString& banner);
    void showBanner(frmPlay& window);
    void hideFamilies(frmPlay& window);
    void restoreFamilies(frmPlay& window);
    int bannerLayer() const;

    QPointer<QLabel> m_picture; // the banner box's picture
    QPointer<FlashMovie> m_flash; // the banner box's Flash control
    bool m_flashBanner = false;
    BannerPicture m_still; // the still banner shown
    SqueezeSequence::StepSizes m_steps; // kept from one squeeze to the next
};
