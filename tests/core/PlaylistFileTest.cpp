/*
 * Checks the playlist file format and the calls that work on it. The codec tests turn a single
 * PlaylistEntry into a 712-byte slot and back; the others use PlaylistFile to count, read, write
 * and shorten whole files of such slots. The file has no header, so its length divided by 712
 * gives the number of entries.
 */
#include "core/PlaylistFile.h"

#include "common/TempDrives.h"
#include "platform/RuntimeError.h"

#include <QDir>
#include <QtEndian>
#include <gtest/gtest.h>

namespace {

PlaylistEntry sample()
{
    PlaylistEntry e;
    e.Time = "16/12/2025 10:00:00";
    e.File = "Song.mpg";
    e.Duration = 600;
    e.CAT = 11;
    e.VDOT = 1;
    e.COMT = 1;
    e.BLNK = 0;
    e.From = 3725;
    e.To = 601;
    e.Inst = "Y";
    e.GBARS = "01230456";
    return e;
}

}

TEST(PlaylistEntryCodec, FieldsSitAtTheirOffsetsBlankPadded)
{
    const QByteArray slot = sample().encode();
    ASSERT_EQ(slot.size(), 712);
    EXPECT_EQ(slot.mid(0, 30), QByteArray("16/12/2025 10:00:00") + QByteArray(11, ' '));
    EXPECT_EQ(slot.mid(30, 8), "Song.mpg");
    EXPECT_EQ(slot.mid(38, 172), QByteArray(172, ' '));
    EXPECT_EQ(qFromLittleEndian<qint16>(slot.constData() + 210), 600);
    EXPECT_EQ(qFromLittleEndian<qint16>(slot.constData() + 212), 11);
    EXPECT_EQ(slot[214], 1);
    EXPECT_EQ(slot[215], 1);
    EXPECT_EQ(slot[216], 0);
    double from;
    // The eight bytes at the odd offset 217 are read as an integer and then copied, which settles
    // the byte order and avoids reading a misaligned double.
    const quint64 bits = qFromLittleEndian<quint64>(slot.constData() + 217);
    std::memcpy(&from, &bits, 8);
    EXPECT_EQ(from, 3725.0);
    EXPECT_EQ(slot.mid(233, 124), QByteArray("Y") + QByteArray(123, ' '));
    EXPECT_EQ(slot.mid(357, 10), "01230456  ");
    // GBARS ends at 357 plus 10, which is 367; the 345 bytes after it fill the slot up to 712 with
    // zeros, not blanks.
    EXPECT_EQ(slot.mid(367), QByteArray(345, '\0'));
    EXPECT_EQ(PlaylistEntry::decode(slot), sample());
}

TEST(PlaylistEntryCodec, EmptyLongAndMarkedTexts)
{
    EXPECT_EQ(PlaylistEntry::decode(PlaylistEntry().encode()), PlaylistEntry());

    PlaylistEntry e;
    e.File = QString(200, 'x');
    e.Time = "      COPIED";
    // The text is now 201 characters long and the slot keeps 180, so this last character is cut
    // off with the rest.
    e.File.append(u'\u00e9');
    const PlaylistEntry back = PlaylistEntry::decode(e.encode());
    EXPECT_EQ(back.File, QString(180, 'x'));
    EXPECT_EQ(back.Time, "COPIED");

    e.File = QString::fromUtf8("Caf\u00e9.mpg");
    // The name starts at byte 30, so its fourth character sits at 33 and must take a single byte;
    // two bytes would shift the text behind it.
    EXPECT_EQ(e.encode()[33], char(0xE9));
    EXPECT_EQ(PlaylistEntry::decode(e.encode()).File, e.File);
}

TEST(PlaylistFileStore, RecordCountRoundsHalfToEven)
{
    // 356 bytes are half a slot and count as 0, 1068 are one and a half and count as 2, and 1780
    // are two and a half and count as 2 again.
    const std::pair<qint64, int> cases[]
        = { { 0, 0 }, { 1424, 2 }, { 356, 0 }, { 1068, 2 }, { 1780, 2 }, { 712, 1 } };
    for (auto [length, count] : cases)
        EXPECT_EQ(PlaylistFile::recordCount(length), count) << length;
    // Past a 16-bit count too: a long queue is no damaged one.
    EXPECT_EQ(PlaylistFile::recordCount(qint64(32768) * 712), 32768);
    EXPECT_EQ(PlaylistFile::recordCount(qint64(100000) * 712), 100000);
}

TEST(PlaylistFileStore, WritesWholeFileAndReadsItBack)
{
    TempDrives drives;
    QDir(drives.drive('C')).mkpath("Pellior3");
    const QString path = "C:\\Pellior3\\PlayList.Ref";

    // Reading an absent file creates it empty.
    EXPECT_TRUE(PlaylistFile::read(path).isEmpty());
    EXPECT_TRUE(QFile::exists(drives.drive('C') + "/Pellior3/PlayList.Ref"));

    QList<PlaylistEntry> list { sample(), sample(), sample() };
    list[1].File = "Two.mpg";
    list[2].File = "Three.mpg";
    PlaylistFile::write(path, list);
    const QString local = drives.drive('C') + "/Pellior3/PlayList.Ref";
    EXPECT_EQ(QFileInfo(local).size(), 3 * 712);
    EXPECT_EQ(PlaylistFile::read("c:\\pellior3\\playlist.ref"), list);
    // Writing must leave no helper file behind in the folder.
    EXPECT_EQ(QDir(drives.drive('C') + "/Pellior3").entryList(QDir::Files), QStringList { "PlayList.Ref" });

    PlaylistEntry first;
    ASSERT_TRUE(PlaylistFile::readFirst(path, first));
    EXPECT_EQ(first, list[0]);

    EXPECT_EQ(PlaylistFile::dropLeading(path, 2), 2);
    EXPECT_EQ(PlaylistFile::read(path), QList<PlaylistEntry> { list[2] });
    // dropLeading returns how many entries it removed, not how many were asked for: of 5 wanted,
    // the 1 remaining goes.
    EXPECT_EQ(PlaylistFile::dropLeading(path, 5), 1);
    EXPECT_EQ(QFileInfo(local).size(), 0);
    EXPECT_FALSE(PlaylistFile::readFirst(path, first));
}

TEST(PlaylistFileStore, MissingFolderIsPathNotFound)
{
    TempDrives drives;
    try {
        // read creates a missing file but not a missing folder, which raises error 76.
        PlaylistFile::read("C:\\Nowhere\\PlayList.Ref");
        FAIL();
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.number(), 76);
    }
}
