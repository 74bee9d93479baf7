#include "PlayoutQueue.h"

#include "OverlayLayerTable.h"
#include "PlayLog.h"
#include "PlayoutHost.h"
#include "Links.h"
#include "FeedsLink.h"
#include "FillersLink.h"
#include "LiveLink.h"
#include "NewsLink.h"
#include "OperatorLink.h"
#include "OverlaysLink.h"
#include "ScheduleLink.h"
#include "ScrollBandLink.h"
#include "QueueFile.h"
#include "core/AppGlobals.h"
#include "core/DataFiles.h"
#include "core/ExtraCategories.h"
#include "core/Settings.h"
#include "platform/Cadmer.h"
#include "platform/FileLocation.h"
#include "platform/RuntimeError.h"
#include "platform/SharedHelpers.h"
#include "platform/VbValue.h"
#include "platform/WinPath.h"
#include "core/PlaylistEntry.h"
#include "playlist/TimeText.h"

#include <QFile>
#include <QSaveFile>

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

// A number as a caption shows it: "2", "1.5".
QString captionNumber(double value) { return QString::number(value, 'g', 15); }

void notFound(const QString& path) { SharedHelpers::ShowMessage(path + QStringLiteral(" used in the playlist not found!")); }

// The start time's "HHMMSS"; a Time that is no date-time stays as it is.
QString compactTime(const QString& time)
{
    try {
        return TimeText::compact(TimeText::parse(time).time());
    } catch (const RuntimeError&) {
        return time;
    }
}

void copyOver(const QString& from, const QString& to)
{
    QFile source(FileLocation::forRead(from));
    if (!source.open(QIODevice::ReadOnly)) raiseError(Err::PathFileAccess, QStringLiteral("Path/File access error"));
    const QByteArray bytes = source.readAll();
    QSaveFile target(FileLocation::forWrite(to));
    if (!target.open(QIODevice::WriteOnly) || target.write(bytes) != bytes.size() || !target.commit())
        raiseError(Err::PathFileAccess, QStringLiteral("Path/File access error"));
}

}

PlayoutQueue::PlayoutQueue(Cadmer& player, PlayoutHost& host)
    : now(&TimeText::now)
    , m_player(player)
    , m_host(host)
{
}

QString PlayoutQueue::titleOf(const QString& fileName)
{
    const int cut = Vb::Val(fileName.right(6).left(2)) > 0 ? 6 : 4;
    return fileName.size() < cut ? QString() : fileName.left(fileName.size() - cut);
}

QString PlayoutQueue::mediaPath(int category, const QString& file) const
{
    QString folder;
    if (category == 11) folder = Settings.run.AdFolder;
    else if (category > 99) folder = ExtraFolders.value(category - 100);
    else if (category >= 0 && category < 11) folder = Settings.run.CategoryFolders[category];
    return (folder + u'\\' + file).trimmed();
}

void PlayoutQueue::startScrollBand()
{
    SCROLLS_ALREADY_INITED = true;
    Links::call(&ScrollBandLink::startScrollBand);
}

void PlayoutQueue::PlayTopVideo()
{
    m_host.stopMusic();
    m_host.showOutputWindow();
    m_host.HideMovieNameContinuous();
    m_host.setNowPlayingName({});

    const QString queue = QueueFile::currentPath();
    const int count = QueueFile::count(queue);
    if (count == 0) {
        playEmptyQueue();
        return;
    }
    const PlaylistEntry top = QueueFile::read(queue, 1);
    m_host.setCurrentTitle(top.VDOT == 1 ? titleOf(top.File) : QString());

    if (top.File.startsWith(QStringLiteral("FILLER"))) {
        playFiller(top, count);
    } else if (top.File.startsWith(QStringLiteral("COMING UP"))) {
        playComingUp(top.File);
    } else if (top.File == u"BLANK") {
        playBlank(top);
    } else {
        LiveSlotOnAir = false;
        if (top.File == u"LIVE") playLive(top);
        else playMedia(top);
    }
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
    FillerFolderNo = top.CAT == 0 ? 10 : top.CAT;
    Links::call(&FillersLink::SetFillerPath, top.CAT);
    if (start >= stop.addSecs(1)) FillerStartedLate = true;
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
    Links::call(&OperatorLink::setMinutesLeft, captionNumber(top.Duration / 60.0));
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
    Links::call(&OperatorLink::setMinutesLeft, captionNumber(top.Duration / 60.0));
    Links::call(&OperatorLink::showLiveStatus);
    LiveSlotOnAir = true;
    ApplyItemInstructions(DataFiles::liveInstructions(App.DataFolder), Instructions);
    m_player.Stop();
    Links::call(&LiveLink::LiveStart);
    DeleteTopVideo();
    m_host.startBlankOrLiveTimer();
    if (Settings.scroll.ShowCrawlers == 1) startScrollBand();
}

bool PlayoutQueue::resolveMissing(QString& path, int category, const QString& file) const
{
    if (mediaExists(path)) return true;
    if (category == 1) {
        for (int folder = 2; folder <= 4; ++folder) {
            path = mediaPath(folder, file);
            if (mediaExists(path)) return true;
        }
    }
    notFound(path);
    return false;
}

void PlayoutQueue::playMedia(const PlaylistEntry& entry)
{
    const int category = entry.CAT;
    const int frameWidth = int(App.VideoFrameWidth);
    const int frameHeight = int(App.VideoFrameHeight);
    QString path = mediaPath(category, entry.File);
    // A missing file leaves the entry standing as record 1, whatever its category.
    if (!resolveMissing(path, category, entry.File)) return;

    if (category == 11) {
        if ((Links::call(&ScheduleLink::VideoSqueezed) == 1)) {
            Links::call(&ScheduleLink::undoSqueeze);
            m_player.SetVideoRect(0, 0, frameWidth, frameHeight);
        }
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
        PLAYINGSPOTADSCURRENTLY = false;
        if (Settings.scroll.CompressInterval > 0) m_host.setBannerAdsRunning(true);
        RestoreAfterInstructions(Instructions);
        Links::call(&OverlaysLink::EnableLogos);
        NoControlsItem = NoScrollItem = category == 9;
        if (category == 9) AdvanceScrollOnStart = false;
        else if (category == 8) AdvanceScrollOnStart = true;
        if (mediaExists(path + QStringLiteral(".ini")))
            ApplyItemInstructions(path + QStringLiteral(".ini"), Instructions);
    }

    QString storedTime;
    const PlaylistEntry top = QueueFile::read(QueueFile::currentPath(), 1, &storedTime);
    const QString name = top.File;
    Settings.run.FirstItemPlayTime = compactTime(top.Time);
    CurrentCategory = top.CAT;

    PlayLog::appendMediaLine(App.DataFolder, now(), category == 11, name, storedTime);
    m_host.startPlayTimers();

    const double till = Vb::roundHalfEven(top.To);
    double start = Vb::roundHalfEven(top.From + Settings.run.PlayPosition);
    if (start >= till) start = Vb::roundHalfEven(top.From);
    PLAYINGFILLER = false;

    QString reportType = QStringLiteral("MOV");
    if (category == 11) {
        reportType = QStringLiteral("ADV");
        if (Links::call(&OperatorLink::OnAirFlag) == 1) Links::call(&OverlaysLink::HideCONTROLS);
        m_host.yieldToEvents();
    } else if (Settings.scroll.ShowCrawlers == 1) {
        startScrollBand();
    }

    try {
        m_player.Open(path, start, till, 0);
    } catch (const RuntimeError&) {
        m_host.stopPlayPoints();
        notFound(path);
        return;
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
}

void PlayoutQueue::playEmptyQueue()
{
    if (Settings.playout.TimeBasedPlayout == 1) return;
    if (Settings.playout.LoopPlaylist == 1) {
        const QString saved = DataFiles::playlistBackup(App.DataFolder);
        if (mediaExists(saved) && QueueFile::count(saved) > 0) {
            copyOver(saved, QueueFile::currentPath());
            Links::call(&OperatorLink::SHOWPLAYLIST);
            PlayTopVideo();
        }
        return;
    }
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
    m_player.Play();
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

void PlayoutQueue::DeleteTopVideo()
{
    const QString queue = QueueFile::currentPath();
    const int count = QueueFile::count(queue);
    if (count == 0) return;
    Settings.run.PlayPosition = 0;
    try {
        QueueFile::popTop(queue);
    } catch (const RuntimeError& e) {
        SharedHelpers::ShowMessage(QStringLiteral("Error when Removing the Top Entry DTV") + Vb::Str(e.number()));
        return;
    }
    if (Settings.playout.TimeBasedPlayout == 1 && count == 1) {
        Links::call(&OperatorLink::ContinueWhatever);
        HandedToSchedule = true;
        return;
    }
    if (count == 1) Links::call(&OperatorLink::hidePictureShield);
    StatusFiles::deletePoint(App.DataFolder);
    // The grid follows every pop while the operator window is up, also when
    // the output plays in the first display.
    if (Settings.playout.TimeBasedPlayout == 0 && Links::call(&OperatorLink::OperatorWindowLoaded) == -1) Links::call(&OperatorLink::SHOWPLAYLIST);
}

void PlayoutQueue::Cadmer1_MediaEnded()
{
    if (Settings.live.UseIPLive == 1 && App.EditionLive == 1 && !AdsInLive) {
        Links::call(&LiveLink::markStreamLost);
        return;
    }
    if ((Links::call(&OperatorLink::ClipOverLive) == 1)) {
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
    qint32 sum = 0;
    for (const PlaylistEntry& entry : QueueFile::readAll(QueueFile::currentPath())) {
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
