#pragma once

#include "loudness/LoudnessDayLog.h"
#include "loudness/LoudnessGain.h"

#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <memory>
#include <optional>

class GainRamp;
class LoudnessMeasurer;
class OutputLoudnessMeter;

// The channel's loudness on air: the measurements of the clips of the queue
// and the library, the gain and limit of each media an output's player
// loads, the meter of what goes out and the loudness log of what aired.
// One for the program, made at start-up; the data folder's cache is read
// once the data folder is known.
class LoudnessOnAir : public QObject {
    Q_OBJECT

public:
    static LoudnessOnAir& instance();

    // The sound filters of a media an output's player loads: its gain to the
    // target (a local file) and the limiter (everything, live inputs too).
    // The session's first media waits up to a second for its measurement;
    // one that starts unmeasured all the same moves to its gain over a
    // second once its measurement ends, as it plays.
    QByteArray filtersFor(const QString& source, double from, double till, bool ahead);
    // An entry's media went on air: the entry before it goes into the log.
    void entryOnAir(const QString& file, const QString& title);
    // The entry on air goes into the log now (the program's end).
    void closeEntry();

    // The measurer, once the data folder is known (else nullptr).
    LoudnessMeasurer* measurer();
    // The meter of what goes out, made the first time it is asked for.
    OutputLoudnessMeter& meter();
    // Looks at the queue (and, now and then, the library's folders) for clips to measure.
    void lookForClips();

signals:
    // A clip's measurement is known now.
    void measured();
    // The figures the meter shows have changed.
    void meterChanged();
    // How far the measuring has come changed (LoudnessMeasurer::progressed).
    void progressed();

private:
    explicit LoudnessOnAir(QObject* parent);
    ~LoudnessOnAir() override;

    struct Applied {
        std::optional<double> clipLoudness;
        double gain = 0;
        double from = 0, till = 0;
    };
    // A measurement ended: the players of the source take its gain.
    void gainAnew(const QString& source);
    void reachedTarget(const QString& source, double gain, std::optional<double> clipLoudness);

    std::unique_ptr<LoudnessMeasurer> m_measurer;
    std::unique_ptr<OutputLoudnessMeter> m_meter;
    QString m_cacheFile; // the measurer's, local
    QHash<QString, Applied> m_applied; // by local path, as loaded last
    QHash<QString, GainRamp*> m_ramps; // by local path, while they run
    std::optional<LoudnessDayLog::Entry> m_onAir;
    QString m_onAirSource; // local
    QElapsedTimer m_onAirSince;
    QTimer m_look;
    int m_looks = 0;
    QByteArray m_queueStamp;
};
