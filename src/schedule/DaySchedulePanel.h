#pragma once

#include "DayCommands.h"
#include "DayGrid.h"

#include <QDate>
#include <QWidget>
#include <functional>

class DayGridModel;
class frmMovieData;
class QAction;
class QCalendarWidget;
class QLabel;
class QMenu;
class QPushButton;
class QTableView;
struct MediaFolders;

// The day-schedule panel of the operator window: the month calendar, the day
// grid of 288 five-minute count and the schedule commands. It is laid over
// the operator window's playlist page (Picture16) when the window loads, and
// edits one day at a time; the day reaches its file only through
// SaveTimeList. Grid rows and columns are numbered as DayGrid numbers them.
class DaySchedulePanel : public QWidget {
    Q_OBJECT

public:
    // The panel of the loaded operator window, or nullptr.
    static DaySchedulePanel* find();
    // Builds the panel into the operator window and, in time-based mode,
    // shows today's day (the window's load step).
    static void attach(frmMovieData& window);

    const DayGrid& grid() const { return m_grid; }
    QString cell(int row, int column) const { return m_grid.cell(row, column); }
    void setCell(int row, int column, const QString& text);
    QDate shownDate() const { return m_shown; }
    // The grid's current cell.
    int Row() const;
    int Col() const;
    void setCurrentCell(int row, int column);
    // The first visible row.
    int TopRow() const;
    void setTopRow(int row);

    // The day and its file.
    void loadtflex();
    void FillSlotTimes();
    void openTlimeList();
    // False, with the file as it was, when the day could not be saved.
    bool SaveTimeList();
    void ClearDayGrid();
    void PaintGrid();
    void ValidateDayLists();
    void GA10();
    void MonthView1_DateClick(const QDate& date);

    // The grid's handlers.
    void MSHFlexGrid1_Click();
    void MSHFlexGrid1_DblClick();
    void MSHFlexGrid1_RightClick();

    // Placing lists.
    void REFSelected(const QString& path, const QString& title, const QString& kind, qint32 seconds);
    void SpillToNextDay(int count);

    // Fixed-time wizard entries.
    void SuperImposeAdWizardList();
    void CheckSlotzDayAllDays();
    void CheckSlotzDaySpecific();

    // Commands.
    void cmdExportSchedule_Click();
    void GoaheadES(const QString& name);
    void GA6(qint32 answer);
    void Command11_Click();
    void Command31_Click();
    void GoaheadCD(const QString& text);
    void GA7();
    void Command49_Click();
    void Command50_Click();
    void Command47_Click();
    void mnuPlayNS_Click();
    void mnuRemovePlayNS_Click();
    void Command18_Click();
    void cmdFineTune_Click();
    void GotoPointInRef(const QString& listPath, qint64 point);
    // The filler dialog's OK: `hours` of the current row and below.
    void fillFiller(double hours, const QString& caption, int code);
    void Command37_Click();
    void Command42_Click();
    void Command43_Click();

    // Kept between commands.
    QString ExportScheduleName;
    qint16 CopyDayCount = 0;
    DayCommands::TrackClip TrackClip;

    // Controls.
    QCalendarWidget* MonthView1 = nullptr;
    QTableView* MSHFlexGrid1 = nullptr;
    QLabel *varLblDate = nullptr, *lblStatus = nullptr, *Label26 = nullptr;
    QPushButton *Command41 = nullptr, *Command45 = nullptr, *Command46 = nullptr,
                *cmdExportSchedule = nullptr, *Command11 = nullptr, *Command31 = nullptr,
                *Command49 = nullptr, *Command50 = nullptr, *Command47 = nullptr, *Command18 = nullptr,
                *Command42 = nullptr;
    QMenu* mnuTimeBased = nullptr;
    QAction *mnuPlayNS = nullptr, *mnuRemovePlayNS = nullptr;

private:
    explicit DaySchedulePanel(frmMovieData& window);
    void buildControls();
    void connectHandlers();
    void connectWindowButtons();
    // Connects a button whose handler runs inside the error trap.
    void onClick(QPushButton* button, const char* tag, std::function<void()> handler);
    void applyEditionLayout();
    MediaFolders mediaFolders() const;
    void refresh();
    void checkpoint(const QString& marker) const;
    // Loads the shown day's file, lays the wizard's entries over it and marks its runs.
    void loadShownDay();
    // Whether the wizard's passes changed the grid.
    bool superimposeWizardEntries();

    frmMovieData& m_window;
    DayGrid m_grid;
    DayGridModel* m_model = nullptr;
    QDate m_shown;
};
