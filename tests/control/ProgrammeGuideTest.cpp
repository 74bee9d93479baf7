// The programme guide: the coming day's entries of the queue as XMLTV, valid
// to the XMLTV DTD, and the same data as JSON.
#include "FakeProgram.h"
#include "control/ProgrammeGuide.h"
#include "support/HttpAsk.h"

#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QJsonObject entry(const QString& name, const QDateTime& start, double seconds)
{
    return { { "name", name }, { "file", name + ".mp4" }, { "start", start.toString(Qt::ISODate) },
        { "duration", seconds } };
}

// xmllint's verdict on `xml` against the DTD copy of the fixtures; empty when valid.
QString invalidity(const QByteArray& xml)
{
    QTemporaryDir folder;
    QFile file(folder.filePath("guide.xml"));
    file.open(QIODevice::WriteOnly);
    file.write(xml);
    file.close();
    QProcess lint;
    lint.setProcessChannelMode(QProcess::MergedChannels);
    lint.start("xmllint", { "--noout", "--dtdvalid", PELLIOR_SOURCE_DIR "/tests/control/fixtures/xmltv.dtd", file.fileName() });
    lint.waitForFinished(10000);
    return lint.exitCode() == 0 ? QString() : QString::fromUtf8(lint.readAll());
}

}

TEST(ProgrammeGuide, ListsTheComingDayAsValidXmltvAndJson)
{
    const QDateTime now(QDate(2026, 12, 26), QTime(10, 0, 0));
    const QJsonArray queue {
        entry("Over", now.addSecs(-120), 60), // ended before now
        entry("On Air & <Now>", now.addSecs(-30), 90),
        entry("Next", now.addSecs(60), 1800),
        entry("Tomorrow Night", now.addSecs(25 * 3600), 60), // past the day ahead
        QJsonObject { { "name", "Untimed" }, { "start", "" }, { "duration", 60 } },
    };
    const ProgrammeGuide guide([&] { return queue; }, [] { return QStringLiteral("Channel \"7\""); }, [&] { return now; });

    const QByteArray xml = guide.xmltv();
    EXPECT_EQ(invalidity(xml), QString()) << xml.toStdString();
    EXPECT_TRUE(xml.contains("<display-name>Channel &quot;7&quot;</display-name>")) << xml.toStdString();
    EXPECT_EQ(xml.count("<programme "), 2) << xml.toStdString();
    EXPECT_TRUE(xml.contains("<title>On Air &amp; &lt;Now&gt;</title>"));
    const QString start = ProgrammeGuide::xmltvTime(now.addSecs(60));
    EXPECT_TRUE(xml.contains(("start=\"" + start + "\"").toUtf8())) << xml.toStdString();
    EXPECT_TRUE(start.startsWith("20261226100100 ")) << start.toStdString();

    const QJsonArray programmes = guide.json()["programmes"].toArray();
    ASSERT_EQ(programmes.size(), 2);
    EXPECT_EQ(programmes[1]["title"], "Next");
    EXPECT_EQ(programmes[1]["start"], now.addSecs(60).toString(Qt::ISODate));
    EXPECT_EQ(programmes[1]["stop"], now.addSecs(1860).toString(Qt::ISODate));
}

// An empty queue is still a valid guide of one channel; both paths serve it.
TEST(ProgrammeGuide, IsServedAtBothPaths)
{
    FakeApi fake;
    const HttpReply xml = rawHttp(fake.port(), httpRequest("GET", "/api/v1/guide.xml", FakeApi::Token));
    ASSERT_EQ(xml.status, 200);
    EXPECT_TRUE(xml.head.contains("Content-Type: application/xml"));
    EXPECT_EQ(invalidity(xml.body), QString()) << xml.body.toStdString();
    const HttpReply json = rawHttp(fake.port(), httpRequest("GET", "/api/v1/guide", FakeApi::Token));
    EXPECT_EQ(QJsonDocument::fromJson(json.body)["channel"]["name"], "Channel Seven");
}
