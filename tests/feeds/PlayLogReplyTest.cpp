// A play log asked for by name that is no plain file (a FIFO, a link to a
// device, a folder) is no log: the reply says so at once, and no reply
// passes the bound of a day's log.
#include "feeds/PlayLogReply.h"

#include "common/TempDrives.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

TEST(PlayLogReplies, WhatIsNoPlainFileIsNoLog)
{
    TempDrives drives;
    const QString logs = drives.drive('C') + "/Pellior3/PlayLogs/";
    QDir().mkpath(logs);
    ASSERT_EQ(::mkfifo(QFile::encodeName(logs + "Fifo.txt").constData(), 0600), 0);
    ASSERT_EQ(::symlink("/dev/zero", QFile::encodeName(logs + "Zero.txt").constData()), 0);
    ASSERT_TRUE(QDir().mkdir(logs + "Folder.txt"));
    for (const char* name : { "Fifo", "Zero", "Folder" }) {
        SCOPED_TRACE(name);
        EXPECT_EQ(PlayLogReply::whole("C:\\Pellior3", QStringLiteral("xxxxx") + name), "No Data Found");
    }
}

TEST(PlayLogReplies, ALogThatGrowsWhileItIsSentStopsAtTheBound)
{
    TempDrives drives;
    const QString log = drives.drive('C') + "/Pellior3/PlayLogs/01Jan2025.txt";
    TempDrives::writeFile(log, QByteArray(1000, 'a') + "\r\n");
    PlayLogReply reply("C:\\Pellior3", "xxxxx01Jan2025");
    QFile grow(log);
    ASSERT_TRUE(grow.open(QIODevice::Append));
    ASSERT_TRUE(grow.resize(qint64(64) << 20));
    qint64 sent = 0;
    for (QByteArray piece = reply.next(1 << 20); !piece.isEmpty(); piece = reply.next(1 << 20))
        sent += piece.size();
    EXPECT_LE(sent, (qint64(16) << 20) + 4);
    EXPECT_GT(sent, qint64(15) << 20);
}
