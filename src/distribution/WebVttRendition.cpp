/*
 * Writes a WebVTT file for each finished video segment and keeps a sliding playlist of them.
 * segmentDone() writes the segment first and then the playlist naming it, and deletes older files
 * only after the playlist has dropped them. ended() writes the same window once more, marked as
 * finished.
 */
#include "WebVttRendition.h"

#include "CaptionTrack.h"
#include "DistributionLog.h"
#include "WholeFile.h"

#include <QDir>
#include <QFile>
#include <utility>
#include <cmath>

namespace {

QString vttTime(qint64 ms)
{
    // A caption that began before stream time 0 would give a negative time, so it starts at 0.
    // 3723004 gives 01:02:03.004.
    ms = std::max<qint64>(0, ms);
    return QStringLiteral("%1:%2:%3.%4")
        .arg(ms / 3600000, 2, 10, QChar(u'0'))
        .arg(ms / 60000 % 60, 2, 10, QChar(u'0'))
        .arg(ms / 1000 % 60, 2, 10, QChar(u'0'))
        .arg(ms % 1000, 3, 10, QChar(u'0'));
}

}

WebVttRendition::WebVttRendition(
    QString folder, int listSize, std::shared_ptr<const CaptionTrack> captions, Published published)
    : m_folder(std::move(folder))
    , m_listSize(listSize)
    , m_captions(std::move(captions))
    , m_published(std::move(published))
    , m_leftovers(QDir(m_folder).entryList({ QStringLiteral("subs_*.vtt") }, QDir::Files))
{
}

// Captions are looked up on the clock that zeroMs belongs to but written in stream time. With
// zeroMs 50000, the segment from 6000 to 12000 asks for 56000 to 62000, and a caption at 57000 is
// written as 00:00:07.000. The map line ties that local zero to firstPts.
QByteArray WebVttRendition::segmentText(
    const CaptionTrack& captions, qint64 startMs, qint64 endMs, qint64 firstPts, qint64 zeroMs)
{
    QString text = QStringLiteral("WEBVTT\nX-TIMESTAMP-MAP=MPEGTS:%1,LOCAL:00:00:00.000\n").arg(firstPts);
    for (const Caption& c : captions.between(startMs + zeroMs, endMs + zeroMs)) {
        QString words = c.text;
        // "-->" and blank lines would end the cue early.
        words.replace(QStringLiteral("-->"), QStringLiteral("->")).replace(QStringLiteral("\n\n"), QStringLiteral("\n"));
        text += u'\n' + vttTime(c.startMs - zeroMs) + QStringLiteral(" --> ") + vttTime(c.endMs - zeroMs) + u'\n' + words + u'\n';
    }
    return text.toUtf8();
}

void WebVttRendition::write(const QString& name, const QByteArray& bytes)
{
    QString why;
    if (!writeWholeFile(m_folder + u'/' + name, bytes, &why)) {
        qCWarning(logDistribution).noquote() << "HLS: cannot write" << name << why;
        return;
    }
    // Reached only after a successful write, so nothing is published that the folder lacks.
    if (m_published) m_published(name, bytes);
}

void WebVttRendition::segmentDone(
    const HlsSegmentEntry& video, qint64 startMs, qint64 firstPts, qint64 zeroMs, int targetSeconds)
{
    // Copying the video's entry keeps its sequence number and duration, so both playlists line up;
    // its tags are not repeated here.
    HlsSegmentEntry entry = video;
    entry.tags.clear();
    entry.uri = QStringLiteral("subs_") + QString::number(video.sequence) + QStringLiteral(".vtt");
    const qint64 endMs = startMs + qint64(std::llround(video.seconds * 1000));
    write(entry.uri, segmentText(*m_captions, startMs, endMs, firstPts, zeroMs));
    m_window.push_back(entry);
    while (int(m_window.size()) > m_listSize) {
        m_leaving.push_back(m_window.front().uri);
        m_window.pop_front();
    }
    write(playlistName(), HlsPlaylist::media(m_window, targetSeconds, false));
    for (const QString& old : std::exchange(m_leftovers, {})) QFile::remove(m_folder + u'/' + old);
    // Files outlast their playlist entry, as a player may still be working from an older playlist.
    // A list size of 6 keeps 6 listed files and up to 7 that have left.
    while (int(m_leaving.size()) > m_listSize + 1) {
        QFile::remove(m_folder + u'/' + m_leaving.front());
        m_leaving.pop_front();
    }
}

void WebVttRendition::ended(int targetSeconds)
{
    write(playlistName(), HlsPlaylist::media(m_window, targetSeconds, true));
}
