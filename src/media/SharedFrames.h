#pragma once

#include <QImage>
#include <functional>
#include <optional>

// Frame buffers in shared memory, which an X server with MIT-SHM reads
// straight from: a frame rendered into one goes to a window without a copy.
namespace SharedFrames {

struct Segment {
    int id = -1; // the system's id of the shared memory
    quint64 serial = 0; // ours, never taken again
};

// An opaque frame of `size`, rows `stride` bytes apart, in a segment of its
// own, which goes when the image does; null when the system gives none.
QImage create(QSize size, qsizetype stride);
// The segment whose memory `bits` starts (none: not one of these frames).
std::optional<Segment> find(const uchar* bits);
// `released` is called, on whichever thread lets go of a frame, with the
// serial of each segment that goes, until it is taken away by `owner`.
void listen(const void* owner, std::function<void(quint64)> released);
void stopListening(const void* owner);

}
