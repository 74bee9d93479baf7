#include "platform/DiagnosticLog.h"

#include "TempStateHome.h"
#include "platform/Log.h"
#include "platform/RuntimeError.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

TEST(DiagnosticLog, WritesEachMessageWithItsCategoryToTheStateFolder)
{
    TempStateHome state;
    qputenv("XDG_STATE_HOME", "relative/state"); // not absolute: the default stands
    EXPECT_EQ(DiagnosticLog::folder(), QDir::homePath() + "/.local/state/pellior");
    qputenv("XDG_STATE_HOME", state.path().toUtf8());
    EXPECT_EQ(DiagnosticLog::filePath(), state.path() + "/pellior/pellior.log");
    DiagnosticLog::install();
    qCWarning(logEngine) << "the next entry cannot be played";
    qCInfo(logMpv).noquote() << "ffmpeg: decoding error";
    const QByteArray log = fileContents(DiagnosticLog::filePath());
    EXPECT_TRUE(log.contains(" warning pellior.engine: the next entry cannot be played\n"))
        << log.constData();
    EXPECT_TRUE(log.contains(" info pellior.mpv: ffmpeg: decoding error\n")) << log.constData();
    EXPECT_EQ(log.count('\n'), 2);
}

TEST(DiagnosticLog, RotatesBySizeAndKeepsTheNewestOldFiles)
{
    TempStateHome state;
    DiagnosticLog::install({ .rotateAtBytes = 1000, .keptOldFiles = 3 });
    // Each line is some 100 bytes: ten lines to a file.
    for (int line = 0; line < 55; ++line)
        qCWarning(logPlatform).noquote()
            << QStringLiteral("line %1 ").arg(line, 2, 10, QChar('0')) + QString(40, 'x');
    const QString log = DiagnosticLog::filePath();
    EXPECT_TRUE(QFile::exists(log + ".3"));
    EXPECT_FALSE(QFile::exists(log + ".4"));
    for (const QString& file : { log, log + ".1", log + ".2", log + ".3" })
        EXPECT_LE(QFile(file).size(), 1000) << file.toStdString();
    EXPECT_TRUE(fileContents(log).contains("line 54 ")) << "the newest lines are in the log itself";
    EXPECT_FALSE(fileContents(log + ".3").contains("line 00 ")) << "the oldest file went";
    // Every line is in exactly one file, in order from .3 to the log.
    const QByteArray all
        = fileContents(log + ".3") + fileContents(log + ".2") + fileContents(log + ".1") + fileContents(log);
    qsizetype at = 0;
    for (int line = 0; line < 55; ++line) {
        const qsizetype found = all.indexOf(QStringLiteral("line %1 ").arg(line, 2, 10, QChar('0')).toUtf8());
        if (found < 0) continue; // rotated away
        EXPECT_GE(found, at);
        at = found;
    }
}

TEST(DiagnosticLog, ARepeatedMessageIsWrittenOnceWithItsCount)
{
    TempStateHome state;
    DiagnosticLog::install();
    for (int i = 0; i < 5000; ++i)
        qCInfo(logFeeds) << "one more client refused";
    qCWarning(logFeeds) << "something else";
    qCWarning(logFeeds) << "something else";
    DiagnosticLog::uninstall();
    const QList<QByteArray> lines = fileContents(DiagnosticLog::filePath()).trimmed().split('\n');
    ASSERT_EQ(lines.size(), 4) << fileContents(DiagnosticLog::filePath()).constData();
    EXPECT_TRUE(lines[0].endsWith(" info pellior.feeds: one more client refused")) << lines[0].constData();
    EXPECT_TRUE(lines[1].endsWith(
        " (the message before came 4999 more times) info pellior.feeds: one more client refused"))
        << lines[1].constData();
    EXPECT_TRUE(lines[2].endsWith(" warning pellior.feeds: something else"));
    EXPECT_TRUE(
        lines[3].endsWith(" (the message before came 1 more times) warning pellior.feeds: something else"))
        << lines[3].constData();
}

TEST(DiagnosticLog, TheLogAndItsFolderAreTheUsersAlone)
{
    TempStateHome state;
    // A folder and a log left readable to all are closed to others as well.
    QDir().mkpath(DiagnosticLog::folder());
    QFile::setPermissions(DiagnosticLog::folder(), QFile::Permissions(0x7755));
    QFile old(DiagnosticLog::filePath());
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.close();
    old.setPermissions(QFile::Permissions(0x6644));
    DiagnosticLog::install({ .rotateAtBytes = 200, .keptOldFiles = 2 });
    for (int line = 0; line < 6; ++line)
        qCWarning(logPlatform).noquote() << QStringLiteral("line %1 ").arg(line) + QString(60, 'x');
    DiagnosticLog::uninstall();
    const auto ownerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser;
    EXPECT_EQ(QFile::permissions(DiagnosticLog::folder()), ownerOnly | QFile::ExeOwner | QFile::ExeUser);
    for (const QString& file : { DiagnosticLog::filePath(), DiagnosticLog::filePath() + ".1" })
        EXPECT_EQ(QFile::permissions(file), ownerOnly) << file.toStdString();
}

TEST(DiagnosticLog, AStandardErrorNobodyReadsHoldsNoLogger)
{
    TempStateHome state;
    DiagnosticLog::install();
    // Standard error a pipe that nobody reads, filled to the brim.
    int pipe[2];
    ASSERT_EQ(::pipe2(pipe, O_NONBLOCK), 0);
    while (::write(pipe[1], "x", 1) == 1) { }
    ::fcntl(pipe[1], F_SETFL, 0); // as a child's inherited standard error is: blocking
    const int standardError = ::dup(STDERR_FILENO);
    ::dup2(pipe[1], STDERR_FILENO);
    for (int line = 0; line < 100; ++line)
        qCWarning(logPlatform).noquote() << QStringLiteral("line %1 ").arg(line) + QString(200, 'y');
    ::dup2(standardError, STDERR_FILENO);
    ::close(standardError);
    ::close(pipe[0]);
    ::close(pipe[1]);
    EXPECT_TRUE(fileContents(DiagnosticLog::filePath()).contains("line 99 ")) << "every line is in the file";
}
