// The programme guide as a format: what the caller lists as XMLTV, valid to
// the XMLTV DTD and to XMLTV's own validator, and the same data as JSON with
// RFC 3339 times; the channel id made of the station's name; whole titles.
#include "control/ProgrammeGuide.h"

#include "FakeProgram.h"
#include "support/HttpAsk.h"

#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimeZone>
#include <gtest/gtest.h>

namespace {

const QString Dtd = QStringLiteral(PELLIOR_SOURCE_DIR "/tests/control/fixtures/xmltv.dtd");

// What `program` says of `xml` in a file of its own; empty when it validates.
QString complaint(const QString& program, QStringList arguments, const QByteArray& xml)
{
    QTemporaryDir folder;
    QFile file(folder.filePath("guide.xml"));
    file.open(QIODevice::WriteOnly);
    file.write(xml);
    file.close();
    QProcess check;
    check.setProcessChannelMode(QProcess::MergedChannels);
    check.start(program, arguments << file.fileName());
    if (!check.waitForFinished(30000)) return program + " did not run";
    return check.exitStatus() == QProcess::NormalExit && check.exitCode() == 0
        ? QString()
        : QString::fromUtf8(check.readAll());
}

QString xmllintSays(const QByteArray& xml)
{
    return complaint("xmllint", { "--noout", "--dtdvalid", Dtd }, xml);
}

QString xmltvSays(const QByteArray& xml) { return complaint("tv_validate_file", { "--dtd-file", Dtd }, xml); }

}

TEST(ProgrammeGuide, IsValidXmltvWithOneProgrammeAndWithNone)
{
    // A zone with a half-hour offset, so that the offsets cannot come out right by chance.
    const QTimeZone kolkata("Asia/Kolkata");
    const QDateTime start(QDate(2026, 12, 26), QTime(10, 0, 0), kolkata);
    const ProgrammeGuide::Channel channel { "north.vale.tv", "North \"Vale\" & <TV>" };
    const QList<ProgrammeGuide::Programme> one {
        { start, start.addSecs(90), "Weather_576 & <News>", "Weather_576 & <News>.mpg" },
    };

    const QByteArray xml = ProgrammeGuide::xmltvOf(channel, one);
    EXPECT_EQ(xmllintSays(xml), QString()) << xml.toStdString();
    EXPECT_EQ(xmltvSays(xml), QString()) << xml.toStdString();
    EXPECT_TRUE(xml.contains("<display-name>North &quot;Vale&quot; &amp; &lt;TV&gt;</display-name>"))
        << xml.toStdString();
    EXPECT_TRUE(xml.contains("<title>Weather_576 &amp; &lt;News&gt;</title>")) << xml.toStdString();
    EXPECT_TRUE(xml.contains(
        "start=\"20261226100000 +0530\" stop=\"20261226100130 +0530\" channel=\"north.vale.tv\""))
        << xml.toStdString();

    // Nothing on air: one channel and no programme is still a guide the DTD
    // takes; XMLTV's validator wants a programme and says only that.
    const QByteArray none = ProgrammeGuide::xmltvOf(channel, {});
    EXPECT_EQ(xmllintSays(none), QString()) << none.toStdString();
    EXPECT_TRUE(xmltvSays(none).startsWith("No programme entries found.\n1 error found."))
        << xmltvSays(none).toStdString();
    EXPECT_TRUE(none.contains("<channel id=\"north.vale.tv\">"));
}

TEST(ProgrammeGuide, TellsTheSameAsJsonWithTheOffsetOfEachTime)
{
    const QTimeZone berlin("Europe/Berlin");
    // A summer time and a winter one: each keeps its own offset.
    const QDateTime start(QDate(2026, 7, 1), QTime(10, 0, 0), berlin);
    const QDateTime stop(QDate(2026, 12, 26), QTime(5, 2, 59), berlin);
    const QJsonObject json = ProgrammeGuide::jsonOf(
        { "north.vale.tv", "North Vale TV" }, { { start, stop, "Night Film", "Night Film.v2.mp4" } });
    EXPECT_EQ(json["channel"]["id"], "north.vale.tv");
    EXPECT_EQ(json["channel"]["name"], "North Vale TV");
    const QJsonArray programmes = json["programmes"].toArray();
    ASSERT_EQ(programmes.size(), 1);
    EXPECT_EQ(programmes[0]["start"], "2026-07-01T10:00:00+02:00");
    EXPECT_EQ(programmes[0]["stop"], "2026-12-26T05:02:59+01:00");
    EXPECT_EQ(programmes[0]["title"], "Night Film");
    EXPECT_EQ(programmes[0]["file"], "Night Film.v2.mp4");
    EXPECT_TRUE(ProgrammeGuide::jsonOf({ "x", "X" }, {})["programmes"].toArray().isEmpty());
}

TEST(ProgrammeGuide, MakesAChannelIdOfTheStationNameAndKeepsTitlesWhole)
{
    const struct {
        const char* station;
        const char* id;
    } ids[] = {
        { "North Vale TV", "north.vale.tv" },
        { "  Télé Ñord 24/7! ", "tele.nord.24.7" },
        { "--Channel--Seven--", "channel.seven" },
        { "", ProgrammeGuide::FallbackChannelId },
        { " .,;- ", ProgrammeGuide::FallbackChannelId },
        { "日本", ProgrammeGuide::FallbackChannelId },
    };
    for (const auto& c : ids)
        EXPECT_EQ(ProgrammeGuide::channelIdOf(QString::fromUtf8(c.station)), QString::fromUtf8(c.id))
            << c.station;

    const struct {
        const char* file;
        const char* title;
    } titles[] = {
        { "Weather_576.mpg", "Weather_576" },
        { "Spot30", "Spot30" },
        { "Spot30.mp4", "Spot30" },
        { "C:\\Clips\\News.v2.mp4", "News.v2" },
        { "clips/Soap 12.MPG", "Soap 12" },
        { ".hidden", ".hidden" },
    };
    for (const auto& c : titles)
        EXPECT_EQ(ProgrammeGuide::titleOf(QString::fromUtf8(c.file)), QString::fromUtf8(c.title)) << c.file;
}

// The guide of the API's snapshot is served at both paths: the entry on
// air, whole titles, the channel id set.
TEST(ProgrammeGuide, IsServedAtBothPaths)
{
    FakeApi fake;
    fake.program.next.queue = { { "Weather_576.mpg", "Weather_576", 1, 90 } };
    fake.program.next.airing = fake.program.next.queue.first();
    fake.program.next.airingIsFirstRow = true;
    fake.program.next.airingSinceEpochMs = QDateTime::currentMSecsSinceEpoch() - 30000;
    fake.program.publish();
    const HttpReply xml = rawHttp(fake.port(), httpRequest("GET", "/api/v1/guide.xml", FakeApi::Token));
    ASSERT_EQ(xml.status, 200);
    EXPECT_TRUE(xml.head.contains("Content-Type: application/xml"));
    EXPECT_EQ(xmllintSays(xml.body), QString()) << xml.body.toStdString();
    EXPECT_EQ(xml.body.count("<programme "), 1) << xml.body.toStdString();
    EXPECT_TRUE(xml.body.contains("<title>Weather_576</title>")) << xml.body.toStdString();
    const QJsonObject json = QJsonDocument::fromJson(
        rawHttp(fake.port(), httpRequest("GET", "/api/v1/guide", FakeApi::Token)).body)
                                 .object();
    EXPECT_EQ(json["channel"]["name"], "Channel Seven");
    EXPECT_EQ(json["channel"]["id"], "channel.seven");
}
