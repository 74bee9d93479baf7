// The grid on air: what it shows after each pop of the queue, and once the
// window opened during playout has its list, is what a full load of the same
// file shows.
#include "HideCounter.h"
#include "OperatorWindowFixture.h"

#include <QDeadlineTimer>

namespace {

const QString Queue = "C:\\Pellior3\\PlayList.Ref";

// A list that crosses midnight twice, with a COPIED mark between the
// crossings, a spot ad and a file missing from its folder.
QList<PlaylistEntry> crossingList()
{
    const char* const times[] { "01/01/2025 22:00:00", "01/01/2025 22:30:00", "01/01/2025 23:00:00",
        "01/01/2025 23:30:00", "02/01/2025 00:00:00", "02/01/2025 06:00:00", "COPIED", "02/01/2025 12:00:00",
        "02/01/2025 18:00:00", "03/01/2025 01:00:00", "03/01/2025 02:00:00", "03/01/2025 03:00:00",
        "03/01/2025 04:00:00", "03/01/2025 05:00:00", "03/01/2025 06:00:00", "03/01/2025 07:00:00",
        "03/01/2025 08:00:00", "03/01/2025 09:00:00", "03/01/2025 10:00:00", "03/01/2025 11:00:00" };
    QList<PlaylistEntry> list;
    for (int i = 0; i < 20; ++i) {
        const bool ad = i == 2, missing = i == 3;
        list << PlaylistEntry { times[i], ad ? "Soap.mpg" : missing ? "Gone.mpg" : "Alpha.mpg",
            qint16(600 + 37 * i), qint16(ad ? 11 : 1), quint8(i % 2), quint8(i % 3 == 0), 0, 0,
            double(601 + 37 * i), "", "" };
    }
    return list;
}
}

TEST_F(OperatorWindowTest, TheGridAfterEachPopShowsWhatAFullLoadShows)
{
    PlaylistFile::write(Queue, crossingList());
    frmMovieData& w = window();
    ASSERT_EQ(w.Rows(), 21);
    Session.SessionRunning = true;
    Session.PlaylistOnAir = 1;
    Settings.run.PlayPosition = 7;

    auto shown = [&] { return shownList(); };

    // An edited and saved duration counts in the totals from then on.
    w.setCell(9, PlaylistGrid::Duration, "45");
    w.JustSave();
    FileWriteQueue::drain();

    HideCounter hides;
    w.FlexG->installEventFilter(&hides);
    QList<QByteArray> files;
    QList<QStringList> afterPops;
    // One pop at a time across both midnights and the COPIED mark, and
    // several at once (the clock alignment), down to a grid too short to scroll.
    for (int records : { 1, 1, 1, 1, 1, 2, 1, 1, 3, 1 }) {
        PlaylistFile::dropLeading(Queue, records);
        w.SHOWPLAYLIST();
        files << PlaylistFile::readBytes(Queue);
        afterPops << shown();
    }
    EXPECT_EQ(hides.hidden, 0);
    ASSERT_EQ(w.Rows(), 8);

    for (int i = 0; i < files.size(); ++i) {
        PlaylistFile::writeBytes(Queue, files[i]);
        w.OpenREF(Queue, 1);
        EXPECT_EQ(afterPops[i].join('\n').toStdString(), shown().join('\n').toStdString()) << "after pop " << i + 1;
    }
}

// The reference above: a load scrolls a long list to its end, also when the
// list before was too short to scroll.
TEST_F(OperatorWindowTest, ALoadScrollsALongListToItsEndAfterAShortOne)
{
    PlaylistFile::write(Queue, crossingList().mid(0, 3));
    frmMovieData& w = window();
    ASSERT_EQ(w.Rows(), 4);
    PlaylistFile::write(Queue, crossingList());
    w.OpenREF(Queue, 1);
    const QScrollBar* bar = w.FlexG->verticalScrollBar();
    EXPECT_GT(bar->maximum(), 0);
    EXPECT_EQ(bar->value(), bar->maximum());
}

// A row's File colours are worked out when it is first shown: a pop, a swap
// and an edit that reach rows not yet shown leave them as they are when
// every row was looked at right after the load.
TEST_F(OperatorWindowTest, RowsLookTheSameWhetherShownBeforeOrAfterPopsAndEdits)
{
    QList<PlaylistEntry> list = crossingList();
    list[5].File = "BLANK";
    list[6].File = "LIVE";
    list[8].File = "FILLER - Songs";
    list[9].File = "COMING UP LIST";
    list[11].CAT = 103; // an extra category without a folder
    list[12].File = "Gone too.mpg";
    frmMovieData& w = window();
    Session.SessionRunning = true;
    auto run = [&](bool lookFirst) {
        PlaylistFile::write(Queue, list);
        w.OpenREF(Queue, 1);
        QStringList looks;
        if (lookFirst)
            for (int r = 0; r < rows().size(); ++r)
                looks << foreground(r, 1).name();
        PlaylistFile::dropLeading(Queue, 2);
        w.SHOWPLAYLIST();
        rows().swapTexts(3, 8);
        w.setCell(5, PlaylistGrid::File, "Beta.MPG");
        looks.clear();
        for (int r = 0; r < rows().size(); ++r)
            looks << rowTexts(r + 1).join('|') + ' ' + background(r, 1).name() + ' ' + foreground(r, 1).name()
                    + (bold(r, 1) ? " bold" : "");
        return looks.join('\n').toStdString();
    };
    const std::string lookedAtOnce = run(true);
    EXPECT_EQ(run(false), lookedAtOnce);
    EXPECT_NE(lookedAtOnce.find("Gone too.mpg|"), std::string::npos);
}

// A media file in a sub-folder of a category on a drive that is not there
// is missing; the rest of the list loads.
TEST_F(OperatorWindowTest, AnEntryInASubFolderOnAMissingDriveShowsMissing)
{
    Settings.run.CategoryFolders[2] = "Q:\\Media";
    PlaylistFile::write(Queue,
        { { "01/01/2025 10:00:00", "Shows\\Pilot.mpg", 60, 2, 0, 0, 0, 0, 61, "", "" },
            { "01/01/2025 10:01:00", "Alpha.mpg", 60, 1, 0, 0, 0, 0, 61, "", "" } });
    frmMovieData& w = window();
    ASSERT_EQ(w.Rows(), 3);
    EXPECT_EQ(foreground(0, 1), PlaylistGrid::MissingText);
    EXPECT_NE(foreground(1, 1), PlaylistGrid::MissingText);
    // The library reports the folder; the list itself loads without an error.
    EXPECT_EQ(MessageSink::shown(), QStringList { "Folder Path 'Q:\\Media' not found" });
}

namespace {
// Serves events until the grid shows rows (the list read behind the UI thread
// is in), for five seconds at the most.
bool serveUntilListShown(const PlaylistModel& rows)
{
    const QDeadlineTimer deadline(5000);
    while (rows.rowCount() == 0 && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return rows.rowCount() > 0;
}
}

// Opened on air, the window shows before its list is read; the list then
// comes in as a load of the same file shows it, and nothing after changes it.
TEST_F(OperatorWindowTest, OpenedOnAirTheWindowShowsFirstAndItsListFollowsAsALoadShowsIt)
{
    PlaylistFile::write(Queue, crossingList());
    Session.SessionRunning = true;
    frmMovieData& w = window();
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(rows().rowCount(), 0) << "the list is read behind the UI thread";
    ASSERT_TRUE(serveUntilListShown(rows()));
    const QStringList opened = shownList();
    QCoreApplication::processEvents();
    EXPECT_EQ(shownList(), opened);
    EXPECT_EQ(foreground(0, 1), PlaylistGrid::OnAirText) << "the entry on air is marked";
    EXPECT_EQ(w.FlexG->currentIndex().row(), -1);
    w.OpenREF(Queue, 1);
    EXPECT_EQ(opened.join('\n').toStdString(), shownList().join('\n').toStdString());
}

// A pop, a reload, an edit or a close that comes while the list is still
// being read comes out as it does when the list was read before it came.
TEST_F(OperatorWindowTest, WhatComesWhileTheListIsReadOnAirComesOutAsAfterTheRead)
{
    struct Case {
        const char* name;
        std::function<void(frmMovieData&)> action;
        int rows;
    };
    const Case cases[] {
        { "pop",
            [](frmMovieData& w) {
                PlaylistFile::dropLeading(Queue, 2);
                w.SHOWPLAYLIST();
            },
            18 },
        { "reload", [](frmMovieData& w) { w.OpenREF(Queue, 1); }, 20 },
        { "edit and save",
            [](frmMovieData& w) {
                w.setCell(4, PlaylistGrid::File, "Beta.MPG");
                w.JustSave();
                FileWriteQueue::drain();
                EXPECT_EQ(PlaylistFile::read(Queue).at(3).File, "Beta.MPG") << "saved, not loaded over";
            },
            20 },
        { "close and open", [](frmMovieData&) { frmMovieData::unload(); }, 20 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // What the action leaves when the window opened on air with its list
        // read before it (`behind` false: a load here) or still on its way.
        auto after = [&](bool behind) {
            frmMovieData::unload();
            PlaylistFile::write(Queue, crossingList());
            Session.SessionRunning = behind;
            window();
            Session.SessionRunning = true;
            if (!behind) window().OpenREF(Queue, 1);
            EXPECT_EQ(rows().rowCount(), behind ? 0 : 20);
            c.action(window());
            // The word that the read is done comes after the action, and changes nothing.
            QCoreApplication::processEvents();
            EXPECT_TRUE(serveUntilListShown(rows()));
            EXPECT_EQ(window().Rows(), c.rows + 1);
            return shownList().join('\n').toStdString();
        };
        const std::string readFirst = after(false);
        EXPECT_EQ(after(true), readFirst);
    }
}

// A damaged list opened on air is reported once, and left as it is.
TEST_F(OperatorWindowTest, ADamagedListOpenedOnAirIsReportedAndLeftAsItIs)
{
    const QByteArray zeros(3 * 712, '\0');
    TempDrives::writeFile(local("Pellior3/PlayList.Ref"), zeros);
    Session.SessionRunning = true;
    frmMovieData& w = window();
    const QDeadlineTimer deadline(5000);
    while (MessageSink::shown().isEmpty() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_EQ(MessageSink::shown().size(), 1);
    EXPECT_TRUE(MessageSink::shown().last().startsWith("3 damaged record(s) in C:\\Pellior3\\PlayList.Ref"));
    EXPECT_EQ(w.Rows(), 4);
    w.JustSave();
    FileWriteQueue::drain();
    EXPECT_EQ(TempDrives::readFile(local("Pellior3/PlayList.Ref")), zeros);
}
