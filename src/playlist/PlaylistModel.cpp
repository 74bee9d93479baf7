#include "PlaylistModel.h"

#include <QFont>

using namespace PlaylistGrid;

int PlaylistModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : size(); }

int PlaylistModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant PlaylistModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= size()) return {};
    const Row& r = m_rows[index.row()];
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return r.cells[column];
    case Qt::BackgroundRole: {
        const QColor& colour = column == Time ? r.timeBackground
            : column == File                  ? r.fileBackground
                                              : QColor();
        return colour.isValid() ? QVariant(colour) : QVariant();
    }
    case Qt::ForegroundRole:
        return column == File && r.fileText.isValid() ? QVariant(r.fileText) : QVariant();
    case Qt::FontRole: {
        if (column != File || !r.fileBold) return {};
        QFont bold;
        bold.setBold(true);
        return bold;
    }
    case Qt::TextAlignmentRole:
        if (column == File) return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
        if (column == From || column == To || column == Inst) return QVariant::fromValue(Qt::AlignCenter);
        return {};
    default:
        return {};
    }
}

QVariant PlaylistModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole) return heading(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

QString PlaylistModel::text(int row, int column) const
{
    return row >= 0 && row < size() ? m_rows[row].cells[column] : QString();
}

void PlaylistModel::setText(int row, int column, const QString& text)
{
    if (row < 0 || row >= size() || m_rows[row].cells[column] == text) return;
    m_rows[row].cells[column] = text;
    textChanged(m_rows[row], column);
    textsChanged();
    changed(row, row, column, column);
}

void PlaylistModel::setColumn(int column, const QStringList& texts)
{
    int first = -1, last = -1;
    for (int r = 0; r < size() && r < texts.size(); ++r) {
        QString& cell = m_rows[r].cells[column];
        if (cell == texts[r]) continue;
        cell = texts[r];
        textChanged(m_rows[r], column);
        if (first < 0) first = r;
        last = r;
    }
    if (first < 0) return;
    textsChanged();
    changed(first, last, column, column);
}

void PlaylistModel::setRows(QList<Row> rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
    textsChanged();
}

void PlaylistModel::insertRow(int at, Row row)
{
    at = std::clamp(at, 0, size());
    beginInsertRows({}, at, at);
    m_rows.insert(at, std::move(row));
    endInsertRows();
    textsChanged();
}

void PlaylistModel::insertBlock(int at, QList<Row> rows)
{
    if (rows.isEmpty()) return;
    at = std::clamp(at, 0, size());
    beginInsertRows({}, at, at + int(rows.size()) - 1);
    m_rows.insert(at, rows.size(), Row {});
    std::move(rows.begin(), rows.end(), m_rows.begin() + at);
    endInsertRows();
    textsChanged();
}

void PlaylistModel::removeBlock(int at, int count)
{
    if (at < 0 || at >= size()) return;
    count = std::min(count, size() - at);
    if (count <= 0) return;
    beginRemoveRows({}, at, at + count - 1);
    m_rows.remove(at, count);
    endRemoveRows();
    textsChanged();
}

void PlaylistModel::swapTexts(int a, int b)
{
    if (a < 0 || b < 0 || a >= size() || b >= size() || a == b) return;
    Row& x = m_rows[a];
    Row& y = m_rows[b];
    std::swap(x.cells, y.cells);
    std::swap(x.entry, y.entry);
    std::swap(x.slot, y.slot);
    std::swap(x.fileBackground, y.fileBackground);
    textsChanged();
    changed(std::min(a, b), std::max(a, b), 0, ColumnCount - 1);
}

void PlaylistModel::dropFirst(int count)
{
    count = std::min(count, size());
    if (count <= 0) return;
    beginRemoveRows({}, 0, count - 1);
    m_rows.remove(0, count);
    endRemoveRows();
    // Removing from the front of an unshared array moves its start: no copy
    // of a long queue's bytes at every entry change.
    if (m_image) m_image->remove(0, qsizetype(count) * PlaylistEntry::SlotLength);
}

const PlaylistEntry& PlaylistModel::entry(int row)
{
    Row& r = m_rows[row];
    if (!r.entry) r.entry = entryOf(r.cells);
    return *r.entry;
}

const QByteArray& PlaylistModel::slot(int row)
{
    Row& r = m_rows[row];
    if (r.slot.isEmpty()) r.slot = entry(row).encode();
    return r.slot;
}

void PlaylistModel::textChanged(Row& row, int column)
{
    if (column == Time && row.entry) {
        row.entry->Time = row.cells[Time];
        if (!row.slot.isEmpty()) PlaylistEntry::setTime(row.slot, row.entry->Time);
        return;
    }
    row.entry.reset();
    row.slot.clear();
}

void PlaylistModel::setTimeBackground(int row, const QColor& colour)
{
    if (row < 0 || row >= size()) return;
    m_rows[row].timeBackground = colour;
    changed(row, row, Time, Time);
}

void PlaylistModel::setFileBackground(int row, const QColor& colour)
{
    if (row < 0 || row >= size()) return;
    m_rows[row].fileBackground = colour;
    changed(row, row, File, File);
}

void PlaylistModel::setFileText(int row, const QColor& colour, bool bold)
{
    if (row < 0 || row >= size()) return;
    m_rows[row].fileText = colour;
    m_rows[row].fileBold = bold;
    changed(row, row, File, File);
}

void PlaylistModel::paintDays()
{
    QColor colour = DayColour;
    int previousHour = 0;
    int first = -1, last = -1;
    for (int r = 0; r < size(); ++r) {
        const QString& time = m_rows[r].cells[Time];
        const int hour = hourOf(time);
        if (!isTimeMarker(time) && hour < previousHour) colour = NextDayColour;
        previousHour = hour;
        if (m_rows[r].timeBackground == colour) continue;
        m_rows[r].timeBackground = colour;
        if (first < 0) first = r;
        last = r;
    }
    if (first >= 0) changed(first, last, Time, Time);
}

const QByteArray* PlaylistModel::fileImage(const QString& path) const
{
    if (!m_image || m_imagePath.compare(path, Qt::CaseInsensitive) != 0) return nullptr;
    return &*m_image;
}

void PlaylistModel::setFileImage(const QString& path, const QByteArray& bytes)
{
    m_imagePath = path;
    m_image = bytes;
}

void PlaylistModel::changed(int firstRow, int lastRow, int firstColumn, int lastColumn)
{
    emit dataChanged(index(firstRow, firstColumn), index(lastRow, lastColumn));
}
