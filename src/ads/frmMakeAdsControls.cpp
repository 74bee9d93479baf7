/*
 * Implements a table whose first row is the heading, and a pair of arrow buttons. The grid is
 * never cut below its heading row, a cell without an item reads as empty text, and items are
 * created on the first write. Grid calls with a row outside the table are ignored, so callers need
 * no range checks. The arrow pair only passes its button clicks on as signals; the owner decides
 * what moves.
 */
#include "frmMakeAdsControls.h"

#include <QBoxLayout>
#include <QHeaderView>
#include <QToolButton>
#include <algorithm>

AdGraphicsGrid::AdGraphicsGrid(QWidget* parent)
    : QTableWidget(1, 5, parent)
{
    horizontalHeader()->hide();
    verticalHeader()->hide();
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
}

void AdGraphicsGrid::setRows(int rows) { setRowCount(std::max(1, rows)); }

int AdGraphicsGrid::Row() const { return std::max(0, currentRow()); }

// A row outside the table leaves the current row as it was. Qt reports column -1 when no cell is
// current, hence the step up to 0.
void AdGraphicsGrid::setRow(int row)
{
    if (row < 0 || row >= rowCount()) return;
    setCurrentCell(row, std::max(0, currentColumn()));
}

QString AdGraphicsGrid::TextMatrix(int row, int column) const
{
    const QTableWidgetItem* cell = item(row, column);
    return cell ? cell->text() : QString();
}

void AdGraphicsGrid::setTextMatrix(int row, int column, const QString& text)
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount()) return;
    if (QTableWidgetItem* cell = item(row, column))
        cell->setText(text);
    else
        setItem(row, column, new QTableWidgetItem(text));
}

void AdGraphicsGrid::AddItem(const QString& cells)
{
    // The table grows first because setTextMatrix ignores rows that don't exist yet. Parts beyond
    // the fifth are dropped.
    const int row = rowCount();
    setRowCount(row + 1);
    const QStringList parts = cells.split(QLatin1Char('\t'));
    for (int column = 0; column < std::min<int>(int(parts.size()), columnCount()); ++column)
        setTextMatrix(row, column, parts[column]);
}

void AdGraphicsGrid::RemoveItem(int row)
{
    // Starting at 1 keeps the heading row.
    if (row >= 1 && row < rowCount()) removeRow(row);
}

AdUpDown::AdUpDown(Qt::Orientation orientation, QWidget* parent)
    : QWidget(parent)
    , Down(new QToolButton(this))
    , Up(new QToolButton(this))
{
    const bool vertical = orientation == Qt::Vertical;
    Down->setArrowType(vertical ? Qt::DownArrow : Qt::LeftArrow);
    Up->setArrowType(vertical ? Qt::UpArrow : Qt::RightArrow);
    Down->setToolTip(vertical ? QStringLiteral("Move down") : QStringLiteral("Move left"));
    Up->setToolTip(vertical ? QStringLiteral("Move up") : QStringLiteral("Move right"));
    // Down is added first, so BottomToTop puts it below Up.
    auto* layout = new QBoxLayout(vertical ? QBoxLayout::BottomToTop : QBoxLayout::LeftToRight, this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Down);
    layout->addWidget(Up);
    connect(Down, &QToolButton::clicked, this, &AdUpDown::DownClick);
    connect(Up, &QToolButton::clicked, this, &AdUpDown::UpClick);
}
