#include "ProgramRun.h"
#include "support/ServeUntil.h"

#include <QRegularExpression>
#include <csignal>

// A newcomer's first start, a session on air with the level meter measuring,
// and its end: every line on the terminal is one of the program's own log
// lines, none the libraries' (FFmpeg's filter summaries as the players end,
// ALSA's search for a sound card, PipeWire's missing client set-up).
TEST_F(ProgramRun, AFirstSessionAndItsEndPutOnlyTheProgramsOwnLinesOnTheTerminal)
{
    prepareSession(3);
    start();
    ASSERT_TRUE(serveUntil([&] { return entryLines() >= 2; }, 60000))
        << playLogLines().join('\n').toStdString();
    ASSERT_TRUE(stopWith(SIGTERM)) << "the program did not end by itself";
    static const QRegularExpression ours(R"(^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3} )");
    QStringList others;
    for (const QString& line : QString::fromUtf8(program.readAll()).split('\n', Qt::SkipEmptyParts))
        if (!ours.match(line).hasMatch()) others << line;
    EXPECT_TRUE(others.isEmpty()) << others.join('\n').toStdString();
}
