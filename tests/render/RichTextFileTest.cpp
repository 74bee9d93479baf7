/*
 * Checks RichText::readFile on files in temporary drives: the largest size it accepts, the text
 * its result gives through fromRtf, and the error for a missing file.
 */
#include "render/RichText.h"

#include "common/TempDrives.h"
#include "platform/BoundedRead.h"
#include "platform/FileErrorExpect.h"
#include "platform/RuntimeError.h"

#include <QFile>
#include <QTextDocument>
#include <gtest/gtest.h>

// A rich-text file far larger than any real one is refused, naming it.
TEST(BoundedRead, RichTextFileBeyondItsSizeIsRefusedByName)
{
    TempDrives drives;
    QDir().mkpath(drives.drive('C') + "/Data");
    QFile file(drives.drive('C') + "/Data/news.mt");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_TRUE(file.resize(BoundedRead::RichTextLimit)); // sparse: made in no time
    RichText::readFile("C:\\Data\\news.mt"); // at the limit: read
    // One byte past the size just read without error, so the two reads together fix the limit as
    // inclusive.
    ASSERT_TRUE(file.resize(BoundedRead::RichTextLimit + 1));
    try {
        RichText::readFile("C:\\Data\\news.mt");
        ADD_FAILURE() << "no error raised";
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.number(), Err::OutOfMemory);
        EXPECT_TRUE(e.text().contains("C:\\Data\\news.mt")) << e.text().toStdString();
    }
}

TEST(BoundedRead, RichTextFileReadsItsCodePageAndRaisesFileErrors)
{
    TempDrives drives;
    TempDrives::writeFile(drives.drive('C') + "/News/a.mt", "{\\rtf1 Caf\xe9 \\'e9}");
    QTextDocument doc;
    // Drive, folder and name differ in case from the file written, so the lookup must ignore case.
    // The raw byte e9 and the escape \'e9 both become é.
    RichText::fromRtf(doc, RichText::readFile("c:\\news\\A.MT"));
    EXPECT_EQ(doc.toPlainText(), QString::fromUtf8("Café é"));
    EXPECT_RUNTIME_ERROR(RichText::readFile("C:\\News\\gone.mt"), Err::FileNotFound);
}
