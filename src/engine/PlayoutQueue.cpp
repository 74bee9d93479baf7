#include "PlayoutQueue.h"

#include "OverlayLayerTable.h"
#include "PlayLog.h"
#include "PlayoutHost.h"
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
    if (category == 11) folder = Settings.AdFolder;
    else if (category > 99) folder = ExtraFolders.value(category - 100);
    else if (category >= 0 && category < 11) folder = Settings.CategoryFolders[category];
    return (folder + u'\\' + file).trimmed();
}

void PlayoutQueue::startScrollBand()
{
    SCROLLS_ALREADY_INITED = true;
    m_host.startScrollBand();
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
    m_host.SetFillerPath(top.CAT);
    if (start >= stop.addSecs(1)) FillerStartedLate = true;
    m_host.startFillerTimer(Vb::timeText(stop.time()));
    m_host.MakeRandomChart2011();
    m_host.PlayFillers();
    m_host.EnableLogos();
    m_host.startGapToShowControls();
}

void PlayoutQueue::playComingUp(const QString& file)
{
    ComingUpShown = true;
    m_host.HideInfoLinesOnly();
    m_host.HideScrollsOnly();
    m_host.HideCONTROLS();
    QString list = file;
    if (list == u"COMING UP LIST") list += u' ' + now().date().toString(QStringLiteral("dd-MM-yyyy"));
    m_host.PlayComingUp(list.right(10));
}

void PlayoutQueue::playBlank(const PlaylistEntry& top)
{
    m_host.setMinutesLeft(captionNumber(top.Duration / 60.0));
    m_host.showLiveStatus();
    ApplyItemInstructions(DataFiles::blankInstructions(App.DataFolder), m_host, Instructions);
    const QString banner = DataFiles::bannerPicture(App.DataFolder);
    if (mediaExists(banner)) {
        m_player.Open(banner, 0, 0, 0);
        m_player.Play();
    }
    if (m_host.startMusic()) PlayMP3 = true;
    m_host.startGapToShowControls();
    DeleteTopVideo();
    m_host.startBlankOrLiveTimer();
    if (Settings.ShowCrawlers == 1) startScrollBand();
}

void PlayoutQueue::playLive(const PlaylistEntry& top)
{
    m_host.setMinutesLeft(captionNumber(top.Duration / 60.0));
    m_host.showLiveStatus();
    LiveSlotOnAir = true;
    ApplyItemInstructions(DataFiles::liveInstructions(App.DataFolder), m_host, Instructions);
    m_player.Stop();
    m_host.LiveStart();
    DeleteTopVideo();
    m_host.startBlankOrLiveTimer();
    if (Settings.ShowCrawlers == 1) startScrollBand();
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
        if (m_host.videoSqueezed()) {
            m_host.undoSqueeze();
            m_player.SetVideoRect(0, 0, frameWidth, frameHeight);
        }
        PLAYINGSPOTADSCURRENTLY = true;
        if (Settings.BackInSecsMargin > 0) {
            const qint32 breakLength = GetBalAdvTime();
            if (breakLength > Settings.BackInSecsMargin)
                m_host.armBackIn(breakLength - Settings.BackInSecsMargin - 3, Settings.BackInSecsMargin + 1);
        }
        m_host.hidePictureCover();
        m_player.SetVideoRect(0, 0, frameWidth, frameHeight);
        m_host.setBannerAdsRunning(false);
    } else {
        PLAYINGSPOTADSCURRENTLY = false;
        if (Settings.CompressInterval > 0) m_host.setBannerAdsRunning(true);
        RestoreAfterInstructions(m_host, Instructions);
        m_host.EnableLogos();
        NoControlsItem = NoScrollItem = category == 9;
        if (category == 9) AdvanceScrollOnStart = false;
        else if (category == 8) AdvanceScrollOnStart = true;
        if (mediaExists(path + QStringLiteral(".ini")))
            ApplyItemInstructions(path + QStringLiteral(".ini"), m_host, Instructions);
    }

    QString storedTime;
    const PlaylistEntry top = QueueFile::read(QueueFile::currentPath(), 1, &storedTime);
    const QString name = top.File;
    Settings.FirstItemPlayTime = compactTime(top.Time);
    CurrentCategory = top.CAT;

    PlayLog::appendMediaLine(App.DataFolder, now(), category == 11, name, storedTime);
    m_host.startPlayTimers();

    const double till = Vb::roundHalfEven(top.To);
    double start = Vb::roundHalfEven(top.From + Settings.PlayPosition);
    if (start >= till) start = Vb::roundHalfEven(top.From);
    PLAYINGFILLER = false;

    QString reportType = QStringLiteral("MOV");
    if (category == 11) {
        reportType = QStringLiteral("ADV");
        if (m_host.onAirFlag() == 1) m_host.HideCONTROLS();
        m_host.yieldToEvents();
    } else if (Settings.ShowCrawlers == 1) {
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

    const QString scheduled = m_host.currentScheduledList();
    if (!scheduled.isEmpty()) m_host.setNowPlayingName(scheduled.toUpper());
    else if (name.size() < 9) m_host.setNowPlayingName(QStringLiteral("VIDEO TRACK"));
    else m_host.setNowPlayingName(titleOf(name).toUpper());

    const bool announced = Settings.TimeBasedPlayout == 1
        ? (Settings.ShowMovieNameCont == 1 || top.COMT == 1) && category != 11
        : Settings.ShowMovieNameCont == 1 && top.COMT == 1 && category != 11;
    if (announced) m_host.ShowMovieNameContinuous();
    else m_host.HideMovieNameContinuous();

    StartItemOnAir();

    if (App.EditionRadio == 1)
        m_player.SetTextLayer(overlayLayerTable().layer(OverlayLayers::AudioOnlyPlayingText),
            QStringLiteral("Playing : ") + name, 20, 400, QStringLiteral("Arial"), 30, false, false, 65280, -1, 0, 0);
    if (Settings.DoNotLogPlintor == 0) m_host.reportAsRun(name, reportType, Vb::Str(till));
    if (!SCROLLS_ALREADY_INITED && Settings.ShowCrawlers == 1 && (category < 10 || category > 100)) startScrollBand();
}

void PlayoutQueue::playEmptyQueue()
{
    if (Settings.TimeBasedPlayout == 1) return;
    if (Settings.LoopPlaylist == 1) {
        const QString saved = DataFiles::playlistBackup(App.DataFolder);
        if (mediaExists(saved) && QueueFile::count(saved) > 0) {
            copyOver(saved, QueueFile::currentPath());
            m_host.SHOWPLAYLIST();
            PlayTopVideo();
        }
        return;
    }
    m_host.HideWatchingBar();
    if (Settings.ShowCrawlers == 1) startScrollBand();
    else ScrollStartDone = true;
    m_host.EnableLogos();
    m_host.startGapToShowControls();
    const QString banner = DataFiles::bannerPicture(App.DataFolder);
    if (Settings.LiveAfterPLEnds == 1) {
        m_host.StartTV();
    } else if (mediaExists(banner)) {
        m_player.Open(banner, 0, 0, 0);
        m_player.Play();
    }
}

void PlayoutQueue::StartItemOnAir()
{
    m_host.SetAspectRatio();
    if (Settings.ChromaOnVideo) m_host.chromaOnVideo();
    else m_host.chromaOff();
    m_player.Play();
    const QString watermark = dataPath(Settings.LogoName5);
    if (!Settings.LogoName5.isEmpty() && Settings.ShowLogo5 == 1 && mediaExists(watermark))
        m_host.showWaterMark(watermark);
    m_host.setOnAirFlag(1);
    if (PLAYINGSPOTADSCURRENTLY) m_host.HideMagicBars();
    else if (Settings.ShowMagicBars == 1 && !m_host.magicBarsShowing()) m_host.showMagicBarsNow();
    m_host.startOnAirTimer();
    if (PLAYINGSPOTADSCURRENTLY) return;
    if (Settings.ShowCrawlers == 1 && m_host.textRollMark() == 0) m_host.yieldToEvents();
    if (!m_host.controlsShowing()) m_host.startGapToShowControls();
}

void PlayoutQueue::DeleteTopVideo()
{
    const QString queue = QueueFile::currentPath();
    const int count = QueueFile::count(queue);
    if (count == 0) return;
    Settings.PlayPosition = 0;
    try {
        QueueFile::popTop(queue);
    } catch (const RuntimeError& e) {
        SharedHelpers::ShowMessage(QStringLiteral("Error when Removing the Top Entry DTV") + Vb::Str(e.number()));
        return;
    }
    if (Settings.TimeBasedPlayout == 1 && count == 1) {
        m_host.ContinueWhatever();
        HandedToSchedule = true;
        return;
    }
    if (count == 1) m_host.hidePictureShield();
    StatusFiles::deletePoint(App.DataFolder);
    // The grid follows every pop while the operator window is up, also when
    // the output plays in the first display.
    if (Settings.TimeBasedPlayout == 0 && m_host.operatorWindowLoaded() == -1) m_host.SHOWPLAYLIST();
}

void PlayoutQueue::Cadmer1_MediaEnded()
{
    if (Settings.UseIPLive == 1 && App.EditionLive == 1 && !AdsInLive) {
        m_host.markStreamLost();
        return;
    }
    if (m_host.clipOverLive()) {
        m_host.stopVideoDuringLive();
        return;
    }
    m_host.stopPlayPoints();
    m_host.yieldToEvents();
    m_host.setMinutesLeft({});
    Settings.PlayPosition = 0;
    if (PLAYINGFILLER) {
        m_host.PlayFillers();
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
