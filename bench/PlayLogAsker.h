#pragma once
// A normal client of the play-log service, for its benchmarks.
#include <QByteArray>
#include <QtGlobal>
#include <atomic>

struct Asked {
    std::atomic<int> asked = 0;
    std::atomic<int> answered = 0;
    std::atomic<double> slowestMs = 0;
};

// Asks for the day's log, each time on a new connection and `everyMs` after
// the last answer; an answer counts when the whole log, up to its
// `lastLine`, came within 5 s. Until `stop`.
void askEvery(int everyMs, quint16 port, const QByteArray& lastLine, const std::atomic<bool>& stop, Asked& asked);
