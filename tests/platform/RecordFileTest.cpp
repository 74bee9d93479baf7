#include "platform/RecordFile.h"

#include "FileErrorExpect.h"
#include "common/TempDrives.h"
#include "support/LoggedLines.h"

#include <QFileInfo>
#include <gtest/gtest.h>

namespace {
struct EntryLayout {
    RecordLayout layout { 40 };
    RecordField Time = layout.text(10);
    RecordField Duration = layout.int16();
    RecordField Flag = layout.uint8();
    RecordField From = layout.float64();
    RecordField Count = layout.int32();
    RecordField Note = layout.text(5);
};

Record entry(const EntryLayout& l, const QString& time, qint16 duration)
{
    Record r(l.layout);
    r.setText(l.Time, time);
    r.setInt16(l.Duration, duration);
    r.setUInt8(l.Flag, 200);
    r.setFloat64(l.From, 3725.5);
    r.setInt32(l.Count, -70000);
    r.setText(l.Note, QString::fromUtf8("éàbcdefg"));
    return r;
}
}

TEST(RecordFile, PacksFieldsInOrderWithoutGaps)
{
    const EntryLayout l;
    EXPECT_EQ(l.Flag.offset, 12);
    EXPECT_EQ(l.From.offset, 13);
    EXPECT_EQ(l.layout.packedLength(), 30);

    const Record r = entry(l, "COPIED", -2);
    EXPECT_EQ(r.bytes().left(13), QByteArray("COPIED    \xfe\xff\xc8", 13));
    EXPECT_EQ(r.bytes().mid(21, 9),
        QByteArray("\x90\xee\xfe\xff\xe9\xe0"
                   "bcd",
            9));
    EXPECT_EQ(r.bytes().size(), 40);
    EXPECT_EQ(r.text(l.Time), "COPIED");
    EXPECT_EQ(r.rawText(l.Time), "COPIED    ");
    EXPECT_EQ(r.int16(l.Duration), -2);
    EXPECT_EQ(r.uint8(l.Flag), 200);
    EXPECT_EQ(r.float64(l.From), 3725.5);
    EXPECT_EQ(r.int32(l.Count), -70000);
    EXPECT_EQ(r.text(l.Note), QString::fromUtf8("éàbcd"));
    EXPECT_EQ(Record(l.layout).text(l.Time), "") << "a never-written text reads empty";
}

TEST(RecordFile, ReadsWritesAppendsAndRewrites)
{
    TempDrives drives;
    const EntryLayout l;
    const QString path = "C:\\Lists\\list.ref";
    QDir().mkpath(drives.drive('C') + "/Lists");
    {
        RecordFile file(path, 40);
        EXPECT_EQ(file.count(), 0);
        file.append(entry(l, "A", 1));
        file.append(entry(l, "B", 2));
        file.write(4, entry(l, "D", 4));
        EXPECT_EQ(file.count(), 4);
        EXPECT_EQ(file.read(2).text(l.Time), "B");
        EXPECT_EQ(file.read(3).text(l.Time), "") << "a gap reads as an empty record";
        EXPECT_EQ(file.read(9).int16(l.Duration), 0);
    }
    const QString local = drives.drive('C') + "/Lists/list.ref";
    EXPECT_EQ(QFileInfo(local).size(), 160);

    RecordFile::rewrite(path, 40, { entry(l, "X", 7), entry(l, "Y", 8) });
    const QList<Record> all = RecordFile::readAll(path, 40);
    ASSERT_EQ(all.size(), 2);
    EXPECT_EQ(all[1].text(l.Time), "Y");
    EXPECT_EQ(QDir(drives.drive('C') + "/Lists").entryList(QDir::Files), QStringList { "list.ref" });

    // A partial last slot counts by the file's own rule and reads zero-filled.
    TempDrives::writeFile(local, QByteArray(40 + 20, 'z'));
    RecordFile file(path, 40);
    EXPECT_EQ(file.count(), 1);
    EXPECT_EQ(file.count(RecordFile::Count::RoundHalfEven), 2);
    EXPECT_EQ(file.read(2).bytes(), QByteArray(20, 'z') + QByteArray(20, '\0'));
}

TEST(RecordFile, MissingFileIsCreatedAndMissingPlacesRaise)
{
    TempDrives drives;
    {
        RecordFile created("C:\\PlayList.Ref", 712);
    }
    EXPECT_TRUE(QFileInfo::exists(drives.drive('C') + "/PlayList.Ref"));
    EXPECT_RUNTIME_ERROR(RecordFile("C:\\NoFolder\\PlayList.Ref", 712), Err::PathNotFound);
    EXPECT_RUNTIME_ERROR(RecordFile("Q:\\PlayList.Ref", 712), Err::PathNotFound);
    EXPECT_RUNTIME_ERROR(RecordFile::readAll("C:\\none.ref", 712), Err::FileNotFound);
    EXPECT_RUNTIME_ERROR(RecordFile::rewrite("C:\\NoFolder\\a.ref", 712, {}), Err::PathNotFound);
}

TEST(RecordFile, PlaylistCountRoundsHalfToEven)
{
    TempDrives drives;
    const QString local = drives.drive('C') + "/PlayList.Ref";
    for (const auto& [length, count] : { std::pair { 356, 0 }, { 400, 1 }, { 1068, 2 }, { 1424, 2 } }) {
        TempDrives::writeFile(local, QByteArray(length, ' '));
        EXPECT_EQ(RecordFile("C:\\PlayList.Ref", 712).count(RecordFile::Count::RoundHalfEven), count)
            << length;
    }
}

// A file longer than its kind holds is read only as far as the records of
// that kind go, and reported once with its path.
TEST(RecordFile, ReadAllReadsNoMoreRecordsThanItsKindHolds)
{
    TempDrives drives;
    const QString local = drives.drive('C') + "/long.ref";
    QByteArray bytes;
    for (char c = 'a'; c <= 'z'; ++c)
        bytes += QByteArray(40, c);
    TempDrives::writeFile(local, bytes);
    const LoggedLines log;
    for (int reading = 0; reading < 2; ++reading) {
        const QList<Record> records = RecordFile::readAll("C:\\long.ref", 40, 3);
        ASSERT_EQ(records.size(), 3);
        EXPECT_EQ(records[2].bytes(), QByteArray(40, 'c'));
    }
    EXPECT_EQ(log.with("C:\\long.ref").size(), 1) << log.all().join('\n').toStdString();
    EXPECT_EQ(RecordFile::readAll("C:\\long.ref", 40, 26).size(), 26);
    EXPECT_EQ(log.with("C:\\long.ref").size(), 1) << "a file its kind holds is no damage";
}
