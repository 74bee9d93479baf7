/*
 * Turns a signal into a call on the event loop by way of a pipe: onStopSignal writes one byte, the
 * notifier wakes the loop, and readSignals passes each byte to the handler. The pipe's write end
 * and the earlier signal actions are file-wide, because a signal handler gets no object to work
 * on.
 */
#include "StopSignals.h"

#include "Log.h"

#include <QSocketNotifier>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <iterator>
#include <unistd.h>

namespace {

constexpr auto SignalCount = std::size(StopSignals::Signals);
int writeEnd = -1;
struct sigaction previous[SignalCount];

// Runs in whichever thread the signal meets: nothing but a write.
extern "C" void onStopSignal(int signal)
{
    // The signal may land between a failed call and the reading of its errno, so the value is put
    // back afterwards.
    const int saved = errno;
    const unsigned char number = static_cast<unsigned char>(signal);
    [[maybe_unused]] const ssize_t written = ::write(writeEnd, &number, 1);
    errno = saved;
}

}

StopSignals::StopSignals(Handler handler, QObject* parent)
    : QObject(parent)
    , m_handler(std::move(handler))
{
    Q_ASSERT(writeEnd < 0);
    int ends[2];
    // Non-blocking at both ends: a full pipe cannot stall the signal handler, and readSignals
    // stops once the pipe is empty.
    if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) {
        qCCritical(logPlatform) << "Stop signals cannot be handled:" << strerror(errno);
        return;
    }
    m_readEnd = ends[0];
    writeEnd = ends[1];
    m_notifier = new QSocketNotifier(m_readEnd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &StopSignals::readSignals);
    // SDL otherwise sets up its own handling of these signals whenever it starts.
    qputenv("SDL_NO_SIGNAL_HANDLERS", "1");
    // Installed last, when writeEnd is already valid for the first signal.
    struct sigaction action = {};
    action.sa_handler = &onStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < SignalCount; ++i)
        sigaction(Signals[i], &action, &previous[i]);
}

StopSignals::~StopSignals()
{
    // Without a pipe the constructor installed nothing, so there is nothing to put back.
    if (m_readEnd < 0) return;
    // The earlier actions return before the pipe closes, so that later signals do not write to a
    // closed descriptor.
    for (std::size_t i = 0; i < SignalCount; ++i)
        sigaction(Signals[i], &previous[i], nullptr);
    delete m_notifier; // before the pipe it watches
    ::close(writeEnd);
    ::close(m_readEnd);
    writeEnd = -1;
}

void StopSignals::readSignals()
{
    unsigned char number = 0;
    while (::read(m_readEnd, &number, 1) == 1)
        m_handler(number);
}
