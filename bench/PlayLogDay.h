#pragma once
// A data folder of its own holding one day's play log (16 July 2024), for the
// play-log service's benchmarks.
#include <QByteArray>
#include <QTemporaryDir>
#include <functional>

struct PlayLogDay {
    // Writes `lines` lines made by `line` from their number, each ended by CR LF.
    PlayLogDay(int lines, const std::function<QByteArray(int)>& line);
    QTemporaryDir dir;
};
