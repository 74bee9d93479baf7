#include "feeds/AdPlayReport.h"

#include "FakeHttpService.h"
#include "FeedsFixture.h"
#include "engine/FeedsLink.h"
#include "feeds/OutputFeeds.h"
#include "platform/ProfileFile.h"
#include "support/Gzipped.h"
#include "support/LoggedLines.h"
#include "support/ServeUntil.h"

#include <QElapsedTimer>
#include <QTime>
#include <QTimer>

namespace {

class Report : public FeedsFixture {
protected:
    void SetUp() override
    {
        FeedsFixture::SetUp();
        Settings.feeds.AdReportEndpoint = service.base();
        report().setClock([this] { return now; });
    }
    AdPlayReport& report() { return static_cast<OutputFeeds&>(Links::get<FeedsLink>()).report(); }
    // The clock moves on and the report timer fires.
    void after(qint64 ms)
    {
        now += ms;
        report().tmrPlintor_Timer();
    }
    QStringList targets() const
    {
        QStringList all;
        for (const FakeHttpService::Request& r : service.requests)
            all << QString::fromLatin1(r.target);
        return all;
    }

    FakeHttpService service;
    qint64 now = 0;
};

}

TEST(AdPlayReportAddress, KeysInOrderAndValuesPercentEncoded)
{
    const QUrl url = AdPlayReport::address(
        "https://ads.example", "12", "Tom & Jerry 01.mpg", "600", "MOV", QTime(9, 5, 7));
    EXPECT_EQ(url.toString(QUrl::FullyEncoded),
        "https://ads.example/"
        "filladlogs.asp?lockno=12&adfile=Tom%20%26%20Jerry%2001.mpg&vdur=600&vtype=MOV&time=090507");
    EXPECT_TRUE(AdPlayReport::address("", "12", "a", "1", "FIL", QTime(1, 2, 3)).isEmpty());
}

TEST_F(Report, EachItemStartedIsReportedOnceEvenWhenTheyStartTogether)
{
    writeIni({ "StationId=4711" });
    Links::call(
        &FeedsLink::reportAsRun, QStringLiteral("Alpha.mpg"), QStringLiteral("MOV"), QStringLiteral(" 600"));
    after(1000);
    Links::call(
        &FeedsLink::reportAsRun, QStringLiteral("Soap.mpg"), QStringLiteral("ADV"), QStringLiteral(" 30"));
    after(2199);
    EXPECT_EQ(report().pendingReports(), 2);
    after(1);
    EXPECT_EQ(report().pendingReports(), 1);
    // Each report has its own connection: one is in before the next goes, so
    // that the service takes them in the order they were sent.
    ASSERT_TRUE(serveUntil([this] { return service.requests.size() == 1; }));
    after(1000);
    ASSERT_TRUE(serveUntil([this] { return service.requests.size() == 2; }));
    // The scroll band has waited its second already: its report goes at once.
    Links::call(
        &FeedsLink::reportAsRun, QStringLiteral("banner.ad"), QStringLiteral("SCR"), QStringLiteral(" 60"));
    after(0);
    ASSERT_TRUE(serveUntil([this] { return service.requests.size() == 3; }));
    const QStringList sent = targets();
    EXPECT_TRUE(sent[0].startsWith("/filladlogs.asp?lockno=4711&adfile=Alpha.mpg&vdur=600&vtype=MOV&time="))
        << sent[0].toStdString();
    EXPECT_TRUE(sent[1].startsWith("/filladlogs.asp?lockno=4711&adfile=Soap.mpg&vdur=30&vtype=ADV&time="))
        << sent[1].toStdString();
    EXPECT_TRUE(sent[2].startsWith("/filladlogs.asp?lockno=4711&adfile=banner.ad&vdur=60&vtype=SCR&time="))
        << sent[2].toStdString();
    EXPECT_TRUE(serveUntil([this] { return report().txtadlog == "OK"; }));
}

TEST_F(Report, FillersStationlessAndSwitchedOff)
{
    Links::call(
        &FeedsLink::reportAsRun, QStringLiteral("fill 1.mpg"), QStringLiteral("FIL"), QStringLiteral("1"));
    after(3200);
    ASSERT_TRUE(serveUntil([this] { return service.requests.size() == 1; }));
    EXPECT_TRUE(
        targets()[0].startsWith("/filladlogs.asp?lockno=9999&adfile=fill%201.mpg&vdur=1&vtype=FIL&time="));

    Settings.playout.DoNotLogPlintor = 1;
    Links::call(
        &FeedsLink::reportAsRun, QStringLiteral("Alpha.mpg"), QStringLiteral("MOV"), QStringLiteral("600"));
    Links::call(
        &FeedsLink::reportAsRun, QStringLiteral("banner.ad"), QStringLiteral("SCR"), QStringLiteral(" 60"));
    EXPECT_EQ(report().pendingReports(), 0);
}

TEST_F(Report, AServiceThatNeverAnswersLeavesTheOutputRunning)
{
    service.silent = true;
    report().setTimeoutMs(300);
    Links::call(
        &FeedsLink::reportAsRun, QStringLiteral("Alpha.mpg"), QStringLiteral("MOV"), QStringLiteral("600"));
    report().txtadlog = "before";
    after(3200);
    // The request is out and the event loop goes on: a timer of the output still ticks.
    int ticks = 0;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&ticks] { ++ticks; });
    tick.start(10);
    ASSERT_TRUE(serveUntil([this] { return service.requests.size() == 1; }));
    EXPECT_TRUE(serveUntil([this] { return report().txtadlog.isEmpty(); }));
    EXPECT_GT(ticks, 5);
}

// The program ends, by its own Quit or a stop signal, while a report waits on
// the service: the report goes with the application, its request unanswered.
TEST_F(Report, TheProgramEndsWithAReportInFlight)
{
    for (const bool silent : { false, true }) {
        service.silent = silent;
        Links::call(&FeedsLink::reportAsRun, QStringLiteral("Alpha.mpg"), QStringLiteral("SCR"),
            QStringLiteral(" 60"));
        after(0);
        ASSERT_TRUE(serveUntil([&] { return service.requests.size() == 1 + silent; }));
    }
    ASSERT_TRUE(serveUntil([this] { return report().txtadlog == "OK"; }));
    // As the application's end deletes its children; the reply is never handed on.
    LoggedLines logged;
    delete &report();
    serveUntil([] { return false; }, 100);
    EXPECT_TRUE(logged.with("service request failed").isEmpty());
}

// A reply that unpacks to hundreds of megabytes ends its report at once, as a
// failed one: no reply text, and why in the log.
TEST_F(Report, ACompressedBombEndsItsReportAtOnce)
{
    service.replyGzipped(gzippedZeros(qint64(200) << 20));
    const LoggedLines log;
    Links::call(
        &FeedsLink::reportAsRun, QStringLiteral("Alpha.mpg"), QStringLiteral("MOV"), QStringLiteral("600"));
    report().txtadlog = "before";
    QElapsedTimer clock;
    clock.start();
    after(3200);
    ASSERT_TRUE(serveUntil([this] { return report().txtadlog.isEmpty(); }, 16000));
    EXPECT_LT(clock.elapsed(), 1000);
    EXPECT_EQ(log.with("service reply too long").size(), 1) << log.all().join('\n').toStdString();
    EXPECT_TRUE(log.with("only be called once").isEmpty()) << log.all().join('\n').toStdString();
}
