// Adding and inserting entries, and the start times of the playlist.
#include "PlaylistGrid.h"
#include "PlaylistModel.h"
#include "SessionState.h"
#include "StartTimes.h"
#include "TimeText.h"
#include "core/Forms.h"
#include "core/Placeholder.h"
#include "core/Settings.h"
#include "frmMovieData.h"
#include "media/Cadmer.h"
#include "platform/RuntimeError.h"
#include "platform/SharedHelpers.h"
#include "platform/VbValue.h"

#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>

using namespace PlaylistGrid;

namespace {

// Today at the time the start-time box's digits give, read as leading digits.
QDateTime startOfToday(const QString& box)
{
    // Each pair is two characters at a fixed place, so the box is read without separators:
    // "063015" gives 6 * 3600 + 30 * 60 + 15 = 23415 seconds after midnight.
    auto pair = [&](int from) { return int(Vb::Val(box.mid(from, 2))); };
    return TimeText::at(QDate::currentDate(), QTime(0, 0)).addSecs(pair(0) * 3600 + pair(2) * 60 + pair(4));
}

}

// Grid rows count from 1 below the heading row, while the model counts from 0. Passing Rows()
// therefore appends: with three entries Rows() is 4 and the new row gets model index 3. The
// colours come from the pending caption and the open tab, not from the cells, so both must still
// describe the item being added.
void frmMovieData::addRow(int beforeRow, const QStringList& cells)
{
    PlaylistModel::Row row;
    // A list shorter than the columns is allowed; value() leaves the missing cells empty.
    for (int c = 0; c < ColumnCount; ++c)
        row.cells[c] = cells.value(c);
    // The new row takes the Time colour of the row above it.
    if (beforeRow > 1) row.timeBackground = FlexGModel->row(beforeRow - 2).timeBackground;
    // The later tests win, so a blank, live or coming-up caption overrides the colour of the tab.
    if (SSTab1->currentIndex() == 10) row.fileBackground = AdColour;
    if (CategoryCode::looksBlank(lblSelectedfile_Caption)) row.fileBackground = BlankColour;
    if (CategoryCode::looksLive(lblSelectedfile_Caption)) row.fileBackground = LiveColour;
    if (CategoryCode::isComingUp(lblSelectedfile_Caption)) row.fileBackground = ComingUpColour;
    FlexGModel->insertRow(beforeRow - 1, std::move(row));
}

// The end time in lblProgTo is the start of the appended row, and is then moved on by the row's
// duration: an end of 10:00:00 and a duration of 90 leave 10:01:30 for the next Add. No
// recalculation runs here, so the label and ListRunningSeconds must both be advanced by hand.
void frmMovieData::cmdAdd_Click()
{
    ConvertMagicBarValuesToProportionsAndPut();
    PlaylistModified = -1;
    if (txtStartTime->text().isEmpty()) {
        SharedHelpers::ShowMessage("Enter Start Time");
        return;
    }
    try {
        // Parsed before the row is added, so an end time that raises a RuntimeError leaves the
        // grid as it was.
        const QDateTime t = TimeText::parse(lblProgTo->text());
        const bool pseudo = lblSelectedfile_Caption == u"LIVE" || lblSelectedfile_Caption == u"BLANK";
        addRow(Rows(),
            { TimeText::general(t), lblSelectedfile_Caption, lblMovDurn->text(), QString::number(hotcat), "0",
                "0", pseudo ? "1" : "0", TimeText::SecondsToHMS(Session.MarkInSeconds),
                TimeText::SecondsToHMS(Session.MarkOutSeconds), "", txtalbum->text() });
        const double duration = Vb::Val(lblMovDurn->text());
        ListRunningSeconds = QString::number(qint64(Vb::Val(ListRunningSeconds) + duration));
        const QDateTime end = t.addSecs(qint64(Vb::roundHalfEven(duration)));
        // The next Add parses this text again, so it has to stay in a form TimeText::parse can
        // read.
        lblProgTo->setText(
            Settings.playout.TimeBasedPlayout == 1 ? Vb::timeText(end.time()) : TimeText::full(end));
        // With Rows() at 15 the grid is scrolled to row 5, the first of the last ten entries.
        if (Rows() > 11) scrollGridTo(Rows() - 10);
        // Two rows are the heading and the entry just added, so this entry is now the first and
        // its duration is both the unplayed and the total time.
        if (Rows() == 2) {
            firstEntryReplaced();
            lblUnplayedDurn->setText(lblMovDurn->text());
            lblTotalDurn->setText(lblMovDurn->text());
            lblProgFrom->setText(TimeText::general(t));
        }
    } catch (const RuntimeError& e) {
        SharedHelpers::ShowMessage("Error when Adding to Playlist ADDPL" + Vb::Str(e.number()));
    }
}

// The pending item goes in above the current row. FILLER rows then give up its duration, and
// cmdRecalculate_Click replaces the provisional times and saves. The refusals come before any
// change to the grid.
void frmMovieData::CmdIns_Click()
{
    // Without a current row the index is -1, which gives 0 and is raised to 1, the top of the
    // list.
    const int row = std::max(1, FlexG->currentIndex().row() + 1);
    // The entry on air stays first for as long as a session runs, on
    // either display.
    if (row == 1 && Session.SessionRunning) {
        SharedHelpers::ShowMessage("cannot insert before Live Video");
        return;
    }
    // An empty playlist has no row to insert above, so the item is appended, with Add making its
    // own checks.
    if (Rows() < 2) {
        cmdAdd_Click();
        return;
    }
    ConvertMagicBarValuesToProportionsAndPut();
    if (txtStartTime->text().isEmpty()) {
        SharedHelpers::ShowMessage("Enter Start Time");
        return;
    }
    const double duration = Vb::Val(lblMovDurn->text());
    // This is the end of the list as known so far: a box of "060000" and 120 running seconds give
    // 06:02:00. It only fills the Time cell until the recalculation writes the real start.
    const QDateTime provisional
        = startOfToday(txtStartTime->text()).addSecs(qint64(Vb::roundHalfEven(Vb::Val(ListRunningSeconds))));
    const QString item = lblSelectedfile_Caption.trimmed();
    // A prefix test on the trimmed caption, so text after LIVE or BLAN still sets the flag cell.
    const bool pseudo = item.startsWith(u"LIVE") || item.startsWith(u"BLAN");
    // The new entry becomes the first one. Its unplayed time must be in the label before
    // cmdRecalculate_Click, which takes lblUnplayedDurn as input.
    if (row == 1) {
        lblUnplayedDurn->setText(lblMovDurn->text());
        lblTotalDurn->setText(lblMovDurn->text());
        forgetResumePoint();
    }
    addRow(row,
        { TimeText::general(provisional), lblSelectedfile_Caption, lblMovDurn->text(),
            QString::number(hotcat), "0", "0", pseudo ? "1" : "0",
            TimeText::SecondsToHMS(Session.MarkInSeconds), TimeText::SecondsToHMS(Session.MarkOutSeconds), "",
            txtalbum->text() });
    FlexG->setCurrentIndex(FlexGModel->index(row - 1, File));

    // The FILLER rows behind the new entry give up its time, so the entries
    // after the filler block keep their start times.
    qint64 toAbsorb = qint64(Vb::roundHalfEven(duration));
    // An insertion of 100 seconds before fillers of 60 and 90 empties the first, leaves 40 to
    // absorb and cuts the second to 50. An emptied filler stays in the list with duration 0. If
    // the fillers run out, the entries behind them start later by the rest.
    for (int r = row; r < Rows() && toAbsorb > 0; ++r) {
        if (!CategoryCode::isFiller(cell(r, File))) continue;
        const qint64 filler = qint64(Vb::Val(cell(r, Duration)));
        if (filler > toAbsorb) {
            setCell(r, Duration, QString::number(filler - toAbsorb));
            toAbsorb = 0;
        } else {
            toAbsorb -= filler;
            setCell(r, Duration, "0");
        }
    }
    // Interim values, replaced when the recalculation succeeds; they remain if it stops at the
    // start-time check.
    ListRunningSeconds = QString::number(qint64(Vb::Val(ListRunningSeconds) + duration));
    lblProgTo->setText(TimeText::full(provisional.addSecs(qint64(Vb::roundHalfEven(duration)))));
    PlaylistModified = -1;
    cmdRecalculate_Click();
}

// Sets only the duration of the pending item, so marks at 30 and 95 give 65. Add and Insert take
// the marks themselves from Session.
void frmMovieData::SelectX(qint32 inSeconds, qint32 outSeconds)
{
    if (outSeconds - inSeconds <= 0) {
        SharedHelpers::ShowMessage("Selection should be of at least 1 second duration");
        return;
    }
    lblMovDurn->setText(QString::number(outSeconds - inSeconds));
}

void frmMovieData::cmdMIMO_Click()
{
    CadmerLoad->setPosition(1);
    Session.MarkInSeconds = 0;
    // Tells this use of the mark window from EditEntryMarks, which sets the flag to true for a
    // playlist entry.
    Session.EntryMarks.fromGrid = false;
    Forms::unload("frmMark"); // loaded anew, it opens for the library item
    Forms::show("frmMark", "Video Mark-In Mark-Out");
}

void frmMovieData::cmdMultiple_Click()
{
    txtalbum->setText("00100204");
    Forms::show("frmMultiFileSelector", "Multiple Video Selector");
}

// Passes the file and duration of every entry to StartTimes and writes the results back in one go,
// then saves. Insert and Delete end here, so a change to their rows reaches the file through this
// method. An empty or invalid start time stops it before the grid is touched.
void frmMovieData::cmdRecalculate_Click()
{
    const QString box = txtStartTime->text();
    if (box.trimmed().isEmpty()) {
        SharedHelpers::ShowMessage("Please enter Start Time");
        txtStartTime->setFocus();
        return;
    }
    // With no entries there is nothing to time, so just the running total is reset and no save
    // follows.
    if (Rows() < 2) {
        ListRunningSeconds = "0";
        return;
    }
    // Letters in the box would give row 1 a time no one can read back.
    if (!StartTimes::isValidStart(box)) {
        SharedHelpers::ShowMessage("Please enter valid Playtime");
        txtStartTime->setFocus();
        return;
    }
    StartTimes::Input in;
    in.rows.reserve(Rows() - 1);
    // Grid row 1 becomes input 0. The results use the same zero-based order, which is why they go
    // to the model without an offset.
    for (int r = 1; r < Rows(); ++r)
        in.rows.append({ cell(r, File), cell(r, Duration) });
    in.startBox = box;
    in.today = QDate::currentDate();
    // Callers that change the first entry must update this label before they call.
    in.unplayedText = lblUnplayedDurn->text();
    in.playlistOnAir = Session.PlaylistOnAir == 1;
    try {
        // If this raises a RuntimeError, nothing has been written to the grid or the labels, and
        // the save below is skipped.
        const StartTimes::Result r = StartTimes::recalculate(in);
        FlexGModel->setColumn(Time, r.times);
        for (int row = 0; row < r.fillerRows.size(); ++row)
            if (r.fillerRows[row]) FlexGModel->setFileBackground(row, FillerColour);
        lblProgFrom->setText(r.progFrom);
        lblProgTo->setText(r.progTo);
        ListRunningSeconds = QString::number(r.listRunningSeconds);
        FirstEntryPlayedSeconds = qint32(r.firstEntryPlayedSeconds);
    } catch (const RuntimeError& e) {
        SharedHelpers::ShowMessage("Error when Recalculating Playlist RECAL" + Vb::Str(e.number()));
        return;
    }
    PlaylistModified = -1;
    JustSave();
}

// The focus goes back to the box after a refused entry, so the user has to correct it before
// moving on.
void frmMovieData::txtStartTime_LostFocus()
{
    if (StartTimes::passesStartCheck(txtStartTime->text())) return;
    SharedHelpers::ShowMessage("Please enter valid Playtime");
    txtStartTime->setFocus();
}

void frmMovieData::cmdSetTime_Click() { txtStartTime->setText(TimeText::compact(QTime::currentTime())); }

void frmMovieData::mnuFixTime_Click()
{
    // Without a current row this is 0 and the command does nothing.
    const int row = FlexG->currentIndex().row() + 1;
    if (row < 1) return;
    if (cell(row, File).startsWith(u"FILLER")) return;
    // The fixed-time window gets the entry's present time through Session, so it is stored before
    // the window opens.
    Session.FixTimeRowTime = cell(row, Time);
    Forms::show("frmNewPlayTime", "Play at Fixed Time");
}
