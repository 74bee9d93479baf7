/*
 * Checks the list of coming programmes, filled either from the entries of the queue or from the
 * day's schedule file. Filling it sets the text fields of a movie and opens a preview in the main
 * player, a third of the way into the first item listed. The full-screen timer runs while the list
 * is up, and the movie's "end" command stops it and plays the next queue entry. A fill that finds
 * nothing or fails goes on to the next entry as well.
 */
#include "NowNextFixture.h"
#include "platform/RuntimeError.h"
#include "platform/VbValue.h"

#include <QFile>

namespace {

class ComingUpListTest : public NowNextFixture {
protected:
    ComingUpListTest()
    {
        Settings.nowNext.ChannelName = "Pellior TV";
        for (const char* file : { "a.mpg", "b.mpg", "c.mpg", "d.mpg", "e.mpg", "f.mpg", "next.mpg" })
            touch(QString("cat2/") + file);
    }
    // COMT = 1 is what gets an entry into the list; the plain entries of these tests leave it
    // alone and are passed over.
    static PlaylistEntry announced(const QString& file, const QString& time, int duration = 600)
    {
        PlaylistEntry e = entry(file, 2, duration, 0, 0, time);
        e.COMT = 1;
        return e;
    }
    // Gives the five rows as "name|time"; a row left empty reads "|".
    QStringList names() const
    {
        QStringList lines;
        for (int i = 1; i <= 5; ++i)
            lines << comingMovie->GetVariable(QString("textfield%1").arg(i)) + "|"
                    + comingMovie->GetVariable(QString("txttime%1").arg(i));
        return lines;
    }
    // A day file of slots (time, movie list, movie seconds); the rest of each record zero.
    void writeDay(const QString& date, const QList<std::tuple<QString, QString, int>>& daySlots)
    {
        QByteArray bytes;
        for (const auto& [time, list, seconds] : daySlots) {
            // A record is 2384 bytes: the time fills the first 30, the list name the next 180,
            // both padded with spaces. Padding does not shorten, so a longer text would push the
            // later fields out of place.
            QByteArray record(2384, '\0');
            record.replace(0, 30, Vb::toCp1252(time.leftJustified(30)));
            record.replace(30, 180, Vb::toCp1252(list.leftJustified(180)));
            // The seconds are stored low byte first: 1800 is 0x0708, so 0x08 goes to byte 390 and
            // 0x07 to byte 391. Higher bits are dropped.
            record[390] = char(seconds & 0xFF);
            record[391] = char((seconds >> 8) & 0xFF);
            bytes += record;
        }
        TempDrives::writeFile(local("Pellior3/playlists/MV-" + date + ".ref"), bytes);
    }
};

TEST_F(ComingUpListTest, QueueFillListsFiveAnnouncedEntriesAndPreviewsTheFirst)
{
    scrollState = 1;
    // Eight entries: x.mpg is not announced and gets no row, and f.mpg is the sixth announced, one
    // more than the list has rows.
    writeQueue({ [] {
                    auto e = entry("COMING UP", 98);
                    e.COMT = 1;
                    return e;
                }(),
        announced("a.mpg", "07/03/2026 10:05:00", 900), entry("x.mpg", 2),
        announced("b.mpg", "07/03/2026 11:00:00"), announced("c.mpg", "07/03/2026 12:00:00"),
        announced("d.mpg", "07/03/2026 13:00:00"), announced("e.mpg", "07/03/2026 14:00:00"),
        announced("f.mpg", "07/03/2026 15:00:00") });
    Settings.run.PlayPosition = 40;
    comingUp.PlayComingUp("07-03-2026");
    EXPECT_EQ(readQueue().size(), 7); // the coming-up entry left before the fill
    EXPECT_EQ(names(), QStringList({ "a|10:05", "b|11:00", "c|12:00", "d|13:00", "e|14:00" }));
    EXPECT_EQ(comingMovie->GetVariable("netname"), "Only On Pellior TV");
    EXPECT_EQ(player.main().source, "C:\\cat2\\a.mpg");
    // The preview runs from a third of the entry's 900 s, which is 300, to its end.
    EXPECT_EQ(QPair(player.main().from, player.main().till), QPair(300.0, 900.0));
    EXPECT_TRUE(player.main().playing);
    EXPECT_EQ(player.main().videoRect, QRect(160, 160, 400, 260));
    EXPECT_EQ(Settings.run.PlayPosition, 0);
    EXPECT_EQ(scrollState, 2);
    EXPECT_TRUE(host.has("HideInfoLinesOnly"));
    EXPECT_TRUE(host.has("HideScrollsOnly"));
    EXPECT_EQ(layer(49).kind, "Picture");
    EXPECT_EQ(layer(49).alpha, 255);
    EXPECT_EQ(layer(49).keyColour, -1);
    EXPECT_EQ(comingUp.picComingFull->size(), QSize(720, 576));
    EXPECT_TRUE(comingUp.tmrFullCU->isActive());
    // Called by hand: the first tick swaps the still picture on layer 49 for the live window.
    comingUp.tmrFullCU_Timer();
    EXPECT_EQ(layer(49).kind, "Window");

    // Only "end" ends the list; the entry after it plays.
    queue.ComingUpShown = true;
    comingUp.ShockwaveFlash1_FSCommand("startshot", "");
    EXPECT_TRUE(comingUp.tmrFullCU->isActive());
    comingUp.ShockwaveFlash1_FSCommand("end", "");
    EXPECT_FALSE(comingUp.tmrFullCU->isActive());
    EXPECT_FALSE(comingMovie->Playing());
    EXPECT_EQ(layer(49).alpha, 0);
    EXPECT_FALSE(queue.ComingUpShown);
    EXPECT_EQ(player.main().source, "C:\\cat2\\a.mpg");
    // The source is a.mpg as in the preview, so the start at 0 instead of 300 is what shows that
    // it was opened again as an entry.
    EXPECT_EQ(player.main().from, 0);
    EXPECT_TRUE(player.main().playing);
}

TEST_F(ComingUpListTest, NothingToAnnounceOrAFailedFillPlaysTheNextEntry)
{
    // Once the coming-up entry is taken out the queue is empty, so there is neither a row to fill
    // nor an entry to play.
    writeQueue({ entry("COMING UP", 98) });
    queue.ComingUpShown = true;
    comingUp.PlayComingUp("07-03-2026");
    EXPECT_FALSE(queue.ComingUpShown);
    EXPECT_TRUE(readQueue().isEmpty());
    EXPECT_EQ(comingUp.ComingUpNothingFound, 1);
    EXPECT_FALSE(comingUp.tmrFullCU->isActive());

    // A preview that cannot open: the message, then the next entry as if nothing was found.
    writeQueue({ entry("COMING UP", 98), announced("a.mpg", "07/03/2026 10:05:00"), entry("next.mpg", 2) });
    player.setOpenError(Err::FileNotFound, "C:\\cat2\\a.mpg");
    comingUp.PlayComingUp("07-03-2026");
    EXPECT_EQ(MessageSink::shown().value(0), "Error when Updating Banner UPB 53");
    EXPECT_FALSE(comingUp.tmrFullCU->isActive());
    EXPECT_EQ(layer(49).kind, "");
    EXPECT_EQ(
        player.main().source, "C:\\cat2\\next.mpg"); // a.mpg cannot play either: the queue moves past it
    // Of three entries the coming-up one and a.mpg are gone; next.mpg stays while it plays.
    EXPECT_EQ(readQueue().size(), 1);
}

// The preview is the first announced file in its subfolder; a name that leads
// out of its folder is never opened, and the list fails as a preview that cannot open.
TEST_F(ComingUpListTest, ThePreviewOpensOnlyAFileInsideItsFolder)
{
    // The folder is made as "drama" and announced as "Drama", so the lookup has to match whatever
    // the case.
    touch("cat2/drama/a.mpg");
    writeQueue({ entry("COMING UP", 98), announced("Drama\\a.mpg", "07/03/2026 10:05:00") });
    comingUp.PlayComingUp("07-03-2026");
    EXPECT_EQ(player.main().source, "C:\\cat2\\Drama\\a.mpg");

    // The file does exist, so if it stays unopened that is due to its name and not to its absence.
    touch("outside.mpg");
    writeQueue({ entry("COMING UP", 98), announced("..\\outside.mpg", "07/03/2026 10:05:00") });
    player.Stop();
    comingUp.PlayComingUp("07-03-2026");
    EXPECT_TRUE(player.calls().filter("outside").isEmpty()) << player.calls().join('|').toStdString();
    EXPECT_TRUE(MessageSink::shown().contains("Error when Updating Banner UPB 52"));
}

TEST_F(ComingUpListTest, DayScheduleFillListsLaterSlotsOfThatDay)
{
    Settings.playout.TimeBasedPlayout = 1;
    clock = QDateTime(QDate(2026, 3, 7), QTime(14, 30, 0), Qt::UTC);
    // At 14:30 the slots of 00:00 and 14:30 are not later than the clock and drop out, and the one
    // of 14:35 names no list. That leaves 15:00 and 16:00.
    writeDay("07-03-2026",
        { { "00:00:00", "Night.REF", 600 }, { "14:30:00", "Now.REF", 600 }, { "14:35:00", "", 0 },
            { "15:00:00", "Films.REF", 1800 }, { "16:00:00", "Kids.REF", 600 } });
    QDir().mkpath(local("Pellior3/playlists/Movies"));
    // The two files last 1000 s together, but the slot's own 1800 s set the preview point: 1800 /
    // 3 = 600, less the 500 s of a.mpg, is 100 s into b.mpg.
    PlaylistFile::write(
        "C:\\Pellior3\\playlists\\Movies\\Films.REF", { entry("a.mpg", 2, 500), entry("b.mpg", 2, 500) });
    writeQueue({ entry("COMING UP LIST 07-03-2026", 98), entry("next.mpg", 2) });
    comingUp.PlayComingUp("07-03-2026");
    EXPECT_EQ(names(), QStringList({ "Films|15:00", "Kids|16:00", "|", "|", "|" }));
    // A third of the list's 1800 s lies 100 s into its second file.
    EXPECT_EQ(player.main().source, "C:\\cat2\\b.mpg");
    EXPECT_EQ(player.main().from, 100);
    EXPECT_TRUE(comingUp.tmrFullCU->isActive());

    // Another day: every slot after midnight counts, the midnight slot never.
    writeDay("08-03-2026", { { "00:00:00", "Night.REF", 600 }, { "09:00:00", "Morning.REF", 600 } });
    // 09:00 is earlier than the clock's 14:30 but still listed, because the date asked for is not
    // the clock's.
    comingUp.FillComingUpFromDaySchedule("08-03-2026");
    EXPECT_EQ(names().first(), "Morning|09:00");
    EXPECT_TRUE(MessageSink::shown().isEmpty()); // a missing list opens nothing and says nothing
}

TEST_F(ComingUpListTest, PointInAListPastItsEndAndAMissingFile)
{
    PlaylistFile::write("C:\\Pellior3\\list.ref", { entry("a.mpg", 2, 100), entry("gone.mpg", 3, 100) });
    // The offset is passed by reference and comes back as the place within the file reached: 150
    // less the 100 s of a.mpg is 50. It is changed even though gone.mpg cannot be opened.
    qint32 offset = 150;
    comingUp.GotoPointInRefTBAndPlay("C:\\Pellior3\\list.ref", offset);
    EXPECT_EQ(offset, 50);
    EXPECT_EQ(MessageSink::shown(),
        QStringList {
            "Path Problem with the content of file gone.mpg\rTheres no such file in the folder C:\\cat3\r\r"
            "Please check the videos in the file C:\\Pellior3\\list.ref" });
    EXPECT_TRUE(opens().isEmpty());

    PlaylistFile::write("C:\\Pellior3\\list.ref", { entry("a.mpg", 2, 100), entry("b.mpg", 2, 100) });
    offset = 450; // past the end: the last file at what remains
    comingUp.GotoPointInRefTBAndPlay("C:\\Pellior3\\list.ref", offset);
    // 450 less 100 for each of the two files is 250, kept as it is although b.mpg lasts 100 s.
    EXPECT_EQ(offset, 250);
    EXPECT_EQ(opens(), QStringList { "Open(\"C:\\cat2\\b.mpg\", 250, 0, 0)" });
    // Despite its name the method opens the file at the point and leaves starting it to the
    // caller.
    EXPECT_FALSE(player.main().playing);
}

}
