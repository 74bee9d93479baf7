#include "PlaylistModel.h"

#include "platform/VbValue.h"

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
        return text(index.row(), column);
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
    if (row < 0 || row >= size()) return {};
    const Row& r = m_rows[row];
    return r.record < 0 || (column == Time && r.ownTime) ? r.cells[column] : recordText(r, column);
}

Cells PlaylistModel::cells(int row) const
{
    Cells texts;
    for (int c = 0; c < ColumnCount; ++c)
        texts[c] = text(row, c);
    return texts;
}

QByteArrayView PlaylistModel::storedText(int row, int column, QByteArray& scratch) const
{
    const Row& r = m_rows[row];
    if (r.record >= 0 && (column != Time || !r.ownTime) && (column == Time || column == File || column == GBARS)) {
        const PlaylistSlot record(m_records.constData() + qsizetype(r.record) * PlaylistEntry::SlotLength);
        return record.trimmed(column == Time ? PlaylistSlot::Text::Time
                : column == File             ? PlaylistSlot::Text::File
                                             : PlaylistSlot::Text::GBARS);
    }
    scratch = Vb::toCp1252(text(row, column));
    return scratch;
}

QString PlaylistModel::recordText(const Row& row, int column) const
{
    return cellOf(PlaylistSlot(m_records.constData() + qsizetype(row.record) * PlaylistEntry::SlotLength), column);
}

void PlaylistModel::ownTexts(Row& row) const
{
    for (int c = 0; c < ColumnCount; ++c)
        if (c != Time || !row.ownTime) row.cells[c] = recordText(row, c);
    row.record = -1;
    row.ownTime = false;
    row.slot.clear();
}

bool PlaylistModel::assign(Row& row, int column, const QString& text)
{
    if (row.record >= 0) {
        const bool ownText = column == Time && row.ownTime;
        if ((ownText ? row.cells[column] : recordText(row, column)) == text) return false;
        if (column != Time) {
            ownTexts(row);
        } else {
            row.cells[Time] = text;
            row.ownTime = true;
            return true;
        }
    } else if (row.cells[column] == text) {
        return false;
    }
    row.cells[column] = text;
    // A new start time goes into the kept slot as it stands; any other change drops it.
    if (column == Time && !row.slot.isEmpty())
        PlaylistEntry::setTime(row.slot.data(), text);
    else
        row.slot.clear();
    return true;
}

void PlaylistModel::setText(int row, int column, const QString& text)
{
    if (row < 0 || row >= size() || !assign(m_rows[row], column, text)) return;
    textsChanged();
    changed(row, row, column, column);
}

void PlaylistModel::setColumn(int column, const QStringList& texts)
{
    int first = -1, last = -1;
    for (int r = 0; r < size() && r < texts.size(); ++r) {
        if (!assign(m_rows[r], column, texts[r])) continue;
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
    m_records.clear();
    endResetModel();
    textsChanged();
}

void PlaylistModel::load(const std::function<void(QList<Row>& rows, QByteArray& records)>& fill)
{
    beginResetModel();
    m_rows.clear();
    m_records.clear();
    textsChanged();
    try {
        fill(m_rows, m_records);
    } catch (...) {
        m_rows.clear();
        m_records.clear();
        endResetModel();
        throw;
    }
    endResetModel();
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
    std::swap(x.record, y.record);
    std::swap(x.ownTime, y.ownTime);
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
    // The image only moves its start: no copy of a long queue's bytes at every entry change.
    if (m_image) m_imageStart = std::min(m_image->size(), m_imageStart + qsizetype(count) * PlaylistEntry::SlotLength);
}

void PlaylistModel::appendSlot(int row, QByteArray& out)
{
    Row& r = m_rows[row];
    if (r.record >= 0) {
        const qsizetype at = out.size();
        out.append(m_records.constData() + qsizetype(r.record) * PlaylistEntry::SlotLength, PlaylistEntry::SlotLength);
        if (r.ownTime) PlaylistEntry::setTime(out.data() + at, r.cells[Time]);
        return;
    }
    if (r.slot.isEmpty()) r.slot = entryOf(r.cells).encode();
    out.append(r.slot);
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
        const QString time = text(r, Time);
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

std::optional<QByteArrayView> PlaylistModel::fileImage(const QString& path) const
{
    if (!m_image || m_imagePath.compare(path, Qt::CaseInsensitive) != 0) return std::nullopt;
    return QByteArrayView(*m_image).sliced(m_imageStart);
}

void PlaylistModel::setFileImage(const QString& path, const QByteArray& bytes)
{
    m_imagePath = path;
    m_image = bytes;
    m_imageStart = 0;
}

void PlaylistModel::changed(int firstRow, int lastRow, int firstColumn, int lastColumn)
{
    emit dataChanged(index(firstRow, firstColumn), index(lastRow, lastColumn));
}
