#pragma once

#include <QString>
#include <memory>

// Sends what the encoder writes to its standard output on to its target (a
// file, or a udp, tcp, srt or rtmp address) through FFmpeg's own protocols,
// from a thread of its own. The target is opened here, in the program, so
// that its address, and a stream key in it, never stands in the encoder's
// arguments, where every local user could read it.
class OutputSender {
public:
    // `url` is where the stream goes, `shown` how the log names it.
    OutputSender(QString url, QString shown);
    // Sends what is still coming without waiting for it; the thread ends at the stream's end.
    ~OutputSender();

    // Makes the pipe and returns its write end for the child; raises error 53 when there is none.
    int open();
    // Opens the target and sends from now on; the child holds the write end now.
    void start();
    // Waits up to `timeoutMs` for the stream to end and the target to close; true when it did.
    bool finish(int timeoutMs);
    // Whether the target is open and taking the stream now.
    bool connected() const;

private:
    struct Channel;
    std::shared_ptr<Channel> m_channel;
};
