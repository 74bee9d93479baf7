#pragma once

#include "PlaylistGrid.h"

#include <QAbstractTableModel>
#include <QByteArray>
#include <QList>
#include <QStringList>
#include <optional>

// The rows of the operator grid: row r here is record r + 1 of the playlist,
// each cell its field as text, with the colours the loader and the editing
// commands give the Time and File cells. The grid view shows what is
// visible of it; every change tells the view only the rows it touched.
class PlaylistModel : public QAbstractTableModel {
    Q_OBJECT

public:
    struct Row {
        PlaylistGrid::Cells cells;
        QColor timeBackground; // invalid: the grid's own colours
        QColor fileBackground;
        QColor fileText;
        bool fileBold = false;
        // What the cells convert to, kept from the first save that needs it
        // until a text of the row changes.
        std::optional<PlaylistEntry> entry;
        QByteArray slot;
    };

    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    int size() const { return int(m_rows.size()); }
    const Row& row(int row) const { return m_rows[row]; }
    QString text(int row, int column) const;
    // Out-of-range rows are ignored.
    void setText(int row, int column, const QString& text);
    // One column of every row (one text per row); tells the view the span that changed.
    void setColumn(int column, const QStringList& texts);

    // Replaces every row (a load); an empty list clears the grid.
    void setRows(QList<Row> rows);
    void insertRow(int at, Row row);
    // Inserts `rows` before row `at` in one step (the view hears of the block once).
    void insertBlock(int at, QList<Row> rows);
    // Removes `count` rows from `at` in one step.
    void removeBlock(int at, int count);
    // Swaps the texts and the File cell's background of two rows; every
    // other look stays with the row position.
    void swapTexts(int a, int b);
    // Drops the first `count` rows: the file lost the same records, so the
    // kept file image loses their slots too, in place.
    void dropFirst(int count);

    // The record row `row` converts to (PlaylistGrid::entryOf), and its slot
    // bytes; a value its field cannot hold raises error 6.
    const PlaylistEntry& entry(int row);
    const QByteArray& slot(int row);

    void setTimeBackground(int row, const QColor& colour);
    void setFileBackground(int row, const QColor& colour);
    void setFileText(int row, const QColor& colour, bool bold);
    // The Time backgrounds as a load gives them: the day colour until the
    // first row whose hour is below the one before it (COPIED and MULTI
    // rows never count), the next day's colour from there on.
    void paintDays();

    // The bytes of playlist file `path` as the rows were last loaded from or
    // saved to it, while no text and no row has changed since.
    // Null when there is none; valid until the rows change.
    const QByteArray* fileImage(const QString& path) const;
    void setFileImage(const QString& path, const QByteArray& bytes);

private:
    void changed(int firstRow, int lastRow, int firstColumn, int lastColumn);
    void textsChanged() { m_image.reset(); }
    // A row's text changed in `column`: a new start time, which goes into the
    // record as it stands, is written into the kept record; any other change drops it.
    static void textChanged(Row& row, int column);

    QList<Row> m_rows;
    QString m_imagePath;
    std::optional<QByteArray> m_image;
};
