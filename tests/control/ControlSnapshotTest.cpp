// What the control API tells, as the UI thread publishes it: the grid
// followed row by row as it changes, and every time told from the real start
// of the entry on air, in the zone of the moment (the tests also run under
// other zones than the machine's), the same instant in every answer.
#include "FakeProgram.h"
#include "control/ControlSnapshot.h"
#include "control/SnapshotPublisher.h"
#include "control/ToldTime.h"
#include "platform/Rfc3339.h"
#include "playlist/PlaylistModel.h"
#include "support/HttpAsk.h"

#include <QJsonDocument>
#include <QRandomGenerator>
#include <gtest/gtest.h>

namespace {

PlaylistModel::Row row(const QString& file, int seconds, int category = 1)
{
    PlaylistGrid::Cells cells;
    cells[PlaylistGrid::Time] = QStringLiteral("26/12/2026 10:00:00");
    cells[PlaylistGrid::File] = file;
    cells[PlaylistGrid::Duration] = QString::number(seconds);
    cells[PlaylistGrid::CAT] = QString::number(category);
    PlaylistModel::Row made;
    made.cells = cells;
    return made;
}

QJsonValue answer(quint16 port, const QByteArray& path)
{
    const QByteArray body = rawHttp(port, httpRequest("GET", path, FakeApi::Token)).body;
    const QJsonDocument document = QJsonDocument::fromJson(body);
    return document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object());
}

}

TEST(ControlSnapshot, NamesEntriesByTheirWholeFileName)
{
    const struct {
        const char* file;
        const char* name;
    } cases[] = {
        { "Weather_576.mp4", "Weather_576" },
        { "Spot30.mp4", "Spot30" },
        { "news.final.mov", "news.final" },
        { "  Live  ", "Live" },
        { "Clips\\Morning.mpg", "Morning" },
        { ".hidden", ".hidden" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(QueuedEntry::nameOf(c.file), c.name) << c.file;
}

// However the grid changes (rows put in, taken out, texts changed, the top
// dropped as entries air, a load), what is published is the grid as a full
// read gives it; a change of the Time column alone publishes nothing.
TEST(ControlSnapshot, FollowsTheGridRowByRow)
{
    PlaylistModel grid;
    QList<PlaylistModel::Row> rows;
    for (int i = 0; i < 50; ++i)
        rows << row(QStringLiteral("clip%1.mp4").arg(i), 10 + i);
    grid.setRows(rows);
    SnapshotPublisher publisher;
    publisher.follow(&grid);
    int published = 0;
    QObject::connect(&publisher, &SnapshotPublisher::published, [&] { ++published; });

    const auto agrees = [&] {
        publisher.publish();
        const std::shared_ptr<const ControlSnapshot> snapshot = publisher.snapshot();
        if (snapshot->queue.size() != grid.rowCount()) return false;
        qint64 seconds = 0;
        for (int r = 0; r < grid.rowCount(); ++r) {
            const QueuedEntry& entry = snapshot->queue[r];
            if (entry.file != grid.text(r, PlaylistGrid::File).trimmed() || entry.seconds != grid.duration(r)
                || entry.category != grid.text(r, PlaylistGrid::CAT).toInt())
                return false;
            seconds += entry.seconds;
        }
        return seconds == snapshot->queueSeconds;
    };
    ASSERT_TRUE(agrees());

    QRandomGenerator random(84);
    for (int step = 0; step < 300; ++step) {
        const int size = grid.rowCount();
        const int at = size ? int(random.bounded(size)) : 0;
        switch (random.bounded(6)) {
        case 0: grid.insertRow(int(random.bounded(size + 1)), row(QStringLiteral("new%1.mp4").arg(step), step)); break;
        case 1: if (size) grid.removeBlock(at, std::min(size - at, 1 + int(random.bounded(3)))); break;
        case 2: if (size) grid.setText(at, PlaylistGrid::Duration, QString::number(random.bounded(100))); break;
        case 3: if (size) grid.setText(at, PlaylistGrid::File, QStringLiteral("renamed%1.mp4").arg(step)); break;
        case 4: if (size > 1) grid.dropFirst(1); break;
        case 5: grid.insertBlock(int(random.bounded(size + 1)), { row("a.mp4", 1), row("b.mp4", 2, 11) }); break;
        }
        ASSERT_TRUE(agrees()) << "step " << step;
    }
    grid.setRows(rows);
    ASSERT_TRUE(agrees());

    QCoreApplication::processEvents();
    published = 0;
    grid.setText(0, PlaylistGrid::Time, QStringLiteral("26/12/2026 11:00:00"));
    QCoreApplication::processEvents();
    EXPECT_EQ(published, 0) << "a new start time shown is nothing the API tells";
    grid.setText(0, PlaylistGrid::Duration, QStringLiteral("99"));
    grid.setText(1, PlaylistGrid::Duration, QStringLiteral("98"));
    QCoreApplication::processEvents();
    EXPECT_EQ(published, 1) << "the changes of one step come as one snapshot";
}

// The entry on air started 10.5 s ago; the coming ones are chained from its
// real start by their lengths. Every answer gives the same instants, with
// the offset of the zone at that moment.
TEST(ControlSnapshot, ToldTimesAreRealAndTheSameEverywhere)
{
    FakeApi fake;
    const qint64 startMs = QDateTime::currentMSecsSinceEpoch() - 10500;
    fake.program.next.queue = { { "Weather_576.mp4", "Weather_576", 1, 20 }, { "Spot30.mp4", "Spot30", 11, 30 },
        { "Film \"Noir\"\t.mp4", "Film \"Noir\"\t", 1, 3600 } };
    fake.program.next.airing = fake.program.next.queue.first();
    fake.program.next.airingIsFirstRow = true;
    fake.program.next.airingSinceEpochMs = startMs;
    fake.program.next.airingSinceSteadyMs = ControlSnapshot::steadyNowMs() - 10500;
    fake.program.publish();

    const QJsonObject status = answer(fake.port(), "/api/v1/status").toObject();
    const QJsonArray queue = answer(fake.port(), "/api/v1/queue").toArray();
    const QJsonArray programmes = answer(fake.port(), "/api/v1/guide")["programmes"].toArray();
    const QByteArray xml = rawHttp(fake.port(), httpRequest("GET", "/api/v1/guide.xml", FakeApi::Token)).body;
    ASSERT_EQ(queue.size(), 3);
    ASSERT_EQ(programmes.size(), 3);

    const QJsonObject onAir = status["onAirEntry"].toObject();
    const QString start = onAir["start"].toString();
    const QDateTime told = fromRfc3339(start);
    ASSERT_TRUE(told.isValid()) << start.toStdString();
    EXPECT_EQ(told.toMSecsSinceEpoch(), startMs / 1000 * 1000) << start.toStdString();
    EXPECT_EQ(told.offsetFromUtc(), QDateTime::fromMSecsSinceEpoch(startMs).offsetFromUtc()) << start.toStdString();
    EXPECT_EQ(start, rfc3339(QDateTime::fromMSecsSinceEpoch(startMs)));
    EXPECT_NEAR(onAir["position"].toDouble(), 10.5, 0.5);
    EXPECT_EQ(onAir["name"], "Weather_576");

    const QStringList starts = { start, rfc3339(QDateTime::fromMSecsSinceEpoch(startMs + 20000)),
        rfc3339(QDateTime::fromMSecsSinceEpoch(startMs + 50000)) };
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(queue[i]["start"].toString(), starts[i]) << i;
        EXPECT_EQ(programmes[i]["start"].toString(), starts[i]) << i;
        EXPECT_EQ(queue[i]["name"], programmes[i]["title"]) << i;
        const QString xmltvStart = ProgrammeGuide::xmltvTime(fromRfc3339(starts[i]));
        EXPECT_TRUE(xml.contains(("start=\"" + xmltvStart + "\"").toUtf8())) << xmltvStart.toStdString();
    }
    EXPECT_EQ(status["next"]["start"].toString(), starts[1]);
    EXPECT_EQ(status["next"]["name"], "Spot30");
    EXPECT_EQ(status["queueEnds"].toString(), rfc3339(QDateTime::fromMSecsSinceEpoch(startMs + 3650000)));
    EXPECT_EQ(programmes[2]["stop"].toString(), status["queueEnds"].toString());
    EXPECT_TRUE(xml.contains("<title>Weather_576</title>")) << xml.toStdString();
    EXPECT_EQ(queue[2]["name"], "Film \"Noir\"\t") << "told as JSON strings are";

    // The entry on air alone, past its length: still the one programme of the guide, until the next starts.
    fake.program.next.queue = { fake.program.next.queue.first() };
    fake.program.next.airingSinceEpochMs = startMs - 60000;
    fake.program.publish();
    const QByteArray alone = rawHttp(fake.port(), httpRequest("GET", "/api/v1/guide.xml", FakeApi::Token)).body;
    EXPECT_EQ(alone.count("<programme "), 1) << alone.toStdString();
    EXPECT_TRUE(answer(fake.port(), "/api/v1/status")["next"].isNull());

    // Off air the queue has no starts, and the guide no programmes.
    fake.program.next.onAir = false;
    fake.program.publish();
    EXPECT_TRUE(answer(fake.port(), "/api/v1/queue")[0]["start"].isNull());
    EXPECT_TRUE(answer(fake.port(), "/api/v1/guide")["programmes"].toArray().isEmpty());
    EXPECT_TRUE(answer(fake.port(), "/api/v1/status")["onAirEntry"].isNull());
}

// A run of times across the zone's changes of offset (summer time in
// Europe and America) is told as the system tells each moment, whatever zone
// the tests run in.
TEST(ControlSnapshot, TellsTimesAcrossTheZonesChanges)
{
    const qint64 hourMs = 3600 * 1000;
    for (const char* change : { "2026-03-08T07:00:00Z", "2026-03-29T01:00:00Z", "2026-10-25T01:00:00Z", "2026-11-01T06:00:00Z" }) {
        const qint64 at = QDateTime::fromString(change, Qt::ISODate).toMSecsSinceEpoch();
        for (qint64 ms = at - 2 * hourMs; ms <= at + 2 * hourMs; ms += hourMs / 4)
            EXPECT_EQ(ToldTime::of(ms), rfc3339(QDateTime::fromMSecsSinceEpoch(ms))) << change << " " << ms;
        EXPECT_EQ(ToldTime::at(at).toMSecsSinceEpoch(), at);
        EXPECT_EQ(ToldTime::at(at).offsetFromUtc(), QDateTime::fromMSecsSinceEpoch(at).offsetFromUtc());
    }
    EXPECT_EQ(ToldTime::of(-1000), rfc3339(QDateTime::fromMSecsSinceEpoch(-1000)));
}
