#pragma once

#include <QDate>
#include <QSet>
#include <QString>

class ScheduleOutput;
struct DayScheduleSlot;

// The day schedule on air: at each slot it copies the slot's list over the
// current playlist and asks the output to play it. An ad slot parks a running
// movie list in temp\tempplaylist.ref and brings it back, at the second it
// left, when the ad list ends. Window-free: the caller hands in the clock
// text and the system time.
class TimeBasedSchedule {
public:
    explicit TimeBasedSchedule(ScheduleOutput& output);

    // Fires every slot of today's day file due after the previous tick up to
    // `clockText` ("HH:MM:SS"), each once a day. The first tick after
    // start() also covers the start's own second.
    void tick(const QString& clockText, const QDateTime& now);
    // The list on air has ended: the parked movie list, a fresh one, live or fillers.
    void ContinueWhatever();
    // One minute of a "LIVE+" slot has passed.
    void liveMinuteTick();
    // Cuts the current playlist by `secs` seconds and sets PlayPosition into
    // the first entry kept; a list shorter than that stays as it is.
    static void DeletePoweroffVideos2007Ost4(double& secs);
    // Builds the wizard playlist from the slot list of `slotCode` for `now`.
    static void MakeWIZADFILE(const QString& slotCode, const QDateTime& now);

    // Starts the clock's slot coverage at `clockText` (its own second included).
    void start(const QString& clockText);
    // What should be on air at `now`: the latest passed movie entry and the
    // ad entries after it, started part-way.
    void TBFindWhattoStartWith(const QDateTime& now);

    bool MovieTrackActive = false;
    bool AdTrackActive = false;
    QString CurrentMovieTrack;
    QString lastMFile;
    long long lastMDur = 0;
    QString ResumeAfterAds = QStringLiteral("FILLERS");
    bool RestartMovieAfterAds = false;
    long long ParkedPlayPosition = 0;
    double SecsIntoMovieSlot = 0;
    long long AdSecsSinceMovieSlot = 0;
    bool MovieNonStop = false;
    bool AdNonStop = false;
    double LiveMinutes = 0;
    double LiveMinutesElapsed = 0;
    bool LiveCounting = false;
    int FillerFolderNo = 10;
    QString CurrentScheduledList;
    QString NextScheduledList;
    QString NextScheduledTime;

private:
    void fireSlot(const DayScheduleSlot& slot, const QDateTime& now);
    void adSlot(const DayScheduleSlot& slot, const QDateTime& now);
    void movieSlot(const DayScheduleSlot& slot);
    void startAdsPartWay(const QString& entry, double elapsed, const QDateTime& now);
    void noteNextSlot(const QList<DayScheduleSlot>& day, const QDateTime& now);

    ScheduleOutput& m_output;
    QString m_lastClock; // clock text of the previous tick
    bool m_startIncluded = false; // the first tick also covers m_lastClock itself
    QDate m_firedDay;
    QSet<QString> m_fired; // slot times fired on m_firedDay
};

namespace TimeBasedFiles {
// <DataFolder>\temp\tempplaylist.ref, the movie list parked for an ad break.
QString parkedList();
// <DataFolder>\playlists\ads\WIZADFILE.TMP
QString wizardPlaylist();
// <DataFolder>\PlayLogs\<DDMMMYYYY>.tyl
QString slotLog(const QDate& date);
// The display name of a list entry: without CONT:/NS: and its extension.
QString displayName(const QString& entry);
// The entry without its CONT: and NS: marks.
QString bareEntry(const QString& entry);
}
