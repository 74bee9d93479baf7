// VerticalSchedule.ref and its editor.
#include "schedule/VerticalSchedule.h"

#include "ScheduleFixture.h"
#include "core/SettingsFile.h"
#include "platform/ProfileFile.h"
#include "schedule/FileListBox.h"
#include "schedule/frmVerticalAdSch.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace {

// Exercises the schedule of timed banners in two ways: as a file of fixed-width records, and
// through the editor form that fills, saves and reloads it. The set-up makes a banner folder with
// two files on a temporary C drive. The tests then type entries into the form's own fields, call
// its handlers and check the grid, the stored bytes and the settings. The form keeps its rows
// between calls until it is unloaded, so entries added one after another gather in the same grid.
class VerticalScheduleTest : public ScheduleTest {
protected:
    void SetUp() override
    {
        ScheduleTest::SetUp();
        QDir(drives.drive('C')).mkpath("Pellior3/verticalads");
        for (const char* name : { "a.bmp", "b.swf" })
            TempDrives::writeFile(local(QString("Pellior3/verticalads/") + name), "x");
        CurrentIniPath = "C:\\Pellior3\\pelr.ini";
    }
    // After Forms::unloadAll the next call loads the form afresh, which is how the last test sees
    // what was really stored.
    frmVerticalAdSch& editor() { return *Forms::load<frmVerticalAdSch>("frmVerticalAdSch"); }
    // Types an entry and presses Add.
    void add(const QString& hour, const QString& minute, const QString& seconds, const QString& file)
    {
        frmVerticalAdSch& e = editor();
        e.txtTime1->setText(hour);
        e.txtTime2->setText(minute);
        e.txtDuration->setText(seconds);
        // Drops the file chosen for the previous entry; otherwise the case without a file could be
        // added with the old one.
        e.File1->setCurrentRow(-1);
        if (!file.isEmpty()) e.File1->select(file);
        e.Command1_Click();
    }
    QStringList row(int n)
    {
        QStringList cells;
        for (int c = 0; c < 3; ++c)
            cells << editor().MSHFlexGrid1->item(n, c)->text();
        return cells;
    }
};

// Pads to the width of a record field: "09:05" at width 50 becomes 5 characters and 45 spaces. The
// value must not be longer than the width.
QByteArray text(const QByteArray& value, int width) { return value + QByteArray(width - value.size(), ' '); }

}

TEST_F(VerticalScheduleTest, FileRoundTripsByteForByte)
{
    VerticalScheduleFile::write({ { "09:05", "a.bmp", 30, "" }, { "21:00", "b.swf", -1, "" } });
    QByteArray expected;
    // One record is 50 + 100 + 2 + 20 + 170 = 342 bytes. The seconds take 16 bits, low byte first:
    // 30 is 1e 00 and -1 is ff ff.
    for (auto [time, file, low, high] :
        { std::tuple { "09:05", "a.bmp", '\x1e', '\0' }, std::tuple { "21:00", "b.swf", '\xff', '\xff' } })
        expected += text(time, 50) + text(file, 100) + QByteArray().append(low).append(high) + text("", 20)
            + QByteArray(170, '\0');
    const QByteArray stored = bytes("Pellior3/VerticalSchedule.ref");
    EXPECT_EQ(stored, expected);
    const QList<VerticalAdSlot> read = VerticalScheduleFile::read();
    ASSERT_EQ(read.size(), 2);
    EXPECT_EQ(read[1], (VerticalAdSlot { "21:00", "b.swf", -1, "" }));
    // Writing back what was read must give the same bytes, so the padding has to come off on
    // reading and go back on in full.
    VerticalScheduleFile::write(read);
    EXPECT_EQ(bytes("Pellior3/VerticalSchedule.ref"), stored);
}

TEST_F(VerticalScheduleTest, AddChecksItsEntries)
{
    // 600 seconds pass and 601 are refused with a message; the other refusals are silent.
    struct Case {
        const char *hour, *minute, *seconds, *file;
        bool added;
        bool message;
    } cases[] = {
        { "9", "5", "600", "a.bmp", true, false },
        { "21", "0", "601", "a.bmp", false, true },
        { "24", "0", "10", "a.bmp", false, false },
        { "10", "60", "10", "a.bmp", false, false },
        { "", "0", "10", "a.bmp", false, false },
        { "10", "0", "", "a.bmp", false, false },
        { "10", "0", "10", "", false, false },
        { "23", "59", "abc", "b.swf", true, false },
    };
    int rows = 0;
    for (const Case& c : cases) {
        MessageSink::clear();
        add(c.hour, c.minute, c.seconds, c.file);
        rows += c.added;
        EXPECT_EQ(editor().MSHFlexGrid1->rowCount(), rows) << c.hour << ":" << c.minute << " " << c.seconds;
        EXPECT_EQ(!MessageSink::shown().isEmpty(), c.message) << c.seconds;
    }
    EXPECT_EQ(MessageSink::shown(), QStringList());
    EXPECT_EQ(row(0), QStringList({ "09:05", "a.bmp", "600" }));
    EXPECT_EQ(row(1), QStringList({ "23:59", "b.swf", "abc" }));
}

TEST_F(VerticalScheduleTest, SaveWritesTheFileAndTheSettingExitDropsTheRest)
{
    add("9", "5", "30", "a.bmp");
    add("23", "59", "abc", "b.swf");
    editor().Check1->setChecked(true);
    editor().Command3_Click();
    EXPECT_EQ(Settings.scroll.TBVerticalAds, 1);
    QString stored;
    ProfileFile::getString(CurrentIniPath, "General", "TBVerticalAds", 255, &stored);
    EXPECT_EQ(stored, "1");
    const QList<VerticalAdSlot> saved = VerticalScheduleFile::read();
    ASSERT_EQ(saved.size(), 2);
    // The grid keeps "abc" as it was typed; the save turns it into 0 seconds.
    EXPECT_EQ(saved[1].Seconds, 0);
    const QByteArray file = bytes("Pellior3/VerticalSchedule.ref");

    editor().MSHFlexGrid1->setCurrentCell(0, 0);
    // Work on the grid after the save, followed by Command4, must not reach the file.
    editor().Command2_Click();
    editor().Command4->click();
    EXPECT_EQ(bytes("Pellior3/VerticalSchedule.ref"), file);
    Forms::unloadAll();
    EXPECT_EQ(editor().MSHFlexGrid1->rowCount(), 2);
    EXPECT_TRUE(editor().Check1->isChecked());
}
