#pragma once

#include "RecordingHost.h"
#include "common/TempDrives.h"
#include "core/AppGlobals.h"
#include "core/Settings.h"
#include "core/StartUp.h"
#include "engine/PlayoutQueue.h"
#include "media/CadmerDouble.h"
#include "platform/FileWriteQueue.h"
#include "platform/MessageSink.h"
#include "core/PlaylistFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

// A data folder C:\Pellior3 with its PlayLogs folder, category folders
// C:\cat1..C:\cat10 and C:\ads, a recording host and the player double.
class QueueFixture : public testing::Test {
protected:
    QueueFixture()
        : queue(player, host)
    {
        StartUp::resetShared();
        App.DataFolder = "C:\\Pellior3";
        App.VideoFrameWidth = 720;
        App.VideoFrameHeight = 576;
        App.EditionDisplayName = "Pellior 3";
        QDir().mkpath(local("Pellior3/PlayLogs"));
        for (int n = 1; n <= 10; ++n) {
            Settings.run.CategoryFolders[n] = QString("C:\\cat%1").arg(n);
            QDir().mkpath(local(QString("cat%1").arg(n)));
        }
        Settings.run.AdFolder = "C:\\ads";
        QDir().mkpath(local("ads"));
        MessageSink::clear();
        queue.now = [this] { return clock; };
    }
    // The writes of this test are done before its drives go.
    ~QueueFixture() override
    {
        FileWriteQueue::setBeforeEachWrite({});
        FileWriteQueue::drain();
    }

    QString local(const QString& relative) const { return drives.drive('C') + "/" + relative; }
    void touch(const QString& relative) { TempDrives::writeFile(local(relative), "media"); }

    static PlaylistEntry entry(const QString& file, int cat, int duration = 60, double from = 0, double to = 0,
        const QString& time = "07/03/2026 10:00:00")
    {
        PlaylistEntry e;
        e.Time = time;
        e.File = file;
        e.Duration = qint16(duration);
        e.CAT = qint16(cat);
        e.From = from;
        e.To = to;
        return e;
    }
    void writeQueue(const QList<PlaylistEntry>& entries) { PlaylistFile::write("C:\\Pellior3\\PlayList.Ref", entries); }
    QList<PlaylistEntry> readQueue() { return PlaylistFile::read("C:\\Pellior3\\PlayList.Ref"); }
    QByteArray playLog()
    {
        FileWriteQueue::drain();
        return TempDrives::readFile(local("Pellior3/PlayLogs/07Mar2026.txt"));
    }
    bool exists(const QString& relative)
    {
        FileWriteQueue::drain();
        return QFile::exists(local(relative));
    }
    QStringList opens() const { return player.calls().filter(QRegularExpression("^Open\\(")); }

    TempDrives drives;
    CadmerDouble player;
    RecordingHost host;
    PlayoutQueue queue;
    QDateTime clock = QDateTime(QDate(2026, 3, 7), QTime(10, 0, 5), Qt::UTC);
};
