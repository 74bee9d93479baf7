// The channel as HLS from the whole program on the real player, in real
// time: a queue with a spot ad between two programmes goes out with the
// default ladder into <DataFolder>\hls, read by outside parsers as a player
// and a platform would, the break marked where it aired.
#include "ProgramFixture.h"

#include "core/Settings.h"
#include "distribution/MpegCrc32.h"
#include "media/CadmerPlayer.h"
#include "support/UdpStream.h"
#include "support/HlsReading.h"
#include "support/ServeUntil.h"

#include <QDateTime>
#include <QDir>
#include <QTime>
#include <QFile>
#include <QJsonArray>
#include <QProcess>
#include <QTemporaryDir>
#include <QUdpSocket>

namespace {

class HlsOnAir : public ProgramFixture {
protected:
    HlsOnAir()
    {
        DistributionSettings& s = Settings.distribution;
        s = DistributionSettings {};
        s.HlsOutput = 1;
        s.HlsSegmentSeconds = 1; // short segments keep the run short
        s.HlsListSize = 30;
        s.HlsRenditions = QStringLiteral("1080p:5000,540p:1500");
    }
    ~HlsOnAir() override { Settings.distribution = DistributionSettings {}; }

    bool onAir(const QString& file) const { return player().MediaInfo().startsWith(file); }

    // Whether every media playlist (the subtitles' too) has been closed.
    bool ended() const
    {
        const QStringList names = QDir(data("hls")).entryList({ "*.m3u8" }, QDir::Files);
        for (const QString& name : names) {
            QFile file(data("hls/" + name));
            if (name != "master.m3u8" && (!file.open(QIODevice::ReadOnly) || !file.readAll().contains("#EXT-X-ENDLIST")))
                return false;
        }
        return names.size() > 2;
    }
};

QStringList probedStreams(const QString& playlist)
{
    QProcess ffprobe;
    ffprobe.start("ffprobe", { "-v", "error", "-show_entries", "stream=codec_name,width,height", "-of", "csv=p=0",
                                 playlist });
    ffprobe.waitForFinished(60000);
    QStringList streams = QString::fromLatin1(ffprobe.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    streams.removeDuplicates();
    return streams;
}

}

TEST_F(HlsOnAir, TheQueueGoesOutInEveryRenditionWithItsSpotAdMarked)
{
    const QString ad = "C:\\Media\\Ads\\Spot.mp4";
    queue({ { "Alpha.mp4", 3 }, { "Spot.mp4", 3, true }, { "Beta.mp4", 3 } });
    startPlay();
    QStringList missing;
    QDateTime adAired, adEnded;
    const auto look = [&] {
        missing << HlsReading::missingSegments(data("hls"));
        const QDateTime now = QDateTime::currentDateTime();
        if (!adAired.isValid() && onAir(ad)) adAired = now;
        if (adAired.isValid() && !adEnded.isValid() && !onAir(ad)) adEnded = now;
    };
    QDateTime looked;
    ASSERT_TRUE(serveUntil(
        [&] {
            if (!looked.isValid() || looked.msecsTo(QDateTime::currentDateTime()) >= 100) {
                looked = QDateTime::currentDateTime();
                look();
            }
            return adEnded.isValid() && adEnded.msecsTo(QDateTime::currentDateTime()) > 2500;
        },
        30000));
    stop();
    ASSERT_TRUE(serveUntil([&] { return ended(); }, 15000)) << "the playlists were not closed";
    EXPECT_EQ(missing, QStringList());

    // ffmpeg reads both renditions whole through the master playlist.
    const QStringList streams = probedStreams(data("hls/master.m3u8"));
    EXPECT_TRUE(streams.contains("h264,1440,1080")) << streams.join(' ').toStdString();
    EXPECT_TRUE(streams.contains("h264,720,540")) << streams.join(' ').toStdString();
    EXPECT_TRUE(streams.contains("aac")) << streams.join(' ').toStdString();

    const QJsonArray variants = HlsReading::playlists(data("hls"))["variants"].toArray();
    ASSERT_EQ(variants.size(), 2);
    // The levels that 1440x1080 and 720x540 at the output's 50 fps need: 4.2 and 3.1.
    EXPECT_EQ(variants[0]["codecs"].toString(), "avc1.64002a,mp4a.40.2");
    EXPECT_EQ(variants[1]["codecs"].toString(), "avc1.64001f,mp4a.40.2");
    EXPECT_EQ(variants[0]["resolution"].toArray(), QJsonArray({ 1440, 1080 }));
    for (const QJsonValue variant : variants) {
        SCOPED_TRACE(variant["uri"].toString().toStdString());
        const QJsonArray segments = variant["media"]["segments"].toArray();
        EXPECT_GE(segments.size(), 8);
        QDateTime expected;
        QJsonArray ranges;
        QString previous;
        for (const QJsonValue segment : segments) {
            SCOPED_TRACE(segment["uri"].toString().toStdString());
            EXPECT_LE(segment["duration"].toDouble(), 1.0 + 1e-9);
            const QDateTime pdt = QDateTime::fromString(segment["pdt"].toString(), Qt::ISODateWithMs);
            if (expected.isValid()) {
                EXPECT_LE(std::abs(expected.msecsTo(pdt)), 2);
            }
            expected = pdt.addMSecs(qint64(segment["duration"].toDouble() * 1000));
            EXPECT_TRUE(HlsReading::firstVideoFrame(data("hls/" + segment["uri"].toString())).key);
            const QString before = previous;
            previous = segment["uri"].toString();
            for (const QJsonValue range : segment["dateranges"].toArray()) {
                ranges.append(range);
                // The cue's segment carries its section on the SCTE-35 PID.
                const QByteArray section
                    = QByteArray::fromHex((range["out"].toString() + range["in"].toString()).mid(2).toLatin1());
                // It goes out in the TS as soon as it is known, ahead of its time: in this segment or the one before.
                EXPECT_TRUE(HlsReading::cueSections(data("hls/" + segment["uri"].toString())).contains(section)
                    || HlsReading::cueSections(data("hls/" + before)).contains(section));
                EXPECT_EQ(mpegCrc32(reinterpret_cast<const unsigned char*>(section.constData()), size_t(section.size())), 0u);
            }
        }
        ASSERT_EQ(ranges.size(), 2);
        const QJsonObject out = ranges[0].toObject();
        const QDateTime start = QDateTime::fromString(out["start"].toString(), Qt::ISODateWithMs);
        const QDateTime end = QDateTime::fromString(ranges[1].toObject()["end"].toString(), Qt::ISODateWithMs);
        // The break as it aired, seen 10 times a second.
        EXPECT_LE(std::abs(start.msecsTo(adAired)), 300);
        EXPECT_LE(std::abs(end.msecsTo(adEnded)), 300);
        EXPECT_EQ(out["planned"].toDouble(), 3);
    }
}

namespace {

// Ten captions of 300 ms, 300 ms apart, from 0.3 s of the clip on.
QByteArray tenCaptions()
{
    QByteArray srt;
    for (int i = 0; i < 10; ++i) {
        const auto time = [](int ms) {
            return QStringLiteral("00:00:%1,%2").arg(ms / 1000, 2, 10, QChar('0')).arg(ms % 1000, 3, 10, QChar('0'));
        };
        const int start = 300 + i * 600;
        srt += QStringLiteral("%1\r\n%2 --> %3\r\nCaption %1\r\n\r\n").arg(i + 1).arg(time(start), time(start + 300)).toUtf8();
    }
    return srt;
}

// Where a cue stands at `seconds` of the clip: 1, no cue: 0, too near an edge to tell: -1.
int cueAt(double seconds)
{
    const int ms = int(seconds * 1000) - 300;
    if (ms < -100 || ms >= 10 * 600) return ms < -100 ? 0 : (ms > 10 * 600 + 100 ? 0 : -1);
    const int into = ((ms % 600) + 600) % 600;
    if (into > 80 && into < 220) return 1;
    if (into > 380 && into < 520) return 0;
    return -1;
}

}

// A clip with a SubRip file beside it: its ten captions drawn on the output
// while each stands and not after, and in the WebVTT rendition at their times
// from the entry's start; the next clip, without one, has none.
TEST_F(HlsOnAir, AClipsCaptionsGoOutDrawnAndAsWebVtt)
{
    Settings.distribution.CaptionsBurnIn = 1;
    Settings.distribution.HlsRenditions = QStringLiteral("540p:1500");
    const QString alpha = "C:\\Media\\Movies\\Alpha.mp4";
    queue({ { "Alpha.mp4", 7 }, { "Beta.mp4", 2 } });
    TempDrives::writeFile(drives.drive('C') + "/Media/Movies/Alpha.srt", tenCaptions());
    startPlay();
    ASSERT_TRUE(serveUntil([&] { return onAir(alpha); }, 10000));
    const QDateTime aired = QDateTime::currentDateTime();
    const QRect foot(0, 540 * 3 / 4, 720, 540 / 4);
    int shownWhileStanding = 0, shownBetween = 0, between = 0, standing = 0;
    serveUntil(
        [&] {
            if (!onAir(alpha)) return true;
            const double at = player().Position();
            const QImage shown = frame();
            const int cue = cueAt(at);
            const bool text = brightPixels(shown, foot) > 30;
            if (cue == 1) {
                ++standing;
                shownWhileStanding += text;
                const QString pictures = qEnvironmentVariable("PELLIOR_SCREENSHOTS");
                if (text && shownWhileStanding == 1 && !pictures.isEmpty()) shown.save(pictures + "/caption-burnt-in.png");
            } else if (cue == 0) {
                ++between;
                shownBetween += text;
            }
            return false;
        },
        15000);
    EXPECT_GT(standing, 5);
    EXPECT_GE(shownWhileStanding, standing * 8 / 10) << "of " << standing;
    EXPECT_GT(between, 5);
    EXPECT_LE(shownBetween, between / 10) << "of " << between;
    ASSERT_TRUE(onAir("C:\\Media\\Movies\\Beta.mp4"));
    serveUntil([] { return false; }, 500);
    EXPECT_EQ(brightPixels(frame(), foot), 0) << "a caption after its clip";
    stop();
    ASSERT_TRUE(serveUntil([&] { return ended(); }, 15000));

    const QJsonObject read = HlsReading::playlists(data("hls"));
    ASSERT_EQ(read["subtitles"].toArray().size(), 1);
    const QJsonArray segments = read["variants"][0]["media"]["segments"].toArray();
    ASSERT_FALSE(segments.isEmpty());
    const QDateTime streamZero = QDateTime::fromString(segments[0]["pdt"].toString(), Qt::ISODateWithMs);
    QStringList cues;
    for (const QString& name : QDir(data("hls")).entryList({ "subs_*.vtt" }, QDir::Files, QDir::Name)) {
        QFile file(data("hls/" + name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        for (const QString& block : QString::fromUtf8(file.readAll()).split("\n\n").mid(1))
            if (!cues.contains(block.trimmed())) cues << block.trimmed();
    }
    ASSERT_EQ(cues.size(), 10) << cues.join('|').toStdString();
    const auto msOf = [](const QString& cue) {
        return QTime(0, 0).msecsTo(QTime::fromString(cue.left(12), "HH:mm:ss.zzz"));
    };
    for (int i = 0; i < 10; ++i) {
        EXPECT_TRUE(cues[i].endsWith(QStringLiteral("Caption %1").arg(i + 1))) << cues[i].toStdString();
        EXPECT_EQ(msOf(cues[i]) - msOf(cues[0]), i * 600);
    }
    // The first stands 0.3 s after the entry went on air.
    EXPECT_LE(std::abs(streamZero.addMSecs(msOf(cues[0]) - 300).msecsTo(aired)), 300);
}

// The session's push (PushTargets) starts with it and carries the spot ad's
// cues in its MPEG-TS, as the HLS does.
TEST_F(HlsOnAir, ThePushGoesOutWithTheSessionAndCarriesTheBreak)
{
    UdpStream receiver;
    ASSERT_TRUE(receiver.bound());
    const QByteArray& stream = receiver.bytes();
    Settings.distribution.HlsOutput = 0;
    Settings.distribution.PushTargets = QStringLiteral("udp://127.0.0.1:%1").arg(receiver.port());
    const QString ad = "C:\\Media\\Ads\\Spot.mp4";
    queue({ { "Alpha.mp4", 2 }, { "Spot.mp4", 2, true }, { "Beta.mp4", 3 } });
    startPlay();
    bool adSeen = false;
    ASSERT_TRUE(serveUntil([&] {
        adSeen = adSeen || onAir(ad);
        return adSeen && onAir("C:\\Media\\Movies\\Beta.mp4") && player().Position() > 1.5;
    }, 30000));
    stop();
    EXPECT_FALSE(QFile::exists(data("hls/master.m3u8")));
    QTemporaryDir dir;
    QFile file(dir.filePath("push.ts"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(stream);
    file.close();
    EXPECT_GT(stream.size(), 20000);
    const QList<QByteArray> sections = HlsReading::cueSections(file.fileName());
    ASSERT_EQ(sections.size(), 2);
    // splice_insert out of network at the start, back in at the end (the flags after its event id).
    EXPECT_TRUE(sections[0][14 + 5] & 0x80);
    EXPECT_FALSE(sections[1][14 + 5] & 0x80);
}
