#include "NowNextBar.h"

#include "AnnouncedEntries.h"
#include "Links.h"
#include "NowPlayingName.h"
#include "PlayoutHost.h"
#include "PlayoutQueue.h"
#include "QueueFile.h"
#include "ScheduleLink.h"
#include "core/Settings.h"
#include "platform/ErrorTrap.h"
#include "render/FlashMovie.h"
#include "platform/RuntimeError.h"
#include "platform/SharedHelpers.h"
#include "platform/VbValue.h"
#include "playlist/TimeText.h"

#include <QLabel>
#include <QTimer>

const QString NowNextBar::DefaultNextText = QStringLiteral("More of the best, right here");

namespace {
bool flashSkin() { return Settings.nowNext.BarSkin.right(3).toUpper() == u"SWF"; }
}

NowNextBar::NowNextBar(NowPlayingName& name, PlayoutQueue& queue, PlayoutHost& host, QWidget& window,
    FlashMovie& bar, const QLabel& currentTitle)
    : m_name(name)
    , m_queue(queue)
    , m_host(host)
    , shockYouAreBar(bar)
    , lblVideo0(currentTitle)
{
    tmrBARSSHOW = new QTimer(&window);
    tmrBARSSHOW->setInterval(60000);
    Label8 = new QLabel(&window);
    Label8->setObjectName(QStringLiteral("Label8"));
    Label8->hide();
}

void NowNextBar::tmrBARSSHOW_Timer()
{
    if (Settings.nowNext.VinfoGap == 0) {
        tmrBARSSHOW->stop();
        return;
    }
    BarMinuteCount += 1;
    if (BarMinuteCount % Settings.nowNext.VinfoGap != 0) return;
    BarMinuteCount = 0;
    ShowComingBAR();
}

void NowNextBar::ShowComingBAR()
{
    try {
        if (Settings.playout.TimeBasedPlayout != 0)
            showScheduleBar();
        else
            showQueueBar();
    } catch (const RuntimeError& e) {
        SharedHelpers::ShowMessage(QStringLiteral("Error when Showing Coming Bar SCB") + Vb::Str(e.number()));
    }
}

void NowNextBar::showScheduleBar()
{
    const QString current = Links::call(&ScheduleLink::CurrentScheduledList);
    QString next = Links::call(&ScheduleLink::NextScheduledList);
    if (next.isEmpty()) {
        next = DefaultNextText;
        Links::call(&ScheduleLink::setNextScheduledList, next);
    }
    shockYouAreBar.SetVariable(QStringLiteral("nowmov"), current);
    m_host.yieldToEvents();
    shockYouAreBar.SetVariable(QStringLiteral("nextmov"), next);
    m_host.yieldToEvents();
    shockYouAreBar.SetVariable(QStringLiteral("nexttime"), Links::call(&ScheduleLink::NextScheduledTime));
    m_host.yieldToEvents();
    m_name.Label1->setText(current);
    Label8->setText(next);
    if (m_queue.PLAYINGSPOTADSCURRENTLY) return;
    if (!flashSkin()) return ShowNowNextText();
    const bool cut = !current.trimmed().isEmpty() && next.trimmed().isEmpty();
    playFlashBar(cut ? QStringLiteral("C") : QStringLiteral("F"), current.trimmed().isEmpty() ? 151 : 1);
}

void NowNextBar::showQueueBar()
{
    const QString queue = QueueFile::currentPath();
    if (QueueFile::count(queue) == 0 || QueueFile::read(queue, 1).COMT == 0) return;
    const QString title = lblVideo0.text();
    const QList<PlaylistEntry> next = AnnouncedEntries::find(queue, 2, 1);
    QString nextName;
    if (!next.isEmpty()) {
        nextName = AnnouncedEntries::barName(next[0].File);
        const QString nextTime = Vb::ampmTime(TimeText::parse(next[0].Time).time());
        shockYouAreBar.SetVariable(QStringLiteral("nowmov"), title);
        shockYouAreBar.SetVariable(QStringLiteral("nextmov"), nextName);
        m_host.yieldToEvents();
        shockYouAreBar.SetVariable(QStringLiteral("nexttime"), nextTime);
        m_host.yieldToEvents();
    } else {
        shockYouAreBar.SetVariable(QStringLiteral("nowmov"), title);
    }
    if ((title.isEmpty() && nextName.isEmpty()) || m_queue.PLAYINGSPOTADSCURRENTLY) return;
    if (!flashSkin()) return ShowNowNextText();
    playFlashBar(nextName.isEmpty() ? QStringLiteral("C") : QStringLiteral("F"), title.isEmpty() ? 101 : 1);
}

void NowNextBar::playFlashBar(const QString& cut, int frame)
{
    shockYouAreBar.SetVariable(QStringLiteral("txtcuthere"), cut);
    m_host.yieldToEvents();
    shockYouAreBar.GotoFrame(frame);
    shockYouAreBar.Play();
    m_name.ShowWatchingBar();
}

void NowNextBar::writeAtTextPosition(const QString& text)
{
    m_name.writeText(text, Settings.positions.NowBGLeft + Settings.nowNext.NowNextMarginLeft,
        Settings.positions.NowBGTop + Settings.nowNext.NowNextMarginTop);
}

void NowNextBar::ShowNowNextText()
{
    m_name.startBackground(Settings.nowNext.BarSkin, QStringLiteral("NOWNEXT"), 0);
    writeAtTextPosition(QStringLiteral(" "));
    if (Settings.nowNext.NowTextIn == 0) {
        writeAtTextPosition(m_name.Label1->text().toUpper());
        return;
    }
    InOutSeconds = 0;
    if (Settings.playout.TimeBasedPlayout == 0) Label8->setText(GetNextMovieName());
    m_name.tmrNowNextInout->start();
}

void NowNextBar::tmrNowNextInout_Timer()
{
    const NowNextSettings& s = Settings.nowNext;
    InOutSeconds += 1;
    if (InOutSeconds == s.NowTextIn) writeAtTextPosition(m_name.Label1->text().toUpper());
    if (InOutSeconds == s.NowTextOut) writeAtTextPosition({});
    if (s.NowTextOut < s.NextTextIn && s.NextTextIn < s.NextTextOut) {
        if (InOutSeconds == s.NextTextIn) writeAtTextPosition(Label8->text().toUpper());
        if (InOutSeconds == s.NextTextOut) {
            writeAtTextPosition({});
            InOutSeconds = 0;
            m_name.tmrNowNextInout->stop();
        }
    } else if (InOutSeconds >= std::max(s.NowTextIn, s.NowTextOut)) {
        // No next window: the now window runs alone and the cycle ends with it.
        InOutSeconds = 0;
        m_name.tmrNowNextInout->stop();
    }
}

QString NowNextBar::GetNextMovieName()
{
    try {
        const QString queue = QueueFile::currentPath();
        if (QueueFile::count(queue) == 0) return {};
        const QList<PlaylistEntry> next = AnnouncedEntries::find(queue, 2, 1);
        return next.isEmpty() ? QString() : AnnouncedEntries::barName(next[0].File);
    } catch (const RuntimeError& e) {
        SharedHelpers::ShowMessage(
            QStringLiteral("Error when Reading Next Movie Name GNM") + Vb::Str(e.number()));
        return {};
    }
}
