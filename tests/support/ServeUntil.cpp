/*
 * Waits in a nested event loop, which a 5 ms timer ends once the condition holds or the time is
 * up.
 */
#include "ServeUntil.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

bool serveUntil(const std::function<bool()>& done, int timeoutMs)
{
    if (done()) return true;
    QEventLoop loop;
    QElapsedTimer clock;
    clock.start();
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done() || clock.elapsed() >= timeoutMs) loop.quit();
    });
    poll.start(5);
    loop.exec();
    // Asked afresh, since the loop also ends on timeout.
    return done();
}
