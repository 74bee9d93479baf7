// Stop never waits for the data drive: with its writes held, or every call
// to it 2 s late, the operator's Stop (here the control API's, which clicks
// it) ends the session within a second, and a stop signal ends the program
// within 4 s. The program as its entry builds it, on the real player, with
// the data drive C behind a layer of the test's own (skipped where it cannot
// be mounted) and the media on drive D.
#include "ProgramRun.h"
#include "support/HttpAsk.h"
#include "support/ServeUntil.h"
#include "support/StallingDrive.h"

#include <QDir>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <algorithm>
#include <csignal>
#include <functional>

namespace {

constexpr const char* Token = "stop-token";
constexpr int StopBoundMs = 1000;
constexpr int SignalBoundMs = 4000;
constexpr int GenerousHoldMs = 500;

struct Stall {
    const char* name;
    std::function<void(StallingDrive&)> begin;
};

class StopWithoutTheDisk : public ProgramRun, public testing::WithParamInterface<Stall> {
protected:
    StopWithoutTheDisk()
    {
        TempDrives::writeFile(drives.programDir() + "/pelr.ini",
            "[General]\r\nVideoPath1=D:\\Media\\Movies\r\ncatName1=Movies\r\n");
    }

    HttpReply ask(const QByteArray& method, const QByteArray& path) const
    {
        return rawHttp(port, httpRequest(method, path, Token), 10000);
    }
    // The longest stretch the watchdog logged from line `from` on, in ms.
    int longestHold(qsizetype from) const
    {
        static const QRegularExpression held("UI thread held (\\d+) ms");
        int longest = 0;
        for (const QString& line : diagnosticLines().mid(from))
            if (const QRegularExpressionMatch m = held.match(line); m.hasMatch())
                longest = std::max(longest, m.captured(1).toInt());
        return longest;
    }
    bool onAir() const
    {
        return QJsonDocument::fromJson(ask("GET", "/api/v1/status").body)["onAir"].toBool();
    }

    // On air with the control API, then the drive stalls as the test says for a few entries.
    void airThenStall()
    {
        QDir().mkpath(data("PlayLogs"));
        prepareSession(40, QByteArray("ControlApi=1\r\nControlPort=0\r\nControlToken=") + Token + "\r\n",
            drives.drive('D') + "/Media/Movies");
        // The logo settings a station has, which the output window's close reads again.
        TempDrives::writeFile(
            data("chlogo.ini"), "[General]\r\nShowLogo1=0\r\nLogoTop1=20\r\nLogoLeft1=30\r\n");
        start(false);
        ASSERT_TRUE(serveUntil([&] { return (port = controlApiPort()) != 0 && entryLines() >= 2; }, 60000))
            << program.readAll().constData();
        ASSERT_TRUE(onAir());
        stalledAt = diagnosticLines().size();
        GetParam().begin(drive);
        // Long enough for the writes of a few entries to wait for the drive.
        serveUntil([] { return false; }, 4000);
    }

    StallingDrive drive { drives.drive('C') };
    quint16 port = 0;
    qsizetype stalledAt = 0;
};

}

TEST_P(StopWithoutTheDisk, StopEndsTheSessionWithinASecondAndTheSignalTheProgramWithinFour)
{
    if (!drive.mounted()) GTEST_SKIP() << drive.why().toStdString();
    ASSERT_NO_FATAL_FAILURE(airThenStall());
    const qsizetype from = stalledAt;
    // The watchdog's word on the UI thread meanwhile: the figure, and a bound
    // generous enough for a loaded machine (the budget is 100 ms).
    const int longest = longestHold(from);
    RecordProperty("longestUiHoldMs", longest);
    EXPECT_LT(longest, GenerousHoldMs) << diagnosticLines().mid(from).join('\n').toStdString();

    const HttpReply stopped = ask("POST", "/api/v1/stop");
    EXPECT_EQ(stopped.status, 200) << stopped.body.toStdString();
    EXPECT_LT(stopped.tookMs, StopBoundMs);
    RecordProperty("stopMs", int(stopped.tookMs));
    EXPECT_FALSE(onAir());

    QElapsedTimer signalled;
    signalled.start();
    ASSERT_TRUE(stopWith(SIGTERM)) << "the program did not end by itself";
    EXPECT_LT(signalled.elapsed(), SignalBoundMs);
    RecordProperty("signalEndMs", int(signalled.elapsed()));
    drive.release();
    drive.delayEveryCall(0);
}

// The signal on air: the session's end and the program's within the bound.
TEST_P(StopWithoutTheDisk, TheSignalOnAirEndsTheProgramWithinFour)
{
    if (!drive.mounted()) GTEST_SKIP() << drive.why().toStdString();
    ASSERT_NO_FATAL_FAILURE(airThenStall());
    QElapsedTimer signalled;
    signalled.start();
    ASSERT_TRUE(stopWith(SIGTERM)) << "the program did not end by itself";
    EXPECT_LT(signalled.elapsed(), SignalBoundMs);
    RecordProperty("signalEndMs", int(signalled.elapsed()));
    drive.release();
    drive.delayEveryCall(0);
}

INSTANTIATE_TEST_SUITE_P(Stalls, StopWithoutTheDisk,
    testing::Values(Stall { "WritesHeld", [](StallingDrive& d) { d.holdWrites(); } },
        Stall { "EveryCall2sLate", [](StallingDrive& d) { d.delayEveryCall(2000); } }),
    [](const testing::TestParamInfo<Stall>& info) { return std::string(info.param.name); });
