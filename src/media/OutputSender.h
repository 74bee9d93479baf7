#pragma once

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <memory>

// What a push's stream passes through on the sender's thread before it goes
// out (the distribution's SCTE-35 cues in an MPEG-TS): `out` gets what is sent.
class OutputStreamFilter {
public:
    virtual ~OutputStreamFilter() = default;
    virtual void pass(const char* bytes, std::size_t size, QByteArray& out) = 0;
};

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

    // The stream passes through `filter` from the start on (before start()).
    void setFilter(std::shared_ptr<OutputStreamFilter> filter);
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
