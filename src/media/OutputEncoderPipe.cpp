/*
 * Wraps the system calls for an encoder's pipes and for the signal mask of a writing thread.
 */
#include "OutputEncoderPipe.h"

#include "platform/RuntimeError.h"

#include <QString>
#include <csignal>
#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

OutputEncoderPipe::Ends OutputEncoderPipe::open()
{
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) raiseError(Err::FileNotFound, QStringLiteral("No pipe for the encoder"));
    return { fds[0], fds[1] };
}

void OutputEncoderPipe::writeFromThisThread(const char* name)
{
    sigset_t pipeSignal;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    // The mask belongs to one thread, so each writing thread has to make this call itself.
    pthread_sigmask(SIG_BLOCK, &pipeSignal, nullptr);
    pthread_setname_np(pthread_self(), name);
}
