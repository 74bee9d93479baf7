#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

class Cadmer;
class PlayoutHost;
class PlayoutQueue;

// A FILLER entry fills the time up to the next entry's start with short
// clips of one folder, in a shuffled order, one after the other. The order
// and the failure count outlive the output window: they carry over from
// session to session while the program runs. The fillers link of the loaded
// output window reaches them (OutputRegistration).
class FillerBlocks {
public:
    FillerBlocks(Cadmer& player, PlayoutQueue& queue, PlayoutHost& host);

    // Points the filler list at the folder of a filler code (0 = 10, 1..11
    // category folders, 100 the spot-ad folder, 101.. extra folders); a
    // folder that cannot be listed leaves the list as it was.
    void SetFillerPath(int fillno);
    void MakeRandomChart2011();
    // Shuffles anew, refills the random-order list and shows it.
    void MakeRandomNosList();
    void PlayFillers();
    // Plays the selected file of the list.
    void fileFillers_Click();
    void tmrFillerOver_Timer();

    // Fills order(0..count-1) with a cyclic shuffle: for two or more files no
    // position keeps its own index.
    static void ShuffleFillerOrder(int count, QList<qint32>& order);

    void pointListAt(const QString& folder);

    QString fillerFolder; // the list's folder
    QStringList fileFillers; // its media files, by name
    int selectedFiller = -1;
    QStringList randomList; // the file names in shuffled order

    static QList<qint32> FillerOrder;
    static qint32 FillerCount;
    static qint32 FillerIndex; // 1-based
    static qint16 FillerFailures;

    // Runs a retry on a later event-loop turn; tests hold it back.
    std::function<void(std::function<void()>)> later;

private:
    void playAfterFailure();

    Cadmer& m_player;
    PlayoutQueue& m_queue;
    PlayoutHost& m_host;
    QObject m_context;
    bool m_retryPending = false;
    bool m_ending = false;
};
