#pragma once

#include "common/TempDrives.h"

#include <QByteArray>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

// The program, `pellior`, started as an operator's machine would start it,
// in a world of its own: drive C with the data folder, a program folder,
// its own state, runtime and registry folders, and, where the system allows
// it, a network of its own, so that the single-instance port is its own too.
class ProgramRun : public testing::Test {
protected:
    // The program ends well within a second of a stop signal (a few hundred ms
    // in the sanitizer build); the bound leaves room for a busy machine.
    static constexpr int EndBoundMs = 5000;

    ProgramRun();
    ~ProgramRun() override;

    QString data(const QString& relative) const { return drives.drive('C') + "/Pellior3/" + relative; }

    // A queue of clips of `seconds` (one unless a test says otherwise), started by the auto start
    // 3 s after the menu is up; the clips in the local folder `clips` (category 1's folder,
    // C:\Pellior3\Movies unless a test says otherwise).
    void prepareSession(int entries, const QByteArray& moreSettings = {}, const QString& clips = {}, int seconds = 1);

    // In a network of its own unless the test's services on this machine are to be reached.
    void start(bool ownNetwork = true);

    // The lock is taken at the start of the menu's load, after the signals are the program's own.
    bool waitForMenu();

    // Sends `signal`; true when the program has ended by itself within the bound.
    bool stopWith(int signal);

    // A session on air (with `moreSettings`) killed, `file` (kept with a last
    // good copy) overwritten with what `damage` makes of its bytes while the
    // program is down, and the program started again: it comes back on air by
    // itself and is stopped.
    void restartOnAirAfterDamaging(const QString& file,
        const std::function<QByteArray(const QByteArray& bytes)>& damage,
        const QByteArray& moreSettings = {});
    // The same with `change` made while the program is down.
    void restartOnAirAfter(
        const QString& file, const std::function<void()>& change, const QByteArray& moreSettings = {});

    // The lines of the day's play logs, oldest day first.
    QStringList playLogLines() const;
    qsizetype entryLines() const;
    // The lines of the program's diagnostic log.
    QStringList diagnosticLines() const;
    // The port the control API of the program's last start listens on (0 before it does).
    quint16 controlApiPort() const;

    static bool ownNetworkAvailable();

    TempDrives drives;
    QTemporaryDir state;
    QTemporaryDir runtime;
    QProcess program;
    // The Qt platform the program runs on: none of the screen's, unless a test of windows asks for X11.
    QString platform = QStringLiteral("offscreen");
};
