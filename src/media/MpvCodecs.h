#pragma once

#include <QStringList>

// What the media backend can open: the codecs libmpv's decoders handle
// ("h264", "mpeg2video", "ac3") and the demuxers of its FFmpeg ("mpeg",
// "mpegts"). Both lists are empty when libmpv cannot start.
namespace MpvCodecs {

struct Lists {
    QStringList decoders;
    QStringList demuxers;
};

Lists query();

}
