#include "render/BandText.h"

#include "platform/FileErrorExpect.h"
#include "common/TempDrives.h"
#include "support/LoggedLines.h"

#include <QTextDocument>
#include <gtest/gtest.h>

// A text past what a band shows is cut there, and the cut logged once for
// its file however often the band reads it; a file far larger than any band
// text is refused by name without being read.
TEST(BandText, LongTextsAreCutAndHugeFilesRefusedWithTheFileLogged)
{
    TempDrives drives;
    const QString folder = drives.drive('C') + "/Info1/";
    const QByteArray longLine(BandText::MostCharacters + 500, 'x');
    TempDrives::writeFile(folder + "long.utf", longLine + "\r\nsecond\r\n");
    TempDrives::writeFile(folder + "exact.utf", QByteArray(BandText::MostCharacters, 'y') + "\r\n");
    TempDrives::writeFile(folder + "long.rtf", "{\\rtf1 " + longLine + "\\par}");
    TempDrives::writeFile(folder + "huge.rtf", "{\\rtf1 " + QByteArray(BandText::MostFileBytes, 'z') + "}");
    const LoggedLines log;
    for (int reading = 0; reading < 2; ++reading) {
        QString line;
        ASSERT_TRUE(BandText::readFirstLine("C:\\Info1\\long.utf", line));
        EXPECT_EQ(line, QString(BandText::MostCharacters, 'x'));
        ASSERT_TRUE(BandText::readFirstLine("C:\\Info1\\exact.utf", line));
        EXPECT_EQ(line, QString(BandText::MostCharacters, 'y'));
        QTextDocument document;
        BandText::loadRtf(document, "C:\\Info1\\long.rtf");
        EXPECT_EQ(document.toPlainText(), QString(BandText::MostCharacters, 'x'));
        EXPECT_RUNTIME_ERROR(BandText::loadRtf(document, "C:\\Info1\\huge.rtf"), Err::OutOfMemory);
    }
    EXPECT_EQ(log.with("C:\\Info1\\long.utf").size(), 1) << log.all().join('\n').toStdString();
    EXPECT_EQ(log.with("C:\\Info1\\long.rtf").size(), 1);
    EXPECT_EQ(log.with("C:\\Info1\\huge.rtf").size(), 1);
    EXPECT_TRUE(log.with("exact.utf").isEmpty());
    QString untouched = "kept";
    EXPECT_FALSE(BandText::readFirstLine("C:\\Info1\\none.utf", untouched));
    EXPECT_EQ(untouched, "kept");
}
