// The grid as the queue pops its top entries on air: what it shows after each
// pop is what a full load of the same file shows.
#include "OperatorWindowFixture.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>

namespace {

const QString Queue = "C:\\Pellior3\\PlayList.Ref";

// Counts the times the grid is hidden: each costs a layout of the window.
class HideCounter : public QObject {
public:
    int hidden = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Hide) ++hidden;
        return false;
    }
};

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

    // Everything the window shows of the list: the totals, the end time, the
    // scroll position and every row's texts and looks.
    auto shown = [&] {
        QStringList seen { w.lblTotalDurn->text(), w.lblUnplayedDurn->text(), w.lblProgTo->text(),
            w.lblProgFrom->text(), w.txtStartTime->text(), w.ListRunningSeconds,
            // A grid of 13 rows or more is scrolled to its end; a shorter one stays where it was.
            w.Rows() >= 13 ? QString::number(w.FlexG->verticalScrollBar()->value()) : QString() };
        for (int r = 0; r < rows().size(); ++r)
            seen << rowTexts(r + 1).join('|') + ' ' + background(r, 0).name() + ' ' + background(r, 1).name() + ' '
                    + foreground(r, 1).name() + (bold(r, 1) ? " bold" : "");
        return seen;
    };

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
