#include "frmPlay.h"

#include "BlankLiveSlots.h"
#include "ComingUpList.h"
#include "DataFolderWatch.h"
#include "EventLoopWatchdog.h"
#include "FillerBlocks.h"
#include "MediaFolder.h"
#include "Links.h"
#include "ScheduleLink.h"
#include "NowNextBar.h"
#include "NowPlayingName.h"
#include "FeedsLink.h"
#include "LiveLink.h"
#include "MonitorLink.h"
#include "DistributionLink.h"
#include "NewsLink.h"
#include "OnAirNotices.h"
#include "OperatorLink.h"
#include "OverlaysLink.h"
#include "ScrollBandLink.h"
#include "OverlayLayerTable.h"
#include "PlayLog.h"
#include "PlayoutQueue.h"
#include "PollLines.h"
#include "ScheduledShutdown.h"
#include "core/AppGlobals.h"
#include "core/DataFiles.h"
#include "core/DebugCheckpoint.h"
#include "core/Settings.h"
#include "core/SettingsLoader.h"
#include "render/AnimatedGif.h"
#include "platform/ErrorTrap.h"
#include "media/Cadmer.h"
#include "platform/FileWriteQueue.h"
#include "platform/Log.h"
#include "render/FlashMovie.h"
#include "render/FlcPlayer.h"
#include "platform/RuntimeError.h"
#include "platform/SharedHelpers.h"
#include "platform/SystemPower.h"
#include "platform/VbValue.h"
#include "platform/WinPath.h"
#include "playlist/SessionState.h"

#include <QCoreApplication>
#include <QCursor>
#include <QDateTime>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <tuple>
#include <utility>

int frmPlay::OutputWindowLoaded = 0;

namespace {
QPointer<frmPlay> loadedWindow;
}

frmPlay* frmPlay::loaded() { return loadedWindow; }

namespace {

// The key colour of the animated logos' frames, RGB(16, 0, 16).
constexpr int KeyColour = 0x100010;
// Timed ads and clips over live, and the picture-in-picture clip.
constexpr int ClipLayer = 11;

int refHz()
{
    if (Settings.playout.RefHz == 0) Settings.playout.RefHz = 50;
    return Settings.playout.RefHz;
}

QTimer* timer(QObject* parent, int interval, bool singleShot = false)
{
    auto* t = new QTimer(parent);
    t->setInterval(interval);
    t->setSingleShot(singleShot);
    return t;
}

void paintBlack(QWidget* widget)
{
    widget->setAutoFillBackground(true);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, Qt::black);
    widget->setPalette(palette);
}

}

frmPlay::frmPlay(std::unique_ptr<Cadmer> player, std::unique_ptr<Cadmer> musicPlayer, QWidget* parent)
    : QWidget(parent)
    , m_player(std::move(player))
    , m_music(std::move(musicPlayer))
    , m_queue(std::make_unique<PlayoutQueue>(*m_player, *this))
    , m_watchdog(new EventLoopWatchdog(this))
    , m_dataFolderWatch(new DataFolderWatch(this))
{
    m_fillers = std::make_unique<FillerBlocks>(*m_player, *m_queue, *this);
    setObjectName(QStringLiteral("frmPlay"));
    setWindowFlag(Qt::FramelessWindowHint);
    tmrPlayPoints = timer(this, 1000);
    tmrSeconds = timer(this, 1000);
    Timer1 = timer(this, 60000);
    tmrForExiting = timer(this, 1000);
    tmrGapToShowControls = timer(this, 250, true);
    tmrFillerOver = timer(this, 1000);
    tmrBLANKorLIVE = timer(this, 60000);
    tmrBannerAds = timer(this, 1000);
    tmrTBVertAds = timer(this, 1000);
    tmrPOLL = timer(this, 15000);
    Timer4 = timer(this, 35000);
    tmrDCricket = timer(this, 100);
    // No timer handler may raise out of the event loop while on air.
    const auto every = [this](QTimer* t, const char* routine, auto handler) {
        ErrorTrap::connect(t, &QTimer::timeout, this, QStringLiteral("Unknown error ") + QLatin1String(routine),
            [this, handler] {
                if constexpr (std::is_member_function_pointer_v<decltype(handler)>) (this->*handler)();
                else handler();
            });
    };
    every(tmrPlayPoints, "TPP", &frmPlay::tmrPlayPoints_Timer);
    every(tmrSeconds, "TSEC", &frmPlay::tmrSeconds_Timer);
    every(Timer1, "TMR1", &frmPlay::Timer1_Timer);
    every(tmrForExiting, "TEXIT", &frmPlay::tmrForExiting_Timer);
    every(tmrGapToShowControls, "TGAP", &frmPlay::tmrGapToShowControls_Timer);
    every(tmrFillerOver, "TFOVER", &frmPlay::tmrFillerOver_Timer);
    every(tmrBLANKorLIVE, "TBLANK", &frmPlay::tmrBLANKorLIVE_Timer);
    every(tmrPOLL, "TPOLL", &frmPlay::tmrPOLL_Timer);
    every(Timer4, "TMR4", &frmPlay::Timer4_Timer);
    ErrorTrap::connect(tmrDCricket, &QTimer::timeout, this, QStringLiteral("Unknown error TDCRICKET"),
        [] { Links::call(&FeedsLink::tmrDCricket_Timer); });
    // The squeeze's interval cycle and the vertical ad schedule belong to the day schedule.
    for (auto [t, tag, member] : { std::tuple { tmrBannerAds, "TBANNER", &ScheduleLink::tmrBannerAds_Timer },
             std::tuple { tmrTBVertAds, "TTBVA", &ScheduleLink::tmrTBVertAds_Timer } })
        ErrorTrap::connect(t, &QTimer::timeout, this, QStringLiteral("Unknown error ") + QLatin1String(tag),
            [call = member] { Links::call(call); });

    lblVideo0 = new QLabel(this);
    lblVideo0->hide();
    lblTimeCount = new QLabel(this);
    lblTimeCount->setTextFormat(Qt::PlainText); // a count, set every second
    // Named, the count (never shown) is not announced to accessibility at each tick.
    lblTimeCount->setAccessibleName(QStringLiteral("Seconds on air"));
    lblTimeCount->hide();
    for (AnimatedGif*& gif : AniGIF1) {
        gif = new AnimatedGif(this);
        gif->setObjectName(QStringLiteral("AniGIF1"));
        gif->hide();
    }
    for (size_t i = 0; i < 4; ++i) {
        picLogoswf[i] = holder("picLogoswf");
        picInfoLine[i] = holder("picInfoLine");
    }
    for (QWidget*& box : FlashNewsBox)
        box = holder("FlashNewsBox");
    picMagicBar = holder("picMagicBar");
    picMagicBar2 = holder("picMagicBar2");
    picbanner = holder("picbanner");
    picPollswf = holder("picPollswf");
    shockPoll = flash("shockPoll", picPollswf);
    shockPoll->loadTemplate(FlashTemplate::Poll);
    shockPoll->setGeometry(0, 0, 200, 150);
    picCricketScore = holder("picCricketScore");
    picCricketScore->resize(140, 60);
    shockcricketscore = flash("shockcricketscore", picCricketScore);
    shockcricketscore->loadTemplate(FlashTemplate::CricketScore);
    shockcricketscore->setGeometry(0, 0, 140, 60);
    ShockwaveFlash1 = flash("ShockwaveFlash1", this);
    ShockwaveFlash1->loadTemplate(FlashTemplate::ComingUp);
    picBN = holder("picBN");
    picCaptionswf = holder("picCaptionswf");
    shCaptions = flash("shCaptions", picCaptionswf);
    shCaptions->loadTemplate(FlashTemplate::Caption);
    shCaptions->setGeometry(0, 0, 265, 66);
    shCaptions->Stop();
    PicShockwaveTimeBox = holder("PicShockwaveTimeBox");
    ShockwaveTimeBox = flash("ShockwaveTimeBox", PicShockwaveTimeBox);
    ShockwaveTimeBox->loadTemplate(FlashTemplate::ClockFace);
    ShockwaveTimeBox->setGeometry(0, 0, 108, 22);
    ShockwaveTimeBox->setWMode(QStringLiteral("transparent"));
    picYoureDecklink = holder("picYoureDecklink");
    shockYouAreBar = flash("shockYouAreBar", picYoureDecklink);
    PICtapi = holder("PICtapi");
    PICControls = holder("PICControls");
    Chanlive = holder("Chanlive");
    picFLCContainer = holder("picFLCContainer");
    MasFLCPlayer1 = new FlcPlayer(picFLCContainer);
    MasFLCPlayer1->setObjectName(QStringLiteral("MasFLCPlayer1"));
    picDeckLinkGraphic = holder("picDeckLinkGraphic");
    shockwaveDecklink = flash("shockwaveDecklink", picDeckLinkGraphic);
    picUCNSwf = holder("picUCNSwf");
    ShockUCN = flash("ShockUCN", picUCNSwf);
    picDirectCricketScore = holder("picDirectCricketScore");
    shockDirectScores = flash("shockDirectScores", picDirectCricketScore);
    shockDirectScores->loadTemplate(FlashTemplate::ScoreBar);
    shockDirectScores->move(8, 0);
    picDirectFB = holder("picDirectFB");

    m_player->widget()->setParent(this);
    m_player->widget()->setObjectName(QStringLiteral("Cadmer1"));
    m_music->widget()->setParent(this);
    m_music->widget()->hide();
    m_slots = std::make_unique<BlankLiveSlots>(*m_music, *m_queue, *this, *tmrBLANKorLIVE);
    ErrorTrap::connect(m_music.get(), &Cadmer::MediaEnded, this, QStringLiteral("Error when Playing the Next Music MP3"),
        [this] { m_slots->CadmerMP3_MediaEnded(); });
    m_nowPlaying = std::make_unique<NowPlayingName>(*m_player, *this, *shockYouAreBar, *picYoureDecklink);
    m_nowNextBar = std::make_unique<NowNextBar>(*m_nowPlaying, *m_queue, *this, *this, *shockYouAreBar, *lblVideo0);
    m_comingUp = std::make_unique<ComingUpList>(*m_player, *m_queue, *this, *this, *ShockwaveFlash1, ScrollState);
    every(m_nowPlaying->tmrYoureDecklink, "TYOURE", [this] { m_nowPlaying->tmrYoureDecklink_Timer(); });
    every(m_nowPlaying->tmrNowNextInout, "TNNIO", [this] { m_nowNextBar->tmrNowNextInout_Timer(); });
    every(m_nowNextBar->tmrBARSSHOW, "TBARS", [this] { m_nowNextBar->tmrBARSSHOW_Timer(); });
    every(m_comingUp->tmrFullCU, "TFULLCU", [this] { m_comingUp->tmrFullCU_Timer(); });
    ErrorTrap::connect(shockYouAreBar, &FlashMovie::FSCommand, this, QStringLiteral("Unknown error YOUBAR"),
        [this](const QString& command, const QString& args) { m_nowPlaying->shockYouAreBar_FSCommand(command, args); });
    ErrorTrap::connect(ShockwaveFlash1, &FlashMovie::FSCommand, this, QStringLiteral("Unknown error FLASHOVER"),
        [this](const QString& command, const QString& args) { m_comingUp->ShockwaveFlash1_FSCommand(command, args); });
    // While the coming-up list is on air the player holds its preview, whose
    // end is no entry's: the queue goes on at the list's own end.
    // A clip in the picture-in-picture box that ends is neither a timed ad nor a clip
    // over live: it keeps its last frame until the live panel's Stop, and the entry plays on.
    ErrorTrap::connect(m_player.get(), &Cadmer::MediaEnded, this, QStringLiteral("Error when Playing the Next Entry MEND"),
        [this] {
            if (m_player->endedLayer() == ClipLayer && !m_queue->AdsInLive
                && Links::call(&OperatorLink::ClipOverLive) != 1)
                return;
            if (!m_comingUp->tmrFullCU->isActive()) m_queue->Cadmer1_MediaEnded();
        });
    // One handler for several overlay families: the layer decides whose event it is.
    const auto passEnded = [](int layer) { Links::call(&OverlaysLink::LayerPassEnded, layer); };
    connect(m_player.get(), &Cadmer::LayerPassEnded, this, passEnded);
    connect(m_player.get(), &Cadmer::LayerScrollEnded, this, passEnded);
    // The now/next background is the output window's own; every other layer the overlays'.
    connect(m_player.get(), &Cadmer::SequenceEnded, this, [this](int layer) {
        bool own = false;
        ErrorTrap::ignore(QStringLiteral("NOWNEXTSEQ"), [&] { own = m_nowPlaying->sequenceEnded(layer); });
        if (!own) Links::call(&OverlaysLink::SequenceEnded, layer);
    });
}

frmPlay::~frmPlay()
{
    if (m_loaded) Form_Unload();
}

QWidget* frmPlay::holder(const char* name, QWidget* parent)
{
    auto* box = new QWidget(parent ? parent : this);
    box->setObjectName(QString::fromLatin1(name));
    box->hide();
    return box;
}

FlashMovie* frmPlay::flash(const char* name, QWidget* parent)
{
    auto* movie = new FlashMovie(parent);
    movie->setObjectName(QString::fromLatin1(name));
    return movie;
}


void frmPlay::checkpoint(const char* marker)
{
    DebugCheckpoint::write(App.DataFolder, Settings.playout.DebugVersion, QString::fromLatin1(marker));
}

// Steps 1 to 23 of the load: a missing folder behind a file list skips its
// step; any other error stops the load with a message.
bool frmPlay::loadSetUp()
{
    const auto steps = std::initializer_list<std::function<void()>> {
        [] { FillOverlayLayerTable(overlayLayerTable()); },
        [this] {
            Settings.news.Emline1Show = 0;
            Settings.news.Emline2Show = 0;
            ScrollEngineMode = QStringLiteral("CORVANE");
            for (QWidget* box : picLogoswf)
                paintBlack(box);
            for (QWidget* box : picInfoLine)
                paintBlack(box);
            // A session stopped during a break left the guard set: this one's first hide must hide.
            Session.OverlaysHidden = 0;
        },
        [this] { filInfoRTF[0] = listFolder(App.DataFolder + QStringLiteral("\\info1"), QStringLiteral("*.*")); },
        [this] { filInfoRTF[1] = listFolder(App.DataFolder + QStringLiteral("\\info2"), QStringLiteral("*.*")); },
        [this] { filInfoRTF[2] = listFolder(App.DataFolder + QStringLiteral("\\info3"), QStringLiteral("*.*")); },
        [this] { filInfoRTF[3] = listFolder(App.DataFolder + QStringLiteral("\\info4"), QStringLiteral("*.*")); },
        [this] {
            Links::call(&OverlaysLink::clearSessionMarks);
            picYoureDecklink->setGeometry(0, 0, 390, 130);
            paintBlack(picYoureDecklink);
            shockYouAreBar->setGeometry(0, 0, 390, 130);
            ShockwaveFlash1->Stop();
            paintBlack(picPollswf);
            PIPIsRrunning = 0;
            shockYouAreBar->setWMode(QStringLiteral("Transparent"));
        },
        [this] {
            App.OutputWidth = Vb::toLong(App.ScaleX * 800);
            App.OutputHeight = Vb::toLong(App.ScaleY * 600);
            resize(App.OutputWidth, App.OutputHeight);
            picFLCContainer->setGeometry(0, int(Settings.scroll.SCROLLTOP), int(App.ScaleX * 800), 250);
            ArrangeOverlayHolders();
            lblVideo0->clear();
            ScrollState = 0;
            m_queue->ScrollStartDone = m_queue->LiveSlotOnAir = false;
            m_queue->PLAYINGSPOTADSCURRENTLY = m_queue->SkipNextPop = false;
            m_queue->LoadExtraCategoryFolders();
        },
        [this] { m_slots->refreshMusicList(); },
        [this] {
            for (int i = 0; i < 4; ++i)
                FlashNewsBox[i]->resize(int(App.ScaleX * 800), FlashNewsBox[i]->height());
            picCaptionswf->resize(265, 66);
            m_queue->SCROLLS_ALREADY_INITED = false;
            m_music->widget()->hide();
            m_player->setInputInterlaced(1);
            m_player->widget()->move(0, 0);
            setPlayerMode();
            if (App.EditionStream == 1) {
                move(x(), 11520 / 15);
                hide();
                m_player->widget()->hide();
                m_player->widget()->resize(80, 60);
                App.OutputWidth = 80;
                App.OutputHeight = 60;
                m_player->setRefreshRate(refHz());
            }
            Links::call(&OperatorLink::showMonitorButton);
            m_player->widget()->move(0, m_player->widget()->y());
            m_queue->PLAYINGFILLER = false;
        },
        [this] { startPollBox(); },
        [this] {
            shockcricketscore->SetVariable(QStringLiteral("txtLine1"), QStringLiteral("CRICKET"));
            shockcricketscore->SetVariable(QStringLiteral("txtLine2"), QStringLiteral("SCORE"));
            Links::call(&NewsLink::RefreshInfoLines);
            // On a display of its own the output stays above everything; on
            // the operator's one display the operator's windows come to the
            // front when clicked.
            if (Session.OutputWindowActive == -1) setWindowFlag(Qt::WindowStaysOnTopHint);
            for (size_t i = 0; i < 4; ++i)
                AniGIF1[i]->setBackColor(KeyColour);
        },
        [this] { FileLogo[0] = listFolder(App.DataFolder + QStringLiteral("\\logos1"), QStringLiteral("*.bmp;*.swf;*.gif")); },
        [this] { FileLogo[1] = listFolder(App.DataFolder + QStringLiteral("\\logos2"), QStringLiteral("*.bmp;*.swf;*.gif")); },
        [this] { FileLogo[2] = listFolder(App.DataFolder + QStringLiteral("\\logos3"), QStringLiteral("*.bmp;*.swf;*.gif")); },
        [this] { FileLogo[3] = listFolder(App.DataFolder + QStringLiteral("\\logos4"), QStringLiteral("*.bmp;*.swf;*.gif")); },
        [] { Links::call(&OverlaysLink::SetIniLogoNames); },
    };
    for (const auto& step : steps) {
        try {
            step();
        } catch (const RuntimeError& e) {
            if (e.number() == Err::PathNotFound) continue;
            SharedHelpers::ShowMessage(QStringLiteral("Error when Loading the Output Window FLOAD") + Vb::Str(e.number()));
            Links::call(&OperatorLink::loadFailed);
            return false;
        }
    }
    return true;
}

void frmPlay::Form_Load()
{
    loadedWindow = this;
    m_loaded = true;
    m_unloaded = false;
    m_watchdog->start();
    Links::call(&LiveLink::attachOutputWindow, *this);
    Links::call(&MonitorLink::watchOutputWindow, *this);
    if (!loadSetUp()) return;
    Links::call(&DistributionLink::sessionStarted, Cadmer1());
    Timer1->start();
    m_nowNextBar->tmrBARSSHOW->start();
    // From here on a failing step is skipped.
    ErrorTrap::ignore(QStringLiteral("FLOAD"), [this] { m_fillers->pointListAt(Settings.run.CategoryFolders[10]); });
    ErrorTrap::ignore(QStringLiteral("FLOAD"), [this] {
        HideWatchingBar();
        F12Used = false;
        setCursor(Qt::BlankCursor);
        picbanner->setGeometry(0, 0, App.OutputWidth, App.OutputHeight);
        SetMoviePositionS();
    });
    ErrorTrap::ignore(QStringLiteral("FLOAD"), [this] {
        const bool quietEdition
            = App.EditionStream == 1 || App.EditionLive == 1 || App.EditionSports == 1 || App.EditionGame == 1;
        const QString& skin = Settings.nowNext.BarSkin;
        if (WinPath::fileExists(skin)) {
            shockYouAreBar->setMovie(WinPath::toLocal(skin));
        } else if (skin.trimmed().isEmpty()) {
            // No skin chosen: the bar stays empty, as the operator set it.
        } else if (skin.compare(DataFiles::defaultBarSkin(App.DataFolder), Qt::CaseInsensitive) == 0) {
            // The program's own skin, not yet laid in a fresh data folder: nothing the operator chose.
            static bool logged = false;
            if (!std::exchange(logged, true)) qCWarning(logEngine) << "the watching bar's own skin is missing:" << skin;
        } else if (!quietEdition) {
            SharedHelpers::ShowMessage(QStringLiteral("The Flash File ") + skin
                + QStringLiteral(" is missing... Please copy it to the Skins folder"));
        }
    });
    ErrorTrap::ignore(QStringLiteral("FLOAD"), [this] { loadClockBox(); });
    ErrorTrap::ignore(QStringLiteral("FLOAD"), [this] {
        FlashNewsBox[4]->move(Settings.positions.NEWSLINEBOXLEFT, Settings.positions.NEWSLINEBOXTOP);
        FlashNewsBox[5]->move(Settings.positions.NEWSLINEBOXLEFT, Settings.positions.NEWSLINEBOXTOP + FlashNewsBox[0]->height());
        if (Settings.scroll.TBVerticalAds == 1) tmrTBVertAds->start();
        paintBlack(this);
    });
    ErrorTrap::ignore(QStringLiteral("FLOAD"), [] { PlayLog::appendSessionHeader(App.DataFolder, QDateTime::currentDateTime()); });
    OnAirNotices::tellSessionStarted();
    ErrorTrap::ignore(QStringLiteral("FLOAD"), [this] {
        Links::call(&OperatorLink::setMinutesLeft, {});
        if (Settings.news.BnewsAutoStart == 1) {
            Links::call(&NewsLink::setBreakingNewsWanted, 1);
            Links::call(&NewsLink::ShowBreakingNews, 1);
        }
        if (App.EditionNews == 1 || App.EditionNewsPro == 1) m_player->setNewsOption(1);
        OutputWindowLoaded = 1;
    });
    if (Links::call(&OperatorLink::LiveSessionRequested)) Links::call(&LiveLink::LiveStart);
    else if (Settings.playout.TimeBasedPlayout == 0)
        startQueue();
    Links::call(&ScrollBandLink::SetUpScrollBand);
}

// The viewer poll, when the channel runs one: the movie's lines, the first
// score request, then the operator window's poll toggle puts it on air.
void frmPlay::startPollBox()
{
    if (Settings.nowNext.VANTREOID.isEmpty() || Settings.nowNext.ShowPolls != 1) return;
    const QStringList lines
        = PollLines::lines(Settings.nowNext.PollQn, Settings.nowNext.VANTREOID, Links::call(&OverlaysLink::PollShortCode));
    for (int i = 0; i < lines.size(); ++i)
        shockPoll->SetVariable(QStringLiteral("txtLine%1").arg(i + 1), lines[i]);
    tmrPOLL_Timer();
    tmrPOLL->start();
    // The toggle keeps the last session's state: cleared, so this press always shows the box.
    Links::call(&OperatorLink::setShockPoll_Visible, 0);
    Links::call(&OperatorLink::cmdSMSPoll_Click);
    shockPoll->GotoFrame(1);
    shockPoll->Play();
}

// The clock box: the skin movie when it is installed, its texts and their
// timer when the clock is wanted, then the box at the clock position,
// scaled to the output.
void frmPlay::loadClockBox()
{
    const QString skin = App.DataFolder + QStringLiteral("\\skins\\timebox\\timebox.swf");
    if (WinPath::fileExists(skin)) {
        ShockwaveTimeBox->setEmbedMovie(false);
        ShockwaveTimeBox->setMovie({});
        yieldToEvents();
        ShockwaveTimeBox->setMovie(WinPath::toLocal(skin));
        yieldToEvents();
        ShockwaveTimeBox->Play();
    }
    if (Settings.playout.ShowTimeBox == 1) {
        setClockTexts();
        Timer4->start();
        ShockwaveTimeBox->GotoFrame(1);
        ShockwaveTimeBox->Play();
    }
    PicShockwaveTimeBox->move(Settings.positions.CLOCKLEFT, Settings.positions.CLOCKTOP);
    if (App.EditionVideo == 1)
        ShockwaveTimeBox->resize(75, 240);
    else
        ShockwaveTimeBox->resize(Vb::toLong(ShockwaveTimeBox->width() * App.ScaleX),
            Vb::toLong(ShockwaveTimeBox->height() * App.ScaleY));
    PicShockwaveTimeBox->resize(ShockwaveTimeBox->size());
}

void frmPlay::setClockTexts()
{
    ShockwaveTimeBox->SetVariable(QStringLiteral("txttime"), Vb::ampmTime(QTime::currentTime()));
    yieldToEvents();
    const QString day = Vb::logDateName(QDate::currentDate()); // "07Mar2026"
    ShockwaveTimeBox->SetVariable(QStringLiteral("txtDate"), day.mid(2, 3) + u' ' + day.left(2));
    yieldToEvents();
}

void frmPlay::startQueue()
{
    ErrorTrap::show("Error when Starting the Playlist PTV", [this] { m_queue->PlayTopVideo(); });
}

void frmPlay::setPlayerMode()
{
    QWidget* video = m_player->widget();
    if (App.NativeResolutionMode == 1) {
        video->resize(int(App.VideoFrameWidth), int(App.VideoFrameHeight));
        m_player->setOutputMode(2);
        m_player->setAudioRouting(Settings.playout.RenderSoundCard != 0 ? 0 : 1);
        m_player->setRefreshRate(App.EditionHD == 1 ? refHz() : 25);
        m_player->setOutputOption(App.EditionHD != 1);
        m_player->setVolume(Settings.playout.DecklinkVol);
    } else {
        video->resize(800, 600);
        m_player->setOutputMode(0);
        m_player->setAudioRouting(0);
        m_player->setRefreshRate(refHz());
        m_player->setOutputOption(false);
        m_player->setVolume(100);
    }
}

void frmPlay::SetMoviePositionS()
{
    if (App.NativeResolutionMode == 1)
        m_player->widget()->resize(int(App.VideoFrameWidth), int(App.VideoFrameHeight));
    else
        m_player->widget()->resize(App.OutputWidth, App.OutputHeight);
    const bool standardWidth
        = App.EditionMovie == 1 || App.EditionMoviePlus == 1 || App.EditionVideo == 1 || App.EditionNews == 1;
    m_player->setReferenceWidth(standardWidth ? 720 : App.OutputWidth);
}

void frmPlay::ArrangeOverlayHolders()
{
    QWidget* video = m_player->widget();
    for (QWidget* box : AniGIF1)
        box->raise();
    for (QWidget* box : std::initializer_list<QWidget*> { picMagicBar, picMagicBar2, picbanner, video,
             shockPoll, picBN, shCaptions, PicShockwaveTimeBox, shockYouAreBar, PICtapi, PICControls, video,
             Chanlive, MasFLCPlayer1, picFLCContainer })
        box->raise();
    const int frameWidth = int(App.VideoFrameWidth);
    const int height = App.Resolution == 1920 ? qRound(106.875) : App.Resolution == 1280 ? 100 : 57;
    paintBlack(picDirectCricketScore);
    picDirectCricketScore->resize(App.Resolution == 1920 ? int(0.7 * frameWidth) : frameWidth, height);
    shockDirectScores->resize(App.Resolution == 1920 ? int(0.75 * frameWidth) : frameWidth, height);
    paintBlack(picDirectFB);
    picDirectFB->resize(191, 75);
}

int frmPlay::parkedCursorX(int cursorX, int screenWidth) { return cursorX > screenWidth ? screenWidth / 2 : -1; }

void frmPlay::ParkMouseCursor()
{
    if (App.EditionStream == 1 || App.NativeResolutionMode == 1) return;
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    const QPoint at = QCursor::pos();
    const int x = parkedCursorX(at.x(), screen->geometry().width());
    if (x >= 0) QCursor::setPos(x, at.y());
}

void frmPlay::Form_QueryUnload() { Links::call(&ScrollBandLink::requestScrollStop); }

void frmPlay::Form_Unload()
{
    if (m_unloaded) return;
    m_unloaded = true;
    Links::call(&MonitorLink::outputWindowUnloading);
    Links::call(&DistributionLink::sessionStopped);
    Links::call(&OverlaysLink::clearSessionMarks);
    Links::call(&ScheduleLink::sessionStopped); // the day schedule's timers end with the output
    // The logo settings go back to what chlogo.ini holds, read off the UI thread: Stop never waits for the drive.
    ErrorTrap::ignore(QStringLiteral("FUNLOAD"), [] { SettingsLoader::ReadLogoINIBehind(); });
    for (QTimer* t : { tmrPlayPoints, tmrSeconds, Timer1, tmrForExiting, tmrGapToShowControls, tmrFillerOver,
             tmrBLANKorLIVE, tmrBannerAds, tmrTBVertAds, tmrPOLL, Timer4, tmrDCricket,
             m_nowPlaying->tmrYoureDecklink, m_nowPlaying->tmrNowNextInout, m_nowNextBar->tmrBARSSHOW,
             m_comingUp->tmrFullCU, m_queue->tmrMediaBack })
        t->stop();
    Links::call(&OverlaysLink::stopOverlayTimers);
    checkpoint("CSS-10.A");
    const OverlayLayerTable& layers = overlayLayerTable();
    m_player->SetSequenceLayer(layers.layer(layers.NowNextBackground), {}, 0, 0, 0, 0, 0);
    for (auto entry : layers.InfoLineBackground)
        m_player->SetSequenceLayer(layers.layer(entry), {}, 0, 0, 0, 0, 0);
    if (Links::call(&NewsLink::BreakingNewsTemplateKind) == u"PNG")
        m_player->SetSequenceLayer(layers.layer(layers.BreakingNewsGraphic), {}, 0, 0, 0, 0, 0);
    checkpoint("CSS-10.B");
    Links::call(&OperatorLink::resetInfoLinesButton);
    checkpoint("CSS-10.C");
    m_player->Stop();
    checkpoint("CSS-10.D");
    Links::call(&OperatorLink::setOnAirFlag, 0);
    checkpoint("CSS-10.E");
    Links::call(&LiveLink::StopLive);
    checkpoint("CSS-10.F");
    Links::call(&FeedsLink::OffTheLine);
    checkpoint("CSS-10.G");
    Links::call(&NewsLink::setBreakingNewsWanted, 0);
    Session.ClipOverLive = 0; // no clip plays over live without the output
    ErrorTrap::ignore(QStringLiteral("FUNLOAD"), [] {
        PlayLog::appendSessionFooter(App.DataFolder, QDateTime::currentDateTime(), App.EditionDisplayName);
    });
    OnAirNotices::tellSessionStopped();
    Links::call(&OperatorLink::setOutputWindowActive, 0);
    OutputWindowLoaded = 0;
    checkpoint("CSS-10.H");
    Links::call(&ScrollBandLink::StopScrollGraphics);
    if (loadedWindow == this) loadedWindow = nullptr;
    checkpoint("CSS-10.I");
    checkpoint("CSS-10.J");
    m_watchdog->stop();
    // The session's last lines and status files are on disk before the window
    // goes, unless the drive stalls: then they wait in the writer, and the
    // program's end keeps them beside. The bound is the UI thread's budget of a step.
    if (!FileWriteQueue::drainWithin(std::chrono::milliseconds(100)))
        qCWarning(logEngine).noquote() << "the session's last writes wait for their drive";
}

void frmPlay::unloadWindow()
{
    Form_QueryUnload();
    Form_Unload();
    hide();
    deleteLater();
}

// Each file is rewritten when its number changes, and whenever anything in
// the data folder changed since the tick before (the file may have gone or
// been written over); so is the next entry cued again.
void frmPlay::tmrPlayPoints_Timer()
{
    if (m_dataFolderWatch->dataFolder() != App.DataFolder)
        m_dataFolderWatch->watch(App.DataFolder,
            { DataFiles::resumePoint(App.DataFolder), DataFiles::audioLevel(App.DataFolder),
                DataFiles::currentPlaylist(App.DataFolder) });
    const bool folderTouched = m_dataFolderWatch->takeChange();
    const double position = m_player->Position();
    const auto point = qint64(Vb::roundHalfEven(position));
    if (folderTouched || m_pointWritten != point) {
        m_pointWritten.reset();
        ErrorTrap::ignore(QStringLiteral("PLAYPOINTS"), [this, position] {
            m_pointWritten = StatusFiles::writePoint(App.DataFolder, position);
        });
    }
    Settings.run.PlayPosition = qint32(point);
    int left = 0, right = 0;
    m_player->GetAudioLevels(left, right);
    const qint64 level = 2LL * left + 2LL * right;
    if (folderTouched || m_levelWritten != level) {
        m_levelWritten.reset();
        ErrorTrap::ignore(QStringLiteral("AULEVEL"), [this, left, right, level] {
            StatusFiles::writeAudioLevel(App.DataFolder, left, right);
            m_levelWritten = level;
        });
    }
    // The operator may have changed what comes next.
    m_queue->cueNext(folderTouched);
}

// The cursor is parked when it moves (on the output window), not looked up every second.
void frmPlay::tmrSeconds_Timer()
{
    lblTimeCount->setText(QString::number(qint64(Vb::roundHalfEven(Vb::Val(lblTimeCount->text()))) + 1));
}

void frmPlay::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (QWindow* window = windowHandle()) window->installEventFilter(this);
}

bool frmPlay::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == windowHandle() && (event->type() == QEvent::MouseMove || event->type() == QEvent::Enter))
        ParkMouseCursor();
    return QWidget::eventFilter(watched, event);
}

void frmPlay::Timer1_Timer()
{
    checkScheduledShutdown(QTime::currentTime(), Settings.playout.ShutPCTime, Settings.playout.ShutSWTime, SystemPower::current());
}

void frmPlay::tmrForExiting_Timer()
{
    tmrForExiting->stop();
    unloadWindow();
}

void frmPlay::tmrPOLL_Timer() { Links::call(&OverlaysLink::tmrPOLL_Timer); }

void frmPlay::Timer4_Timer() { setClockTexts(); }

// The delayed re-show of the overlays; an entry of the no-scroll folder keeps them hidden.
void frmPlay::tmrGapToShowControls_Timer()
{
    tmrGapToShowControls->stop();
    tmrGapToShowControls->setInterval(250);
    yieldToEvents();
    if (!m_queue->NoControlsItem) Links::call(&OverlaysLink::ShowCONTROLS);
}

// PlayoutHost: what the output window does itself.
void frmPlay::showOutputWindow()
{
    if (!isVisible() && App.EditionStream != 1) show();
}
void frmPlay::setCurrentTitle(const QString& title) { lblVideo0->setText(title); }
void frmPlay::setNowPlayingName(const QString& name) { m_nowPlaying->Label1->setText(name); }
void frmPlay::HideMovieNameContinuous() { m_nowPlaying->HideMovieNameContinuous(); }
void frmPlay::ShowMovieNameContinuous() { m_nowPlaying->ShowMovieNameContinuous(); }
void frmPlay::ShowComingBAR() { m_nowNextBar->ShowComingBAR(); }
void frmPlay::HideWatchingBar() { m_nowPlaying->HideWatchingBar(); }
void frmPlay::startPlayTimers()
{
    lblTimeCount->setText(QString::number(Settings.run.PlayPosition));
    tmrPlayPoints->start();
    tmrSeconds->start();
}
void frmPlay::stopPlayPoints() { tmrPlayPoints->stop(); }
void frmPlay::yieldToEvents() { QCoreApplication::processEvents(); }
void frmPlay::stopMusic() { m_music->Stop(); }
void frmPlay::startFillerTimer(const QString& stopTime)
{
    fillerStopTime = stopTime;
    tmrFillerOver->start();
}
void frmPlay::stopFillerTimer()
{
    tmrFillerOver->stop();
    fillerStopTime = QStringLiteral("00:00:00");
}
void frmPlay::tmrFillerOver_Timer() { m_fillers->tmrFillerOver_Timer(); }
void frmPlay::tmrBLANKorLIVE_Timer() { m_slots->tmrBLANKorLIVE_Timer(); }
void frmPlay::startBlankOrLiveTimer() { tmrBLANKorLIVE->start(); }
void frmPlay::startGapToShowControls() { tmrGapToShowControls->start(); }
void frmPlay::setBannerAdsRunning(bool running)
{
    if (running) tmrBannerAds->start();
    else tmrBannerAds->stop();
}
