/*
 * Turns one look at the output after another into the set of faults that stand.
 * OutputJudge::look() keeps the state: it times the conditions by the looks' own clock, and
 * reason() and sinceMs() answer from what the latest look left, so they are asked after it. A look
 * without a moving clip throws that state away, and timing begins anew with the next clip.
 */
#include "OutputJudge.h"

const char* OutputJudge::name(Fault fault)
{
    switch (fault) {
    case Black: return "black";
    case Frozen: return "frozen";
    case Silence: return "silence";
    case NoOutput: return "no-output";
    case FaultCount: break;
    }
    return "";
}

bool OutputJudge::Held::update(bool holds, qint64 nowMs, double seconds)
{
    // One look without the condition starts the time over. With 10 s, a condition first seen at
    // 5000 ms stands from 15000 ms on.
    if (!holds || seconds <= 0) {
        sinceMs.reset();
        return false;
    }
    if (!sinceMs) sinceMs = nowMs;
    return double(nowMs - *sinceMs) >= seconds * 1000;
}

OutputJudge::Standing OutputJudge::look(const OutputLook& look, const AlertThresholds& thresholds)
{
    Standing standing {};
    if (!look.clipPlays) {
        *this = OutputJudge();
        return standing;
    }
    if (!m_playsSinceMs) m_playsSinceMs = look.nowMs;
    // After a reset the last look is at 0, so a clip's first look usually counts as late too; this
    // changes nothing, as m_playsSinceMs is that same moment.
    if (look.nowMs - m_lastLookMs >= LateLookMs) m_lateLookMs = look.nowMs;
    m_lastLookMs = look.nowMs;
    // Without a new frame the last verdict stays, so the time for black or frozen runs on between
    // frames.
    if (look.frame && !look.frame->points.empty()) {
        m_dark = look.frame->averageLuma < thresholds.blackLevel;
        // A black picture is black, not frozen as well; a picture is still
        // only when no part of it moves.
        m_still = !m_dark && m_last && FrameSample::changedBlocks(*m_last, *look.frame) == 0;
        m_last = look.frame;
    }
    const qint64 now = look.nowMs;
    standing[Black] = m_held[Black].update(look.hasPicture && m_dark, now, thresholds.blackSeconds);
    standing[Frozen] = m_held[Frozen].update(look.hasPicture && m_still, now, thresholds.frozenSeconds);
    // A server gone is silence at once; once it is back, the sound is judged afresh.
    const bool lost = look.hasSound && look.soundServerLost;
    if (lost != m_soundLost) m_held[Silence].sinceMs.reset();
    m_soundLost = lost;
    // No reading of a sound track is no sound heard.
    const bool quiet = look.hasSound && (!look.peakDb || *look.peakDb < thresholds.silenceLevel);
    if (lost && thresholds.silenceSeconds > 0) {
        // No waiting here, but the moment of the loss is kept for sinceMs().
        if (!m_held[Silence].sinceMs) m_held[Silence].sinceMs = now;
        standing[Silence] = true;
    } else {
        standing[Silence] = m_held[Silence].update(quiet && !lost, now, thresholds.silenceSeconds);
    }
    // The latest of the three counts: with a frame at 10000 ms, a clip begun at 9000 and a late
    // look at 11500, no output stands from 13500.
    m_frameOrStartMs = std::max({ look.lastFrameMs, *m_playsSinceMs, m_lateLookMs });
    const bool unseen = look.hasPicture && !look.unseen.isEmpty();
    if (unseen) m_unseenWhy = look.unseen;
    const bool hidden = m_unseen.update(unseen, now, double(NoOutputMs) / 1000);
    standing[NoOutput] = hidden || (look.hasPicture && look.outputShown && now - m_frameOrStartMs >= NoOutputMs);
    return standing;
}

QString OutputJudge::reason(Fault fault) const
{
    if (fault == Silence && m_soundLost) return QStringLiteral("no sound server");
    if (fault == NoOutput && m_unseen.sinceMs) return m_unseenWhy;
    return {};
}

qint64 OutputJudge::sinceMs(Fault fault) const
{
    if (fault == NoOutput) return m_unseen.sinceMs.value_or(m_frameOrStartMs);
    return m_held[fault].sinceMs.value_or(m_frameOrStartMs);
}
