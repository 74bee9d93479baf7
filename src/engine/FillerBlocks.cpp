#include "FillerBlocks.h"

#include "FeedsLink.h"
#include "FillerOrderList.h"
#include "Links.h"
#include "DistributionLink.h"
#include "LoudnessLink.h"
#include "MediaFolder.h"
#include "OnAirNotices.h"
#include "OperatorLink.h"
#include "OverlaysLink.h"
#include "PlayLog.h"
#include "PlayoutHost.h"
#include "PlayoutQueue.h"
#include "core/AppGlobals.h"
#include "core/Settings.h"
#include "media/Cadmer.h"
#include "platform/ErrorTrap.h"
#include "platform/Log.h"
#include "platform/RuntimeError.h"
#include "platform/SharedHelpers.h"
#include "platform/WinPath.h"

#include <QRandomGenerator>
#include <QTimer>

QList<qint32> FillerBlocks::FillerOrder;
qint32 FillerBlocks::FillerCount = 0;
qint32 FillerBlocks::FillerIndex = 0;
qint16 FillerBlocks::FillerFailures = 0;

namespace {

// The player control's "disconnected" error (0x80010108).
constexpr int PlayerDisconnected = -2147417848;
// A player that stays disconnected is retried at this pace, never nested.
constexpr int RetryPauseMs = 250;

}

FillerBlocks::FillerBlocks(Cadmer& player, PlayoutQueue& queue, PlayoutHost& host)
    : later(
        [this](std::function<void()> work) { QTimer::singleShot(RetryPauseMs, &m_context, std::move(work)); })
    , m_player(player)
    , m_queue(queue)
    , m_host(host)
{
}

void FillerBlocks::pointListAt(const QString& folder)
{
    // No filler folder set is no error: the list stays as it is.
    if (folder.trimmed().isEmpty()) return;
    fileFillers = listFolder(folder, App.MediaFilePattern);
    fillerFolder = folder;
    selectedFiller = -1;
}

void FillerBlocks::SetFillerPath(int fillno)
{
    if (fillno == 0) fillno = 10;
    QString folder;
    if (fillno == 100)
        folder = Settings.run.AdFolder;
    else if (fillno > 11)
        folder = m_queue.ExtraFolders.value(fillno - 100);
    else if (fillno > 0)
        folder = Settings.run.CategoryFolders[fillno];
    ErrorTrap::ignore(QStringLiteral("SetFillerPath"), [&] { pointListAt(folder); });
}

void FillerBlocks::MakeRandomChart2011()
{
    FillerIndex = 1;
    SetFillerPath(m_queue.FillerFolderNo);
    m_queue.NoScrollItem = m_queue.FillerFolderNo == 9;
    FillerCount = qint32(fileFillers.size());
    if (FillerCount > 0) MakeRandomNosList();
}

void FillerBlocks::MakeRandomNosList()
{
    FillerOrder.fill(0, FillerCount + 1);
    ShuffleFillerOrder(FillerCount, FillerOrder);
    randomList.clear();
    for (qint32 i = 0; i < FillerCount; ++i)
        randomList << fileFillers.value(FillerOrder[i]);
    FillerOrderList::show(fillerFolder, randomList);
}

void FillerBlocks::ShuffleFillerOrder(int count, QList<qint32>& order)
{
    // Seeded from the clock; the call count keeps two orders made within one
    // tick of the clock from coming out the same.
    static quint32 calls = 0;
    const quint64 clock = quint64(QDateTime::currentMSecsSinceEpoch());
    const quint32 seed[] = { quint32(clock), quint32(clock >> 32), ++calls };
    QRandomGenerator random(seed, seed + 3);
    for (int i = 0; i < count; ++i)
        order[i] = i;
    for (int i = count - 1; i >= 0; --i) {
        const int j = int(random.generateDouble() * i);
        std::swap(order[i], order[j]);
    }
}

void FillerBlocks::PlayFillers()
{
    if (FillerCount == 0 || fileFillers.isEmpty()) {
        SharedHelpers::ShowMessage(
            QStringLiteral("Default Filler Path not set or no videos in Filler Folder....."));
        return;
    }
    if (Settings.nowNext.ShowFillerNameCont == 0) m_host.HideMovieNameContinuous();
    FillerIndex += 1;
    if (FillerIndex > FillerCount) {
        FillerIndex = 1;
        MakeRandomChart2011();
        if (FillerCount == 0) return PlayFillers();
    }
    const qint32 index = FillerOrder.value(FillerIndex - 1);
    m_queue.PLAYINGSPOTADSCURRENTLY = false;
    if (Settings.scroll.CompressInterval > 0) m_host.setBannerAdsRunning(true);
    m_host.startPlayTimers();
    Links::call(&OperatorLink::hidePictureCover);
    if (Settings.playout.ShowMagicBars == 1 && Links::call(&OverlaysLink::MagicBarsAreShowing) == 0)
        Links::call(&OverlaysLink::showMagicBarsNow);
    // The chosen file plays even when it is the one already selected.
    selectedFiller = index;
    fileFillers_Click();
}

void FillerBlocks::fileFillers_Click()
{
    const QString file = fileFillers.value(selectedFiller);
    try {
        const QDateTime airedAt = m_queue.now();
        PlayLog::appendFillerLine(App.DataFolder, airedAt, fillerFolder, file);
        OnAirNotices::tellEntryStarted(file, {}, false, airedAt);
        if (Settings.playout.DoNotLogPlintor == 0)
            Links::call(&FeedsLink::reportAsRun, file.trimmed(), QStringLiteral("FIL"), QStringLiteral("1"));
        m_player.Open(fillerFolder + u'\\' + file, 0, 0, 0);
        Links::call(&LoudnessLink::entryOnAir, fillerFolder + u'\\' + file, file.trimmed());
        Links::call(&DistributionLink::entryOnAir, fillerFolder + u'\\' + file, 0.0, 0.0);
        Links::call(&OperatorLink::SetAspectRatio);
        m_player.Play();
        if (App.EditionRadio == 1)
            m_player.SetTextLayer(6, QStringLiteral("Playing : ") + file, 250, 400, QStringLiteral("Arial"),
                30, false, false, 65280, -1, 0, 0);
        Links::call(&OperatorLink::setOnAirFlag, 1);
        if (!m_queue.PLAYINGFILLER) m_host.startGapToShowControls();
        m_queue.PLAYINGFILLER = true;
        m_host.setNowPlayingName(PlayoutQueue::titleOf(file).toUpper());
        if (Settings.nowNext.ShowFillerNameCont == 1) m_host.ShowMovieNameContinuous();
    } catch (const RuntimeError& e) {
        if (e.number() != PlayerDisconnected) {
            qCWarning(logEngine) << "filler" << file << "did not start:" << e.number() << e.text();
            return;
        }
        FillerFailures += 1;
        if (FillerFailures == 100) {
            m_queue.FillerFolderNo = 10;
            MakeRandomChart2011();
        }
        playAfterFailure();
    }
}

void FillerBlocks::playAfterFailure()
{
    if (m_retryPending) return;
    m_retryPending = true;
    later([this] {
        m_retryPending = false;
        if (m_queue.PLAYINGFILLER || !m_queue.FillerStopAt.isNull())
            ErrorTrap::ignore(QStringLiteral("PlayFillers"), [this] { PlayFillers(); });
    });
}

void FillerBlocks::tmrFillerOver_Timer()
{
    if (m_ending) return;
    if (m_queue.now() < m_queue.FillerStopAt && !m_queue.FillerStartedLate) return;
    m_ending = true;
    m_queue.FillerStartedLate = false;
    // The player reports no end for the filler that the next entry's Open
    // cuts off, so there is no report to swallow: the next entry's own end
    // removes it as any other's does.
    m_queue.FillerStopAt = {};
    // Stopped before the next entry starts, which may be a block of its own.
    m_host.stopFillerTimer();
    m_host.yieldToEvents();
    m_queue.DeleteTopVideo();
    m_host.yieldToEvents();
    m_queue.PlayTopVideo();
    m_host.yieldToEvents();
    m_ending = false;
}
