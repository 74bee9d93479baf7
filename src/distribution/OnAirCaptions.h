#pragma once

#include "CaptionTrack.h"

#include <QPointer>
#include <QSet>
#include <QSize>
#include <QString>
#include <functional>
#include <memory>

class Cadmer;
class QTimer;

// The captions of the entries on air: each clip's subtitle file read as it
// goes on air (a damaged one logged once, the clip playing without), placed
// on the track the HLS's WebVTT rendition reads, and with burn-in drawn on
// the output in a box at the foot of the picture while each stands at the
// clip's position on air, so that it keeps to the picture.
class OnAirCaptions {
public:
    // Milliseconds of a steady clock.
    static qint64 nowMs();

    OnAirCaptions();
    ~OnAirCaptions();

    // The output's frame size as it is now.
    using FrameSize = std::function<QSize()>;
    // Draws the captions on `output` from now on (nullptr: no more).
    void burnInto(Cadmer* output, FrameSize frameSize);
    // An entry went on air: its clip (a Windows or local path; empty for none)
    // played from `fromSeconds` to `tillSeconds` (0: its end).
    void entryOnAir(const QString& file, double fromSeconds, double tillSeconds);
    // Nothing stands any more (the session's end).
    void clear();

    std::shared_ptr<const CaptionTrack> track() const { return m_track; }
    // The burn-in's look now and then (its timer's).
    void tmrCaptions_Timer();
    // The text drawn on the output now.
    const QString& shown() const { return m_shown; }

private:
    std::shared_ptr<CaptionTrack> m_track;
    QSet<QString> m_damagedTold;
    Cadmer* m_output = nullptr;
    FrameSize m_frameSize;
    QTimer* m_timer;
    QString m_shown;
    // The entry on air: its clip's captions, to `m_tillMs` of the clip (0: its end).
    QList<Caption> m_clip;
    qint64 m_tillMs = 0;
};
