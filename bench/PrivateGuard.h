#pragma once

#include <QTemporaryDir>

// A runtime folder and single-instance guard of the benchmark program's own,
// for as long as it lives: its locks and guard ports are not those of a copy
// of the program (or another benchmark run) on the same machine, so every
// benchmark, start-up included, runs beside one.
class PrivateGuard {
public:
    PrivateGuard();
    ~PrivateGuard();
    PrivateGuard(const PrivateGuard&) = delete;
    PrivateGuard& operator=(const PrivateGuard&) = delete;

private:
    QTemporaryDir m_runtime;
};
