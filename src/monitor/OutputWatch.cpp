/*
 * Follows one output window and turns what it shows and sounds into alerts. Composed frames feed a
 * sparse sampler, while a timer drives look(), which gathers the newest sample, the sound peak and
 * the state of the entry on air, lets the judge say which faults stand and passes only the changes
 * to StandingAlerts. The timer stops once the output rests, and a composed frame or a started
 * medium wakes it. watch() comes first, and it calls stop() itself, so moving to another window
 * needs no extra step.
 */
#include "OutputWatch.h"

#include "OutputOnScreen.h"
#include "StandingAlerts.h"
#include "core/Settings.h"
#include "engine/BlankLiveSlots.h"
#include "engine/ComingUpList.h"
#include "engine/Links.h"
#include "engine/PlayoutQueue.h"
#include "engine/ScheduleLink.h"
#include "engine/frmPlay.h"
#include "media/CadmerPlayer.h"
#include "media/MpvPlayer.h"
#include "media/OutputSound.h"
#include "playlist/SessionState.h"

#include <QFileInfo>
#include <QTimer>

namespace {

bool isStillPicture(const QString& source)
{
    static const QStringList kinds { "jpg", "jpeg", "png", "bmp", "gif" };
    // The part after the last dot decides, in any case: "Promo.PNG" gives "png" and is a still. A
    // source without a suffix gives an empty string and is not.
    return kinds.contains(QFileInfo(source).suffix().toLower());
}

}

OutputWatch::OutputWatch(PeakSource peaks, QObject* parent)
    : QObject(parent)
    , m_peaks(std::move(peaks))
    , m_tick(new QTimer(this))
{
    m_tick->setInterval(LookEveryMs);
    connect(m_tick, &QTimer::timeout, this, &OutputWatch::look);
    m_clock.start();
}

void OutputWatch::watch(frmPlay& window)
{
    // Drops the connections to an earlier window, whose frames would otherwise go on counting for
    // this one.
    stop();
    m_window = &window;
    // Null when the window's player is of another class; look() then returns before it judges
    // anything.
    m_player = qobject_cast<CadmerPlayer*>(&window.Cadmer1());
    if (m_player) {
        m_frames = connect(m_player, &CadmerPlayer::frameComposed, this, &OutputWatch::frameComposed);
        // A song brings no frame: its start wakes the looks.
        m_started = connect(m_player, &Cadmer::MediaStarted, this, &OutputWatch::startLooks);
    }
    startLooks();
}

void OutputWatch::startLooks()
{
    // Runs for each composed frame. Starting a running timer begins its interval anew, so without
    // this check frames 40 ms apart would keep the 250 ms tick from ever firing.
    if (m_tick->isActive()) return;
    m_tick->start();
    if (looking) looking(true);
}

void OutputWatch::stopLooks()
{
    if (!m_tick->isActive()) return;
    m_tick->stop();
    if (looking) looking(false);
}

void OutputWatch::stop()
{
    stopLooks();
    disconnect(m_frames);
    disconnect(m_started);
    m_window = nullptr;
    m_player = nullptr;
    m_judge = OutputJudge();
    m_standing = {};
    m_sample.reset();
    m_entryPlayer = nullptr;
    m_entrySource.clear();
    m_entryLoaded = false;
    m_lastFrameMs = m_lastSampleMs = m_unseenAskedMs = -1;
    m_unseen.clear();
    // end() ignores a name that does not stand, so the loop need not know which faults do.
    for (int fault = 0; fault < OutputJudge::FaultCount; ++fault)
        StandingAlerts::instance().end(QLatin1String(OutputJudge::name(OutputJudge::Fault(fault))));
}

// A sample now and then of the frame the main video puts on air (the layers
// laid into it where they are): enough to tell black and still from moving.
void OutputWatch::frameComposed()
{
    const qint64 now = m_clock.elapsed();
    // Noted for each frame, sampled or not: the judge gets the time of the last frame itself, not
    // of the last sample.
    m_lastFrameMs = now;
    startLooks();
    // With frames 40 ms apart and one sampled at 0, those at 40 to 160 are passed over and the one
    // at 200 is sampled.
    if (m_lastSampleMs >= 0 && now - m_lastSampleMs < SampleEveryMs) return;
    const MpvPlayer* shown = m_player ? m_player->shownMainPlayer() : nullptr;
    if (!shown || shown->frame().isNull()) return;
    // Set only once there is a frame to sample, so a failed try is repeated at the next frame and
    // not 200 ms later.
    m_lastSampleMs = now;
    m_sample = FrameSample::of(shown->frame());
}

void OutputWatch::noteEntry(const MpvPlayer* shown)
{
    const QString source = shown ? shown->source() : QString();
    const bool loaded = shown && shown->isLoaded();
    const bool changed = shown != m_entryPlayer || source != m_entrySource;
    // An entry can come through here twice: first as a new source not yet loaded, with both track
    // flags false, then again when it has loaded and the flags can be read. Only the first pass
    // gets to entryChanged below.
    if (!changed && loaded == m_entryLoaded) return;
    m_entryPlayer = shown;
    m_entrySource = source;
    m_entryLoaded = loaded;
    // Its tracks are known once it is loaded.
    const QString tracks = loaded ? shown->mediaInfo() : QString();
    m_hasPicture = tracks.contains(QLatin1String("%Video: "));
    m_hasSound = tracks.contains(QLatin1String("%Audio: "));
    if (!changed) return;
    m_entry = source.isEmpty() ? QString() : PlayoutQueue::titleOf(QFileInfo(source).fileName());
    m_still = isStillPicture(source);
    if (entryChanged) entryChanged(m_entry, source);
}

// Tells whether a moving picture is to be expected now. It reads m_still, so noteEntry() has to
// run before it, and it uses m_window and m_player unchecked, as look() has tested both.
bool OutputWatch::clipPlays(const MpvPlayer* shown) const
{
    if (!shown || !shown->isLoaded() || shown->isPaused() || shown->hasEnded() || m_still) return false;
    // A capture is a live input; a BLANK or live slot and the coming-up list are the operator's choice.
    if (m_player->mainVideoLayer() != 0 || Session.LiveSessionActive != 0 || Session.ClipOverLive != 0) return false;
    if (m_window->queue().LiveSlotOnAir || m_window->tmrBLANKorLIVE->isActive()
        || m_window->comingUp().tmrFullCU->isActive())
        return false;
    return Links::call(&ScheduleLink::VideoSqueezed) == 0;
}

AlertThresholds OutputWatch::thresholds() const
{
    const AlertSettings& s = Settings.alerts;
    // Filled by position, so the order must match the members of AlertThresholds. Read afresh at
    // each look, so a changed setting counts from the next one.
    return { s.AlertBlackLevel, s.AlertBlackSeconds, s.AlertFrozenSeconds, s.AlertSilenceLevel, s.AlertSilenceSeconds };
}

void OutputWatch::look()
{
    // Both are QPointers and turn null when their object is deleted.
    if (!m_window || !m_player) return;
    const MpvPlayer* shown = m_player->shownMainPlayer();
    // Comes first: clipPlays() and the two track flags below depend on what it notes.
    noteEntry(shown);
    OutputLook look;
    look.nowMs = m_clock.elapsed();
    look.clipPlays = clipPlays(shown);
    look.hasPicture = m_hasPicture;
    look.hasSound = m_hasSound;
    look.outputShown = m_player->widget()->isVisible();
    // Takes the sample out, so that one frame is judged once; a look with no newer sample gets
    // none.
    look.frame = std::exchange(m_sample, std::nullopt);
    look.lastFrameMs = m_lastFrameMs;
    look.peakDb = m_peaks ? m_peaks() : std::nullopt;
    look.soundServerLost = OutputSound::serverLost();
    if (look.clipPlays && m_hasPicture) {
        // Between two questions the last answer is used again, so a change in what covers the
        // window can take up to a second to be noticed.
        if (m_unseenAskedMs < 0 || look.nowMs - m_unseenAskedMs >= AskSeenEveryMs) {
            m_unseen = OutputOnScreen::whyNot(*m_window);
            m_unseenAskedMs = look.nowMs;
        }
        look.unseen = m_unseen;
    } else {
        // Makes the next clip ask at its first look and not go by an old answer.
        m_unseenAskedMs = -1;
    }
    const OutputJudge::Standing standing = m_judge.look(look, thresholds());
    StandingAlerts& alerts = StandingAlerts::instance();
    for (int i = 0; i < OutputJudge::FaultCount; ++i) {
        const auto fault = OutputJudge::Fault(i);
        // Only a change is passed on; a fault that goes on standing causes no further calls.
        if (standing[i] == m_standing[i]) continue;
        const QString name = QLatin1String(OutputJudge::name(fault));
        // The judge counts on m_clock, the alert needs the time of day. A fault since 4000 seen at
        // a look at 9000 adds -5000 ms to the present time, so the alert starts five seconds ago.
        if (standing[i])
            alerts.start(name, m_entry, m_entrySource,
                QDateTime::currentDateTime().addMSecs(m_judge.sinceMs(fault) - look.nowMs), m_judge.reason(fault));
        else
            alerts.end(name);
    }
    m_standing = standing;
    // An output at rest as the operator chose it (a still, a pause, a slot)
    // is not looked at again until it composes a frame: nothing wakes for it.
    const bool chosen = shown && shown->isLoaded() && !shown->hasEnded();
    // An alert that stands, whoever started it, keeps the looks going. So does an ended or
    // unloaded clip, as that is not a rest the operator chose.
    if (!look.clipPlays && chosen && alerts.standing().isEmpty()) stopLooks();
}
