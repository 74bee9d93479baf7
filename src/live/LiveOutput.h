#pragma once

#include <QDateTime>
#include <QObject>
#include <QStringList>
#include <functional>

class Cadmer;
class QTimer;
class frmPlay;

// The live side of the output window: live input 1 as the main source (a
// capture keyed over its background, or a stream), inputs 2-4 on their
// layers, the picture-in-picture of input 1, and the timed spot ads and
// clips over live on the clip layer. Lives as long as its output window,
// whose load creates it with every timer off.
class LiveOutput : public QObject {
    Q_OBJECT

public:
    // The live side of a window that is loading.
    static LiveOutput& attach(frmPlay& window);
    // The live side of the loaded output window, or nullptr: callers with no
    // output window open change nothing on air.
    static LiveOutput* current();

    frmPlay& window() { return m_window; }
    Cadmer& player();

    // Live inputs.
    void LiveStart();
    void StartTV();
    void PlayIPStream();
    void ShowTVNo2() { ShowTVNo(2); }
    void ShowTVNo3() { ShowTVNo(3); }
    void ShowTVNo4() { ShowTVNo(4); }
    void StopChroma(int Liveno);
    // The output window closes: the timers stop, no card or input counts as in use.
    void StopLive();
    // The end of media of a stream input 1 outside an ad break (live edition).
    void markStreamLost();
    void Cadmer1_MediaStarted();
    void tmrReadIPStream_Timer();
    void tmrCheckStreamConnection_Timer();

    // Picture-in-picture on the clip layer.
    void StartPIP();
    void StartVideo4LivePIP(const QString& Filename);
    void HidePIP();

    // Timed spot ads and clips over live.
    void tmrAds4Live_Timer();
    void tmrJustAsecBeforeIstartAds_Timer();
    void cadmost2_MovieStarted();
    void cadmost2_MovieOver();
    void StartLiveIPAfterAds();
    void StartLiveNormalAfterAds();
    // Switches tmrAds4Live on; ads are looked for from this second on.
    void startAdsTimer();
    // 1 while the queued ads play one after another (the queue reads it too).
    int LiveAdBreakActive() const;

    // Due ads not yet played, oldest first.
    QStringList lstAds4Live;

    QTimer* tmrAds4Live;
    QTimer* tmrJustAsecBeforeIstartAds;
    QTimer* tmrReadIPStream;
    QTimer* tmrCheckStreamConnection;
    // The picture-in-picture's fade: one step a frame time, on the event loop.
    QTimer* tmrPipFade;
    void tmrPipFade_Timer();

    // The clock the ad timer reads; tests put their own.
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };

private:
    explicit LiveOutput(frmPlay& window);
    void ShowTVNo(int n);
    // Steps of StartTV that (re)start the capture of input 1 on the main source.
    void startCapture1();
    void setInput1Background();
    void setMontageBackground();
    void PlayLiveAd();
    void setLiveAdBreakActive(int active);
    // Marks card `card` in use when the device list and the table hold it;
    // false (and a message) when the player's device list does not.
    bool checkCard(int card, int input);
    void markCardInUse(int card);
    // Fades the clip layer from where it stands to `alpha`; at 0 the layer is emptied.
    void fadePipTo(int alpha);

    frmPlay& m_window;
    QDateTime m_adsCheckedUpTo;
    bool m_breakReplacedMain = false;
    // An ad start is hiding the overlays.
    bool m_startingAd = false;
    int m_pipAlpha = 0;
    int m_pipTarget = 0;
};
