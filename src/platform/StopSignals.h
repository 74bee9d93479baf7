#pragma once

#include <QObject>
#include <csignal>
#include <functional>

class QSocketNotifier;

// SIGTERM, SIGINT and SIGHUP, the ways a service manager or a terminal asks
// the program to stop, reach the UI thread's event loop as a call: the
// handler only writes the signal's number into a pipe that the loop reads.
// The handlers are in place before any library starts, and a library that
// installs its own only over the default ones (SDL, which mpv may start for
// sound) keeps off them. One instance at a time; it puts back what it found.
class StopSignals : public QObject {
    Q_OBJECT

public:
    using Handler = std::function<void(int signal)>;

    explicit StopSignals(Handler handler, QObject* parent = nullptr);
    ~StopSignals() override;

    static constexpr int Signals[] = { SIGTERM, SIGINT, SIGHUP };

private:
    void readSignals();

    Handler m_handler;
    QSocketNotifier* m_notifier = nullptr;
    int m_readEnd = -1;
};
