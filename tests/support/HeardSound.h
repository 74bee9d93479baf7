#pragma once

#include <QByteArray>
#include <QVector>
#include <memory>

// What a sound-server source carries (a sink's monitor: the output sink's, or
// the operator's device's), caught on a thread of its own from the moment it
// is made, with the time it sounded by the steady clock, to lay it beside the
// pictures as they went on air.
class HeardSound {
public:
    explicit HeardSound(const QByteArray& source);
    ~HeardSound();
    HeardSound(const HeardSound&) = delete;
    HeardSound& operator=(const HeardSound&) = delete;

    // The source is being read.
    bool ready() const;

    struct Take {
        QVector<qint16> mono; // 48 kHz
        double start = 0; // when the first sample sounded, seconds of the steady clock
    };
    // Stops catching and gives what came.
    Take stop();

    // Seconds of the steady clock now.
    static double now();

private:
    struct Catch;
    std::shared_ptr<Catch> m_catch;
};
