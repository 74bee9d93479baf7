#include "distribution/HlsOutput.h"

#include "MovingOutput.h"
#include "distribution/CaptionTrack.h"
#include "distribution/MpegCrc32.h"
#include "media/OutputEncoder.h"
#include "media/OutputEncoders.h"
#include "support/HlsReading.h"
#include "support/ServeUntil.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QImage>
#include <QJsonArray>
#include <QFile>
#include <QDir>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

QByteArray fromHex(const QString& attribute) { return QByteArray::fromHex(attribute.mid(2).toLatin1()); }

struct Seen {
    QStringList missing; // segments a playlist named while they were not there
};

// Runs the HLS for `ms`, looking 10 times a second at what the playlists name.
void runFor(int ms, const QString& folder, Seen& seen, const std::function<void(qint64)>& at = {})
{
    QElapsedTimer clock;
    clock.start();
    qint64 looked = 0;
    serveUntil(
        [&] {
            if (clock.elapsed() - looked >= 100) {
                looked = clock.elapsed();
                seen.missing << HlsReading::missingSegments(folder);
                if (at) at(looked);
            }
            return clock.elapsed() >= ms;
        },
        ms + 5000);
}

}

// The ladder in a folder as a web server would serve it, read by outside
// parsers: both renditions whole, every segment within the target, starting
// on a key frame, its time of day following the one before, none named while
// missing, the oldest deleted; an ad break cut short, marked in the playlist
// and in the TS, its sections as npm's scte35 decodes them, CRC-32 checked.
TEST(HlsOutput, WritesEveryRenditionWithItsCuesAsOutsideParsersReadThem)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    MovingOutput output;
    auto captions = std::make_shared<CaptionTrack>();
    HlsOutput hls({ folder.path(), 1, 3, QStringLiteral("180p:400,144p:200,bad:1") }, captions);
    const QDateTime began = QDateTime::currentDateTime();
    hls.start(output.encoders());
    // A clip with two captions on air 5.5 s into the stream, from 1 s of the clip.
    captions->entryOnAir(hls.encoder()->startedMs() + 5500,
        { { 900, 1400, "first" }, { 2000, 2400, "second\nline" } }, 1000, 0);
    ASSERT_EQ(hls.renditions().size(), 2);
    EXPECT_EQ(hls.renditions()[1].size, QSize(256, 144));

    Seen seen;
    QDateTime breakStart, breakEnd;
    runFor(8000, folder.path(), seen, [&](qint64 ms) {
        if (ms >= 5300 && !breakStart.isValid()) {
            breakStart = QDateTime::currentDateTime();
            hls.breakStarted(30);
        }
        if (ms >= 6500 && !breakEnd.isValid()) {
            // Cut short by the operator.
            breakEnd = QDateTime::currentDateTime();
            hls.breakEnded();
        }
    });
    ASSERT_TRUE(hls.finish(15000));
    EXPECT_EQ(seen.missing, QStringList());

    const QJsonObject read = HlsReading::playlists(folder.path());
    const QJsonArray variants = read["variants"].toArray();
    ASSERT_EQ(variants.size(), 2);
    EXPECT_EQ(variants[0]["uri"].toString(), "180p.m3u8");
    EXPECT_EQ(variants[0]["resolution"].toArray(), QJsonArray({ 320, 180 }));
    EXPECT_EQ(variants[0]["codecs"].toString(), "avc1.64001e,mp4a.40.2");
    EXPECT_EQ(variants[0]["bandwidth"].toInt(), 554400);
    QStringList outSections, inSections;
    for (const QJsonValue variant : variants) {
        SCOPED_TRACE(variant["uri"].toString().toStdString());
        const QJsonObject media = variant["media"].toObject();
        EXPECT_EQ(media["target"].toInt(), 1);
        EXPECT_TRUE(media["ended"].toBool());
        const QJsonArray segments = media["segments"].toArray();
        ASSERT_EQ(segments.size(), 3);
        QDateTime expected;
        QString previous;
        for (const QJsonValue segment : segments) {
            SCOPED_TRACE(segment["uri"].toString().toStdString());
            const QString path = folder.filePath(segment["uri"].toString());
            // A cue goes out in the TS as soon as it is known, ahead of its time: in its segment or the one before.
            const auto carried = [&](const QString& hex) {
                return HlsReading::cueSections(path).contains(fromHex(hex))
                    || (!previous.isEmpty() && HlsReading::cueSections(previous).contains(fromHex(hex)));
            };
            const double seconds = segment["duration"].toDouble();
            EXPECT_GT(seconds, 0);
            EXPECT_LE(seconds, 1.0 + 1e-9);
            const QDateTime pdt = QDateTime::fromString(segment["pdt"].toString(), Qt::ISODateWithMs);
            ASSERT_TRUE(pdt.isValid());
            if (expected.isValid()) {
                EXPECT_LE(std::abs(expected.msecsTo(pdt)), 2);
            }
            expected = pdt.addMSecs(qint64(seconds * 1000));
            const HlsReading::FirstFrame first = HlsReading::firstVideoFrame(path);
            EXPECT_TRUE(first.key);
            const QString current = path;
            for (const QJsonValue range : segment["dateranges"].toArray()) {
                EXPECT_EQ(range["id"].toString(), "break-1");
                const QDateTime start = QDateTime::fromString(range["start"].toString(), Qt::ISODateWithMs);
                EXPECT_LE(std::abs(start.msecsTo(breakStart)), 20);
                if (!range["out"].toString().isEmpty()) {
                    EXPECT_TRUE(segment["cue_out"].toBool());
                    EXPECT_EQ(range["planned"].toDouble(), 30);
                    outSections << range["out"].toString();
                    EXPECT_TRUE(carried(range["out"].toString()));
                } else {
                    EXPECT_TRUE(segment["cue_in"].toBool());
                    EXPECT_NEAR(range["duration"].toDouble(), breakStart.msecsTo(breakEnd) / 1000.0, 0.02);
                    inSections << range["in"].toString();
                    EXPECT_TRUE(carried(range["in"].toString()));
                }
            }
            previous = current;
        }
        // The stream ends where it was ended, 8 s or so after it began.
        EXPECT_LE(std::abs(began.msecsTo(expected) - 8000), 1000);
    }
    // Of the 8 segments or so, those out of the playlist for longer than a player may ask for them went.
    EXPECT_LE(QDir(folder.path()).entryList({ "180p_*.ts" }, QDir::Files).size(), 3 + 4);
    EXPECT_EQ(QDir(folder.path()).entryList({ ".*.tmp" }, QDir::Files | QDir::Hidden).size(), 0);

    // The captions in the WebVTT rendition at their times in the stream.
    const QJsonArray subtitles = read["subtitles"].toArray();
    ASSERT_EQ(subtitles.size(), 1);
    EXPECT_EQ(subtitles[0]["uri"].toString(), "subs.m3u8");
    QStringList cues;
    for (const QString& name : QDir(folder.path()).entryList({ "subs_*.vtt" }, QDir::Files, QDir::Name)) {
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        EXPECT_TRUE(text.startsWith("WEBVTT\nX-TIMESTAMP-MAP=MPEGTS:")) << text.toStdString();
        for (const QString& block : text.split("\n\n").mid(1))
            if (!cues.contains(block.trimmed())) cues << block.trimmed();
    }
    EXPECT_EQ(cues, QStringList({ "00:00:05.500 --> 00:00:05.900\nfirst", "00:00:06.500 --> 00:00:06.900\nsecond\nline" }));

    ASSERT_EQ(outSections.size(), 2);
    ASSERT_EQ(inSections.size(), 2);
    for (const QString& hex : outSections + inSections) {
        const QByteArray section = fromHex(hex);
        EXPECT_EQ(mpegCrc32(reinterpret_cast<const unsigned char*>(section.constData()), size_t(section.size())), 0u);
    }
    if (!HlsReading::scte35ParserInstalled()) GTEST_SKIP() << "npm's scte35 is not in the build folder";
    const QJsonArray decoded = HlsReading::scte35({ outSections[0], inSections[0] });
    ASSERT_EQ(decoded.size(), 2);
    const QJsonObject out = decoded[0]["spliceCommand"].toObject();
    EXPECT_EQ(decoded[0]["spliceCommandType"].toInt(), 5);
    EXPECT_TRUE(out["outOfNetworkIndicator"].toBool());
    EXPECT_TRUE(out["breakDuration"]["autoReturn"].toBool());
    EXPECT_EQ(out["breakDuration"]["duration"].toInteger(), 30 * 90000);
    const QJsonObject in = decoded[1]["spliceCommand"].toObject();
    EXPECT_FALSE(in["outOfNetworkIndicator"].toBool());
    EXPECT_EQ(in["spliceEventId"].toInteger(), out["spliceEventId"].toInteger());
    // The return's time is the break's length after its start, on the 90 kHz clock.
    const double length = (in["spliceTime"]["pts"].toDouble() - out["spliceTime"]["pts"].toDouble()) / 90000;
    EXPECT_NEAR(length, breakStart.msecsTo(breakEnd) / 1000.0, 0.02);
}
