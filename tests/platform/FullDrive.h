#pragma once

#include "TempStateHome.h"
#include "common/TempDrives.h"
#include "platform/FileWriteQueue.h"
#include "platform/MessageSink.h"
#include "support/ServeUntil.h"
#include "support/SmallDrive.h"

#include <QStringList>
#include <algorithm>
#include <gtest/gtest.h>

// Drive D a small file system of the test's own that the test can fill, and a
// state folder of its own for the side files. Every test ends with room made
// and nothing waiting for the `written` files, so that the next one starts
// from a writer that holds nothing.
class FullDrive : public testing::Test {
protected:
    FullDrive(const QStringList& written, int kilobytes)
        : drive { drives.drive('D'), kilobytes }
        , m_written(written)
    {
        MessageSink::clear();
    }
    ~FullDrive() override
    {
        drive.makeRoom();
        EXPECT_TRUE(serveUntil(
            [this] { return std::none_of(m_written.begin(), m_written.end(), FileWriteQueue::pending); }, 10000));
        FileWriteQueue::drain();
    }

    TempStateHome state;
    TempDrives drives;
    SmallDrive drive;

private:
    QStringList m_written;
};
