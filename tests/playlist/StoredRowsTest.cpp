// Rows of a loaded list read their texts from the file's records and save
// back as those records: what they show and what a save writes must be what
// converting every row's texts gives.
#include "HideCounter.h"
#include "OperatorWindowFixture.h"
#include "platform/RuntimeError.h"
#include "playlist/PlaylistGrid.h"

#include <QLineEdit>
#include <QRandomGenerator>

using namespace PlaylistGrid;

namespace {

// What a save wrote for a row before rows read their records: the texts made
// from the decoded record, converted back.
QByteArray convertedThroughTexts(const QByteArray& slot)
{
    return entryOf(cellsOf(PlaylistEntry::decode(slot))).encode();
}

QByteArray withBytes(QByteArray slot, int at, const QByteArray& bytes)
{
    slot.replace(at, bytes.size(), bytes);
    return slot;
}

QByteArray withDouble(QByteArray slot, int at, double value)
{
    quint64 bits;
    std::memcpy(&bits, &value, sizeof bits);
    qToLittleEndian(bits, slot.data() + at);
    return slot;
}

struct StoredCase {
    const char* name;
    QByteArray slot;
    bool savesAsRead;
};

QList<StoredCase> storedCases()
{
    const QByteArray plain = OperatorWindowTest::slot("01/01/2025 10:00:00", "Alpha.mpg", 30, 1, 0, 31, "00100204");
    return {
        { "plain", plain, true },
        { "accented and undefined Windows-1252 bytes",
            withBytes(plain, 30, QByteArray("Caf\xe9 \x80\x81\x9d.mpg")), true },
        { "empty texts", OperatorWindowTest::slot("", "", 0, 0, 0, 0), true },
        { "whole From near the day's end", withDouble(plain, 217, 86399), true },
        { "fraction of a second in From", withDouble(plain, 217, 12.5), false },
        { "To past a day", withDouble(plain, 225, 90000), false },
        { "negative zero From", withDouble(plain, 217, -0.0), false },
        { "negative From", withDouble(plain, 217, -3), false },
        { "bytes after the fields", withBytes(plain, 700, "x"), false },
        { "File with a leading blank", withBytes(plain, 30, " Alpha.mpg"), false },
        { "Inst ending in a tab", withBytes(plain, 233, "cue\t"), false },
        { "NUL inside Time", withBytes(plain, 5, QByteArray(1, '\0')), false },
        { "GBARS never written", withBytes(plain, 357, QByteArray(10, '\0')), false },
        { "no-break space after File", withBytes(plain, 39, "\xa0"), false },
    };
}

}

TEST(StoredRows, ARecordIsReadInPlaceAsItsDecodedTextsAndSavesBackOnlyWhenTheyGiveIt)
{
    for (const StoredCase& c : storedCases()) {
        SCOPED_TRACE(c.name);
        const PlaylistSlot stored(c.slot.constData());
        EXPECT_EQ(savesAsRead(stored), c.savesAsRead);
        if (c.savesAsRead) {
            EXPECT_EQ(convertedThroughTexts(c.slot), c.slot);
        }
        const Cells texts = cellsOf(PlaylistEntry::decode(c.slot));
        for (int column = 0; column < ColumnCount; ++column)
            EXPECT_EQ(cellOf(stored, column), texts[column]) << heading(column).toStdString();
    }
}

// Random bytes in every field: a record said to save as read must do so.
TEST(StoredRows, NoRandomRecordSaidToSaveAsReadSavesOtherwise)
{
    QRandomGenerator random(20261218);
    const QByteArray base = OperatorWindowTest::slot("01/01/2025 10:00:00", "Alpha.mpg", 30, 1, 0, 31, "00100204");
    int keptAsRead = 0;
    for (int i = 0; i < 4000; ++i) {
        QByteArray slot = base;
        for (int change = 0, changes = 1 + int(random.bounded(3)); change < changes; ++change) {
            const int at = int(random.bounded(PlaylistEntry::SlotLength));
            // Blanks, NULs, tabs and high bytes are what the check must see.
            static const char picks[] = { ' ', '\0', '\t', '\xa0', 'A', '\x81', '\x9d', '0' };
            slot[at] = random.bounded(2) ? picks[random.bounded(int(sizeof picks))] : char(random.bounded(256));
        }
        if (random.bounded(4) == 0) slot = withDouble(slot, 217, double(random.bounded(90000)) / 2);
        const PlaylistSlot stored(slot.constData());
        bool fits = true;
        QByteArray converted;
        try {
            converted = convertedThroughTexts(slot);
        } catch (const RuntimeError&) {
            fits = false; // a From or To beyond 32 bits: the load refuses the file
        }
        if (!savesAsRead(stored)) continue;
        ++keptAsRead;
        ASSERT_TRUE(fits);
        ASSERT_EQ(converted, slot) << "random record " << i;
    }
    EXPECT_GT(keptAsRead, 100);
}

// A list of plain records and records a save rewrites: the grid shows the
// same texts, and saves, recalculations and edits write the same bytes, as
// when every row's texts were converted.
TEST_F(OperatorWindowTest, ALoadedListSavesAsItsConvertedTexts)
{
    QByteArray file;
    QList<QByteArray> records;
    for (const StoredCase& c : storedCases()) {
        records << c.slot;
        file += c.slot;
    }
    const QString queue = "C:\\Pellior3\\PlayList.Ref";
    TempDrives::writeFile(local("Pellior3/PlayList.Ref"), file);
    frmMovieData& w = window();
    w.SHOWPLAYLIST();
    ASSERT_EQ(w.Rows(), records.size() + 1);
    for (int r = 0; r < records.size(); ++r) {
        const Cells texts = cellsOf(PlaylistEntry::decode(records[r]));
        EXPECT_EQ(rowTexts(r + 1), QStringList(texts.begin(), texts.end())) << "row " << r + 1;
    }

    auto expected = [&](const QList<QByteArray>& rowSlots) {
        QByteArray bytes;
        // A damaged record (one the queue skips on air) is saved as it was read.
        for (const QByteArray& s : rowSlots)
            bytes += isDamaged(s) ? s : convertedThroughTexts(s);
        return bytes;
    };
    w.JustSave();
    FileWriteQueue::drain();
    EXPECT_EQ(PlaylistFile::readBytes(queue), expected(records));

    // A recalculation gives every row a new start time and saves.
    w.txtStartTime->setText("060000");
    w.cmdRecalculate_Click();
    FileWriteQueue::drain();
    QList<QByteArray> recalculated;
    for (int r = 0; r < records.size(); ++r) {
        PlaylistEntry e = PlaylistEntry::decode(records[r]);
        e.Time = w.cell(r + 1, Time);
        recalculated << e.encode();
    }
    EXPECT_EQ(PlaylistFile::readBytes(queue), expected(recalculated));

    // A changed duration is the row's own text from then on; a value its
    // field cannot hold stops the save and leaves the file as it was.
    w.setCell(1, Duration, "45");
    EXPECT_EQ(w.cell(1, Duration), "45");
    EXPECT_EQ(w.cell(1, Time), PlaylistEntry::decode(recalculated[0]).Time);
    w.JustSave();
    FileWriteQueue::drain();
    const QByteArray saved = PlaylistFile::readBytes(queue);
    EXPECT_EQ(PlaylistSlot(saved.constData()).Duration(), 45);
    EXPECT_EQ(saved.mid(PlaylistEntry::SlotLength), expected(recalculated).mid(PlaylistEntry::SlotLength));
    w.setCell(2, Duration, "40000");
    w.JustSave();
    FileWriteQueue::drain();
    EXPECT_EQ(PlaylistFile::readBytes(queue), saved);
    EXPECT_TRUE(MessageSink::shown().last().contains("SAVPL")) << MessageSink::shown().last().toStdString();
}

// Records with bytes of their own past their fields, one a damaged record cut
// short at the file's end: a save writes a damaged record back as the file
// held it, every other as its texts convert; the queue's pops drop the rows
// in place both before and after the save, as the grid's rows stand for
// what the file holds.
TEST_F(OperatorWindowTest, BytesPastTheFieldsOfADamagedRecordSaveBackAsTheyWere)
{
    const QByteArray plain = OperatorWindowTest::slot("01/01/2025 10:00:00", "Alpha.mpg", 30, 1, 0, 31, "00100204");
    const QByteArray damaged = withBytes(withBytes(plain, 30, "\x01" "Bad.mpg"), 400, "kept as it was");
    const QList<QByteArray> records {
        plain,
        damaged,
        withBytes(plain, 700, "x"), // saves as its texts convert
        withBytes(plain, 30, "Beta.mpg "),
        withBytes(damaged, 480, "end").first(500),
    };
    const QString queue = "C:\\Pellior3\\PlayList.Ref";
    TempDrives::writeFile(local("Pellior3/PlayList.Ref"), records.join());
    frmMovieData& w = window();
    w.SHOWPLAYLIST();
    ASSERT_EQ(w.Rows(), records.size() + 1);
    HideCounter hides;
    w.FlexG->installEventFilter(&hides);

    auto popAndFollow = [&](int rowsLeft) {
        hides.hidden = 0; // a save hides the grid while it runs
        PlaylistFile::dropLeading(queue, 1);
        w.SHOWPLAYLIST();
        EXPECT_EQ(w.Rows(), rowsLeft + 1);
        EXPECT_EQ(hides.hidden, 0) << "the list was read again";
    };
    popAndFollow(4);
    w.JustSave();
    FileWriteQueue::drain();
    QByteArray expected = records[1] + convertedThroughTexts(records[2]) + convertedThroughTexts(records[3])
        + records[4] + QByteArray(PlaylistEntry::SlotLength - 500, '\0');
    EXPECT_EQ(PlaylistFile::readBytes(queue), expected);
    popAndFollow(3);
    for (int r = 0; r < 3; ++r) {
        const Cells texts = cellsOf(PlaylistEntry::decode(records[r + 2]));
        EXPECT_EQ(rowTexts(r + 1), QStringList(texts.begin(), texts.end())) << "row " << r + 1;
    }
    w.JustSave();
    FileWriteQueue::drain();
    EXPECT_EQ(PlaylistFile::readBytes(queue), expected.mid(PlaylistEntry::SlotLength));
}
