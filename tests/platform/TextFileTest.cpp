#include "platform/TextFile.h"

#include "FileErrorExpect.h"
#include "common/TempDrives.h"

#include <gtest/gtest.h>

TEST(TextFile, RewritesAppendsAndReadsInWindows1252WithCrLf)
{
    TempDrives drives;
    const QString local = drives.drive('C') + "/Logs/log.txt";
    QDir().mkpath(drives.drive('C') + "/Logs");
    TextFile::rewrite("C:\\logs\\log.txt", { QString::fromUtf8("Café"), "" });
    TextFile::appendLine("C:\\LOGS\\Log.TXT", "MVL - 10:00:00");
    EXPECT_EQ(TempDrives::readFile(local), "Caf\xe9\r\n\r\nMVL - 10:00:00\r\n");
    EXPECT_EQ(TextFile::readLines("C:\\Logs\\log.txt"),
        (QStringList { QString::fromUtf8("Café"), "", "MVL - 10:00:00" }));

    TempDrives::writeFile(local, "a\nb");
    EXPECT_EQ(TextFile::readLines("C:\\Logs\\log.txt"), (QStringList { "a", "b" }));
    TextFile::appendLine("C:\\Logs\\new.txt", "first");
    EXPECT_EQ(TextFile::readLines("C:\\Logs\\new.txt"), QStringList { "first" });
}

TEST(TextFile, FirstItemAndErrors)
{
    TempDrives drives;
    const QString local = drives.drive('C') + "/point.txt";
    for (const auto& [bytes, item] : { std::pair<QByteArray, QString> { "754\r\n", "754" },
             { "  12 ,5\r\n", "12" }, { "\r\n 40000", "40000" } }) {
        TempDrives::writeFile(local, bytes);
        EXPECT_EQ(TextFile::readFirstItem("C:\\point.txt"), item) << bytes.constData();
    }
    TempDrives::writeFile(local, " \r\n");
    EXPECT_RUNTIME_ERROR(TextFile::readFirstItem("C:\\point.txt"), Err::InputPastEnd);
    EXPECT_RUNTIME_ERROR(TextFile::readLines("C:\\none.txt"), Err::FileNotFound);
    EXPECT_RUNTIME_ERROR(TextFile::readLines("C:\\NoFolder\\a.txt"), Err::PathNotFound);
    EXPECT_RUNTIME_ERROR(TextFile::readLines("Q:\\a.txt"), Err::PathNotFound);
    EXPECT_RUNTIME_ERROR(TextFile::appendLine("C:\\NoFolder\\a.txt", "x"), Err::PathNotFound);
    EXPECT_RUNTIME_ERROR(TextFile::rewrite("Q:\\a.txt", {}), Err::PathNotFound);
}
