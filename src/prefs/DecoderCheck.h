#pragma once

#include <QStringList>
#include <span>

// What the program needs of the media backend: the formats the decoder and
// splitter filters of older installations stood for (MPEG-1/2 video and
// audio, MPEG-4 part 2, H.264, AC-3, DVD subpictures, program and transport
// streams). libmpv and FFmpeg bring them all; the check names any missing.
namespace DecoderCheck {

struct Need {
    const char* what; // as the operator reads it
    const char* name; // codec or demuxer name in libmpv's lists
    bool demuxer;
};

std::span<const Need> needs();

// The needs that the two lists do not hold, as "what (name)".
QStringList missing(const QStringList& decoders, const QStringList& demuxers);

// "Done Setting Codecs..." when nothing is missing, else what is.
QString report(const QStringList& missing);

}
