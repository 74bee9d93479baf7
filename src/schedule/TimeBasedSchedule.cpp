#include "TimeBasedSchedule.h"

#include "DayFile.h"
#include "ScheduleClock.h"
#include "ScheduleOutput.h"
#include "SchedulePaths.h"
#include "SlotPlacement.h"
#include "WizardAdEntry.h"
#include "core/AppGlobals.h"
#include "core/DataFiles.h"
#include "core/PlaylistFile.h"
#include "core/Settings.h"
#include "platform/ErrorTrap.h"
#include "platform/FileWriteQueue.h"
#include "platform/Log.h"
#include "platform/SafeFileName.h"
#include "platform/TextFile.h"
#include "platform/VbValue.h"

#include <QDateTime>
#include <cmath>
#include <utility>

namespace {

const QString Fillers = QStringLiteral("FILLERS");
const QString Live = QStringLiteral("LIVE+");

QString currentPlaylist() { return DataFiles::currentPlaylist(App.DataFolder); }

QString withoutMarks(QString entry, bool removeNonStop)
{
    entry.remove(QStringLiteral("CONT:"));
    if (removeNonStop) entry.remove(QStringLiteral("NS:"));
    return entry.trimmed();
}

// Copies a list named in the day file over the current playlist. Names are
// bare file names of their folder; anything else plays nothing.
bool copyListOver(const QString& folder, const QString& name)
{
    if (!SafeFileName::isBare(name)) {
        qCWarning(logSchedule) << "list name is not a bare file name:" << name;
        return false;
    }
    PlaylistFile::copyOver(folder + '\\' + name, currentPlaylist());
    return true;
}

// Today's day file; a missing or empty one is made an empty day. One too
// short to hold a record is damaged: it is kept beside the new one.
QList<DayScheduleSlot> todaysSlots(const QDate& today)
{
    const QString path = SchedulePaths::dayFile(today);
    QList<DayScheduleSlot> day = DayFile::read(path);
    if (!day.isEmpty()) return day;
    for (int n = 0; n < DayFile::SlotsADay; ++n) {
        DayScheduleSlot slot;
        slot.SlotTime = QTime(0, 0).addSecs(n * 300).toString(QStringLiteral("HH:mm:ss"));
        day << slot;
    }
    day << DayScheduleSlot {};
    DayFile::write(path, day);
    return day;
}

int fillerCode(qint16 no) { return no == 0 ? 10 : no; }

}

namespace TimeBasedFiles {

QString parkedList() { return App.DataFolder + QStringLiteral("\\temp\\tempplaylist.ref"); }
QString wizardPlaylist() { return SchedulePaths::adLists() + QStringLiteral("\\WIZADFILE.TMP"); }
QString slotLog(const QDate& date)
{
    return DataFiles::playLogs(App.DataFolder) + '\\' + Vb::logDateName(date) + QStringLiteral(".tyl");
}
QString bareEntry(const QString& entry) { return withoutMarks(entry, true); }
QString displayName(const QString& entry)
{
    return bareEntry(entry).chopped(qMin(4, int(bareEntry(entry).size())));
}

}

TimeBasedSchedule::TimeBasedSchedule(ScheduleOutput& output)
    : m_output(output)
{
}

void TimeBasedSchedule::start(const QString& clockText)
{
    // The start's own second has not begun as far as the start is concerned,
    // so the first tick fires it.
    m_lastClock = clockText;
    m_startIncluded = true;
    m_fired.clear();
    m_firedDay = {};
}

void TimeBasedSchedule::TBFindWhattoStartWith(const QDateTime& now)
{
    SchedulePaths::removeIfPresent(TimeBasedFiles::parkedList());
    ParkedPlayPosition = 0;
    SecsIntoMovieSlot = 0;
    AdSecsSinceMovieSlot = 0;
    lastMFile.clear();
    lastMDur = 0;
    ResumeAfterAds = Fillers;
    MovieTrackActive = false;
    AdTrackActive = false;
    LiveCounting = false;
    CurrentScheduledList.clear();

    // Seconds of movie and ads since the movie slot; the latest passed ad entry.
    double total = 0;
    QString ad;
    double adLength = 0, adElapsed = 0;
    const QList<DayScheduleSlot> day = todaysSlots(now.date());
    const QString nearest = SlotPlacement::GetNearestSlot(now.time());
    const QTime present(now.time().hour(), now.time().minute(), now.time().second());
    // The last record is the spill note, not a slot.
    for (int i = 0; i + 1 < day.size(); ++i) {
        const DayScheduleSlot& slot = day[i];
        const QString time = slot.SlotTime.trimmed();
        if (time == nearest) FillerFolderNo = fillerCode(slot.FillerNo);
        const QTime at = QTime::fromString(time, QStringLiteral("HH:mm:ss"));
        const int elapsed = at.isValid() ? at.secsTo(present) : 0;
        if (elapsed <= 0) continue; // not begun: a slot at the present second fires on the first tick
        if (!slot.MovieTrack.trimmed().isEmpty()) {
            lastMFile = slot.MovieTrack.trimmed();
            lastMDur = slot.MovDur;
            SecsIntoMovieSlot = elapsed;
            AdSecsSinceMovieSlot = 0;
            total = lastMDur;
        }
        if (!slot.AdTrack.trimmed().isEmpty()) {
            ad = slot.AdTrack.trimmed();
            adLength = slot.AdDurn;
            adElapsed = elapsed;
            total += slot.AdDurn;
            AdSecsSinceMovieSlot += slot.AdDurn;
        }
    }
    const long long movieLeft = std::llround(total - SecsIntoMovieSlot);
    const long long adsLeft = std::llround(adLength - adElapsed);

    if (adsLeft > 0) {
        lastMFile = TimeBasedFiles::bareEntry(lastMFile);
        ResumeAfterAds = movieLeft <= 0 || lastMFile.isEmpty() ? Fillers : lastMFile;
        // The movie list comes back where it stood when this break began,
        // not where it would stand had it run through the break.
        SecsIntoMovieSlot -= adElapsed;
        AdSecsSinceMovieSlot -= std::llround(adLength);
        RestartMovieAfterAds = true;
        startAdsPartWay(ad, adElapsed, now);
        return;
    }
    if (!lastMFile.isEmpty() && movieLeft > 0) {
        ResumeAfterAds = Fillers;
        AdTrackActive = false;
        MovieTrackActive = true;
        lastMFile = withoutMarks(lastMFile, false);
        MovieNonStop = lastMFile.startsWith(QStringLiteral("NS:"));
        lastMFile = TimeBasedFiles::bareEntry(lastMFile);
        CurrentMovieTrack = lastMFile;
        if (lastMFile.startsWith(Live)) {
            CurrentMovieTrack = lastMFile = Live;
            m_output.sessionGoesLive();
            return;
        }
        if (!copyListOver(SchedulePaths::movieLists(), lastMFile)) {
            PlaylistFile::write(currentPlaylist(), {});
        } else {
            CurrentScheduledList = TimeBasedFiles::displayName(lastMFile);
            double secs = SecsIntoMovieSlot - AdSecsSinceMovieSlot;
            DeletePoweroffVideos2007Ost4(secs);
        }
        m_output.playCurrentList();
        return;
    }
    Settings.run.PlayPosition = 0;
    m_output.playFillers(FillerFolderNo);
}

void TimeBasedSchedule::startAdsPartWay(const QString& entry, double elapsed, const QDateTime& now)
{
    AdTrackActive = true;
    MovieTrackActive = false;
    AdNonStop = entry.startsWith(QStringLiteral("NS:"));
    const QString name = withoutMarks(entry, true);
    if (name.startsWith(QStringLiteral("WIZ"))) {
        MakeWIZADFILE(name.right(6), now);
        PlaylistFile::copyOver(TimeBasedFiles::wizardPlaylist(), currentPlaylist());
    } else if (!copyListOver(SchedulePaths::adLists(), name)) {
        PlaylistFile::write(currentPlaylist(), {});
    }
    DeletePoweroffVideos2007Ost4(elapsed);
    m_output.playCurrentList();
}

void TimeBasedSchedule::tick(const QString& clockText, const QDateTime& now)
{
    const QDate today = now.date();
    // Slots due: after `from` (from itself too when `fromIncluded`) up to the clock.
    QString from = m_lastClock;
    bool fromIncluded = std::exchange(m_startIncluded, false);
    if (today != m_firedDay) {
        if (m_firedDay.isValid()) {
            from = QStringLiteral("00:00:00"); // a new day: its slots from midnight on
            fromIncluded = true;
        }
        m_firedDay = today;
        m_fired.clear();
    }
    if (from.isEmpty() || clockText < from) {
        from = clockText; // no earlier tick, or the clock was set back: its own second only
        fromIncluded = true;
    }
    m_lastClock = clockText;

    const QList<DayScheduleSlot> day = todaysSlots(today);
    noteNextSlot(day, now);
    QStringList started;
    for (const DayScheduleSlot& slot : day) {
        const QString time = slot.SlotTime.trimmed();
        if (time.isEmpty() || m_fired.contains(time) || time > clockText) continue;
        if (time < from || (time == from && !fromIncluded)) continue;
        m_fired.insert(time);
        if (!slot.AdTrack.trimmed().isEmpty() || !slot.MovieTrack.trimmed().isEmpty()) started << time;
        ErrorTrap::ignore(QStringLiteral("TBPlayoutTick"), [&] { fireSlot(slot, now); });
    }
    ScheduleClock::reportLateStarts(started, clockText);
}

void TimeBasedSchedule::noteNextSlot(const QList<DayScheduleSlot>& day, const QDateTime& now)
{
    NextScheduledList.clear();
    const QString present = now.time().toString(QStringLiteral("HH:mm:ss"));
    for (const DayScheduleSlot& slot : day) {
        const QString movie = slot.MovieTrack.trimmed();
        if (slot.SlotTime.trimmed() > present && !movie.isEmpty()) {
            NextScheduledList
                = movie.startsWith(Live) ? QStringLiteral("LIVE") : TimeBasedFiles::displayName(movie);
            NextScheduledTime = slot.SlotTime.trimmed();
            return;
        }
    }
}

void TimeBasedSchedule::fireSlot(const DayScheduleSlot& slot, const QDateTime& now)
{
    TextFile::appendLine(TimeBasedFiles::slotLog(now.date()),
        QStringLiteral("QD - ") + now.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")));
    const int folder = fillerCode(slot.FillerNo);
    if (folder != FillerFolderNo) {
        FillerFolderNo = folder;
        m_output.fillerFolderChanged(folder);
    }
    if (!slot.AdTrack.trimmed().isEmpty()) {
        adSlot(slot, now);
    } else if (!slot.MovieTrack.trimmed().isEmpty()) {
        // A movie slot cuts an ad list on air short.
        if (AdTrackActive) m_output.adBreakEnded();
        movieSlot(slot);
    }
}

void TimeBasedSchedule::adSlot(const DayScheduleSlot& slot, const QDateTime& now)
{
    const QString entry = slot.AdTrack.trimmed();
    const bool wizard = entry.startsWith(QStringLiteral("WIZ"));
    if (!wizard) AdNonStop = entry.startsWith(QStringLiteral("NS:"));
    if (MovieNonStop || (wizard && AdNonStop)) return;

    RestartMovieAfterAds = false;
    AdSecsSinceMovieSlot = 0;
    if (!AdTrackActive && !MovieTrackActive) ResumeAfterAds = Fillers;
    if (MovieTrackActive) {
        ResumeAfterAds = CurrentMovieTrack;
        if (CurrentMovieTrack != Live)
            PlaylistFile::copyOver(currentPlaylist(), TimeBasedFiles::parkedList());
        ParkedPlayPosition = Settings.run.PlayPosition;
    }
    const QString movie = slot.MovieTrack.trimmed();
    if (!movie.isEmpty() && !movie.startsWith(QStringLiteral("CONT:"))) {
        RestartMovieAfterAds = true;
        lastMFile = ResumeAfterAds = withoutMarks(movie, true);
        SecsIntoMovieSlot = 0;
    }
    AdTrackActive = true;
    MovieTrackActive = false;
    Settings.run.PlayPosition = 0;

    const QString name = withoutMarks(entry, true);
    if (wizard) {
        MakeWIZADFILE(name.right(6), now);
        PlaylistFile::copyOver(TimeBasedFiles::wizardPlaylist(), currentPlaylist());
    } else if (!copyListOver(SchedulePaths::adLists(), name)) {
        PlaylistFile::write(currentPlaylist(), {});
    }
    qint64 seconds = 0;
    for (const PlaylistEntry& e : PlaylistFile::read(currentPlaylist()))
        seconds += e.Duration;
    m_output.adBreakStarted(seconds);
    m_output.playCurrentList();
}

void TimeBasedSchedule::movieSlot(const DayScheduleSlot& slot)
{
    const QString entry = slot.MovieTrack.trimmed();
    if (entry.startsWith(QStringLiteral("CONT:"))) return;
    LiveCounting = false; // a new movie slot ends a live slot's count
    MovieNonStop = entry.startsWith(QStringLiteral("NS:"));
    ResumeAfterAds = Fillers;
    CurrentMovieTrack = lastMFile = withoutMarks(entry, true);
    Settings.run.PlayPosition = 0;
    MovieTrackActive = true;
    AdTrackActive = false;
    if (CurrentMovieTrack.startsWith(Live)) {
        CurrentMovieTrack = lastMFile = Live;
        LiveMinutes = slot.MovDur / 60.0;
        LiveMinutesElapsed = 0;
        LiveCounting = true;
        CurrentScheduledList.clear();
        m_output.startLive();
        m_output.liveMinutesStarted();
        return;
    }
    if (!copyListOver(SchedulePaths::movieLists(), CurrentMovieTrack)) return;
    CurrentScheduledList = TimeBasedFiles::displayName(CurrentMovieTrack);
    m_output.playCurrentList();
}

void TimeBasedSchedule::ContinueWhatever()
{
    if (AdTrackActive) m_output.adBreakEnded();
    if (ResumeAfterAds == Live || lastMFile == Live) {
        ResumeAfterAds = Fillers;
        AdTrackActive = false;
        MovieTrackActive = true;
        CurrentMovieTrack = Live;
        m_output.startLive();
        return;
    }
    if (!lastMFile.isEmpty() && ResumeAfterAds != Fillers) {
        ResumeAfterAds = Fillers;
        if (!RestartMovieAfterAds && AdTrackActive) {
            PlaylistFile::copyOver(TimeBasedFiles::parkedList(), currentPlaylist());
            double secs = ParkedPlayPosition;
            DeletePoweroffVideos2007Ost4(secs);
        } else if (copyListOver(SchedulePaths::movieLists(), lastMFile.trimmed())) {
            double secs = SecsIntoMovieSlot - AdSecsSinceMovieSlot;
            DeletePoweroffVideos2007Ost4(secs);
        }
        CurrentMovieTrack = lastMFile.trimmed();
        CurrentScheduledList = TimeBasedFiles::displayName(CurrentMovieTrack);
        AdTrackActive = false;
        MovieTrackActive = true;
        m_output.playCurrentList();
        return;
    }
    AdTrackActive = false;
    MovieTrackActive = false;
    Settings.run.PlayPosition = 0;
    CurrentScheduledList.clear();
    m_output.playFillers(FillerFolderNo);
}

void TimeBasedSchedule::liveMinuteTick()
{
    if (!LiveCounting) return;
    LiveMinutesElapsed += 1;
    if (LiveMinutesElapsed < LiveMinutes) return;
    LiveCounting = false;
    // The live slot is over: it must not start live again. Live on air
    // gives way to fillers; an ad break running now brings fillers back
    // instead of live.
    if (lastMFile == Live) lastMFile.clear();
    if (ResumeAfterAds == Live) ResumeAfterAds = Fillers;
    if (MovieTrackActive && CurrentMovieTrack == Live) ContinueWhatever();
}

void TimeBasedSchedule::DeletePoweroffVideos2007Ost4(double& secs)
{
    const QString path = currentPlaylist();
    const QByteArray bytes = PlaylistFile::readBytes(path);
    const QList<PlaylistEntry> entries = PlaylistFile::decode(bytes);
    if (entries.isEmpty()) return;
    if (Settings.playout.TimeBasedPlayout == 0) secs = secs >= 10 ? secs - 5 : 0;
    double passed = 0;
    for (int i = 0; i < entries.size(); ++i) {
        if (entries[i].Duration >= secs - passed) {
            Settings.run.PlayPosition = qint32(std::lround(secs - passed));
            PlaylistFile::writeBytes(path, bytes.mid(qint64(i) * PlaylistEntry::SlotLength));
            // Behind any position still on its way to the file, so that none brings it back.
            FileWriteQueue::remove(DataFiles::resumePoint(App.DataFolder));
            return;
        }
        passed += entries[i].Duration;
    }
}

void TimeBasedSchedule::MakeWIZADFILE(const QString& slotCode, const QDateTime& now)
{
    const QString format = QStringLiteral("dd-MM-yyyy");
    QList<PlaylistEntry> playlist;
    // The code comes from the day file: only a slot list of the wizard's own folder is read.
    const bool bare = SafeFileName::isBare(QStringLiteral("AD-") + slotCode + QStringLiteral(".ref"));
    const QList<WizardAdEntry> ads
        = bare ? SlotListFile::read(SchedulePaths::wizardSlotList(slotCode)) : QList<WizardAdEntry> {};
    for (const WizardAdEntry& ad : ads) {
        const QDate from = QDate::fromString(ad.FromDate.trimmed(), format);
        const QDate to = QDate::fromString(ad.ToDate.trimmed(), format);
        if (!from.isValid() || !to.isValid() || now.date() < from || now.date() > to) continue;
        PlaylistEntry e;
        e.Time = QStringLiteral("12:00:00");
        e.File = ad.AdFile.trimmed();
        e.Duration = ad.Duration;
        e.CAT = 11;
        e.To = 9000;
        playlist << e;
    }
    PlaylistFile::write(TimeBasedFiles::wizardPlaylist(), playlist);
}
