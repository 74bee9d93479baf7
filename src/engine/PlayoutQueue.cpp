#include "PlayoutQueue.h"

#include "EventLoopWatchdog.h"
#include "FeedsLink.h"
#include "FillersLink.h"
#include "Links.h"
#include "DistributionLink.h"
#include "LoudnessLink.h"
#include "LiveLink.h"
#include "NewsLink.h"
#include "OnAirNotices.h"
#include "OperatorLink.h"
#include "OverlayLayerTable.h"
#include "OverlaysLink.h"
#include "PlayLog.h"
#include "PlayoutHost.h"
#include "QueueFile.h"
#include "ScheduleLink.h"
#include "ScrollBandLink.h"
#include "core/AppGlobals.h"
#include "core/DataFiles.h"
#include "core/ExtraCategories.h"
#include "core/PlaylistEntry.h"
#include "core/PlaylistFile.h"
#include "core/Settings.h"
#include "media/Cadmer.h"
#include "platform/ErrorTrap.h"
#include "platform/FileLocation.h"
#include "platform/FolderEntry.h"
#include "platform/Log.h"
#include "platform/RecordFile.h"
#include "platform/RuntimeError.h"
#include "platform/SharedHelpers.h"
#include "platform/VbValue.h"
#include "platform/WinPath.h"
#include "playlist/OnAirEntry.h"
#include "playlist/TimeText.h"

#include <QDateTime>
#include <QTimer>

namespace {

QString dataPath(const QString& relative) { return App.DataFolder + u'\\' + relative; }

// An existence test that counts an unmapped drive or an empty folder as missing.
bool mediaExists(const QString& path)
{
    if (path.startsWith(u'\\')) return false;
    try {
        return WinPath::fileExists(path);
    } catch (const RuntimeError&) {
        return false;
    }
}

// A folder that is there to look in; an unmapped drive is none.
bool folderReachable(const QString& folder)
{
    try {
        return WinPath::folderExists(folder);
    } catch (const RuntimeError&) {
        return false;
    }
}

// Records that are damaged leave the queue with one report for each run of them.
void reportDamaged(const QString& queue, int first, int run)
{
    const int last = first + run - 1;
    SharedHelpers::ShowMessage(run == 1
            ? QStringLiteral("Record %1 of %2 is damaged and was skipped!").arg(first).arg(queue)
            : QStringLiteral("Records %1 to %2 of %3 are damaged and were skipped!")
                  .arg(first)
                  .arg(last)
                  .arg(queue));
    qCWarning(logEngine).noquote() << "damaged records skipped:" << queue << "records" << first << "to"
                                   << last;
}

// A number as a caption shows it: "2", "1.5".
QString captionNumber(double value) { return QString::number(value, 'g', 15); }

// A media entry that cannot go on air is reported and left behind; the queue plays on.
void reportSkipped(const QString& path, bool exists)
{
    const QString reason = exists ? QStringLiteral("cannot be played!") : QStringLiteral("not found!");
    SharedHelpers::ShowMessage(path + QStringLiteral(" used in the playlist ") + reason);
    qCWarning(logEngine).noquote() << "entry skipped:" << path << reason;
}

// An entry whose name leads out of its folder is refused; the queue plays on.
void reportOutsideFolder(const QString& path)
{
    SharedHelpers::ShowMessage(path + QStringLiteral(" used in the playlist lies outside its folder!"));
    qCWarning(logEngine).noquote() << "entry refused, its name leads out of its folder:" << path;
}

// Whether record 1 of the queue is still `entry`: a damaged record 1 is not.
bool stillFirst(const QString& queue, const PlaylistEntry& entry)
{
    PlaylistEntry first;
    return QueueFile::readIntact(queue, 1, first) && OnAirEntry::same(first, entry);
}

enum class EntryKind { Filler, ComingUp, Blank, Live, Media };

EntryKind kindOf(const QString& file)
{
    if (file.startsWith(QStringLiteral("FILLER"))) return EntryKind::Filler;
    if (file.startsWith(QStringLiteral("COMING UP"))) return EntryKind::ComingUp;
    if (file == u"BLANK") return EntryKind::Blank;
    if (file == u"LIVE") return EntryKind::Live;
    return EntryKind::Media;
}

// A still picture shows for as long as it is told: its Duration when it has no To.
bool isStillPicture(const QString& file)
{
    static const QStringList kinds { "JPG", "JPEG", "PNG", "BMP" };
    return kinds.contains(file.section(u'.', -1).toUpper()) && file.contains(u'.');
}

// The play range of an entry: from From plus the resume position to To,
// in whole seconds; from From alone when that is not below To (no To, or
// a From past it).
std::pair<double, double> playRange(const PlaylistEntry& entry, qint32 position)
{
    double till = Vb::roundHalfEven(entry.To);
    const double start = Vb::roundHalfEven(entry.From + position);
    const double from = start >= till ? Vb::roundHalfEven(entry.From) : start;
    if (till <= 0 && entry.Duration > 0 && isStillPicture(entry.File)) till = from + entry.Duration;
    return { from, till };
}

// The start time's "HHMMSS"; a Time that is no date-time stays as it is.
QString compactTime(const QString& time)
{
    try {
        return TimeText::compact(TimeText::parse(time).time());
    } catch (const RuntimeError&) {
        return time;
    }
}

}

PlayoutQueue::PlayoutQueue(Cadmer& player, PlayoutHost& host)
    : now(&TimeText::now)
    , tmrMediaBack(new QTimer)
    , m_player(player)
    , m_host(host)
{
    tmrMediaBack->setInterval(2000);
    ErrorTrap::connect(tmrMediaBack, &QTimer::timeout, tmrMediaBack, QStringLiteral("Unknown error TMBACK"),
        [this] { tmrMediaBack_Timer(); });
}

PlayoutQueue::~PlayoutQueue()
{
    OnAirEntry::clear();
    delete tmrMediaBack;
}

QString PlayoutQueue::titleOf(const QString& fileName)
{
    const int cut = Vb::Val(fileName.right(6).left(2)) > 0 ? 6 : 4;
    return fileName.size() < cut ? QString() : fileName.left(fileName.size() - cut);
}

bool PlayoutQueue::namesFolder(int category) const
{
    return (category >= 1 && category <= CategoryCode::SpotAd)
        || (category > CategoryCode::FirstExtra && category - CategoryCode::FirstExtra < ExtraFolders.size());
}

QString PlayoutQueue::folderOf(int category) const
{
    if (category == 11) return Settings.run.AdFolder;
    if (category > 99) return ExtraFolders.value(category - 100);
    if (category >= 0 && category < 11) return Settings.run.CategoryFolders[category];
    return {};
}

QString PlayoutQueue::mediaPath(int category, const QString& file) const
{
    return (folderOf(category) + u'\\' + file).trimmed();
}

void PlayoutQueue::startScrollBand()
{
    SCROLLS_ALREADY_INITED = true;
    Links::call(&ScrollBandLink::startScrollBand);
}

void PlayoutQueue::PlayTopVideo()
{
    const EventLoopWatchdog::Step step("PlayTopVideo");
    const QString waitedFor = std::exchange(m_waitingFor, QString());
    OnAirEntry::clear();
    tmrMediaBack->stop();
    m_host.stopMusic();
    m_host.showOutputWindow();
    m_host.HideMovieNameContinuous();
    m_host.setNowPlayingName({});

    const QString queue = QueueFile::currentPath();
    // Leading entries that cannot play (damaged records, media files missing
    // from their folders): they leave the queue in one removal, and the first
    // entry after them plays.
    int skipped = 0;
    for (;;) {
        const int count = QueueFile::count(queue);
        PlaylistEntry top;
        QString storedTime, path, gone;
        if (skipped < count) {
            if (!QueueFile::readIntact(queue, skipped + 1, top, &storedTime)) {
                const int run = QueueFile::damagedRun(queue, skipped + 1);
                reportDamaged(queue, skipped + 1, run);
                skipped += run;
                continue;
            }
            const Media media
                = kindOf(top.File) == EntryKind::Media ? lookUpMedia(top, path, gone) : Media::Found;
            if (media == Media::Missing || media == Media::OutsideFolder) {
                if (media == Media::Missing)
                    reportSkipped(path, false);
                else
                    reportOutsideFolder(path);
                ++skipped;
                continue;
            }
            if (media == Media::FolderGone) {
                if (skipped > 0) dropSkipped(skipped);
                waitForFolder(gone, waitedFor);
                return;
            }
        }
        if (skipped > 0) {
            HandedToSchedule = false;
            dropSkipped(skipped);
            if (HandedToSchedule) return;
            skipped = 0;
            continue;
        }
        if (count == 0) {
            if (playEmptyQueue()) continue;
            return;
        }

        m_host.setCurrentTitle(top.VDOT == 1 ? titleOf(top.File) : QString());
        const EntryKind kind = kindOf(top.File);
        if (kind != EntryKind::Media) aired(top);
        if (kind == EntryKind::Filler) return playFiller(top, count);
        if (kind == EntryKind::ComingUp) return playComingUp(top.File);
        if (kind == EntryKind::Blank) return playBlank(top);
        LiveSlotOnAir = false;
        if (kind == EntryKind::Live) return playLive(top);
        const Start start = playMedia(top, storedTime, path);
        if (start == Start::OnAir) return;
        if (start == Start::AlreadyAired) {
            // It aired to its end before (its play-log line was written then): the next entry plays.
            HandedToSchedule = false;
            DeleteTopVideo();
            if (HandedToSchedule) return;
            continue;
        }
        // The file is there but cannot be played: it goes the way of a missing one.
        skipped = 1;
    }
}

void PlayoutQueue::aired(const PlaylistEntry& top)
{
    OnAirEntry::set(top);
    OnAirNotices::tellQueueMovesOn();
    m_reloadedWithoutAiring = false;
    m_keptBeforeSkips = false;
}

void PlayoutQueue::waitForFolder(const QString& gone, const QString& waitedFor)
{
    m_waitingFor = gone;
    tmrMediaBack->start();
    if (gone == waitedFor) return;
    SharedHelpers::ShowMessage(
        gone + QStringLiteral(" cannot be reached! The playlist waits until it is back..."));
    qCWarning(logEngine).noquote() << "media folder unreachable, the queue waits as it is:" << gone;
    showIdleOutput();
}

bool PlayoutQueue::stillWaiting() const
{
    try {
        const QString queue = QueueFile::currentPath();
        PlaylistEntry top;
        QString path, gone;
        return QueueFile::count(queue) > 0 && QueueFile::readIntact(queue, 1, top)
            && kindOf(top.File) == EntryKind::Media && lookUpMedia(top, path, gone) == Media::FolderGone
            && gone == m_waitingFor;
    } catch (const RuntimeError&) {
        // The queue itself cannot be read now: it is looked at again at the next tick.
        return true;
    }
}

void PlayoutQueue::tmrMediaBack_Timer()
{
    // Until the folder is back nothing else is done: the output keeps its idle picture.
    if (stillWaiting()) return;
    qCInfo(logEngine).noquote() << "the queue waits no longer for" << m_waitingFor;
    PlayTopVideo();
}

void PlayoutQueue::playFiller(const PlaylistEntry& first, int count)
{
    const QString queue = QueueFile::currentPath();
    const QDateTime start = now();
    // Without a next start time the block fills its own length.
    QDateTime stop = start.addSecs(first.Duration);
    if (count >= 2) {
        try {
            stop = TimeText::parse(QueueFile::read(queue, 2).Time);
        } catch (const RuntimeError&) {
        }
    }
    const PlaylistEntry top = QueueFile::read(queue, 1);
    breakOver();
    FillerFolderNo = top.CAT == 0 ? 10 : top.CAT;
    Links::call(&FillersLink::SetFillerPath, top.CAT);
    if (start >= stop.addSecs(1)) FillerStartedLate = true;
    FillerStopAt = stop;
    m_host.startFillerTimer(Vb::timeText(stop.time()));
    Links::call(&FillersLink::MakeRandomChart2011);
    Links::call(&FillersLink::PlayFillers);
    Links::call(&OverlaysLink::EnableLogos);
    m_host.startGapToShowControls();
}

void PlayoutQueue::playComingUp(const QString& file)
{
    ComingUpShown = true;
    Links::call(&NewsLink::HideInfoLinesOnly);
    Links::call(&ScrollBandLink::HideScrollsOnly);
    Links::call(&OverlaysLink::HideCONTROLS);
    QString list = file;
    if (list == u"COMING UP LIST") list += u' ' + now().date().toString(QStringLiteral("dd-MM-yyyy"));
    Links::call(&FillersLink::PlayComingUp, list.right(10));
}

void PlayoutQueue::playBlank(const PlaylistEntry& top)
{
    breakOver();
    MinutesLeft = top.Duration / 60.0;
    Links::call(&OperatorLink::setMinutesLeft, captionNumber(MinutesLeft));
    Links::call(&OperatorLink::showLiveStatus);
    ApplyItemInstructions(DataFiles::blankInstructions(App.DataFolder), Instructions);
    const QString banner = DataFiles::bannerPicture(App.DataFolder);
    if (mediaExists(banner)) {
        m_player.Open(banner, 0, 0, 0);
        m_player.Play();
    }
    if (Links::call(&FillersLink::startMusic)) PlayMP3 = true;
    m_host.startGapToShowControls();
    DeleteTopVideo();
    m_host.startBlankOrLiveTimer();
    if (Settings.scroll.ShowCrawlers == 1) startScrollBand();
}

void PlayoutQueue::playLive(const PlaylistEntry& top)
{
    MinutesLeft = top.Duration / 60.0;
    Links::call(&OperatorLink::setMinutesLeft, captionNumber(MinutesLeft));
    Links::call(&OperatorLink::showLiveStatus);
    LiveSlotOnAir = true;
    breakOver();
    ApplyItemInstructions(DataFiles::liveInstructions(App.DataFolder), Instructions);
    m_player.Stop();
    Links::call(&LiveLink::LiveStart);
    DeleteTopVideo();
    m_host.startBlankOrLiveTimer();
    if (Settings.scroll.ShowCrawlers == 1) startScrollBand();
}

PlayoutQueue::Media PlayoutQueue::lookUpMedia(const PlaylistEntry& entry, QString& path, QString& gone) const
{
    path = mediaPath(entry.CAT, entry.File);
    gone.clear();
    QString outside;
    // A category-1 file missing from its folder is looked for in folders 2, 3 and 4.
    const QList<int> categories = entry.CAT == 1 ? QList<int> { 1, 2, 3, 4 } : QList<int> { entry.CAT };
    for (const int category : categories) {
        const QString folder = folderOf(category);
        path = mediaPath(category, entry.File);
        if (folder.trimmed().isEmpty()) {
            // The entry's own category must have a folder; the others are looked in when they have one.
            if (category == entry.CAT && namesFolder(category) && gone.isEmpty())
                gone = QStringLiteral("The folder of category %1").arg(category);
            continue;
        }
        // An entry names a file in its category folder, never a path that leads out of it.
        const std::optional<QString> inside = FolderEntry::pathIn(folder, entry.File);
        if (!inside) {
            if (outside.isEmpty()) outside = path;
            continue;
        }
        path = *inside;
        if (!folderReachable(folder)) {
            if (gone.isEmpty()) gone = folder;
            continue;
        }
        if (mediaExists(path)) return Media::Found;
    }
    if (!outside.isEmpty()) {
        path = outside;
        return Media::OutsideFolder;
    }
    return gone.isEmpty() ? Media::Missing : Media::FolderGone;
}

PlayoutQueue::Start PlayoutQueue::playMedia(
    const PlaylistEntry& top, const QString& storedTime, const QString& path)
{
    const int category = top.CAT;
    const int frameWidth = int(App.VideoFrameWidth);
    const int frameHeight = int(App.VideoFrameHeight);
    const auto [start, till] = playRange(top, Settings.run.PlayPosition);
    const double from = Vb::roundHalfEven(top.From);
    // The second the resume point leads to; at or past the end of the entry's
    // range (a stop or a kill in its last second) the entry has aired whole.
    const double resumeAt = Vb::roundHalfEven(top.From + Settings.run.PlayPosition);
    const auto airedBefore = [&](double end, const char* what) {
        qCInfo(logEngine).noquote() << "resume point" << resumeAt << "lies at or past the" << what << "of" << path
                                    << "(" << end << "s ): the entry has aired, the next one plays";
        return Start::AlreadyAired;
    };
    if (Settings.run.PlayPosition > 0 && till > 0 && resumeAt >= till) return airedBefore(till, "To");

    // Opened before anything else changes, so that a file that cannot be
    // played leaves the output and the play log as they were.
    try {
        const EventLoopWatchdog::Step opening("Cadmer1.Open");
        m_player.Open(path, start, till, 0);
        // A From past the end is the end of the entry, which the player tells at once.
        const double length = m_player.Duration();
        if (length > 0 && start >= length && start > from) {
            m_cued.reset();
            m_nothingToCue.reset();
            return airedBefore(length, "end");
        }
        if (length > 0 && start >= length)
            qCWarning(logEngine).noquote() << "entry starts at" << start << "past the end of" << path << "("
                                           << length << "s ): taken as ended";
    } catch (const RuntimeError& e) {
        m_cued.reset();
        m_nothingToCue.reset();
        const int number = e.number();
        reportSkipped(path, number != Err::FileNotFound && number != Err::PathNotFound && number != Err::BadFileName);
        return Start::CannotPlay;
    }
    m_cued.reset();
    m_nothingToCue.reset();
    aired(top);

    if (category == 11) {
        if ((Links::call(&ScheduleLink::VideoSqueezed) == 1)) {
            Links::call(&ScheduleLink::undoSqueeze);
            m_player.SetVideoRect(0, 0, frameWidth, frameHeight);
        }
        // The run of spot ads is an ad break for the platforms that take the channel.
        if (!PLAYINGSPOTADSCURRENTLY) Links::call(&DistributionLink::adBreakStarted, double(GetBalAdvTime()));
        PLAYINGSPOTADSCURRENTLY = true;
        if (Settings.nowNext.BackInSecsMargin > 0) {
            const qint32 breakLength = GetBalAdvTime();
            if (breakLength > Settings.nowNext.BackInSecsMargin)
                Links::call(&OperatorLink::armBackIn, breakLength - Settings.nowNext.BackInSecsMargin - 3, Settings.nowNext.BackInSecsMargin + 1);
        }
        Links::call(&OperatorLink::hidePictureCover);
        m_player.SetVideoRect(0, 0, frameWidth, frameHeight);
        m_host.setBannerAdsRunning(false);
    } else {
        breakOver();
        if (Settings.scroll.CompressInterval > 0) m_host.setBannerAdsRunning(true);
        RestoreAfterInstructions(Instructions);
        Links::call(&OverlaysLink::EnableLogos);
        NoControlsItem = NoScrollItem = category == 9;
        if (category == 9) AdvanceScrollOnStart = false;
        else if (category == 8) AdvanceScrollOnStart = true;
        if (mediaExists(path + QStringLiteral(".ini")))
            ApplyItemInstructions(path + QStringLiteral(".ini"), Instructions);
    }

    const QString name = top.File;
    Settings.run.FirstItemPlayTime = compactTime(top.Time);
    CurrentCategory = top.CAT;
    // The as-run line is written only for what went on air; an unwritable log never keeps it off air.
    const QDateTime airedAt = now();
    ErrorTrap::ignore(QStringLiteral("MVL"),
        [&] { PlayLog::appendMediaLine(App.DataFolder, airedAt, category == 11, name, storedTime); });
    Links::call(&LoudnessLink::entryOnAir, path, name.trimmed());
    Links::call(&DistributionLink::entryOnAir, path, start, till);
    OnAirNotices::tellEntryStarted(name, storedTime, category == 11, airedAt);
    m_host.startPlayTimers();
    PLAYINGFILLER = false;

    QString reportType = QStringLiteral("MOV");
    if (category == 11) {
        reportType = QStringLiteral("ADV");
        if (Links::call(&OperatorLink::OnAirFlag) == 1) Links::call(&OverlaysLink::HideCONTROLS);
        m_host.yieldToEvents();
    } else if (Settings.scroll.ShowCrawlers == 1) {
        startScrollBand();
    }
    m_player.SetVideoRect(0, 0, frameWidth, frameHeight);

    const QString scheduled = Links::call(&ScheduleLink::CurrentScheduledList);
    if (!scheduled.isEmpty()) m_host.setNowPlayingName(scheduled.toUpper());
    else if (name.size() < 9) m_host.setNowPlayingName(QStringLiteral("VIDEO TRACK"));
    else m_host.setNowPlayingName(titleOf(name).toUpper());

    const bool announced = Settings.playout.TimeBasedPlayout == 1
        ? (Settings.nowNext.ShowMovieNameCont == 1 || top.COMT == 1) && category != 11
        : Settings.nowNext.ShowMovieNameCont == 1 && top.COMT == 1 && category != 11;
    if (announced) m_host.ShowMovieNameContinuous();
    else m_host.HideMovieNameContinuous();

    StartItemOnAir();

    if (App.EditionRadio == 1)
        m_player.SetTextLayer(overlayLayerTable().layer(OverlayLayers::AudioOnlyPlayingText),
            QStringLiteral("Playing : ") + name, 20, 400, QStringLiteral("Arial"), 30, false, false, 65280, -1, 0, 0);
    if (Settings.playout.DoNotLogPlintor == 0) Links::call(&FeedsLink::reportAsRun, name, reportType, Vb::Str(till));
    if (!SCROLLS_ALREADY_INITED && Settings.scroll.ShowCrawlers == 1 && (category < 10 || category > 100)) startScrollBand();
    cueNext();
    return Start::OnAir;
}

void PlayoutQueue::cueNext(bool queueTouched)
{
    if (!queueTouched && m_cueStands) return;
    m_cueStands = false;
    ErrorTrap::ignore(QStringLiteral("CUE"), [this] {
        const QString queue = QueueFile::currentPath();
        // Asked every second: while the queue stays as it was, the cue stands.
        const std::optional<QueueFile::Stamp> stamp = QueueFile::stamp(queue);
        if (stamp && ((m_cued && m_cued->queue == stamp) || m_nothingToCue == stamp)) {
            m_cueStands = true;
            return;
        }
        PlaylistEntry next;
        if (QueueFile::count(queue) < 2 || !QueueFile::readIntact(queue, 2, next)) {
            m_nothingToCue = stamp;
            m_cueStands = stamp.has_value();
            return;
        }
        if (kindOf(next.File) != EntryKind::Media) {
            m_nothingToCue = stamp;
            m_cueStands = stamp.has_value();
            return;
        }
        m_nothingToCue.reset();
        QString path, gone;
        // A media file that is missing may yet come: it is looked for again.
        if (lookUpMedia(next, path, gone) != Media::Found) return;
        // The next entry starts with no resume position.
        const auto [from, till] = playRange(next, 0);
        const bool same = m_cued && m_cued->path == path && m_cued->from == from && m_cued->till == till;
        m_cued = Cued { path, from, till, stamp };
        m_cueStands = stamp.has_value();
        if (!same) m_player.Cue(path, from, till);
    });
}

bool PlayoutQueue::playEmptyQueue()
{
    if (Settings.playout.TimeBasedPlayout == 1) return false;
    if (Settings.playout.LoopPlaylist == 1) {
        if (reloadSavedCopy()) return true;
        OnAirNotices::tellQueueRanOut();
        return false;
    }
    showIdleOutput();
    // Live input follows the queue; a banner or the last picture is no programme.
    if (Settings.playout.LiveAfterPLEnds != 1) OnAirNotices::tellQueueRanOut();
    return false;
}

bool PlayoutQueue::reloadSavedCopy()
{
    // A saved copy that put nothing on air (every entry missing or
    // unplayable) is not put in place again: the queue would go round without end.
    if (m_reloadedWithoutAiring) return false;
    const QString saved = DataFiles::playlistBackup(App.DataFolder);
    if (!mediaExists(saved) || QueueFile::count(saved) == 0) return false;
    PlaylistFile::copyOver(saved, QueueFile::currentPath());
    m_reloadedWithoutAiring = true;
    Links::call(&OperatorLink::SHOWPLAYLIST);
    return true;
}

void PlayoutQueue::showIdleOutput()
{
    breakOver();
    Links::call(&OverlaysLink::HideWatchingBar);
    if (Settings.scroll.ShowCrawlers == 1) startScrollBand();
    else ScrollStartDone = true;
    Links::call(&OverlaysLink::EnableLogos);
    m_host.startGapToShowControls();
    const QString banner = DataFiles::bannerPicture(App.DataFolder);
    if (Settings.playout.LiveAfterPLEnds == 1) {
        Links::call(&LiveLink::StartTV);
    } else if (mediaExists(banner)) {
        m_player.Open(banner, 0, 0, 0);
        m_player.Play();
    }
}

void PlayoutQueue::StartItemOnAir()
{
    Links::call(&OperatorLink::SetAspectRatio);
    if (Settings.playout.ChromaOnVideo) Links::call(&LiveLink::chromaOnVideo);
    else Links::call(&LiveLink::StopChroma);
    {
        const EventLoopWatchdog::Step playing("Cadmer1.Play");
        m_player.Play();
    }
    const QString watermark = dataPath(Settings.logos.LogoName5);
    if (!Settings.logos.LogoName5.isEmpty() && Settings.logos.ShowLogo5 == 1 && mediaExists(watermark))
        Links::call(&OverlaysLink::ShowWaterMark, watermark);
    Links::call(&OperatorLink::setOnAirFlag, 1);
    if (PLAYINGSPOTADSCURRENTLY) Links::call(&OverlaysLink::HideMagicBars);
    else if (Settings.playout.ShowMagicBars == 1 && !(Links::call(&OverlaysLink::MagicBarsAreShowing) != 0)) Links::call(&OverlaysLink::showMagicBarsNow);
    Links::call(&OperatorLink::startOnAirTimer);
    if (PLAYINGSPOTADSCURRENTLY) return;
    if (Settings.scroll.ShowCrawlers == 1 && Links::call(&ScrollBandLink::TextRollMark) == 0) m_host.yieldToEvents();
    if (Links::call(&OverlaysLink::ControlsShowing) == 0) m_host.startGapToShowControls();
}

void PlayoutQueue::breakOver()
{
    if (PLAYINGSPOTADSCURRENTLY) Links::call(&DistributionLink::adBreakEnded);
    PLAYINGSPOTADSCURRENTLY = AdsOverLive = false;
}

void PlayoutQueue::DeleteTopVideo()
{
    // The entry that ends is the one that went on air, wherever the queue now has it.
    const std::optional<PlaylistEntry> ended = OnAirEntry::current();
    OnAirEntry::clear();
    if (popLeading(1, ended ? &*ended : nullptr)) HandedToSchedule = true;
}

void PlayoutQueue::dropLeading(int records)
{
    if (popLeading(records)) HandedToSchedule = true;
}

void PlayoutQueue::dropSkipped(int records)
{
    if (!m_keptBeforeSkips) {
        const QString queue = QueueFile::currentPath();
        QueueFile::keepBeforeSkips(queue);
        m_keptBeforeSkips = true;
        qCInfo(logEngine).noquote() << "the queue before the skipped entries is kept beside" << queue;
    }
    dropLeading(records);
}

bool PlayoutQueue::popLeading(int records, const PlaylistEntry* aired)
{
    const EventLoopWatchdog::Step step("DeleteTopVideo");
    const QString queue = QueueFile::currentPath();
    const int count = QueueFile::count(queue);
    if (count == 0) return false;
    Settings.run.PlayPosition = 0;
    if (aired && !stillFirst(queue, *aired)) {
        // A list saved over the queue while the entry played put another
        // entry first: it has not aired, so it stays and plays from its start.
        qCInfo(logEngine).noquote() << "the entry that ended," << aired->File
                                    << "is no longer record 1 of the queue: nothing is removed";
        records = 0;
    }
    const bool emptied = records >= count;
    const bool handOver = Settings.playout.TimeBasedPlayout == 1 && emptied;
    // The resume position goes before the entry it belongs to: whenever the
    // program is killed, the restart finds the old top entry with its
    // position or a queue without one, never the next entry with the old one.
    if (!handOver) StatusFiles::deletePoint(App.DataFolder);
    const QString failure = QStringLiteral("Error when Removing the Top Entry DTV");
    try {
        if (records > 0) QueueFile::popTop(queue, records, failure);
    } catch (const RuntimeError& e) {
        SharedHelpers::ShowMessage(failure + Vb::Str(e.number()));
        return false;
    }
    if (handOver) {
        Links::call(&OperatorLink::ContinueWhatever);
        return true;
    }
    if (emptied) Links::call(&OperatorLink::hidePictureShield);
    // The grid follows every pop while the operator window is up, also when
    // the output plays in the first display.
    if (Settings.playout.TimeBasedPlayout == 0 && Links::call(&OperatorLink::OperatorWindowLoaded) == -1) {
        const EventLoopWatchdog::Step refresh("SHOWPLAYLIST");
        Links::call(&OperatorLink::SHOWPLAYLIST);
    }
    return false;
}

void PlayoutQueue::Cadmer1_MediaEnded()
{
    const EventLoopWatchdog::Step step("Cadmer1_MediaEnded");
    // The end of a clip over a stream input 1 is the clip's (the stream is opened again after it).
    const bool clipOverLive = Links::call(&OperatorLink::ClipOverLive) == 1;
    if (Settings.live.UseIPLive == 1 && App.EditionLive == 1 && !AdsInLive && !clipOverLive) {
        Links::call(&LiveLink::markStreamLost);
        return;
    }
    if (clipOverLive) {
        Links::call(&OperatorLink::stopVideoDuringLive);
        return;
    }
    m_host.stopPlayPoints();
    m_host.yieldToEvents();
    Links::call(&OperatorLink::setMinutesLeft, {});
    Settings.run.PlayPosition = 0;
    if (PLAYINGFILLER) {
        Links::call(&FillersLink::PlayFillers);
        return;
    }
    if (SkipNextPop) {
        SkipNextPop = false;
        PlayTopVideo();
        return;
    }
    HandedToSchedule = false;
    DeleteTopVideo();
    if (HandedToSchedule) return;
    PlayTopVideo();
}

qint32 PlayoutQueue::GetBalAdvTime()
{
    // Only the run of ads is read, however long the queue behind it.
    const QString queue = QueueFile::currentPath();
    const int count = QueueFile::count(queue);
    qint32 sum = 0;
    for (int i = 1; i <= count; ++i) {
        const PlaylistEntry entry = QueueFile::read(queue, i);
        if (entry.CAT != 11) break;
        sum += entry.Duration;
    }
    return sum;
}

void PlayoutQueue::LoadExtraCategoryFolders()
{
    try {
        ExtraCategories::load(App.DataFolder, ExtraFolders);
    } catch (const RuntimeError& e) {
        SharedHelpers::ShowMessage(QStringLiteral("Error when Loading More Categories LECA") + Vb::Str(e.number()));
    }
}
