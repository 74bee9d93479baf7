#include "WizardSlots.h"

#include "DayGrid.h"
#include "SchedulePaths.h"
#include "WizardAdEntry.h"
#include "platform/WinPath.h"

#include <QDate>
#include <QDir>

namespace WizardSlots {

QString dayCode(const QDate& date) { return dayCodeAt(date.dayOfWeek() % 7 + 1); }

QString dayCodeAt(int index) { return QStringLiteral("%1").arg(index, 2, 10, QLatin1Char('0')); }

QString hhmmOf(const QString& timeText) { return QString(timeText).remove(u':').left(4); }

QString gridEntry(const QString& slotCode) { return QStringLiteral("WIZ AD ") + slotCode; }

}

SlotListFolder::SlotListFolder()
{
    // An unmapped drive maps to a folder that does not exist: nothing listed.
    const QFileInfoList files
        = QDir(WinPath::toLocal(SchedulePaths::wizardFolder())).entryInfoList(QDir::Files | QDir::Hidden);
    for (const QFileInfo& file : files) {
        const QString name = file.fileName().toUpper();
        if (name.startsWith(u"AD-") && name.endsWith(u".REF"))
            m_sizes.insert(name.mid(3, name.size() - 7), file.size());
    }
}

int SlotListFolder::records(const QString& slotCode) const
{
    const auto it = m_sizes.constFind(slotCode.toUpper());
    return it == m_sizes.constEnd() ? 0 : SlotListFile::recordCount(*it);
}

QString SlotListFolder::path(const QString& slotCode) { return SchedulePaths::wizardSlotList(slotCode); }

QStringList SlotListFolder::codesOfDay(const QString& dayCode) const
{
    QStringList codes;
    for (auto it = m_sizes.constBegin(); it != m_sizes.constEnd(); ++it)
        if (it.key().size() == 6 && it.key().endsWith(dayCode)) codes << it.key();
    return codes;
}

namespace WizardSlots {

namespace {

void writeEntry(DayGrid& grid, int row, const QString& code)
{
    grid.setCell(row, DayGrid::AdColumn, gridEntry(code));
    grid.setCell(
        row, DayGrid::AdDurnColumn, QString::number(SlotListFile::totalSeconds(SlotListFolder::path(code))));
    grid.setCell(row, DayGrid::PartNoColumn, QStringLiteral("1"));
    grid.setCell(row, DayGrid::MovOrAdColumn, QStringLiteral("AD"));
}

}

void superimposeDaily(DayGrid& grid, const SlotListFolder& lists)
{
    for (int row = DayGrid::FirstSlotRow + 1; row <= DayGrid::LastSlotRow; ++row) {
        const QString code = hhmmOf(grid.cell(row, DayGrid::TimeColumn)) + QStringLiteral("00");
        if (lists.records(code) > 0) {
            writeEntry(grid, row, code);
        } else if (grid.cell(row, DayGrid::AdColumn).startsWith(u"WIZ")) {
            grid.setCell(row, DayGrid::AdColumn, QString());
            grid.setCell(row, DayGrid::AdDurnColumn, QStringLiteral("0"));
        }
    }
}

void superimposeWeekday(DayGrid& grid, const SlotListFolder& lists, const QDate& date)
{
    const QString day = dayCode(date);
    for (int row = DayGrid::FirstSlotRow + 1; row <= DayGrid::LastSlotRow; ++row) {
        const QString code = hhmmOf(grid.cell(row, DayGrid::TimeColumn)) + day;
        if (lists.records(code) > 0) writeEntry(grid, row, code);
    }
}

}
