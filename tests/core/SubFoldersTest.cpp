#include "core/SubFolders.h"

#include "common/TempDrives.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

TEST(SubFolders, ListsHoldParentsBeforeChildren)
{
    const QStringList b = SubFolders::list(false);
    const QStringList a = SubFolders::list(true);
    EXPECT_EQ(b.size(), 32);
    EXPECT_EQ(a.size(), 9);
    for (const QStringList& list : { a, b }) {
        for (qsizetype i = 0; i < list.size(); ++i) {
            const QString parent = list[i].section(u'\\', 0, -2);
            if (!parent.isEmpty()) {
                EXPECT_LT(list.indexOf(parent), i) << list[i].toStdString();
            }
        }
    }
}

TEST(SubFolders, CreatesEveryLevelOfAFreshDataFolder)
{
    TempDrives drives;
    const QString data = drives.drive('C') + "/Pellior3";
    QDir().mkpath(data);
    SubFolders::makeSubFolders("C:\\Pellior3", false);
    for (QString path : SubFolders::list(false))
        EXPECT_TRUE(QFileInfo(data + path.replace(u'\\', u'/')).isDir()) << path.toStdString();

    TempDrives radio;
    QDir().mkpath(radio.drive('C') + "/Tolvern2");
    SubFolders::makeSubFolders("C:\\Tolvern2", true);
    EXPECT_EQ(QDir(radio.drive('C') + "/Tolvern2").entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 7);
    EXPECT_TRUE(QFileInfo(radio.drive('C') + "/Tolvern2/playlists/Movies").isDir());
}

TEST(SubFolders, ReusesFoldersOfAnyCaseAndSkipsWhatFails)
{
    TempDrives drives;
    const QString data = drives.drive('C') + "/Pellior3";
    QDir().mkpath(data + "/SKINS");
    TempDrives::writeFile(data + "/images", "not a folder");
    SubFolders::makeSubFolders("C:\\Pellior3", false);

    EXPECT_TRUE(QFileInfo(data + "/SKINS/VideoBar").isDir());
    EXPECT_FALSE(QFileInfo(data + "/skins").exists());
    EXPECT_TRUE(QFileInfo(data + "/images").isFile());
    EXPECT_FALSE(QFileInfo(data + "/images/templates").exists());
    EXPECT_TRUE(QFileInfo(data + "/tmp").isDir());
}

TEST(SubFolders, CreatesNothingWithoutTheDataFolder)
{
    TempDrives drives;
    SubFolders::makeSubFolders("C:\\Pellior3", false);
    SubFolders::makeSubFolders("Q:\\Pellior3", false);
    EXPECT_TRUE(QDir(drives.drive('C')).isEmpty());
    EXPECT_FALSE(QFileInfo(drives.root() + "/drives/Q").exists());
}
