/*
 * Pins down the project file that PainterRecord writes and reads back: ten slots of 1010 bytes,
 * the background in the first and one text layer in each of the other nine. Tests write through
 * PainterRecord and look at the raw bytes, or patch those bytes on disk and read the project
 * again. One file goes by two names here, the Windows path handed to PainterRecord and the real
 * path under the temporary drives, so both helpers must keep naming the same folder.
 */
#include "ads/PainterRecord.h"

#include "common/NewsEdition.h"
#include "common/TempDrives.h"
#include "core/StartUp.h"

#include <QDir>
#include <QFile>
#include <QtEndian>
#include <gtest/gtest.h>

namespace {

class PainterRecordTest : public testing::Test {
protected:
    PainterRecordTest()
    {
        StartUp::resetShared();
        useNewsEdition(drives.programDir());
        // The empty name leaves just the folder, which must exist because tests also put files
        // there directly, without PainterRecord.
        QDir().mkpath(local(""));
    }
    QString local(const QString& file) const { return drives.drive('C') + "/Pellior3/images/" + file; }
    static QString win(const QString& file) { return "C:\\Pellior3\\images\\" + file; }
    QByteArray bytes(const QString& file) const { return TempDrives::readFile(local(file)); }

    TempDrives drives;
};

// Reads the low byte first whatever the host's own order. Nothing checks the offset, so the caller
// must know that two bytes are there.
qint16 int16At(const QByteArray& bytes, int offset)
{
    return qFromLittleEndian<qint16>(bytes.constData() + offset);
}
// Fills with blanks up to the field's width: "255" in 200 bytes gets 197 of them. The text must
// not be longer than the width.
QByteArray padded(const QByteArray& text, int width) { return text + QByteArray(width - text.size(), ' '); }

}

TEST_F(PainterRecordTest, WritesTenSlotsWithTheBackgroundFirstAndTheLayersAfter)
{
    PainterRecord::Project project; // red to yellow, top to bottom
    project.Layers[0] = { "Grand Sale", "Verdana", 65280, 24, 1, 0, 12, 30 };
    project.Layers[8].Text = QString(250, 'x');
    project.Layers[8].X = 800;
    PainterRecord::write(win("Sale.raw"), project);

    const QByteArray file = bytes("Sale.raw");
    ASSERT_EQ(file.size(), 10 * 1010);
    // Colours are stored as decimal text with red in the lowest byte: 255 is pure red, and 65535 =
    // 255 + 255 * 256 is red plus green, so yellow.
    EXPECT_EQ(file.mid(0, 200), padded("255", 200));
    EXPECT_EQ(file.mid(200, 200), padded("65535", 200));
    EXPECT_EQ(int16At(file, 500), 1);

    // Slot 1 starts at byte 1010. Its fields take 510 bytes: 200 for the text, 200 for the font,
    // 100 for the colour and five 16-bit numbers.
    const QByteArray layer1 = file.mid(1010, 510);
    EXPECT_EQ(layer1.mid(0, 200), padded("Grand Sale", 200));
    EXPECT_EQ(layer1.mid(200, 200), padded("Verdana", 200));
    EXPECT_EQ(layer1.mid(400, 100), padded("65280", 100));
    EXPECT_EQ((std::array { int16At(layer1, 500), int16At(layer1, 502), int16At(layer1, 504),
                  int16At(layer1, 506), int16At(layer1, 508) }),
        (std::array<qint16, 5> { 24, 1, 0, 12, 30 }));

    // Layers[8] is the ninth layer and lies in the last slot, from byte 9090, because slot 0
    // belongs to the background.
    const QByteArray layer9 = file.mid(9 * 1010, 510);
    EXPECT_EQ(layer9.mid(0, 200), QByteArray(200, 'x')); // cut to the field
    EXPECT_EQ(int16At(layer9, 506), 800);
}

TEST_F(PainterRecordTest, ReadsBackWhatWasWrittenWithoutSurroundingBlanks)
{
    PainterRecord::Project project;
    project.Colour1 = 16711680;
    project.Colour2 = 0;
    project.BackgroundMode = 142;
    // Fields are filled up with blanks, so blanks typed at the end cannot be told from the
    // filling; the reading drops them at both ends.
    project.Layers[2] = { "  Offer  ", " Arial ", 255, 36, 0, 1, 100, 20 };
    PainterRecord::write(win("Offer.raw"), project);

    const auto back = PainterRecord::read(win("Offer.raw"));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Colour1, 16711680);
    EXPECT_EQ(back->Colour2, 0);
    EXPECT_EQ(back->BackgroundMode, 142);
    const PainterRecord::Layer& layer = back->Layers[2];
    EXPECT_EQ(layer.Text, "Offer");
    EXPECT_EQ(layer.FontName, "Arial");
    EXPECT_EQ(layer.Color, 255);
    EXPECT_EQ((std::array { layer.FontSize, layer.Bold, layer.Italic, layer.X, layer.Y }),
        (std::array<qint16, 5> { 36, 0, 1, 100, 20 }));
}

// The slot count is the length over 1010 rounded half to even: 505 bytes
// are no project, 506 are one (its missing records read as zeros).
TEST_F(PainterRecordTest, AProjectNeedsMoreThanHalfASlot)
{
    struct Case {
        int length;
        bool project;
    };
    for (const Case c :
        { Case { 0, false }, Case { 505, false }, Case { 506, true }, Case { 10100, true } }) {
        // The content is nothing but blanks, so the length alone decides whether there is a
        // project.
        TempDrives::writeFile(local("Cut.raw"), QByteArray(c.length, ' '));
        EXPECT_EQ(PainterRecord::read(win("Cut.raw")).has_value(), c.project) << c.length;
    }
    EXPECT_FALSE(PainterRecord::read(win("None.raw")));
    EXPECT_FALSE(QFile::exists(local("None.raw"))); // reading creates nothing
}

TEST_F(PainterRecordTest, BytesWithoutAFieldDoNotChangeTheReading)
{
    PainterRecord::Project project;
    project.Layers[0] = { "Hello", "Arial", 255, 20, 1, 1, 5, 6 };
    PainterRecord::write(win("A.raw"), project);
    QByteArray file = bytes("A.raw");
    // Record 1's unused fields and every slot's last 500 bytes filled with rubbish.
    file.replace(400, 100, QByteArray(100, '\x7f'));
    // In slot 0 the mode takes bytes 500 and 501; the next eight are where a layer keeps bold,
    // italic, X and Y.
    file.replace(502, 8, QByteArray(8, '\x7f'));
    for (int slot = 0; slot < 10; ++slot)
        file.replace(slot * 1010 + 510, 500, QByteArray(500, char(0xA5)));
    TempDrives::writeFile(local("B.raw"), file);

    const auto a = PainterRecord::read(win("A.raw"));
    const auto b = PainterRecord::read(win("B.raw"));
    ASSERT_TRUE(a && b);
    EXPECT_EQ(b->Colour1, a->Colour1);
    EXPECT_EQ(b->Colour2, a->Colour2);
    EXPECT_EQ(b->BackgroundMode, a->BackgroundMode);
    EXPECT_EQ(b->Layers[0].Text, "Hello");
    EXPECT_EQ(b->Layers[0].Y, 6);
}

TEST_F(PainterRecordTest, SavingOverAProjectRewritesEverySlot)
{
    // Two slots longer than a project, so writing over the start alone would leave a tail of 2020
    // bytes.
    TempDrives::writeFile(local("Old.raw"), QByteArray(12 * 1010, 'z'));
    PainterRecord::write(win("Old.raw"), PainterRecord::Project {});
    const QByteArray file = bytes("Old.raw");
    EXPECT_EQ(file.size(), 10 * 1010);
    EXPECT_FALSE(file.contains('z'));
}

// A colour beyond the Double range reads as the colour field's limit, as any
// other number too large for it, instead of failing the whole project.
TEST_F(PainterRecordTest, AColourBeyondTheDoubleRangeReadsAsTheFieldsLimit)
{
    PainterRecord::Project project;
    project.Layers[0] = { "Sale", "Arial", 255, 24, 0, 0, 10, 10 };
    PainterRecord::write(win("Damaged.raw"), project);
    QByteArray file = bytes("Damaged.raw");
    // D marks the exponent, so this is minus 10 to the power 400, while a Double ends near 1.8
    // times 10 to the power 308. The sign picks the limit: INT32_MIN here, INT32_MAX for the layer
    // below.
    file.replace(0, 200, padded("-1D400", 200)); // the first colour
    file.replace(1010 + 400, 100, padded("1D400", 100)); // layer 1's colour
    TempDrives::writeFile(local("Damaged.raw"), file);

    const auto back = PainterRecord::read(win("Damaged.raw"));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Colour1, INT32_MIN);
    EXPECT_EQ(back->Layers[0].Color, INT32_MAX);
    EXPECT_EQ(back->Layers[0].Text, "Sale");
}
