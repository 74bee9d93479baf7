#pragma once

#include <QString>

class Cadmer;
class FlashMovie;
class PlayoutHost;
class PlayoutQueue;
class QTimer;
class QWidget;

// A COMING UP entry: a full-screen movie lists up to five announced
// programmes with their start times while the first of them plays as a
// preview in a box; when the movie sends "end" the queue goes on. The list
// comes from the queue, or in time-based mode from the named day's schedule.
class ComingUpList {
public:
    ComingUpList(Cadmer& player, PlayoutQueue& queue, PlayoutHost& host, QWidget& window, FlashMovie& movie,
        int& scrollState);

    // `date` "DD-MM-YYYY" names the day schedule in time-based mode.
    void PlayComingUp(const QString& date);
    void FillComingUpFromQueue();
    void FillComingUpFromDaySchedule(const QString& date);
    // Opens the file that plays `offset` seconds into a movie list, from
    // there; `offset` keeps what remains of it inside that file.
    void GotoPointInRefTBAndPlay(const QString& list, qint32& offset);
    void FlashOver();
    void tmrFullCU_Timer();
    void ShockwaveFlash1_FSCommand(const QString& command, const QString& args);

    QWidget* picComingFull;
    QWidget* pic1Pixel;
    QTimer* tmrFullCU;
    quint8 ComingUpNothingFound = 0;

private:
    struct Line {
        QString name, time;
    };
    void showLines(const QList<Line>& lines);
    QString folderOf(int category) const;

    Cadmer& m_player;
    PlayoutQueue& m_queue;
    PlayoutHost& m_host;
    FlashMovie& ShockwaveFlash1;
    int& ScrollState;
};
