#pragma once

#include <QString>

class FlashMovie;
class NowPlayingName;
class PlayoutHost;
class PlayoutQueue;
class QLabel;
class QTimer;
class QWidget;

// The now/next bar: what viewers watch and what comes next with its start
// time, every VinfoGap minutes and at the operator's button. A Flash skin
// plays as the watching bar; any other skin is a picture background with
// the now and then the next name written over it on a timed in/out cycle.
class NowNextBar {
public:
    NowNextBar(NowPlayingName& name, PlayoutQueue& queue, PlayoutHost& host, QWidget& window, FlashMovie& bar,
        const QLabel& currentTitle);

    void tmrBARSSHOW_Timer();
    void ShowComingBAR();
    void ShowNowNextText();
    void tmrNowNextInout_Timer();
    // The bar name of the first announced entry after record 1; empty when none.
    QString GetNextMovieName();

    // Shown as the next programme when the day schedule has no later list.
    static const QString DefaultNextText;

    QTimer* tmrBARSSHOW;
    QLabel* Label8; // the next name
    int BarMinuteCount = 0;
    qint16 InOutSeconds = 0;

private:
    void showQueueBar();
    void showScheduleBar();
    void playFlashBar(const QString& cut, int frame);
    void writeAtTextPosition(const QString& text);

    NowPlayingName& m_name;
    PlayoutQueue& m_queue;
    PlayoutHost& m_host;
    FlashMovie& shockYouAreBar;
    const QLabel& lblVideo0;
};
