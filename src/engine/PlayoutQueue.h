#pragma once

#include "ItemInstructions.h"
#include "QueueFile.h"

#include <QDateTime>
#include <QStringList>
#include <functional>
#include <optional>

class Cadmer;
class PlayoutHost;
class QTimer;
struct PlaylistEntry;

// The output window's queue: record 1 of the current playlist file is the
// entry on air. PlayTopVideo puts it on air whatever its kind, the end of
// its media removes it, while it is still record 1, and plays the next one.
// Window-free: the player and everything around it are handed in.
//
// What cannot play leaves the queue, the records tried and nothing more,
// after the queue as it was is kept beside it: a damaged record, a media file
// missing from its folder. A folder that cannot be reached (an unmounted
// drive, a category without a folder) is no missing file: the queue waits on
// that entry, as it is, until the folder is back.
class PlayoutQueue {
public:
    PlayoutQueue(Cadmer& player, PlayoutHost& host);
    ~PlayoutQueue();
    PlayoutQueue(const PlayoutQueue&) = delete;
    PlayoutQueue& operator=(const PlayoutQueue&) = delete;

    void PlayTopVideo();
    void DeleteTopVideo();
    void Cadmer1_MediaEnded();
    void StartItemOnAir();
    qint32 GetBalAdvTime();
    void LoadExtraCategoryFolders();
    // While the queue waits for a media folder: plays on once it is back.
    void tmrMediaBack_Timer();
    // Opens record 2 ahead on the player when it is a media entry, so that
    // the change to it costs no frame; again only when record 2 has changed.
    // Without `queueTouched` (nothing in the data folder changed since it was
    // asked last) a cue that stands is not looked at.
    void cueNext(bool queueTouched = true);

    // The title of a media file name: less a two-digit part number and the
    // extension, or less the extension alone.
    static QString titleOf(const QString& fileName);
    // Where an entry's media lies by its category ("\" & file when no folder has that code).
    QString mediaPath(int category, const QString& file) const;

    // An ad break is on air, whichever way its ads went on: what is set to
    // hide for breaks stays hidden while it is.
    bool breakOnAir() const { return PLAYINGSPOTADSCURRENTLY || AdsOverLive; }

    // Clocks for tests; the real date and time unless set.
    std::function<QDateTime()> now;

    // State of the output window (reset by its load where noted there).
    qint16 CurrentCategory = 0;
    bool PLAYINGSPOTADSCURRENTLY = false;
    bool PLAYINGFILLER = false;
    bool SCROLLS_ALREADY_INITED = false;
    bool PlayMP3 = false;
    bool LiveSlotOnAir = false;
    bool FillerStartedLate = false;
    bool ScrollStartDone = false;
    bool AdvanceScrollOnStart = false;
    bool SkipNextPop = false;
    bool HandedToSchedule = false;
    bool AdsInLive = false;
    // Ads over live, the live ad list's or a spot ad the operator plays
    // there: on from their start until live or the queue's next programme is back.
    bool AdsOverLive = false;
    bool ComingUpShown = false;
    bool NoControlsItem = false;
    bool NoScrollItem = false;
    qint16 FillerFolderNo = 0;
    double MinutesLeft = 0; // of the running BLANK or LIVE slot, as LBLTIME shows it
    QDateTime FillerStopAt; // the running block ends at the first tick at or after it
    InstructionMarks Instructions;
    QStringList ExtraFolders; // element k = extra category k; element 0 empty
    QTimer* const tmrMediaBack; // runs while the queue waits for a media folder

private:
    struct Cued {
        QString path;
        double from = 0, till = 0;
        std::optional<QueueFile::Stamp> queue; // the queue it was cued from
    };

    void playFiller(const PlaylistEntry& top, int count);
    void playComingUp(const QString& file);
    void playBlank(const PlaylistEntry& top);
    void playLive(const PlaylistEntry& top);
    // CannotPlay when the file cannot be opened, AlreadyAired when the resume
    // point lies at or past the end of the entry; nothing has aired then.
    enum class Start { OnAir, CannotPlay, AlreadyAired };
    Start playMedia(const PlaylistEntry& top, const QString& storedTime, const QString& path);
    // The queue's next programme is on: whatever break was on air is over.
    void breakOver();
    // True when the saved copy was put in place of the empty queue.
    bool playEmptyQueue();
    // With LoopPlaylist: true when the saved copy PlayList.bak went in place of the empty queue.
    bool reloadSavedCopy();
    void showIdleOutput();
    // Record 1, `top`, went on air: the next skipped entry begins a new run of skips.
    void aired(const PlaylistEntry& top);
    // Removes the first `records` entries, as DeleteTopVideo does the first one.
    void dropLeading(int records);
    // The same for entries that could not play, the queue kept first at the start of a run.
    void dropSkipped(int records);
    // Waits on record 1, whose media folder `gone` cannot be reached; reports
    // it unless the queue was waiting for that folder already.
    void waitForFolder(const QString& gone, const QString& waitedFor);
    // Whether record 1 still waits for the folder the queue waits for.
    bool stillWaiting() const;

public:
    // The same on the queue file alone, with what follows a pop (the resume
    // point, the hand-over to the day schedule, the operator's grid); true when
    // the emptied queue went to the day schedule. Needs no output window.
    // With `aired`, the entry that ended, record 1 goes only while it is
    // that entry (by its record, not its place).
    static bool popLeading(int records, const PlaylistEntry* aired = nullptr);
private:
    enum class Media { Found, Missing, OutsideFolder, FolderGone };
    // The media file of an entry (the last path tried when not found). Missing
    // when no reachable folder holds it; OutsideFolder when no folder holds it
    // and its name leads out of one; FolderGone, with `gone` naming it, when a
    // folder it may lie in cannot be reached.
    Media lookUpMedia(const PlaylistEntry& entry, QString& path, QString& gone) const;
    QString folderOf(int category) const;
    // Whether a category has a folder of its own: 1 to 11, and the extra categories there are.
    bool namesFolder(int category) const;
    void startScrollBand();

    Cadmer& m_player;
    PlayoutHost& m_host;
    std::optional<Cued> m_cued;
    // The queue as it was when it held no next entry to cue.
    std::optional<QueueFile::Stamp> m_nothingToCue;
    bool m_cueStands = false; // for the queue as it is on disk
    // The saved copy was put in place of the empty queue and nothing has aired since.
    bool m_reloadedWithoutAiring = false;
    // The queue was kept beside it for the skips since something last aired.
    bool m_keptBeforeSkips = false;
    QString m_waitingFor; // the media folder the queue waits for
};
