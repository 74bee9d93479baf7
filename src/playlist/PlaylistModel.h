#pragma once

#include "PlaylistGrid.h"
#include "StoredRecords.h"

#include <QAbstractTableModel>
#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

// A row's own texts. A loaded row reads its record and owns at most a new
// start time, so the other texts are made only for a row that owns them:
// the rows of a long list stay small, and so quick to make and to free.
class OwnCells {
public:
    OwnCells() = default;
    OwnCells(const PlaylistGrid::Cells& cells) { *this = cells; }
    OwnCells(const OwnCells& other);
    OwnCells(OwnCells&&) noexcept = default;
    OwnCells& operator=(const OwnCells& other);
    OwnCells& operator=(OwnCells&&) noexcept = default;
    OwnCells& operator=(const PlaylistGrid::Cells& cells);

    QString& operator[](int column);
    const QString& operator[](int column) const;
    operator PlaylistGrid::Cells() const;

private:
    QString m_time;
    std::unique_ptr<PlaylistGrid::Cells> m_rest; // every text but the Time
};

// The rows of the operator grid: row r here is record r + 1 of the playlist,
// each cell its field as text, with the colours the loader and the editing
// commands give the Time and File cells. The grid view shows what is
// visible of it; every change tells the view only the rows it touched.
//
// A loaded row keeps no texts of its own: it reads them from its record as
// loaded, and saves as that record with its new start time, until any other
// text of it changes. A long list so loads, recalculates and
// saves without making and converting every row's texts.
class PlaylistModel : public QAbstractTableModel {
    Q_OBJECT

public:
    struct Row {
        // The row's texts: every cell, or, while the row reads a record,
        // only a new Time (`ownTime`). Read them through text() and cells().
        OwnCells cells;
        QColor timeBackground; // invalid: the grid's own colours
        QColor fileBackground;
        QColor fileText;
        bool fileBold = false;
        // The loaded record the texts are read from; -1: none. Only load() makes
        // rows that read one: rows given to the model hold all their texts.
        qint32 record = -1;
        bool ownTime = false;
        // The record a row that owns its texts was loaded from: the file
        // holds it there until the rows are saved.
        qint32 loadedRecord = -1;
        // What own texts convert to, kept from the first save that needs it
        // until a text of the row changes.
        QByteArray slot;
        // The File cell's colours are still to be worked out from the
        // record, by the load's Looks, when the row is first shown or read.
        bool looksPending = false;
    };
    // Works out the File cell's colours of a loaded row from its record.
    using Looks = std::function<void(Row& row, const PlaylistSlot& record)>;

    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    int size() const
    {
        arrive();
        return int(m_rows.size());
    }
    const Row& row(int row) const { return settled(row); }
    QString text(int row, int column) const;
    PlaylistGrid::Cells cells(int row) const;
    // A Time, File or GBARS text in Windows-1252, as files hold it: a view of
    // the row's record while it reads one (valid until the rows change),
    // else of `scratch`, which takes the row's own text.
    QByteArrayView storedText(int row, int column, QByteArray& scratch) const;
    // Out-of-range rows are ignored.
    void setText(int row, int column, const QString& text);
    // One column of every row (one text per row); tells the view the span that changed.
    void setColumn(int column, const QStringList& texts);

    // Replaces every row (a load); an empty list clears the grid.
    void setRows(QList<Row> rows);
    // Replaces every row by those `fill` makes (a load): rows that read a
    // record read record `record` of `records`, a playlist file's. The
    // old rows go first, so the new ones take their memory; when `fill`
    // raises, the grid is left empty. Rows left with `looksPending` get
    // their colours from `looks` only when first shown or read: a long list
    // loads without looking up every row's media file. `looks` must not raise.
    void load(const std::function<void(QList<Row>& rows, StoredRecords& records)>& fill, Looks looks = {});
    void insertRow(int at, Row row);
    // Inserts `rows` before row `at` in one step (the view hears of the block once).
    void insertBlock(int at, QList<Row> rows);
    // Removes `count` rows from `at` in one step.
    void removeBlock(int at, int count);
    // Swaps the texts and the File cell's background of two rows; every
    // other look stays with the row position.
    void swapTexts(int a, int b);
    // Drops the first `count` rows: the file lost the same records, so the
    // file image loses their slots too. The Time backgrounds become what
    // paintDays() gives the rows left, touching only rows whose colour changes.
    void dropFirst(int count);

    // Appends the slot row `row` saves as (its texts through
    // PlaylistGrid::entryOf); a value its field cannot hold raises error 6.
    void appendSlot(int row, QByteArray& out);

    void setTimeBackground(int row, const QColor& colour);
    void setFileBackground(int row, const QColor& colour);
    void setFileText(int row, const QColor& colour, bool bold);
    // The Time backgrounds as a load gives them: the day colour until the
    // first row whose hour is below the one before it (COPIED and MULTI
    // rows never count), the next day's colour from there on.
    void paintDays();

    // A row's Duration as its text reads, and the sum over every row.
    qint64 duration(int row) const;
    qint64 durationTotal() const
    {
        arrive();
        return m_durationTotal;
    }

    // The length of playlist file `path` as the rows were last loaded from
    // or saved to it, while no text and no row has changed since (the file
    // image); none when there is none.
    std::optional<qint64> fileImageSize(const QString& path) const;
    // The bytes of the file image that row `row` was loaded from or saved as
    // (fewer for a last slot cut short).
    QByteArray imageSlot(int row) const;
    // The rows are those of file `path` of `size` bytes, as just loaded or saved.
    void setFileImage(const QString& path, qint64 size);
    void forgetFileImage() { m_imageSize.reset(); }

    // The rows are still on their way (a load finishing behind the UI
    // thread): every use of them but the view's runs `finish` first, which
    // puts them in, so no caller reads or changes the list before it is
    // there. The view shows no rows meanwhile. An empty `finish`: none due.
    void awaitRows(std::function<void()> finish) { m_arriving = std::move(finish); }

private:
    void arrive() const
    {
        if (m_arriving) std::exchange(m_arriving, {})();
    }
    void changed(int firstRow, int lastRow, int firstColumn, int lastColumn);
    void textsChanged()
    {
        m_imageSize.reset();
        m_dayStarts.reset();
    }
    // Sets one text of a row; false when it held that text already.
    bool assign(Row& row, int column, const QString& text);
    // The row takes every text as its own and stops reading its record.
    void ownTexts(Row& row) const;
    // The record a row reads (record >= 0).
    PlaylistSlot recordOf(const Row& row) const { return m_records.fields(row.record); }
    // Appends the slot a row that reads a record saves as.
    void appendRecord(const Row& row, QByteArray& out) const;
    QString recordText(const Row& row, int column) const;
    // The row with its looks worked out.
    Row& settled(int row) const;
    void settle(Row& row) const;
    qint64 durationSum(int first, int count) const;
    // Whether row `row` begins the next day: its hour is below the row
    // before's (below 0 for the first row), and it is no COPIED or MULTI mark.
    bool beginsNextDay(int row, int& hour, int previousHour) const;
    int hourAt(int row, bool& marker) const;
    // The first row of the next day, by the day starts kept.
    int firstNextDayRow();
    // Gives rows [from, to) the colour of their day, the next day from `nextDay` on.
    void colourDays(int from, int to, int nextDay);

    QList<Row> m_rows;
    mutable std::function<void()> m_arriving;
    StoredRecords m_records;
    Looks m_looks;
    QString m_imagePath;
    std::optional<qint64> m_imageSize;
    qint64 m_durationTotal = 0;
    // The rows (from the second on) whose hour is below the row before's, as
    // paintDays() found them; `dropped` rows have left the top since. Kept
    // while no text or row changes, so that a drop recolours only the rows
    // whose day changes.
    struct DayStarts {
        QList<int> rows;
        qsizetype next = 0;
        int dropped = 0;
    };
    std::optional<DayStarts> m_dayStarts;
};
