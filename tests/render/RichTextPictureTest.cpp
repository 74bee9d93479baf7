#include "render/RichTextPicture.h"

#include "render/RichText.h"
#include "render/RichTextBox.h"

#include <QBuffer>
#include <QFont>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextImageFormat>
#include <QUrl>
#include <ctime>
#include <gtest/gtest.h>

namespace {
struct Shown {
    int position;
    QImage pixels;
    QSizeF size;
};

// Every picture of the document: where it stands, its pixels and the size it shows at.
std::vector<Shown> picturesOf(const QTextDocument& doc)
{
    std::vector<Shown> pictures;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            if (!f.charFormat().isImageFormat()) continue;
            const QTextImageFormat image = f.charFormat().toImageFormat();
            const QImage pixels
                = doc.resource(QTextDocument::ImageResource, QUrl(image.name())).value<QImage>();
            for (int i = 0; i < f.length(); ++i)
                pictures.push_back({ f.position() + i, pixels, QSizeF(image.width(), image.height()) });
        }
    }
    return pictures;
}

// A picture whose every pixel differs from its neighbours'.
QImage pattern(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgb(x * 12 % 256, y * 25 % 256, (x * y) % 256));
    return image;
}

QImage filled(int w, int h, const QColor& colour)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

QByteArray encoded(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

QString hex(const QByteArray& bytes) { return QString::fromLatin1(bytes.toHex()); }

const QString Head = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil Liberation Sans;}}\\f0\\fs24 ";
}

// What the editors insert (an image with its pixels in the document) is
// written and read back at its place with its pixels and size, and written
// again the same.
TEST(RichTextPicture, RoundTripKeepsPlacePixelsAndSize)
{
    QTextDocument doc;
    QTextCursor cursor(&doc);
    cursor.insertText("Before ");
    cursor.insertImage(pattern(20, 10));
    cursor.insertText(" middle ");
    QTextImageFormat scaled;
    doc.addResource(QTextDocument::ImageResource, QUrl("logo"), pattern(8, 4));
    scaled.setName("logo");
    scaled.setWidth(32); // only the width set: the height follows the proportions
    cursor.insertImage(scaled);
    cursor.insertImage(scaled); // equal pictures side by side share one fragment
    cursor.insertBlock();
    cursor.insertText("second {line}");

    const QString rtf = RichText::toRtf(doc);
    EXPECT_TRUE(rtf.contains("Before {\\pict\\pngblip\\picw20\\pich10\\picwgoal300\\pichgoal150\r\n"))
        << rtf.toStdString();
    EXPECT_EQ(rtf.count("{\\pict\\pngblip\\picw8\\pich4\\picwgoal480\\pichgoal240\r\n"), 2);

    QTextDocument back;
    RichText::fromRtf(back, rtf);
    EXPECT_EQ(back.toPlainText(), doc.toPlainText());
    const auto pictures = picturesOf(back);
    ASSERT_EQ(pictures.size(), 3u);
    EXPECT_EQ(pictures[0].position, 7);
    EXPECT_EQ(pictures[0].size, QSizeF(20, 10));
    EXPECT_EQ(pictures[0].pixels.convertToFormat(QImage::Format_RGB32), pattern(20, 10));
    for (int i : { 1, 2 }) {
        EXPECT_EQ(pictures[size_t(i)].position, 15 + i);
        EXPECT_EQ(pictures[size_t(i)].size, QSizeF(32, 16));
        EXPECT_EQ(pictures[size_t(i)].pixels.convertToFormat(QImage::Format_RGB32), pattern(8, 4));
    }
    EXPECT_EQ(RichText::toRtf(back), rtf);
}

// On air the picture stands in the band where it stands in the text, at its
// goal size, and takes its width in the line so that the text after it moves on.
TEST(RichTextPicture, RendersAtItsPlaceAndGoalSize)
{
    const QString picture = "{\\pict\\pngblip\\picw10\\pich10\\picwgoal600\\pichgoal300 "
        + hex(encoded(filled(10, 10, Qt::red), "PNG")) + "}";
    const auto band = [&](const QString& rtf) {
        QImage image(400, 40, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        RichText::render(rtf, painter, QRect(50 * 15, 0, 350 * 15, 40 * 15));
        return image;
    };
    const QImage with = band(Head + "AB" + picture + "CD\\par}");
    QTextDocument doc; // the output draws a copy of the document it holds
    RichText::fromRtf(doc, Head + "AB" + picture + "CD\\par}");
    QImage copy(with.size(), QImage::Format_RGB32);
    copy.fill(Qt::white);
    QPainter painter(&copy);
    RichText::render(doc, painter, QRect(50 * 15, 0, 350 * 15, 40 * 15));
    painter.end();
    EXPECT_TRUE(copy == with);
    const QImage without = band(Head + "AB\\par}");
    QRect red;
    for (int y = 0; y < with.height(); ++y)
        for (int x = 0; x < with.width(); ++x)
            if (with.pixelColor(x, y) == QColor(Qt::red)) red |= QRect(x, y, 1, 1);
    int darkRightOfPicture = 0;
    for (int y = 0; y < with.height(); ++y)
        for (int x = red.right() + 1; x < with.width(); ++x)
            if (with.pixelColor(x, y).red() < 100) ++darkRightOfPicture;
    EXPECT_EQ(red.size(), QSize(40, 20));
    int textRight = 0;
    for (int y = 0; y < without.height(); ++y)
        for (int x = 0; x < without.width(); ++x)
            if (without.pixelColor(x, y).red() < 128) textRight = std::max(textRight, x);
    EXPECT_GT(textRight, 50);
    EXPECT_GT(red.left(), textRight);
    EXPECT_LT(red.left(), textRight + 4);
    EXPECT_GT(darkRightOfPicture, 10); // "CD" after the picture
}

// Pictures in the forms other writers use: Word's shape picture with its
// older copy beside it, scaled; a device-independent bitmap; a device
// bitmap; raw bytes after \bin.
TEST(RichTextPicture, ReadsPicturesOfOtherWriters)
{
    const QImage blue = filled(40, 20, QColor(0, 0, 255));
    const QByteArray bmp = encoded(blue, "BMP");
    const QByteArray png = encoded(blue, "PNG");
    const struct {
        const char* name;
        QString rtf;
        QSizeF size;
    } cases[] = {
        { "word jpeg",
            "{\\*\\shppict{\\pict{\\*\\picprop\\shplid1025{\\sp{\\sn shapeType}{\\sv 75}}}"
            "\\picscalex50\\picscaley50\\piccropl0\\picw1058\\pich529\\picwgoal600\\pichgoal300"
            "\\jpegblip\\bliptag-12345{\\*\\blipuid 0123456789abcdef}\r\n"
                + hex(encoded(blue, "JPG")).insert(40, "\r\n")
                + "}}{\\nonshppict{\\pict\\picscalex50\\picscaley50\\picw40\\pich20\\picwgoal600"
                  "\\pichgoal300\\dibitmap0 "
                + hex(bmp.mid(14)) + "}}",
            QSizeF(20, 10) },
        { "dib", "{\\pict\\dibitmap0\\picw40\\pich20 " + hex(bmp.mid(14)) + "}", QSizeF(40, 20) },
        { "device bitmap",
            "{\\pict\\wbitmap0\\wbmbitspixel24\\wbmplanes1\\wbmwidthbytes120\\picw40\\pich20 "
                + hex(QByteArray(120 * 20, '\0')).replace("000000", "ff0000") + "}",
            QSizeF(40, 20) },
        { "binary",
            "{\\pict\\pngblip\\bin" + QString::number(png.size()) + " " + QString::fromLatin1(png) + "}",
            QSizeF(40, 20) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTextDocument doc;
        RichText::fromRtf(doc, Head + "one " + c.rtf + " two\\par}");
        const auto pictures = picturesOf(doc);
        ASSERT_EQ(pictures.size(), 1u);
        EXPECT_EQ(doc.toPlainText(), QString("one ") + QChar::ObjectReplacementCharacter + " two");
        EXPECT_EQ(pictures[0].size, c.size);
        EXPECT_EQ(pictures[0].pixels.size(), QSize(40, 20));
        const QColor middle = pictures[0].pixels.pixelColor(20, 10);
        EXPECT_TRUE(middle.blue() > 230 && middle.red() < 25 && middle.green() < 25)
            << middle.name().toStdString();
    }
}

// A picture that cannot be read, or is larger than any picture may be, is
// left out; the text around it, and after it, stays.
TEST(RichTextPicture, DamagedOrOversizedPicturesAreLeftOutWithTheTextKept)
{
    const QString good = hex(encoded(filled(10, 10, Qt::red), "PNG"));
    const struct {
        const char* name;
        QString picture;
        QString expected;
    } cases[] = {
        { "bad hex", "{\\pict\\pngblip " + good.left(20) + "zz" + good.mid(20) + "}", "one  two" },
        { "cut short", "{\\pict\\pngblip " + good.left(good.size() / 2) + "}", "one  two" },
        { "odd digit", "{\\pict\\pngblip 8}", "one  two" },
        { "no data", "{\\pict\\pngblip}", "one  two" },
        { "huge goal", "{\\pict\\pngblip\\picwgoal99999999\\pichgoal150 " + good + "}", "one  two" },
        { "huge scale", "{\\pict\\pngblip\\picscalex99999999 " + good + "}", "one  two" },
        { "huge pixels", "{\\pict\\pngblip " + hex(encoded(filled(20000, 1, Qt::red), "PNG")) + "}",
            "one  two" },
        { "huge device bitmap", "{\\pict\\wbitmap0\\wbmbitspixel1\\picw100000\\pich100000 00}", "one  two" },
        { "device bitmap short of data", "{\\pict\\wbitmap0\\wbmbitspixel24\\picw40\\pich20 00ff}",
            "one  two" },
        { "dib with a bad header", "{\\pict\\dibitmap0 ffffffff0000}", "one  two" },
        { "metafile", "{\\pict\\wmetafile8\\picw10\\pich10 0100090000}", "one  two" },
        { "braces in binary", "{\\pict\\wmetafile8\\bin6 }}{{{x}", "one  two" },
        { "binary in a skipped group", "{\\*\\unknown\\bin4 }}}}}", "one  two" },
        { "picture in a skipped group", "{\\header{\\pict\\pngblip " + good + "}}", "one  two" },
        { "binary past the end", "{\\pict\\pngblip\\bin99999999 abc", "one " },
        { "unclosed group", "{\\pict\\pngblip " + good, "one " },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTextDocument doc;
        RichText::fromRtf(doc, Head + "one " + c.picture + " two\\par}");
        EXPECT_EQ(doc.toPlainText().toStdString(), c.expected.toStdString());
        EXPECT_TRUE(picturesOf(doc).empty());
    }
}

// The rich-text box the editors use saves the picture put in at its caret,
// and another box reads it back at the same place.
TEST(RichTextPicture, TheBoxSavesAPictureInsertedAtTheCaret)
{
    RichTextBox editor;
    editor.setTextRTF(Head + "ab\\par}");
    editor.setSelStart(1);
    editor.textCursor().insertImage(pattern(6, 3));
    RichTextBox reader;
    reader.setTextRTF(editor.TextRTF());
    EXPECT_EQ(reader.toPlainText(), QString("a") + QChar::ObjectReplacementCharacter + "b");
    const auto pictures = picturesOf(*reader.document());
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_EQ(pictures[0].position, 1);
    EXPECT_EQ(pictures[0].pixels.convertToFormat(QImage::Format_RGB32), pattern(6, 3));
}

// Device bitmaps are bound by Qt's image limit like every other picture
// (here lowered to 4 MB, the size of a 1024 x 1024 picture), and a picture
// beyond it is written at the largest size the reader takes back, showing
// at the size it had; so nothing is lost at the next save.
TEST(RichTextPicture, PicturesBeyondTheImageLimitAreLeftOutAndNeverWrittenSoTheyCannotBeRead)
{
    const int previousLimit = QImageReader::allocationLimit();
    QImageReader::setAllocationLimit(4);
    const auto bitmap = [](int width, int height) {
        // One bit a pixel, white and black stripes of eight pixels.
        const QString row = QString("ff00").repeated(width / 16);
        return "{\\pict\\wbitmap0\\wbmbitspixel1\\wbmwidthbytes" + QString::number(width / 8) + "\\picw"
            + QString::number(width) + "\\pich" + QString::number(height) + " " + row.repeated(height) + "}";
    };
    QTextDocument fits;
    RichText::fromRtf(fits, Head + "a " + bitmap(1024, 1024) + " b\\par}");
    ASSERT_EQ(picturesOf(fits).size(), 1u);
    EXPECT_EQ(picturesOf(fits)[0].pixels.pixel(0, 0), qRgb(255, 255, 255));
    EXPECT_EQ(picturesOf(fits)[0].pixels.pixel(8, 0), qRgb(0, 0, 0));
    QTextDocument beyond;
    RichText::fromRtf(beyond, Head + "a " + bitmap(2048, 1024) + " b\\par}");
    EXPECT_TRUE(picturesOf(beyond).empty());
    EXPECT_EQ(beyond.toPlainText(), "a  b");

    // A picture the editors hold beyond the limit is written so it reads back.
    const QString group = RichText::pictGroup(pattern(2048, 1024), QSizeF(400, 200));
    QTextDocument again;
    RichText::fromRtf(again, Head + "a " + group + " b\\par}");
    QImageReader::setAllocationLimit(previousLimit);
    ASSERT_EQ(picturesOf(again).size(), 1u);
    EXPECT_EQ(picturesOf(again)[0].size, QSizeF(400, 200));
    EXPECT_LE(qint64(picturesOf(again)[0].pixels.sizeInBytes()), qint64(4) << 20);
    EXPECT_EQ(picturesOf(again)[0].pixels.width(), 2 * picturesOf(again)[0].pixels.height());
}

// A picture inside rich text is weighed as a picture file is: the 36-byte TGA
// (a colour map and an ID it does not hold) and a picture in another format
// are left out at once, whatever blip they come as; the text stays.
TEST(RichTextPicture, APictureShorterThanItsHeaderSaysOrInAnotherFormatIsLeftOutAtOnce)
{
    const QByteArray shortTga
        = QByteArray::fromHex("7e01024cadffff006e0000000000c401180054525545564953494f4e2d5846494c452e00");
    const auto threadMs = [] {
        timespec t {};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return double(t.tv_sec) * 1000 + double(t.tv_nsec) / 1e6;
    };
    for (const auto& [name, bytes] :
        { std::pair { "short tga", shortTga }, { "icns", encoded(filled(8, 8, Qt::red), "icns") } })
        for (const char* blip : { "\\pngblip", "\\jpegblip" }) {
            RichText::Picture picture;
            picture.kind = QByteArray(blip) == "\\pngblip" ? RichText::Picture::Kind::Png
                                                           : RichText::Picture::Kind::Jpeg;
            picture.addBytes(bytes);
            bool overBound = true;
            const double before = threadMs();
            EXPECT_TRUE(RichText::decode(picture, qint64(1) << 24, overBound).isNull()) << name << blip;
            EXPECT_LT(threadMs() - before, 50) << name << blip;
            EXPECT_FALSE(overBound) << name << blip;

            QTextDocument doc;
            RichText::fromRtf(doc, Head + "AB{\\pict" + blip + "\\picw8\\pich8 " + hex(bytes) + "}CD\\par}");
            EXPECT_EQ(doc.toPlainText(), "ABCD") << name << blip;
        }
    RichText::Picture png;
    png.kind = RichText::Picture::Kind::Png;
    png.addBytes(encoded(filled(8, 8, Qt::red), "PNG"));
    bool overBound = false;
    EXPECT_EQ(RichText::decode(png, qint64(1) << 24, overBound).size(), QSize(8, 8));
}
