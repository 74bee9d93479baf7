// The control API of the real program against its OpenAPI description: a
// property-based run draws paths, methods, parameters and bodies from the
// description and beside it, sent with the token; every answer must be as
// described and none a 5xx.
#include "ProgramRun.h"
#include "support/ServeUntil.h"

#include <QProcess>

namespace {

constexpr const char* Token = "description-token";

class ControlApiDescription : public ProgramRun { };

}

TEST_F(ControlApiDescription, EveryDrawnRequestIsAnsweredAsDescribed)
{
    prepareSession(6, QByteArray("ControlApi=1\r\nControlPort=0\r\nControlToken=") + Token + "\r\n", {}, 6);
    start(false);
    quint16 port = 0;
    ASSERT_TRUE(serveUntil([&] { return (port = controlApiPort()) != 0; }, 30000)) << diagnosticLines().join('\n').toStdString();
    ASSERT_TRUE(serveUntil([&] { return entryLines() >= 1; }, 60000));

    QProcess run;
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.start(QStringLiteral("/usr/bin/python3"),
        { QStringLiteral(PELLIOR_SOURCE_DIR "/tests/api/api-properties.py"), QStringLiteral(PELLIOR_SOURCE_DIR "/docs/openapi.json"),
            QString::number(port), QString::fromLatin1(Token), QStringLiteral("150") });
    ASSERT_TRUE(run.waitForStarted());
    ASSERT_TRUE(serveUntil([&] { return run.state() == QProcess::NotRunning; }, 180000));
    const QString said = QString::fromUtf8(run.readAll());
    EXPECT_EQ(run.exitCode(), 0) << said.toStdString();
    ASSERT_TRUE(stopWith(SIGTERM));
}
