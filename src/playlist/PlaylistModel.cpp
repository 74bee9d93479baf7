#include "PlaylistModel.h"

#include "platform/VbValue.h"

#include <QFont>

using namespace PlaylistGrid;

OwnCells::OwnCells(const OwnCells& other)
    : m_time(other.m_time)
    , m_rest(other.m_rest ? std::make_unique<Cells>(*other.m_rest) : nullptr)
{
}

OwnCells& OwnCells::operator=(const OwnCells& other)
{
    if (this != &other) *this = OwnCells(other);
    return *this;
}

OwnCells& OwnCells::operator=(const Cells& cells)
{
    m_time = cells[Time];
    m_rest = std::make_unique<Cells>(cells);
    (*m_rest)[Time].clear();
    return *this;
}

QString& OwnCells::operator[](int column)
{
    if (column == Time) return m_time;
    if (!m_rest) m_rest = std::make_unique<Cells>();
    return (*m_rest)[column];
}

const QString& OwnCells::operator[](int column) const
{
    static const QString none;
    return column == Time ? m_time : m_rest ? (*m_rest)[column] : none;
}

OwnCells::operator Cells() const
{
    Cells cells = m_rest ? *m_rest : Cells {};
    cells[Time] = m_time;
    return cells;
}

// The view's calls show the rows there are: they never wait for rows on their way.
int PlaylistModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_rows.size()); }

int PlaylistModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant PlaylistModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= int(m_rows.size())) return {};
    const int column = index.column();
    const Row& r = column == File ? settled(index.row()) : m_rows[index.row()];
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
    arrive();
    const Row& r = m_rows[row];
    if (r.record >= 0 && (column != Time || !r.ownTime) && (column == Time || column == File || column == GBARS)) {
        const PlaylistSlot record = recordOf(r);
        return record.trimmed(column == Time ? PlaylistSlot::Text::Time
                : column == File             ? PlaylistSlot::Text::File
                                             : PlaylistSlot::Text::GBARS);
    }
    scratch = Vb::toCp1252(text(row, column));
    return scratch;
}

PlaylistModel::Row& PlaylistModel::settled(int row) const
{
    arrive();
    // Looks are worked out on first use, a cache of what the load found:
    // the model is not const for it.
    Row& r = const_cast<PlaylistModel*>(this)->m_rows[row];
    settle(r);
    return r;
}

void PlaylistModel::settle(Row& row) const
{
    if (!row.looksPending) return;
    row.looksPending = false;
    if (m_looks && row.record >= 0)
        m_looks(row, recordOf(row));
}

QString PlaylistModel::recordText(const Row& row, int column) const
{
    return cellOf(recordOf(row), column);
}

void PlaylistModel::ownTexts(Row& row) const
{
    settle(row); // while the row still has its record
    for (int c = 0; c < ColumnCount; ++c)
        if (c != Time || !row.ownTime) row.cells[c] = recordText(row, c);
    row.loadedRecord = row.record;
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
    if (row < 0 || row >= size()) return;
    const qint64 before = column == Duration ? duration(row) : 0;
    if (!assign(m_rows[row], column, text)) return;
    if (column == Duration) m_durationTotal += duration(row) - before;
    textsChanged();
    changed(row, row, column, column);
}

void PlaylistModel::setColumn(int column, const QStringList& texts)
{
    int first = -1, last = -1;
    for (int r = 0; r < size() && r < texts.size(); ++r) {
        const qint64 before = column == Duration ? duration(r) : 0;
        if (!assign(m_rows[r], column, texts[r])) continue;
        if (column == Duration) m_durationTotal += duration(r) - before;
        if (first < 0) first = r;
        last = r;
    }
    if (first < 0) return;
    textsChanged();
    changed(first, last, column, column);
}

void PlaylistModel::setRows(QList<Row> rows)
{
    arrive();
    beginResetModel();
    m_rows = std::move(rows);
    m_records.clear();
    m_looks = {};
    m_durationTotal = durationSum(0, size());
    endResetModel();
    textsChanged();
}

void PlaylistModel::load(const std::function<void(QList<Row>& rows, StoredRecords& records)>& fill, Looks looks)
{
    arrive();
    beginResetModel();
    m_rows.clear();
    m_records.clear();
    m_looks = std::move(looks);
    m_durationTotal = 0;
    textsChanged();
    try {
        fill(m_rows, m_records);
    } catch (...) {
        m_rows.clear();
        m_records.clear();
        endResetModel();
        throw;
    }
    m_durationTotal = durationSum(0, size());
    endResetModel();
}

void PlaylistModel::insertRow(int at, Row row)
{
    at = std::clamp(at, 0, size());
    beginInsertRows({}, at, at);
    m_rows.insert(at, std::move(row));
    m_durationTotal += duration(at);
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
    m_durationTotal += durationSum(at, int(rows.size()));
    endInsertRows();
    textsChanged();
}

void PlaylistModel::removeBlock(int at, int count)
{
    if (at < 0 || at >= size()) return;
    count = std::min(count, size() - at);
    if (count <= 0) return;
    beginRemoveRows({}, at, at + count - 1);
    m_durationTotal -= durationSum(at, count);
    m_rows.remove(at, count);
    endRemoveRows();
    textsChanged();
}

void PlaylistModel::swapTexts(int a, int b)
{
    if (a < 0 || b < 0 || a >= size() || b >= size() || a == b) return;
    Row& x = settled(a);
    Row& y = settled(b);
    std::swap(x.cells, y.cells);
    std::swap(x.record, y.record);
    std::swap(x.ownTime, y.ownTime);
    std::swap(x.slot, y.slot);
    std::swap(x.loadedRecord, y.loadedRecord);
    std::swap(x.fileBackground, y.fileBackground);
    textsChanged();
    changed(std::min(a, b), std::max(a, b), 0, ColumnCount - 1);
}

void PlaylistModel::dropFirst(int count)
{
    count = std::min(count, size());
    if (count <= 0) return;
    const int nextDayWas = m_dayStarts ? firstNextDayRow() : 0;
    beginRemoveRows({}, 0, count - 1);
    m_durationTotal -= durationSum(0, count);
    m_rows.remove(0, count);
    endRemoveRows();
    if (m_imageSize) m_imageSize = std::max<qint64>(0, *m_imageSize - qint64(count) * PlaylistEntry::SlotLength);
    if (!m_dayStarts) return paintDays();
    // Every row but the new first one compares its hour with the same row
    // before it as it did: only the rows between the old and the new start
    // of the next day change colour.
    m_dayStarts->dropped += count;
    const int nextDay = firstNextDayRow();
    const int was = std::max(nextDayWas - count, 0);
    colourDays(std::min(was, nextDay), std::max(was, nextDay), nextDay);
}

void PlaylistModel::appendSlot(int row, QByteArray& out)
{
    arrive();
    Row& r = m_rows[row];
    if (r.record >= 0) return appendRecord(r, out);
    if (r.slot.isEmpty()) r.slot = entryOf(r.cells).encode();
    out.append(r.slot);
}

void PlaylistModel::appendRecord(const Row& row, QByteArray& out) const
{
    const qsizetype at = out.size();
    m_records.appendSlot(row.record, out);
    if (row.ownTime) PlaylistEntry::setTime(out.data() + at, row.cells[Time]);
}

void PlaylistModel::setTimeBackground(int row, const QColor& colour)
{
    if (row < 0 || row >= size()) return;
    m_dayStarts.reset();
    m_rows[row].timeBackground = colour;
    changed(row, row, Time, Time);
}

void PlaylistModel::setFileBackground(int row, const QColor& colour)
{
    if (row < 0 || row >= size()) return;
    settled(row).fileBackground = colour;
    changed(row, row, File, File);
}

void PlaylistModel::setFileText(int row, const QColor& colour, bool bold)
{
    if (row < 0 || row >= size()) return;
    Row& r = settled(row);
    r.fileText = colour;
    r.fileBold = bold;
    changed(row, row, File, File);
}

void PlaylistModel::paintDays()
{
    DayStarts starts;
    int previousHour = 0;
    bool nextDayAtTop = false;
    for (int r = 0; r < size(); ++r) {
        int hour = 0;
        if (beginsNextDay(r, hour, previousHour)) {
            if (r == 0) nextDayAtTop = true;
            else starts.rows.append(r);
        }
        previousHour = hour;
    }
    const int nextDay = nextDayAtTop ? 0 : starts.rows.isEmpty() ? size() : starts.rows.first();
    colourDays(0, size(), nextDay);
    m_dayStarts = std::move(starts);
}

int PlaylistModel::hourAt(int row, bool& marker) const
{
    const Row& r = m_rows[row];
    if (r.record >= 0 && !r.ownTime) {
        // The usual "DD/MM/YYYY HH:MM:SS" is read from the record's bytes
        // without making its text: a whole list is looked at.
        const QByteArrayView time = recordOf(r).trimmed(PlaylistSlot::Text::Time);
        const auto digit = [](char c) { return c >= '0' && c <= '9'; };
        if (time.size() >= 13 && digit(time[11]) && digit(time[12])) {
            marker = false;
            return (time[11] - '0') * 10 + (time[12] - '0');
        }
    }
    const QString time = text(row, Time);
    marker = isTimeMarker(time);
    return hourOf(time);
}

bool PlaylistModel::beginsNextDay(int row, int& hour, int previousHour) const
{
    bool marker = false;
    hour = hourAt(row, marker);
    return !marker && hour < previousHour;
}

int PlaylistModel::firstNextDayRow()
{
    if (size() == 0) return 0;
    int hour = 0;
    if (beginsNextDay(0, hour, 0)) return 0;
    DayStarts& starts = *m_dayStarts;
    while (starts.next < starts.rows.size() && starts.rows[starts.next] - starts.dropped < 1)
        ++starts.next;
    return starts.next < starts.rows.size() ? starts.rows[starts.next] - starts.dropped : size();
}

void PlaylistModel::colourDays(int from, int to, int nextDay)
{
    int first = -1, last = -1;
    for (int r = from; r < to; ++r) {
        const QColor& colour = r < nextDay ? DayColour : NextDayColour;
        if (m_rows[r].timeBackground == colour) continue;
        m_rows[r].timeBackground = colour;
        if (first < 0) first = r;
        last = r;
    }
    if (first >= 0) changed(first, last, Time, Time);
}

qint64 PlaylistModel::duration(int row) const
{
    arrive();
    const Row& r = m_rows[row];
    if (r.record >= 0)
        return recordOf(r).Duration();
    return qint64(Vb::Val(r.cells[Duration]));
}

qint64 PlaylistModel::durationSum(int first, int count) const
{
    qint64 sum = 0;
    for (int r = first; r < first + count; ++r)
        sum += duration(r);
    return sum;
}

std::optional<qint64> PlaylistModel::fileImageSize(const QString& path) const
{
    arrive();
    if (!m_imageSize || m_imagePath.compare(path, Qt::CaseInsensitive) != 0) return std::nullopt;
    return m_imageSize;
}

QByteArray PlaylistModel::imageSlot(int row) const
{
    arrive();
    const Row& r = m_rows[row];
    QByteArray bytes;
    // Once saved a row is what it saved as; until then the record it was loaded from.
    if (!r.slot.isEmpty()) bytes = r.slot;
    else if (r.record >= 0) appendRecord(r, bytes);
    else if (r.loadedRecord >= 0) m_records.appendSlot(r.loadedRecord, bytes);
    const qint64 start = qint64(row) * PlaylistEntry::SlotLength;
    if (m_imageSize) bytes.truncate(std::clamp<qint64>(*m_imageSize - start, 0, bytes.size()));
    return bytes;
}

void PlaylistModel::setFileImage(const QString& path, qint64 size)
{
    arrive();
    m_imagePath = path;
    m_imageSize = size;
}

void PlaylistModel::changed(int firstRow, int lastRow, int firstColumn, int lastColumn)
{
    emit dataChanged(index(firstRow, firstColumn), index(lastRow, lastColumn));
}
