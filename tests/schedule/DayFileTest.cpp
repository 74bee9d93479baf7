#include "ScheduleFixture.h"
#include "platform/RecordFileLayout.h"
#include "schedule/DayGrid.h"
#include "schedule/LiveAdList.h"
#include "schedule/SlotPlacement.h"
#include "schedule/WizardAdEntry.h"
#include "support/LoggedLines.h"
#include "support/NoiseBytes.h"

#include <QtEndian>
#include <cstring>

namespace {

QByteArray padded(const QByteArray& text, int width) { return text.leftJustified(width, ' ', true); }

qint16 int16At(const QByteArray& bytes, int at) { return qFromLittleEndian<qint16>(bytes.constData() + at); }

}

using DayFileTest = ScheduleTest;

TEST_F(DayFileTest, SlotFieldsSitAtTheirOffsetsAndTheRestIsZero)
{
    DayScheduleSlot s { "10:05:00", "NS:NEWS.REF", "WIZ AD 100500", 600, -3, "NEWS.REF", 2, "MOV",
        "Category 1 - Movies", 7 };
    const QByteArray b = s.toRecord().bytes();
    ASSERT_EQ(b.size(), 2384);
    EXPECT_EQ(b.mid(0, 30), padded("10:05:00", 30));
    EXPECT_EQ(b.mid(30, 180), padded("NS:NEWS.REF", 180));
    EXPECT_EQ(b.mid(210, 180), padded("WIZ AD 100500", 180));
    EXPECT_EQ(int16At(b, 390), 600);
    EXPECT_EQ(int16At(b, 392), -3);
    EXPECT_EQ(b.mid(394, 180), padded("NEWS.REF", 180));
    EXPECT_EQ(int16At(b, 574), 2);
    EXPECT_EQ(b.mid(576, 200), padded("MOV", 200));
    EXPECT_EQ(b.mid(776, 200), padded("Category 1 - Movies", 200));
    EXPECT_EQ(b.mid(976, 200), QByteArray(200, '\0'));
    EXPECT_EQ(int16At(b, 1176), 7);
    EXPECT_EQ(b.mid(1178), QByteArray(2384 - 1178, '\0'));
    EXPECT_EQ(DayScheduleSlot::fromRecord(s.toRecord()), s);
}

TEST_F(DayFileTest, RecordCountRoundsHalfToEvenAndReadsAtMost289)
{
    const struct {
        qint64 length;
        int count;
    } cases[] = { { 0, 0 }, { 1192, 0 }, { 1193, 1 }, { 2384 + 1192, 2 }, { 3 * 2384 + 1192, 4 },
        { 288 * 2384 + 1212, 289 } };
    for (const auto& c : cases)
        EXPECT_EQ(DayFile::recordCount(c.length), c.count) << c.length;

    const QString path = SchedulePaths::dayFile(QDate(2024, 6, 5));
    EXPECT_TRUE(DayFile::read(path).isEmpty());
    EXPECT_FALSE(QFile::exists(local("Pellior3/playlists/MV-05-06-2024.ref"))) << "reading creates nothing";
    // A last slot written short (its fields only) still counts; beyond 289 nothing is read.
    QByteArray file(288 * 2384, '\0');
    file += DayScheduleSlot { "", "LAST", "", 0, 0, "", 0, "", "", 0 }.toRecord().bytes().left(1212);
    TempDrives::writeFile(local("Pellior3/playlists/MV-05-06-2024.ref"), file);
    const QList<DayScheduleSlot> read = DayFile::read(path);
    ASSERT_EQ(read.size(), 289);
    EXPECT_EQ(read.last().MovieTrack, "LAST");
    TempDrives::writeFile(local("Pellior3/playlists/MV-05-06-2024.ref"), QByteArray(300 * 2384, '\0'));
    EXPECT_EQ(DayFile::read(path).size(), 289);
}

TEST_F(DayFileTest, SpillWritesRecordOneAloneWithOrWithoutAFile)
{
    DayGrid grid;
    grid.setCell(289, DayGrid::Sup2PlayColumn, "  LATE.REF ");
    grid.setCell(289, DayGrid::AdColumn, "BREAK.REF");
    grid.setCell(289, DayGrid::AdDurnColumn, "45");
    grid.setCell(289, DayGrid::FillerColumn, "Category 9 - Fill");
    const DayScheduleSlot spill = SlotPlacement::spillRecord(grid, 2);
    EXPECT_EQ(
        spill, (DayScheduleSlot { "00:00:00", "CONT:LATE.REF", "BREAK.REF", 595, 45, "", 0, "", "", 0 }));

    const QString fresh = SchedulePaths::dayFile(QDate(2025, 1, 1));
    DayFile::writeFirst(fresh, spill);
    EXPECT_EQ(bytes("Pellior3/playlists/MV-01-01-2025.ref"), spill.toRecord().bytes());

    const QString existing = SchedulePaths::dayFile(QDate(2025, 1, 2));
    QList<DayScheduleSlot> day(3);
    day[0].MovieTrack = "OLD.REF";
    day[1].MovieTrack = "KEEP.REF";
    day[2].AdTrack = "KEEP2.REF";
    DayFile::write(existing, day);
    const QByteArray before = bytes("Pellior3/playlists/MV-02-01-2025.ref");
    DayFile::writeFirst(existing, spill);
    const QByteArray after = bytes("Pellior3/playlists/MV-02-01-2025.ref");
    ASSERT_EQ(after.size(), 3 * 2384);
    EXPECT_EQ(after.left(2384), spill.toRecord().bytes());
    EXPECT_EQ(after.mid(2384), before.mid(2384));
}

TEST_F(DayFileTest, WizardAndLiveAdRecordsRoundTripByteForByte)
{
    const WizardAdEntry ad { 2, "Soap.mpg", "01-01-2018", "31-12-2024", 31 };
    const QByteArray w = ad.toRecord().bytes();
    ASSERT_EQ(w.size(), 2364);
    EXPECT_EQ(int16At(w, 0), 2);
    EXPECT_EQ(w.mid(2, 180), padded("Soap.mpg", 180));
    EXPECT_EQ(w.mid(182, 100), padded("01-01-2018", 100));
    EXPECT_EQ(w.mid(282, 100), padded("31-12-2024", 100));
    EXPECT_EQ(int16At(w, 382), 31);
    EXPECT_EQ(w.mid(384), QByteArray(2364 - 384, '\0'));
    const QString list = SchedulePaths::wizardSlotList("090003");
    SlotListFile::write(list, { ad, ad });
    EXPECT_EQ(SlotListFile::read(list), (QList<WizardAdEntry> { ad, ad }));
    EXPECT_EQ(SlotListFile::totalSeconds(list), 62);
    SlotListFile::write(list, {});
    EXPECT_FALSE(QFile::exists(local("Pellior3/AdRef/AD-090003.ref"))) << "an empty slot list is deleted";

    const LiveAdListEntry live { "1830", "Soap.mpg" };
    const QByteArray l = live.toRecord().bytes();
    ASSERT_EQ(l.size(), 712);
    EXPECT_EQ(l.mid(0, 30), padded("1830", 30));
    EXPECT_EQ(l.mid(30, 180), padded("Soap.mpg", 180));
    EXPECT_EQ(l.mid(210, 21), QByteArray(21, '\0'));
    EXPECT_EQ(l.mid(231, 134), QByteArray(134, ' '));
    EXPECT_EQ(l.mid(365), QByteArray(712 - 365, '\0'));
}

// Day files and the live ad list longer than their formats hold are read only
// as far as those go, and reported once with their path.
TEST_F(DayFileTest, FilesLongerThanTheirFormatAreReadOnlyAsFarAsItGoes)
{
    const QString day = SchedulePaths::dayFile(QDate(2024, 6, 6));
    QByteArray file = DayScheduleSlot { "00:00:00", "FIRST", "", 0, 0, "", 0, "", "", 0 }.toRecord().bytes();
    file += QByteArray(400 * 2384, 'x');
    TempDrives::writeFile(local("Pellior3/playlists/MV-06-06-2024.ref"), file);
    const QString list = SchedulePaths::liveAdList();
    QByteArray ads;
    for (int n = 0; n < LiveAdList::MostEntries + 50; ++n)
        ads += LiveAdListEntry { "1830", QString("Ad%1.mpg").arg(n) }.toRecord().bytes();
    TempDrives::writeFile(local("Pellior3/LiveAdList.ref"), ads);
    const LoggedLines log;
    for (int reading = 0; reading < 2; ++reading) {
        const QList<DayScheduleSlot> daySlots = DayFile::read(day);
        ASSERT_EQ(daySlots.size(), DayFile::RecordsADay);
        EXPECT_EQ(daySlots.first().MovieTrack, "FIRST");
        const QList<LiveAdListEntry> entries = LiveAdList::read(list);
        ASSERT_EQ(entries.size(), LiveAdList::MostEntries);
        EXPECT_EQ(entries.last().File.trimmed(), QString("Ad%1.mpg").arg(LiveAdList::MostEntries - 1));
    }
    EXPECT_EQ(log.with(day).size(), 1) << log.all().join('\n').toStdString();
    EXPECT_EQ(log.with(list).size(), 1);
}

// A save over a day file that does not read whole keeps a copy of it first:
// whatever the read made of it, the file held more, or other, than that.
TEST_F(DayFileTest, ASaveOverADamagedDayKeepsItBesideAndOverAWholeOneKeepsNone)
{
    const auto daySlots = [](int count, const char* track) {
        QByteArray bytes;
        for (int n = 0; n < count; ++n)
            bytes += DayScheduleSlot { DayGrid::slotTime(n + 2), track, "", 0, 0, "", 0, "", "", 0 }
                         .toRecord()
                         .bytes();
        return bytes;
    };
    const QByteArray noise = noiseBytes(5000);
    QByteArray wholeLengthNoise = daySlots(DayFile::RecordsADay, "NEWS.REF");
    wholeLengthNoise.replace(2384 * 7 + 30, 40, noise.first(40));
    const struct {
        const char* what;
        QByteArray file;
        bool damaged;
    } cases[] {
        { "a saved day", daySlots(DayFile::RecordsADay, "NEWS.REF"), false },
        { "the spill alone", daySlots(1, "CONT:LATE.REF"), false },
        { "nothing", {}, false },
        { "good slots, a partial slot and random bytes",
            daySlots(100, "NEWS.REF") + QByteArray(1500, ' ') + noise, true },
        { "control bytes in a track", wholeLengthNoise, true },
        { "more than a day", daySlots(400, "NEWS.REF"), true },
    };
    QDate date(2024, 7, 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        date = date.addDays(1);
        const QString file = "Pellior3/playlists/MV-" + SchedulePaths::dateText(date) + ".ref";
        TempDrives::writeFile(local(file), c.file);
        const LoggedLines log;
        DayFile::write(SchedulePaths::dayFile(date), DayFile::read(SchedulePaths::dayFile(date)).mid(0, 3));
        EXPECT_EQ(QFileInfo::exists(local(file + ".damaged")), c.damaged);
        if (c.damaged) {
            EXPECT_EQ(bytes(file + ".damaged"), c.file);
        }
        EXPECT_EQ(log.with(SchedulePaths::dayFile(date)).filter("kept as").size(), c.damaged ? 1 : 0)
            << log.all().join('\n').toStdString();
    }
}

// Random bytes in two slots: they read as blank slots at their times, and
// the save over the file writes them so, keeping every slot that read whole.
TEST_F(DayFileTest, SlotsOfRandomBytesReadAndAreSavedAsBlankSlots)
{
    const QDate date(2024, 8, 1);
    QList<DayScheduleSlot> day;
    for (int row = 2; row <= 290; ++row)
        day << DayScheduleSlot { row <= 289 ? DayGrid::slotTime(row) : "", row == 101 ? "NEWS.REF" : "", "",
            0, 0, "", 0, "", "", 0 };
    QByteArray file;
    for (const DayScheduleSlot& slot : day)
        file += slot.toRecord().bytes();
    const QByteArray noise = noiseBytes(2 * 2384);
    file.replace(2384 * 100, 2384, noise.first(2384)); // slot 101, 08:20
    file.replace(2384 * 102, 2384, noise.last(2384)); // slot 103, 08:30
    const QString name = "Pellior3/playlists/MV-" + SchedulePaths::dateText(date) + ".ref";
    TempDrives::writeFile(local(name), file);

    const LoggedLines log;
    const QList<DayScheduleSlot> read = DayFile::read(SchedulePaths::dayFile(date));
    ASSERT_EQ(read.size(), DayFile::RecordsADay);
    EXPECT_EQ(read[100], (DayScheduleSlot { "08:20:00", "", "", 0, 0, "", 0, "", "", 0 }));
    EXPECT_EQ(read[102], (DayScheduleSlot { "08:30:00", "", "", 0, 0, "", 0, "", "", 0 }));
    EXPECT_EQ(read[99].MovieTrack, "NEWS.REF");
    EXPECT_EQ(log.with(SchedulePaths::dayFile(date)).filter("slots 101, 103").size(), 1)
        << log.all().join('\n').toStdString();

    DayFile::write(SchedulePaths::dayFile(date), read);
    EXPECT_EQ(bytes(name + ".damaged"), file);
    QByteArray expected = file;
    expected.replace(2384 * 100, 2384, read[100].toRecord().bytes());
    expected.replace(2384 * 102, 2384, read[102].toRecord().bytes());
    EXPECT_EQ(bytes(name), expected);
    EXPECT_TRUE(DayFile::readsWhole(SchedulePaths::dayFile(date)));
}
