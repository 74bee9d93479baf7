// A bitmap written over an old one on a drive that fills up leaves the old
// one as it was (on a small file system of the test's own, skipped where it
// cannot be mounted).
#include "ui/BitmapFile.h"

#include "common/TempDrives.h"
#include "platform/RuntimeError.h"
#include "support/SmallDrive.h"

#include <QDir>
#include <QImage>
#include <gtest/gtest.h>

TEST(BitmapFile, AFullDriveKeepsTheOldPicture)
{
    TempDrives drives;
    const QString folder = drives.drive('D') + "/Pellior3";
    SmallDrive drive(folder);
    if (!drive.mounted()) GTEST_SKIP() << drive.why().toStdString();
    const QString file = folder + "/banner.bmp";
    QImage small(8, 8, QImage::Format_RGB32);
    small.fill(Qt::red);
    BitmapFile::replace(file, small);
    const QByteArray before = TempDrives::readFile(file);
    ASSERT_FALSE(before.isEmpty());
    ASSERT_TRUE(drive.fill());

    QImage large(40, 40, QImage::Format_RGB32);
    large.fill(Qt::blue);
    bool raised = false;
    try {
        BitmapFile::replace(file, large);
    } catch (const RuntimeError& e) {
        raised = e.number() == Err::PathFileAccess;
    }
    EXPECT_TRUE(raised);
    EXPECT_EQ(TempDrives::readFile(file), before);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList { "banner.bmp" })
        << "no temporary file is left";
}
