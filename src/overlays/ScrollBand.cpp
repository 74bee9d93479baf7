#include "ScrollBand.h"

#include "OperatorScrollPanel.h"
#include "ScrollAdLog.h"
#include "ScrollSkips.h"
#include "SignagePlayer.h"
#include "core/AppGlobals.h"
#include "core/Settings.h"
#include "engine/FeedsLink.h"
#include "engine/Links.h"
#include "engine/OverlayLayerTable.h"
#include "engine/PlayoutQueue.h"
#include "engine/frmPlay.h"
#include "render/AnimatedGif.h"
#include "media/Cadmer.h"
#include "platform/DamagedFile.h"
#include "platform/ErrorTrap.h"
#include "render/FlashMovie.h"
#include "render/FlcPlayer.h"
#include "platform/Log.h"
#include "platform/RuntimeError.h"
#include "platform/SafeFileName.h"
#include "platform/SharedHelpers.h"
#include "platform/VbValue.h"
#include "platform/WinPath.h"
#include "playlist/SessionState.h"

#include <QCoreApplication>
#include <QTextDocument>
#include <QTimer>
#include <utility>

namespace {

void yield() { QCoreApplication::processEvents(); }

QString fileEnding(const QString& name) { return name.trimmed().right(2).toUpper(); }

}

ScrollBand::ScrollBand(frmPlay& window)
    : QObject(&window)
    , m_window(window)
    , m_text(std::make_unique<QTextDocument>())
    , m_signage(new SignagePlayer(this))
{
    setObjectName(QStringLiteral("ScrollBand"));
    now = [] { return QDateTime::currentDateTime(); };
    BandTop = Settings.scroll.SCROLLTOP;
    const auto timer = [this](int interval, const char* routine, void (ScrollBand::*handler)()) {
        auto* t = new QTimer(this);
        t->setInterval(interval);
        ErrorTrap::connect(t, &QTimer::timeout, this,
            QStringLiteral("Unknown error ") + QLatin1String(routine),
            [this, handler] { (this->*handler)(); });
        return t;
    };
    tmrForScrollStart = timer(4000, "TFSS", &ScrollBand::tmrForScrollStart_Timer);
    TmrWaitAminute = timer(1000, "TWAM", &ScrollBand::TmrWaitAminute_Timer);
    timer1playad = timer(1000, "T1PA", &ScrollBand::timer1playad_Timer);
    tmrForSWFBanners = timer(100, "TSWFB", &ScrollBand::tmrForSWFBanners_Timer);
    tmrScrollGraphicswf = timer(100, "TSGS", &ScrollBand::tmrScrollGraphicswf_Timer);
    tmrShockUCN = timer(100, "TSUCN", &ScrollBand::tmrShockUCN_Timer);
    tmrForENDswfUCN = timer(100, "TEUCN", &ScrollBand::tmrForENDswfUCN_Timer);
    tmrFLCPush = timer(100, "TFLC", &ScrollBand::tmrFLCPush_Timer);
    tmrCheckForTBScrolls = timer(1000, "TCTBS", &ScrollBand::tmrCheckForTBScrolls_Timer);
    tmrRefreshScala = timer(100, "TRSC", &ScrollBand::tmrRefreshScala_Timer);
    tmrPlintorForScroll = timer(1000, "TPFS", &ScrollBand::tmrPlintorForScroll_Timer);
    ErrorTrap::connect(window.MasFLCPlayer1, &FlcPlayer::End, this, QStringLiteral("Unknown error FLCEND"),
        [this] { MasFLCPlayer1_End(); });
    ErrorTrap::connect(window.MasFLCPlayer1, &FlcPlayer::SizeChanged, this,
        QStringLiteral("Unknown error FLCSIZE"), [this] { MasFLCPlayer1_SizeChanged(); });
    ErrorTrap::connect(window.AniGIF1[4], &AnimatedGif::FrameChanged, this,
        QStringLiteral("Unknown error AGIF"), [this] { UpdateANIGIF(); });
    // The scroll GIF's transparent pixels carry the key colour the band hands the player.
    window.AniGIF1[4]->setBackColor(0xC6C3C6);
}

ScrollBand::~ScrollBand() = default;

ScrollBand* ScrollBand::of(frmPlay* window)
{
    if (!window) return nullptr;
    if (auto* band = window->findChild<ScrollBand*>(QString(), Qt::FindDirectChildrenOnly)) return band;
    return new ScrollBand(*window);
}

Cadmer& ScrollBand::player() { return m_window.Cadmer1(); }
PlayoutQueue& ScrollBand::queue() { return m_window.queue(); }
int ScrollBand::layer24() const { return overlayLayerTable().layer(overlayLayerTable().ScrollText); }
int ScrollBand::layer25() const { return overlayLayerTable().layer(overlayLayerTable().ScrollGraphic); }
QString ScrollBand::adsFolder() const { return App.DataFolder + QStringLiteral("\\ads\\"); }

// The session's group file; a name that is not a bare file name names no group.
QString ScrollBand::groupPath() const
{
    const QString name = Settings.scroll.ScrollFileForSession.trimmed();
    if (!SafeFileName::isBare(name)) return {};
    return App.DataFolder + QStringLiteral("\\scripts\\") + name;
}

// The scroll start at each entry; it starts no ad itself.
void ScrollBand::tmrForScrollStart_Timer()
{
    if (queue().NoScrollItem) {
        OperatorScrollPanel::releaseCover();
        HideScrollsOnly();
        return;
    }
    if (queue().AdvanceScrollOnStart) {
        queue().AdvanceScrollOnStart = false;
        SkipToNextAD();
    }
    tmrForScrollStart->stop();
    if (Settings.scroll.TimeBasedScrolls == 1) {
        ScrollBandStarted = true;
        m_window.ScrollEngineMode = QStringLiteral("CORVANE");
        OperatorScrollPanel::setScrollButtonsEnabled(false);
        OperatorScrollPanel::releaseCover();
        tmrCheckForTBScrolls->start();
        return;
    }
    ScrollBandStarted = true;
    m_window.ScrollState = 1;
    const QString ending = fileEnding(Settings.scroll.ScrollFileForSession);
    if (ending == u"SC") {
        m_window.ScrollEngineMode = QStringLiteral("CORVANE");
        if (Session.OutputWindowActive == -1) {
            ScrollAdsActive = -1;
            OperatorScrollPanel::releaseCover();
        }
    }
    if (ending == u"CB" && SignagePlayerLaunched == 0) LoadScala();
}

void ScrollBand::TmrWaitAminute_Timer()
{
    TmrWaitAminute->stop();
    if (Settings.scroll.TimeBasedScrolls == 1) return;
    if (fileEnding(Settings.scroll.ScrollFileForSession) == u"CB" || queue().NoScrollItem) return;
    OpenScriptFile();
}

void ScrollBand::OpenScriptFile()
{
    ScrollRecordCount = ScrollAdFiles::get().groupRecordCount(groupPath());
    if (ScrollRecordCount > 0) {
        ScrollCurrentRecord = 2;
        int record = 2;
        GotoAdRecordInScriptFile(record);
        return;
    }
    SharedHelpers::ShowMessage(QStringLiteral("There are No ads in the file ")
        + Settings.scroll.ScrollFileForSession
        + QStringLiteral("\rPlease Stop this session and select some other file.... "));
    Settings.scroll.ShowCrawlers = 0;
}

// Plays `record`, or the first ad after it that can play. Ads out of their
// dates, damaged records, empty or missing ad files and names that are no
// bare file names are skipped without a log line; once as many have been
// skipped in a row as the group has records, the band stays empty with a
// message that says why (the time-barred one when the ads are out of their
// dates), and the next attempt looks through the group afresh.
void ScrollBand::GotoAdRecordInScriptFile(int& record)
{
    const QString path = groupPath();
    const QDate today = now().date();
    TimeBarredSkips = 0;
    ScrollSkips skips;
    // Counted as the walk starts and after the last record: nothing else
    // changes the group while the walk holds the thread.
    bool counted = false;
    for (;;) {
        stopFlashWatchers();
        player().SetSequenceLayer(layer25(), {}, 0, 0, 0, 0, 0);
        ScrollGroupEntry entry;
        bool due = false;
        try {
            if (!std::exchange(counted, true))
                ScrollRecordCount = ScrollAdFiles::get().groupRecordCount(path);
            if (skipsExhausted(skips)) return;
            if (ScrollRecordCount < record || record == 0) record = 2;
            ScrollCurrentRecord = record;
            entry = ScrollAdFiles::get().groupEntry(path, record);
            due = playable(entry, today);
        } catch (const RuntimeError& e) {
            // A group that cannot be read keeps the output on air: the message once, and the band waits.
            qCWarning(logOverlays) << "Scroll group" << path << "record" << record << "error" << e.number();
            SharedHelpers::ShowMessage(
                ScrollSkips::unreadableGroup(Settings.scroll.ScrollFileForSession.trimmed()));
            return;
        }
        if (due) {
            try {
                playRecord(entry);
                return;
            } catch (const RuntimeError& e) {
                qCWarning(logOverlays)
                    << "Scroll ad" << entry.AdFile << "could not start, error" << e.number();
                counted = false; // its start may have let the group change
            }
        }
        ++TimeBarredSkips;
        skips.note(entry, today);
        // The next record, as SkipToNextAD takes it; after the last the group is counted again.
        player().SetLayerAlpha(layer25(), 0);
        player().SetLayerAlpha(layer24(), 0);
        if (++ScrollCurrentRecord > ScrollRecordCount) {
            ScrollCurrentRecord = 2;
            counted = false;
        }
        record = ScrollCurrentRecord;
    }
}

// A Flash ad holds the band for its whole pass; a header that claims a
// pass longer than any ad runs (65,535 frames: most of an hour), or more
// frames than the movie holds, is damaged.
bool ScrollBand::flashPassFits(const QString& path)
{
    const FlashMovieInfo movie = FlashMovieInfo::fromFile(WinPath::toLocal(path));
    if (!movie.framesFit()) {
        DamagedFile::report(logOverlays(), path,
            QStringLiteral("claims %1 frames, more than its tags hold; left out").arg(movie.frameCount));
        return false;
    }
    if (movie.passSeconds() <= LongestFlashPassSeconds) return true;
    DamagedFile::report(logOverlays(), path,
        QStringLiteral("claims %1 frames, a pass of %2 minutes; left out")
            .arg(movie.frameCount)
            .arg(int(movie.passSeconds() / 60)));
    return false;
}

bool ScrollBand::skipsExhausted(const ScrollSkips& skips)
{
    if (TimeBarredSkips < ScrollRecordCount) return false;
    const QString folder = adsFolder().chopped(1);
    bool folderThere = false;
    ErrorTrap::ignore(QStringLiteral("ADSFOLDER"), [&] { folderThere = WinPath::folderExists(folder); });
    SharedHelpers::ShowMessage(
        skips.message(Settings.scroll.ScrollFileForSession.trimmed(), folder, folderThere));
    return true;
}

// Whether the record's ad can start: due today, its file there and
// something in it to show. A strip ad's layout and text are read here.
bool ScrollBand::playable(const ScrollGroupEntry& entry, const QDate& today)
{
    if (!entry.dueOn(today)) return false;
    const QString name = entry.AdFile.trimmed();
    const QString ending = fileEnding(name);
    if (!SafeFileName::isBare(name) || (ending != u"AD" && ending != u"LC" && ending != u"WF")) {
        qCWarning(logOverlays) << "Scroll ad skipped, not an ad file of the ads folder:" << name;
        return false;
    }
    const QString path = adsFolder() + name;
    if (ending != u"AD") {
        if (!WinPath::fileExists(path)) {
            qCWarning(logOverlays) << "Scroll ad skipped, its file is missing:" << path;
            return false;
        }
        return ending != u"WF" || flashPassFits(path);
    }
    try {
        Ad = ScrollAdFiles::get().readStripAd(path);
    } catch (const RuntimeError& e) {
        qCWarning(logOverlays) << "Scroll ad skipped, its file cannot be read:" << path << e.number();
        return false;
    }
    if (Ad.records == 0) {
        qCWarning(logOverlays) << "Scroll ad skipped, its file is missing or empty:" << path;
        return false;
    }
    PrepareTextAd(name);
    if (AdHasNoGraphics == 1 && JPGScrollFile.isEmpty() && AdHasNoText == 1) {
        qCWarning(logOverlays) << "Scroll ad skipped, it has neither graphic nor text:" << path;
        return false;
    }
    return true;
}

void ScrollBand::playRecord(const ScrollGroupEntry& entry)
{
    TimeBarredSkips = 0;
    const QString name = entry.AdFile.trimmed();
    if (Settings.playout.DoNotLogPlintor != 1) {
        PlintorAdName = name;
        tmrPlintorForScroll->start();
    }
    ErrorTrap::ignore(QStringLiteral("SCROLLLOG"), [&] { ScrollAdLog::append(App.DataFolder, now(), name); });
    const QString ending = fileEnding(name);
    if (ending == u"AD") {
        HideStripAdBoxes();
        startStripAd();
    } else if (ending == u"LC") {
        startFlcAd(name);
    } else {
        startFlashAd(name);
    }
}

void ScrollBand::tmrPlintorForScroll_Timer()
{
    tmrPlintorForScroll->stop();
    Links::call(&FeedsLink::reportAsRun, PlintorAdName, QStringLiteral("SCR"), Vb::Str(60));
}

// The record after the current one, 2 after the last.
void ScrollBand::advanceRecord()
{
    if (++ScrollCurrentRecord > ScrollRecordCount) ScrollCurrentRecord = 2;
}

void ScrollBand::clearBandLayers()
{
    player().SetLayerAlpha(layer24(), 0);
    player().SetLayerAlpha(layer25(), 0);
}

void ScrollBand::stopFlashWatchers()
{
    // A late tick of the ad before cannot touch the next one.
    timer1playad->stop();
    tmrScrollGraphicswf->stop();
    tmrForSWFBanners->stop();
    tmrShockUCN->stop();
    tmrForENDswfUCN->stop();
}

void ScrollBand::SkipToNextAD()
{
    player().SetLayerAlpha(layer25(), 0);
    player().SetLayerAlpha(layer24(), 0);
    if (++ScrollCurrentRecord > ScrollRecordCount) {
        ScrollCurrentRecord = 2;
        OpenScriptFile();
        return;
    }
    int record = ScrollCurrentRecord;
    GotoAdRecordInScriptFile(record);
}

void ScrollBand::PUSH2NEXTSCROLL()
{
    advanceRecord();
    player().SetSequenceLayer(layer25(), {}, 0, 0, 0, 0, 0);
    clearBandLayers();
    if (Settings.scroll.TimeBasedScrolls == 1) {
        stopFlashWatchers();
        stopScrollGif();
        return;
    }
    int record = ScrollCurrentRecord;
    GotoAdRecordInScriptFile(record);
}

void ScrollBand::PlayNextFLC()
{
    advanceRecord();
    int record = ScrollCurrentRecord;
    GotoAdRecordInScriptFile(record);
}

// At second 00 of each minute: the first due ad whose play time is this minute.
void ScrollBand::tmrCheckForTBScrolls_Timer()
{
    const QDateTime at = now();
    if (at.time().second() != 0) return;
    const QString key = at.time().toString(QStringLiteral("HH:mm")) + QStringLiteral(":00");
    const QString path = groupPath();
    ScrollRecordCount = ScrollAdFiles::get().groupRecordCount(path);
    if (ScrollRecordCount == 0) {
        tmrCheckForTBScrolls->stop();
        return;
    }
    for (int record = 2; record <= ScrollRecordCount; ++record) {
        const ScrollGroupEntry entry = ScrollAdFiles::get().groupEntry(path, record);
        if (entry.PlayTime.trimmed() == key && entry.dueOn(at.date())) {
            GotoAdRecordInScriptFile(record);
            return;
        }
    }
}

void ScrollBand::HideScrollsOnly()
{
    if (Settings.scroll.TimeBasedScrolls == 1 || Settings.scroll.ShowCrawlers == 0) return;
    if (m_window.ScrollEngineMode == u"SCALA") {
        m_signage->hideWindow();
        yield();
        m_window.ScrollState = 2;
        return;
    }
    m_window.picFLCContainer->hide();
    tmrFLCPush->stop();
    clearBandLayers();
    SupressScroll = 1;
    if (ScrollBandReady == 1) {
        yield();
        StopScrollsForAds();
        m_window.ScrollState = 2;
    }
}

void ScrollBand::ShowScrollsOnly()
{
    if (Settings.scroll.TimeBasedScrolls == 1) {
        m_window.ScrollState = 1;
        return;
    }
    if (Settings.scroll.ShowCrawlers == 0 || ScrollsStoppedByOperator == 1) return;
    if (m_window.ScrollEngineMode == u"SCALA") {
        m_window.ScrollState = 1;
        placeSignagePlayer();
        OperatorScrollPanel::releaseCover();
    } else {
        // Before the band's first ad there is nothing to play again: it is on its way.
        if (ScrollCurrentRecord >= 2) StartScrollsAfterAds();
        SupressScroll = 0;
        m_window.ScrollState = 1;
    }
    OperatorScrollPanel::setScrollButtonCaption(QStringLiteral("Stop"));
}

void ScrollBand::StopScrollsForAds()
{
    timer1playad->stop();
    tmrForSWFBanners->stop();
    m_window.ShockUCN->Stop();
    yield();
    stopScrollGif();
    yield();
    tmrShockUCN->stop();
    ScrollStopRequest = -1;
}

// The ad a break cut plays again from its start.
void ScrollBand::StartScrollsAfterAds()
{
    if (Settings.scroll.ShowCrawlers == 0) return;
    ScrollStopRequest = 0;
    --ScrollCurrentRecord;
    SkipToNextAD();
}

void ScrollBand::SkeySPressed()
{
    if (Settings.scroll.ShowCrawlers != 1) return;
    if (ScrollsRunning) {
        OperatorScrollPanel::setScrollButtonCaption(QStringLiteral("Start"));
        ScrollStopRequest = -1;
        ScrollsStoppedByOperator = 1;
        SupressScroll = 1;
        timer1playad->stop();
        tmrForSWFBanners->stop();
        HideScrollsOnly();
        ScrollsRunning = false;
        return;
    }
    OperatorScrollPanel::setScrollButtonCaption(QStringLiteral("Stop"));
    ScrollsStoppedByOperator = 0;
    ScrollStopRequest = 0;
    ScrollsRunning = true;
    SkipToNextAD();
}

void ScrollBand::StopAllTimers()
{
    for (QTimer* t :
        { tmrCheckForTBScrolls, tmrForSWFBanners, tmrScrollGraphicswf, TmrWaitAminute, timer1playad }) {
        t->stop();
        yield();
    }
}

void ScrollBand::EndPlayAdForm()
{
    ScrollStopRequest = -1;
    // The band's part of the session is over; the operator's Stop waits for this.
    ScrollAdsActive = 0;
    m_window.tmrForExiting->start();
}

// The output window is unloading: nothing of the band may run on.
void ScrollBand::StopScrollGraphics()
{
    for (QTimer* t : findChildren<QTimer*>(QString(), Qt::FindDirectChildrenOnly))
        t->stop();
    m_window.ScrollState = 2;
    ScrollAdsActive = 0;
    StopSignagePlayer();
}

void ScrollBand::requestScrollStop()
{
    ScrollStopRequest = -1;
    TextRollMark = -1;
    OutputWindowClosing = -1;
}

bool ScrollBand::layerPassEnded(int layer)
{
    if (layer != layer24()) return false;
    if (SupressScroll == 0) PUSH2NEXTSCROLL();
    return true;
}

bool ScrollBand::sequenceEnded(int layer)
{
    if (layer != layer25()) return false;
    player().SetSequenceLayer(layer25(), {}, 0, 0, 0, 0, 0);
    if (SupressScroll == 0) StartScrollnowx();
    return true;
}
