#pragma once

#include <QTableWidget>
#include <QWidget>

class QToolButton;

// The ad builder's graphics list as the ad windows address it: row 0 is the
// heading row, rows 1..Rows()-1 one graphic each; columns 0 "Sequence",
// 1 "Position", 2 "File", 3 "Effect" (zero width), 4 "Duration".
class AdGraphicsGrid : public QTableWidget {
    Q_OBJECT

public:
    static constexpr int Sequence = 0, Position = 1, File = 2, Effect = 3, Duration = 4;

    explicit AdGraphicsGrid(QWidget* parent = nullptr);

    // Rows, the heading row included (at least 1): cuts or extends.
    int Rows() const { return rowCount(); }
    void setRows(int rows);
    // The current row; 0 (the heading row) when none is current.
    int Row() const;
    void setRow(int row);
    QString TextMatrix(int row, int column) const;
    void setTextMatrix(int row, int column, const QString& text);
    // Appends a row whose cells are the tab-separated parts of `cells`.
    void AddItem(const QString& cells);
    void RemoveItem(int row);
    // Graphic rows, the heading row left out.
    int graphicRows() const { return Rows() - 1; }
};

// An up-down control: two arrows, one fixed step a press. The down arrow
// (left for a horizontal one) decreases or moves down or left.
class AdUpDown : public QWidget {
    Q_OBJECT

public:
    AdUpDown(Qt::Orientation orientation, QWidget* parent = nullptr);
    QToolButton* Down; // down or left
    QToolButton* Up; // up or right

signals:
    void DownClick();
    void UpClick();
};
