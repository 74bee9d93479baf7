#include "DayGridModel.h"

#include "DayGrid.h"

#include <QBrush>
#include <QFont>

namespace {
const QColor CoveredColour(187, 232, 247);
const QColor MissingMediaColour(245, 188, 230);
}

DayGridModel::DayGridModel(const DayGrid& grid, QObject* parent)
    : QAbstractTableModel(parent)
    , m_grid(grid)
{
}

int DayGridModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : DayGrid::RowCount - 1;
}

int DayGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : DayGrid::ColumnCount;
}

QVariant DayGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid()) return {};
    const int row = gridRow(index);
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole:
        return m_grid.cell(row, column);
    case Qt::FontRole: {
        QFont font;
        if (column == DayGrid::TimeColumn)
            font.setBold(DayGrid::timeStyle(row) != DayGrid::TimeStyle::Plain);
        else if (column == DayGrid::MovieColumn)
            font.setBold(m_grid.movieMissing(row));
        else
            return {};
        return font;
    }
    case Qt::ForegroundRole:
        if (column == DayGrid::TimeColumn) {
            if (DayGrid::timeStyle(row) == DayGrid::TimeStyle::Hour) return QBrush(Qt::blue);
            if (DayGrid::timeStyle(row) == DayGrid::TimeStyle::HalfHour) return QBrush(Qt::red);
        }
        if (column == DayGrid::MovieColumn && m_grid.movieMissing(row)) return QBrush(Qt::red);
        return {};
    case Qt::BackgroundRole:
        if (column != DayGrid::MovieColumn) return {};
        switch (m_grid.coverage(row)) {
        case DayGrid::Coverage::Covered:
            return QBrush(CoveredColour);
        case DayGrid::Coverage::MissingMedia:
            return QBrush(MissingMediaColour);
        case DayGrid::Coverage::None:
            return QBrush(Qt::white);
        }
        return {};
    case Qt::TextAlignmentRole:
        if ((column == DayGrid::MovieColumn || column == DayGrid::AdColumn) && row > DayGrid::FirstSlotRow
            && row <= DayGrid::LastSlotRow)
            return int(Qt::AlignCenter);
        return {};
    default:
        return {};
    }
}

QVariant DayGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    return m_grid.cell(0, section);
}

void DayGridModel::refresh()
{
    emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}
