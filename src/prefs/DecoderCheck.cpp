#include "DecoderCheck.h"

namespace DecoderCheck {

namespace {

const Need table[] = {
    { "MPEG-1 video", "mpeg1video", false },
    { "MPEG-2 video", "mpeg2video", false },
    { "MPEG audio layer I", "mp1", false },
    { "MPEG audio layer II", "mp2", false },
    { "MPEG audio layer III", "mp3", false },
    { "MPEG-4 part 2 video", "mpeg4", false },
    { "H.264 video", "h264", false },
    { "AC-3 audio", "ac3", false },
    { "DVD subpictures", "vobsub", true },
    { "MPEG program streams", "mpeg", true },
    { "MPEG transport streams", "mpegts", true },
};

}

std::span<const Need> needs() { return table; }

QStringList missing(const QStringList& decoders, const QStringList& demuxers)
{
    QStringList out;
    for (const Need& need : table) {
        const QString name = QString::fromLatin1(need.name);
        if (!(need.demuxer ? demuxers : decoders).contains(name))
            out << QString::fromLatin1(need.what) + QStringLiteral(" (") + name + u')';
    }
    return out;
}

QString report(const QStringList& missing)
{
    if (missing.isEmpty()) return QStringLiteral("Done Setting Codecs...");
    return QStringLiteral("These decoders are missing: ") + missing.join(QStringLiteral(", "));
}

}
