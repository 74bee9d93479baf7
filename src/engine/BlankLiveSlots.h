#pragma once

#include <QStringList>

class Cadmer;
class PlayoutHost;
class PlayoutQueue;
class QTimer;

// BLANK slots (the banner with background music) and LIVE slots (live
// input 1) have no media of their own: the queue starts them, and they last
// the whole minutes that cover their duration, counted down once a minute
// on the operator window. The music goes on where it left off: MusicIndex
// carries over from slot to slot and from session to session.
class BlankLiveSlots {
public:
    BlankLiveSlots(Cadmer& music, PlayoutQueue& queue, PlayoutHost& host, QTimer& countdown);

    // Lists the data folder's MP3 folder; returns its count (lblTotalMP3).
    // A missing folder raises error 76 and leaves the list as it was.
    int refreshMusicList();
    // The music of a BLANK slot's start: the file at MusicIndex, the first
    // one when that is past the end. False when the list is empty.
    bool startMusic();
    void CadmerMP3_MediaEnded();
    void tmrBLANKorLIVE_Timer();
    // The operator's next-item key: ends a running slot at once and starts
    // the entry that follows it. False when no slot runs.
    bool endSlotEarly();

    QString musicFolder; // the list's folder
    QStringList fileMP3;
    int lblTotalMP3 = 0;
    static int MusicIndex;

private:
    void playMusic();
    void endSlot();

    Cadmer& m_music;
    PlayoutQueue& m_queue;
    PlayoutHost& m_host;
    QTimer& tmrBLANKorLIVE;
};
