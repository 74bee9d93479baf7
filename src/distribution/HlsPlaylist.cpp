/*
 * Builds the playlist texts line by line from the values handed in, keeping no state and writing
 * no file. Callers choose the segments and their order; both texts come back as UTF-8.
 */
#include "HlsPlaylist.h"

#include "platform/Rfc3339.h"

namespace HlsPlaylist {

QByteArray media(const std::deque<HlsSegmentEntry>& segments, int targetSeconds, bool ended)
{
    // The first segment's number tells players how far the window has moved: segments 17, 18 and
    // 19 give 17. An empty list gives 0.
    QString text = QStringLiteral("#EXTM3U\n#EXT-X-VERSION:6\n#EXT-X-TARGETDURATION:%1\n#EXT-X-MEDIA-SEQUENCE:%2\n")
                       .arg(targetSeconds)
                       .arg(segments.empty() ? 0 : segments.front().sequence);
    for (const HlsSegmentEntry& segment : segments) {
        text += QStringLiteral("#EXT-X-PROGRAM-DATE-TIME:") + rfc3339WithMs(segment.programDateTime) + u'\n';
        for (const QString& tag : segment.tags) text += tag + u'\n';
        // Fixed to three decimals, so 4 becomes 4.000 and no exponent can appear.
        text += QStringLiteral("#EXTINF:") + QString::number(segment.seconds, 'f', 3) + QStringLiteral(",\n");
        text += segment.uri + u'\n';
    }
    if (ended) text += QStringLiteral("#EXT-X-ENDLIST\n");
    return text.toUtf8();
}

QByteArray master(const QList<Variant>& variants, const QString& subtitlesUri)
{
    QString text = QStringLiteral("#EXTM3U\n#EXT-X-VERSION:6\n#EXT-X-INDEPENDENT-SEGMENTS\n");
    if (!subtitlesUri.isEmpty())
        text += QStringLiteral("#EXT-X-MEDIA:TYPE=SUBTITLES,GROUP-ID=\"subs\",NAME=\"Captions\",DEFAULT=YES,"
                               "AUTOSELECT=YES,FORCED=NO,URI=\"%1\"\n")
                    .arg(subtitlesUri);
    for (const Variant& v : variants) {
        text += QStringLiteral("#EXT-X-STREAM-INF:BANDWIDTH=%1,RESOLUTION=%2x%3,CODECS=\"%4\",FRAME-RATE=%5")
                    .arg(v.bandwidth)
                    .arg(v.resolution.width())
                    .arg(v.resolution.height())
                    .arg(v.codecs)
                    .arg(QString::number(v.framesPerSecond, 'f', 3));
        // Hangs on the same condition as the EXT-X-MEDIA line above, so no variant names a group
        // that is not there.
        if (!subtitlesUri.isEmpty()) text += QStringLiteral(",SUBTITLES=\"subs\"");
        text += u'\n' + v.uri + u'\n';
    }
    return text.toUtf8();
}

}
