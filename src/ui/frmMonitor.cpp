/*
 * Shows a small topmost monitor of the output: a thumbnail area the player draws into, two audio
 * level bars and a memory readout. ShowMonitor keeps one window per player and hands it the
 * thumbnail widget; the edition flags then decide the window's size and which timers run. One
 * timer polls the player for levels and the other refreshes the memory text. Closing the window
 * detaches it from the player.
 */
#include "ui/frmMonitor.h"

#include "core/AppGlobals.h"
#include "media/Cadmer.h"
#include "ui/ColorMath.h"
#include "ui/ControlColor.h"
#include "ui/WindowIcon.h"
#include "ui/frmMonitorBars.h"

#include <QCloseEvent>
#include <QFont>
#include <QLabel>
#include <QPalette>
#include <QTimer>
#include <algorithm>
#include <exception>

namespace {

// Turns null by itself when the window is deleted, so a stale monitor is not reused.
QPointer<frmMonitor> loadedMonitor;

// Converts at 15 twips to the pixel, rounding to the nearest: 960 gives 64 and 200 gives 13.
int px(int twips) { return qRound(twips / 15.0); }

constexpr int thumbnailWidth = 273;
constexpr int barWidth = 8;
constexpr int barHeight = 200;
constexpr int widthWithBars = 293; // the thumbnail, a gap and the two bars


QLabel* stripLabel(QWidget* parent, const QString& text)
{
    auto* label = new QLabel(text, parent);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor(0, 255, 0));
    label->setPalette(palette);
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(8.25);
    label->setFont(font);
    return label;
}

// A bright bar with its dim cover hanging from the top.
QLabel* levelBar(QWidget* parent, int left, QLabel*& cover)
{
    auto* bar = new QLabel(parent);
    bar->setGeometry(left, 0, barWidth, barHeight);
    bar->setPixmap(MonitorBarPicture(false));
    cover = new QLabel(bar);
    ControlColor::setBackColor(cover, CPICKERmodColor::RGB(255, 0, 0));
    cover->setPixmap(MonitorBarPicture(true));
    // Top alignment keeps the dim picture still while the cover is shortened, so the bright bar
    // beneath is uncovered from the bottom upwards.
    cover->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    cover->setGeometry(0, 0, barWidth, barHeight);
    return bar;
}

// Only a flag of exactly 1 counts as set.
bool anySet(std::initializer_list<qint16> flags)
{
    return std::any_of(flags.begin(), flags.end(), [](qint16 flag) { return flag == 1; });
}

} // namespace

frmMonitor::frmMonitor(Cadmer* outputPlayer, WorkingSetSource memory, QWidget* parent)
    : QWidget(parent,
        Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
            | Qt::WindowStaysOnTopHint)
    , m_player(outputPlayer)
    , m_memory(std::move(memory))
{
    setObjectName(QStringLiteral("frmMonitor"));
    setWindowTitle(QStringLiteral("Corvane Monitor"));
    ControlColor::setBackColor(this, 0);

    Picture1 = new QWidget(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    ControlColor::setBackColor(Picture1, 0);
    Picture2 = new QWidget(Picture1);
    Picture2->setObjectName(QStringLiteral("Picture2"));
    ControlColor::setBackColor(Picture2, 0);
    Picture2->setGeometry(px(960), px(1440), px(1815), px(200));
    Label1 = stripLabel(Picture2, QStringLiteral("  RAM USAGE"));
    Label1->setGeometry(0, 0, px(1575), px(255));
    lblRAM = stripLabel(Picture2, QStringLiteral("0"));
    lblRAM->move(px(1200), 0);
    lblRAM->adjustSize();

    // The bars span pixels 275 to 283 and 285 to 293, so a window 273 wide cuts both off and one
    // 293 wide shows both.
    picVUBARL = levelBar(this, 275, picVUBARDL);
    picVUBARR = levelBar(this, 285, picVUBARDR);

    Timer1 = new QTimer(this);
    Timer1->setInterval(50);
    connect(Timer1, &QTimer::timeout, this, &frmMonitor::Timer1_Timer);
    TimerRam = new QTimer(this);
    TimerRam->setInterval(2500);
    connect(TimerRam, &QTimer::timeout, this, &frmMonitor::TimerRam_Timer);
    // The first reading comes after 2.5 seconds; until then the label shows "0". Form_Load stops
    // this timer again when the strip is hidden.
    TimerRam->start();

    // Must come last: it uses the widgets and timers created above.
    Form_Load();
}

frmMonitor::~frmMonitor() = default;

void frmMonitor::Form_Load()
{
    IconMain::SetIcon(this, QStringLiteral("AAA"), true);
    const AppGlobals& a = App;
    const bool memoryStrip = anySet(
        { a.EditionMoviePlus, a.EditionVideo, a.EditionHD, a.EditionNews, a.EditionRadio, a.EditionNewsPro });
    Picture2->setVisible(memoryStrip);
    if (!memoryStrip) TimerRam->stop();

    MeterHeight = 200;
    int width = thumbnailWidth; // the bars stay outside the window
    int height = 201;
    if (anySet({ a.EditionVideo, a.EditionMoviePlus, a.EditionRadio, a.EditionNewsPro })) {
        Timer1->start();
        width = widthWithBars;
    }
    // Runs after the block above so that its height wins. EditionNewsPro is in both lists and ends
    // at 293 x 150, while EditionNews alone is in neither and stays at 273 x 201 without level
    // polling.
    if (anySet({ a.EditionHD, a.EditionNewsPro })) {
        Timer1->start();
        width = widthWithBars;
        height = 150;
        MeterHeight = 150;
    }
    Picture1->setGeometry(0, 0, thumbnailWidth, height);
    setFixedSize(width, height);
    move(px(350), px(850));

    if (a.EditionRadio == 1 && m_player)
        m_player->SetTextLayer(
            5, QStringLiteral("ON AIR"), 250, 100, QStringLiteral("Arial"), 50, false, false, 255, -1, 0, 0);
}

frmMonitor* frmMonitor::ShowMonitor(Cadmer* outputPlayer)
{
    // A monitor of an earlier output shows a player that has gone: this
    // session's gets a monitor loaded for it.
    if (loadedMonitor && loadedMonitor->m_player != outputPlayer) Unload();
    if (!loadedMonitor) {
        loadedMonitor = new frmMonitor(outputPlayer);
        loadedMonitor->setAttribute(Qt::WA_DeleteOnClose);
    }
    loadedMonitor->show();
    // Repeated on every call, so showing a monitor that is already loaded attaches the thumbnail
    // to the player again.
    if (outputPlayer) outputPlayer->SetMonitorWindow(0, loadedMonitor->Picture1);
    return loadedMonitor;
}

frmMonitor* frmMonitor::Loaded() { return loadedMonitor; }

void frmMonitor::Unload()
{
    if (!loadedMonitor) return;
    frmMonitor* monitor = loadedMonitor;
    monitor->close();
    loadedMonitor = nullptr; // whether or not the close event reached it
}

void frmMonitor::Timer1_Timer()
{
    if (!m_player) return;
    int left = 0, right = 0;
    try {
        m_player->GetAudioLevels(left, right);
    } catch (const std::exception&) {
        return; // a player that does not answer leaves the bars as they stand
    }
    // One level unit is two pixels; the cover hides what is not lit.
    const auto coverHeight = [this](int level) {
        // With MeterHeight 200, level 30 lights 60 pixels and leaves a cover of 140; from level
        // 100 up the cover is gone. The 64-bit product cannot overflow, and the clamp holds a
        // negative level to a full cover.
        const qint64 lit = std::min<qint64>(2 * qint64(level), MeterHeight);
        return int(std::clamp<qint64>(MeterHeight - lit, 0, barHeight));
    };
    picVUBARDL->resize(barWidth, coverHeight(left));
    picVUBARDR->resize(barWidth, coverHeight(right));
}

void frmMonitor::TimerRam_Timer()
{
    lblRAM->setText(GetWorkingSetText(m_memory));
    // The label has no layout, so it must be resized to fit each new text.
    lblRAM->adjustSize();
}

void frmMonitor::closeEvent(QCloseEvent* event)
{
    // Stops the level polling before the player is detached.
    Timer1->stop();
    // The player stops drawing into a window that is going away.
    if (m_player) m_player->SetMonitorWindow(0, nullptr);
    // Clears the pointer only if it still names this window, so closing another monitor leaves the
    // current one registered.
    if (loadedMonitor == this) loadedMonitor = nullptr;
    event->accept();
}
