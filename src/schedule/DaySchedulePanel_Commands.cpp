// The day-schedule commands: export, copy day, copy and paste a track,
// remove, non-stop marks, go to the hour, fine tune and the page switches.
#include "DayFile.h"
#include "DaySchedulePanel.h"
#include "FolderOpener.h"
#include "ListChecks.h"
#include "SchedulePaths.h"
#include "ScheduleWindows.h"
#include "core/AppGlobals.h"
#include "frmTBPLSave.h"
#include "frmVideoPoint.h"
#include "platform/ErrorTrap.h"
#include "platform/RuntimeError.h"
#include "platform/SafeFileName.h"
#include "platform/SharedHelpers.h"
#include "platform/TextFile.h"
#include "platform/VbValue.h"
#include "core/PlaylistFile.h"
#include "playlist/frmMovieData.h"

#include <QBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTime>

void DaySchedulePanel::cmdExportSchedule_Click()
{
    SharedHelpers::ShowInputBox(
        QStringLiteral("Export Schedule"), QStringLiteral("Enter file name"), QStringLiteral("ES"));
}

void DaySchedulePanel::GoaheadES(const QString& name)
{
    // The name becomes a file of the data folder's export folder: a bare
    // name only.
    if (!SafeFileName::isBare(name)) {
        SharedHelpers::ShowMessage(QStringLiteral("Enter a file name only, without a folder or a drive...."));
        return;
    }
    ExportScheduleName = name;
    SharedHelpers::ShowYesNo(QStringLiteral("Save!"),
        QStringLiteral("Save as MS Excel Format?\r\n'No' will save as text file"), QStringLiteral("6"));
}

void DaySchedulePanel::GA6(qint32 answer)
{
    if (Vb::Trim(ExportScheduleName).isEmpty()) return;
    const QString extension = answer == 6 ? QStringLiteral("xls") : QStringLiteral("txt");
    const QString path = SchedulePaths::exportFolder() + u'\\' + ExportScheduleName + u'.' + extension;
    TextFile::appendLine(path,
        DayCommands::exportLines(grid(), SchedulePaths::dateText(shownDate())).join(QStringLiteral("\r\n")));
    FolderOpener::open(SchedulePaths::exportFolder());
}

void DaySchedulePanel::Command11_Click()
{
    FolderOpener::open(App.DataFolder + QStringLiteral("\\PlayLists"));
}

void DaySchedulePanel::Command31_Click()
{
    SharedHelpers::ShowInputBox(QStringLiteral("Copy Schedule"),
        QStringLiteral("Copy Day Schedule for how many days?"), QStringLiteral("CD"));
}

void DaySchedulePanel::GoaheadCD(const QString& text)
{
    // Anything but a count of 1 to 100 days (a fraction rounded) asks nothing.
    double count = 0;
    try {
        count = Vb::roundHalfEven(Vb::Val(text));
    } catch (const RuntimeError&) {
        return;
    }
    if (count < 1 || count > 100) return;
    CopyDayCount = qint16(count);
    SharedHelpers::ShowYesNo(QStringLiteral("Copy Schedule!"),
        "Are you sure to copy schedule\r\n for next " + QString::number(CopyDayCount)
            + " days?\r\nThis will overwrite any programming made earlier for these days",
        QStringLiteral("7"));
}

void DaySchedulePanel::GA7()
{
    const QString shown = SchedulePaths::dayFile(shownDate());
    for (int i = 1; i <= CopyDayCount; ++i)
        PlaylistFile::copyOver(shown, SchedulePaths::dayFile(shownDate().addDays(i)));
    SharedHelpers::ShowMessage("Copied Schedule for " + QString::number(CopyDayCount) + " days...");
}

void DaySchedulePanel::Command49_Click()
{
    // The saved day is copied, not the grid: edits since the last save are not seen.
    const QList<DayScheduleSlot> saved = DayFile::read(SchedulePaths::dayFile(shownDate()));
    if (saved.isEmpty()) {
        SharedHelpers::ShowMessage(QStringLiteral("Nothing to copy.... Time List Not Saved...."));
        return;
    }
    DayCommands::copyTrack(TrackClip, Col(), saved);
    refresh();
}

void DaySchedulePanel::Command50_Click()
{
    if (!DayCommands::pasteTrack(m_grid, Col(), TrackClip)) {
        SharedHelpers::ShowMessage(QStringLiteral("Cannot Paste on different track"));
        return;
    }
    refresh();
}

void DaySchedulePanel::Command47_Click()
{
    if (DayCommands::remove(m_grid, Row(), Col()) == DayCommands::RemoveResult::WizardRefused) {
        SharedHelpers::ShowMessage(
            QStringLiteral("Cannot remove this WIZ Slot...\r\nUse Ad Wizard to remove it"));
        return;
    }
    PaintGrid();
}

void DaySchedulePanel::mnuPlayNS_Click()
{
    setCell(Row(), Col(), DayCommands::markNonStop(cell(Row(), Col())));
}

void DaySchedulePanel::mnuRemovePlayNS_Click()
{
    setCell(Row(), Col(), DayCommands::removeNonStop(cell(Row(), Col())));
}

void DaySchedulePanel::Command18_Click()
{
    setTopRow(12 * QTime::currentTime().hour() + DayGrid::FirstSlotRow);
}

// A click that finds nothing to tune says why: the button opens no window then.
void DaySchedulePanel::cmdFineTune_Click()
{
    const int row = Row();
    const DayCommands::FineTunePoint p
        = Col() == DayGrid::AdColumn ? DayCommands::fineTunePoint(m_grid, row) : DayCommands::FineTunePoint {};
    if (!p.found) {
        SharedHelpers::ShowMessage(QStringLiteral("Select an Ad Slot in the Ad Track to Fine Tune"));
        return;
    }
    if (p.title.isEmpty()) {
        SharedHelpers::ShowMessage(QStringLiteral("No Movie List is above this Ad Slot to Fine Tune"));
        return;
    }
    setCurrentCell(row, DayGrid::AdColumn);
    GotoPointInRef(SchedulePaths::movieLists() + u'\\' + p.title, p.point);
}

void DaySchedulePanel::GotoPointInRef(const QString& listPath, qint64 point)
{
    using Status = DayCommands::PointInList::Status;
    const DayCommands::PointInList at = DayCommands::locatePoint(listPath, point, mediaFolders());
    if (at.status == Status::NoList) {
        SharedHelpers::ShowMessage("The Movie List " + listPath + " is missing or has no entries");
        return;
    }
    if (at.status != Status::Found) {
        SharedHelpers::ShowMessage(at.problem(listPath));
        return;
    }
    auto* preview = static_cast<frmVideoPoint*>(ScheduleWindows::reopen(QStringLiteral("frmVideoPoint")));
    preview->setPoint(at.path(), at.point, cell(Row(), DayGrid::TimeColumn));
}

void DaySchedulePanel::fillFiller(double hours, const QString& caption, int code)
{
    DayCommands::fillFiller(m_grid, Row(), hours, caption, code);
    refresh();
}

void DaySchedulePanel::Command37_Click()
{
    const QString name = m_window.lblSelectedfile_Caption;
    auto* save = static_cast<frmTBPLSave*>(ScheduleWindows::open(QStringLiteral("frmTBPLSave")));
    if (name.size() >= 4) save->Text1->setText(name.left(name.size() - 4));
}

void DaySchedulePanel::Command42_Click()
{
    m_window.SSTab1->show();
    m_window.Picture16->hide();
}

void DaySchedulePanel::Command43_Click()
{
    m_window.SSTab1->hide();
    m_window.Picture16->show();
    m_window.Picture16->raise();
}

namespace {

// The layout, at any depth below `layout`, that holds `widget` itself.
QBoxLayout* boxHolding(QLayout* layout, QWidget* widget)
{
    if (!layout) return nullptr;
    if (auto* box = qobject_cast<QBoxLayout*>(layout); box && box->indexOf(widget) >= 0) return box;
    for (int i = 0; i < layout->count(); ++i)
        if (QBoxLayout* found = boxHolding(layout->itemAt(i)->layout(), widget)) return found;
    return nullptr;
}

// The window's "Save As" button, placed after "Open" when the window has none yet.
QPushButton* saveAsButton(frmMovieData& window)
{
    if (auto* existing = window.findChild<QPushButton*>(QStringLiteral("Command37"))) return existing;
    QWidget* page = window.CommandLoad->parentWidget();
    auto* b = new QPushButton(QStringLiteral("Save As"), page);
    b->setObjectName(QStringLiteral("Command37"));
    if (QBoxLayout* row = boxHolding(page->layout(), window.CommandLoad))
        row->insertWidget(row->indexOf(window.CommandLoad) + 1, b);
    return b;
}

}

void DaySchedulePanel::connectWindowButtons()
{
    auto on = [this](QPushButton* b, const char* tag, std::function<void()> handler) {
        onClick(b, tag, std::move(handler));
    };
    on(m_window.Command43, "TMBS", [this] { Command43_Click(); });
    on(m_window.cmdFineTune, "FNTN", [this] { cmdFineTune_Click(); });
    on(m_window.Command20, "ADWZ", [] { ScheduleWindows::open(QStringLiteral("frmAdWizard")); });
    on(m_window.CommandLoad, "OPNL", [] { ScheduleWindows::open(QStringLiteral("frmTBPLOpen")); });
    on(saveAsButton(m_window), "SVAS", [this] { Command37_Click(); });
}
