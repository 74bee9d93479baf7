#pragma once

#include <QAbstractTableModel>

class DayGrid;

// The day grid's view of a DayGrid: grid row 0 is the header, grid rows
// 1..290 are view rows 0..289. The grid's looks (slot-time styles, the
// coverage colours of the movie cells, bad lists in bold red) come from here.
class DayGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit DayGridModel(const DayGrid& grid, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // Tells the view that every cell may have changed (after an operation
    // has set its cells, so the grid is drawn once per operation).
    void refresh();

    static int gridRow(const QModelIndex& index) { return index.row() + 1; }

private:
    const DayGrid& m_grid;
};
