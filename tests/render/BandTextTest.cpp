#include "render/BandText.h"
#include "render/RichTextPicture.h"

#include "platform/FileErrorExpect.h"
#include "common/TempDrives.h"
#include "support/LoggedLines.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QSet>
#include <QTextBlock>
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
    // Exactly what a band shows, in two paragraphs each closed by \par as saved texts are.
    const QByteArray half(BandText::MostCharacters / 2, 'y');
    TempDrives::writeFile(folder + "exact.rtf", "{\\rtf1 " + half + "\\par " + half.chopped(1) + "\\par}");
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
        BandText::loadRtf(document, "C:\\Info1\\exact.rtf");
        EXPECT_EQ(document.toPlainText().size(), BandText::MostCharacters);
        EXPECT_RUNTIME_ERROR(BandText::loadRtf(document, "C:\\Info1\\huge.rtf"), Err::OutOfMemory);
    }
    EXPECT_EQ(log.with("C:\\Info1\\long.utf").size(), 1) << log.all().join('\n').toStdString();
    EXPECT_EQ(log.with("C:\\Info1\\long.rtf").size(), 1);
    EXPECT_EQ(log.with("C:\\Info1\\huge.rtf").size(), 1);
    EXPECT_TRUE(log.with("exact.utf").isEmpty());
    EXPECT_TRUE(log.with("exact.rtf").isEmpty());
    QString untouched = "kept";
    EXPECT_FALSE(BandText::readFirstLine("C:\\Info1\\none.utf", untouched));
    EXPECT_EQ(untouched, "kept");
}

namespace {
QByteArray pictureOf(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::red);
    return RichText::pictGroup(image, QSizeF(1, 1)).toLatin1();
}
}

// A band text is read as one edit of its document: laid out once, however
// many runs and pictures its paragraph holds (laid out again at every run,
// a paragraph of thousands of runs held the output for seconds).
TEST(BandText, ATextOfManyRunsAndPicturesIsReadAsOneEdit)
{
    TempDrives drives;
    const QByteArray picture = pictureOf(1, 1);
    QByteArray runs, pictures;
    for (int i = 0; i < BandText::MostRuns / 2; ++i) {
        runs += i % 2 ? "{\\b r}" : "{\\i s}";
        pictures += "p" + picture;
    }
    TempDrives::writeFile(drives.drive('C') + "/Info1/runs.rtf", "{\\rtf1 " + runs + "\\par}");
    TempDrives::writeFile(drives.drive('C') + "/Info1/pictures.rtf", "{\\rtf1 " + pictures + "\\par}");
    for (const auto& [name, characters] :
        { std::pair { "runs.rtf", BandText::MostRuns / 2 }, { "pictures.rtf", BandText::MostRuns } }) {
        QTextDocument document;
        document.setPlainText("laid out before, as the band's box is");
        document.documentLayout();
        int changes = 0;
        QObject::connect(&document, &QTextDocument::contentsChange, [&] { ++changes; });
        BandText::loadRtf(document, QStringLiteral("C:\\Info1\\") + name);
        EXPECT_EQ(document.toPlainText().size(), characters) << name;
        EXPECT_LE(changes, 3) << name; // the clear, the read, not one a run
    }
}

// What costs layout time of its own is bounded, so that no text holds the
// output: runs and pictures past what a band lays out are cut, pictures
// past its pixels left out (each logged once for the file), fonts past its
// families shown in the default font.
TEST(BandText, RunsPicturesAndFontsPastWhatABandLaysOutAreLeftOutWithTheFileLogged)
{
    TempDrives drives;
    const QString folder = drives.drive('C') + "/Info1/";
    QByteArray runs, fonts = "{\\fonttbl", fontRuns;
    for (int i = 0; i < 2 * BandText::MostRuns; ++i)
        runs += i % 2 ? "{\\b r}" : "{\\i s}";
    for (int f = 0; f < 2 * BandText::MostFontFamilies; ++f) {
        fonts += "{\\f" + QByteArray::number(f) + " Family" + QByteArray::number(f) + ";}";
        fontRuns += "{\\f" + QByteArray::number(f) + " x}";
    }
    TempDrives::writeFile(folder + "runs.rtf", "{\\rtf1 " + runs + "\\par}");
    TempDrives::writeFile(folder + "big.rtf", "{\\rtf1 a" + pictureOf(2048, 1024) + "b" + pictureOf(8, 8) + "\\par}");
    TempDrives::writeFile(folder + "fonts.rtf", "{\\rtf1" + fonts + "}" + fontRuns + "\\par}");
    const LoggedLines log;
    for (int reading = 0; reading < 2; ++reading) {
        QTextDocument document;
        BandText::loadRtf(document, "C:\\Info1\\runs.rtf");
        EXPECT_EQ(document.toPlainText().size(), BandText::MostRuns);
        BandText::loadRtf(document, "C:\\Info1\\big.rtf");
        EXPECT_EQ(document.toPlainText(), "ab\ufffc");
        BandText::loadRtf(document, "C:\\Info1\\fonts.rtf");
        EXPECT_EQ(document.toPlainText().size(), 2 * BandText::MostFontFamilies);
        QSet<QString> families;
        for (QTextBlock::iterator it = document.begin().begin(); !it.atEnd(); ++it)
            families += it.fragment().charFormat().fontFamilies().toStringList().join(',');
        EXPECT_EQ(families.size(), BandText::MostFontFamilies + 1); // and the default font
    }
    EXPECT_EQ(log.with("C:\\Info1\\runs.rtf").size(), 1) << log.all().join('\n').toStdString();
    EXPECT_EQ(log.with("C:\\Info1\\big.rtf").size(), 1);
    EXPECT_TRUE(log.with("fonts.rtf").isEmpty());
}
