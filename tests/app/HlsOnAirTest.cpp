// The channel as HLS from the whole program on the real player, in real
// time: a queue with a spot ad between two programmes goes out with the
// default ladder into <DataFolder>\hls, read by outside parsers as a player
// and a platform would, the break marked where it aired.
#include "ProgramFixture.h"

#include "core/Settings.h"
#include "distribution/MpegCrc32.h"
#include "media/CadmerPlayer.h"
#include "support/HlsReading.h"
#include "support/ServeUntil.h"

#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QProcess>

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

    // Whether every media playlist has been closed.
    bool ended() const
    {
        for (const QString name : { "1080p.m3u8", "540p.m3u8" }) {
            QFile file(data("hls/" + name));
            if (!file.open(QIODevice::ReadOnly) || !file.readAll().contains("#EXT-X-ENDLIST")) return false;
        }
        return true;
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
        for (const QJsonValue segment : segments) {
            SCOPED_TRACE(segment["uri"].toString().toStdString());
            EXPECT_LE(segment["duration"].toDouble(), 1.0 + 1e-9);
            const QDateTime pdt = QDateTime::fromString(segment["pdt"].toString(), Qt::ISODateWithMs);
            if (expected.isValid()) {
                EXPECT_LE(std::abs(expected.msecsTo(pdt)), 2);
            }
            expected = pdt.addMSecs(qint64(segment["duration"].toDouble() * 1000));
            EXPECT_TRUE(HlsReading::firstVideoFrame(data("hls/" + segment["uri"].toString())).key);
            for (const QJsonValue range : segment["dateranges"].toArray()) {
                ranges.append(range);
                // The cue's segment carries its section on the SCTE-35 PID.
                const QByteArray section
                    = QByteArray::fromHex((range["out"].toString() + range["in"].toString()).mid(2).toLatin1());
                EXPECT_TRUE(HlsReading::cueSections(data("hls/" + segment["uri"].toString())).contains(section));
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
