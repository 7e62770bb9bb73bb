#include "project/MwdTable.h"

#include "project/MwdDatabaseTrack.h"
#include "project/UnsavedRows.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace {

constexpr double kLargest = std::numeric_limits<double>::max();
// Listeners follow each save; one that fell further behind (or a save that
// sorted in more rows) reads the table again, which then costs less.
constexpr size_t MovesKept = 512;

// Ascending, NaN (from imports) after every number: a strict weak order, which
// a plain < is not once NaN takes part.
bool lessNanLast(double a, double b)
{
    if (std::isnan(a))
        return false;
    return std::isnan(b) || a < b;
}

// A place among the rows after the row at `from` moved to `to` (to < from).
void followMove(int& place, int from, int to)
{
    if (place == from)
        place = to;
    else if (place >= to && place < from)
        ++place;
}

} // namespace

MwdTable::MwdTable(QObject* parent, const MwdTrackHeader& header, LoggingRows rows, MwdDatabaseTrack* databaseTrack)
    : QObject(parent)
    , m_header(header)
    , m_rows(std::move(rows))
    , m_databaseTrack(databaseTrack)
{
    collectUnsaved();
}

MwdTable::MwdTable(QObject* parent, const MwdTrackHeader& header, const QList<MwdRecord>& records, MwdDatabaseTrack* databaseTrack)
    : MwdTable(parent, header, LoggingRows(int(header.columns.size())), databaseTrack)
{
    m_rows.reserve(int(records.size()));
    for (const MwdRecord& record : records)
        m_rows.append(record);
    collectUnsaved();
}

MwdTable::~MwdTable() = default;

template <class F>
void MwdTable::forEachHeldPlace(F f)
{
    std::erase_if(m_held, [](const std::weak_ptr<int>& held) { return held.expired(); });
    for (const std::weak_ptr<int>& held : m_held) {
        if (const std::shared_ptr<int> place = held.lock(); *place >= 0)
            f(*place);
    }
}

QList<MwdRecord> MwdTable::copyOfRecords() const
{
    QList<MwdRecord> records;
    records.reserve(rowCount());
    for (int row = 0; row < rowCount(); ++row)
        records.append(m_rows.record(row));
    return records;
}

bool MwdTable::isUnsaved(int row) const
{
    return m_rows.id(row) == -1 || (m_rows.flags(row) & MwdRecord::Modified);
}

void MwdTable::noteChange(int row, bool wasUnsaved)
{
    if (!m_databaseTrack)
        return;
    const bool unsaved = isUnsaved(row);
    if (unsaved && !wasUnsaved) {
        if (!m_unsaved.empty() && m_unsaved.back() > row)
            m_unsavedInOrder = false;
        m_unsaved.push_back(row);
    } else if (!unsaved && wasUnsaved) {
        std::erase(m_unsaved, row);
    }
}

void MwdTable::collectUnsaved()
{
    m_unsaved.clear();
    m_unsavedInOrder = true;
    if (!m_databaseTrack)
        return;
    for (int row = 0; row < rowCount(); ++row) {
        if (isUnsaved(row))
            m_unsaved.push_back(row);
    }
}

void MwdTable::orderUnsaved()
{
    if (!m_unsavedInOrder)
        std::sort(m_unsaved.begin(), m_unsaved.end());
    m_unsavedInOrder = true;
}

// However many rows wait unsaved, a row sorted in a little way back shifts only
// those it passes.
void MwdTable::followMoveOfUnsaved(int from, int to)
{
    orderUnsaved();
    const auto first = std::lower_bound(m_unsaved.begin(), m_unsaved.end(), to);
    const auto moved = std::lower_bound(first, m_unsaved.end(), from);
    for (auto it = first; it != moved; ++it)
        ++*it;
    if (moved != m_unsaved.end() && *moved == from) {
        *moved = to;
        std::rotate(first, moved, moved + 1);
    }
}

bool MwdTable::ordersBefore(int a, int b) const
{
    const int column = m_header.sortColumn;
    const double va = m_rows.value(a, column);
    const double vb = m_rows.value(b, column);
    if (lessNanLast(va, vb))
        return true;
    return !lessNanLast(vb, va) && storingRank(m_rows.id(a)) < storingRank(m_rows.id(b));
}

bool MwdTable::keepsOrder(int row) const
{
    return (row == 0 || !ordersBefore(row, row - 1)) && (row + 1 >= rowCount() || !ordersBefore(row + 1, row));
}

bool MwdTable::appendRecords(const QList<MwdRecord>& records)
{
    for (const MwdRecord& record : records)
        appendRecord(record);
    return save();
}

void MwdTable::appendWaiting(const QList<MwdRecord>& records)
{
    for (const MwdRecord& record : records)
        appendRecord(record);
    sort();
    emit dataChanged();
}

void MwdTable::appendRecord(const MwdRecord& record)
{
    m_rows.append(record);
    const int row = rowCount() - 1;
    m_rows.setId(row, -1);
    noteChange(row, false);
    if (m_inOrder && !keepsOrder(row))
        orderBrokenAt(row);
}

void MwdTable::orderBrokenAt(int row)
{
    m_rowsInOrder = m_inOrder ? row : std::min(m_rowsInOrder, row);
    m_inOrder = false;
}

bool MwdTable::save()
{
    const bool saved = writeUnsaved(m_unsaved.size());
    sort();
    emit dataChanged();
    return saved;
}

bool MwdTable::saveFirstUnsaved(int most)
{
    const bool saved = most <= 0 || m_unsaved.empty() || writeUnsaved(std::min(size_t(most), m_unsaved.size()));
    sort();
    emit dataChanged();
    return saved;
}

// Only the unsaved rows travel, in row order, as the file has always received them:
// the first rows of the list are stored before any row after them.
bool MwdTable::writeUnsaved(size_t count)
{
    if (!m_databaseTrack)
        return true;
    orderUnsaved();
    if (!m_databaseTrack->saveRows(m_header, m_rows, std::span<const int>(m_unsaved).first(count)))
        return false;
    m_unsaved.erase(m_unsaved.begin(), m_unsaved.begin() + std::ptrdiff_t(count));
    return true;
}

int MwdTable::unsavedCount() const
{
    return int(m_unsaved.size());
}

void MwdTable::sort()
{
    const int column = m_header.sortColumn;
    if (column < 0 || column >= MwdRecord::MaxValues || m_inOrder)
        return;
    m_inOrder = true;
    // Rows mostly arrive in order, and one out of order (a relog) belongs a little way back.
    const int from = std::min(m_rowsInOrder, rowCount());
    if (from == 0 || !insertRowsInOrder(from))
        sortAllRows();
}

int MwdTable::placeAmongRows(int row, int end) const
{
    int place = 0;
    while (place < end) {
        const int middle = place + (end - place) / 2;
        if (ordersBefore(row, middle))
            end = middle;
        else
            place = middle + 1;
    }
    return place;
}

bool MwdTable::insertRowsInOrder(int from)
{
    qint64 movesLeft = rowCount();
    for (int row = from; row < rowCount(); ++row) {
        if (!ordersBefore(row, row - 1))
            continue;
        const int place = placeAmongRows(row, row);
        movesLeft -= row - place;
        if (movesLeft < 0)
            return false;
        m_rows.moveRow(row, place);
        noteMove(row, place);
        followMoveOfUnsaved(row, place);
        forEachHeldPlace([&](int& held) { followMove(held, row, place); });
    }
    return true;
}

void MwdTable::noteMove(int from, int to)
{
    if (m_moves.size() == MovesKept) {
        const size_t dropped = MovesKept / 2;
        m_moves.erase(m_moves.begin(), m_moves.begin() + std::ptrdiff_t(dropped));
        m_movesForgotten += dropped;
    }
    m_moves.push_back({from, to});
}

std::optional<std::span<const MwdTable::RowMove>> MwdTable::movesSince(quint64 count) const
{
    if (count < m_movesForgotten || count > moveCount())
        return std::nullopt;
    return std::span<const RowMove>(m_moves).subspan(size_t(count - m_movesForgotten));
}

void MwdTable::sortAllRows()
{
    const auto byColumn = [this](int a, int b) { return ordersBefore(a, b); };
    std::vector<int> order(static_cast<size_t>(rowCount()));
    std::iota(order.begin(), order.end(), 0);
    // Rows mostly arrive in order; checking first saves moving them around.
    if (std::is_sorted(order.begin(), order.end(), byColumn))
        return;
    // Stable: rows not stored yet keep their places among themselves.
    std::stable_sort(order.begin(), order.end(), byColumn);
    m_rows.reorder(order);
    followReorder(order);
    ++m_shapeVersion;
    collectUnsaved();
}

void MwdTable::followReorder(const std::vector<int>& order)
{
    // One walk over the order, whatever the number of rows held.
    std::vector<int*> held;
    forEachHeldPlace([&](int& place) { held.push_back(&place); });
    if (held.empty())
        return;
    std::sort(held.begin(), held.end(), [](const int* a, const int* b) { return *a < *b; });
    std::vector<int> oldPlaces;
    oldPlaces.reserve(held.size());
    for (const int* place : held)
        oldPlaces.push_back(*place);
    for (int row = 0; row < int(order.size()); ++row) {
        const auto [first, last] = std::equal_range(oldPlaces.begin(), oldPlaces.end(), order[size_t(row)]);
        for (auto it = first; it != last; ++it)
            *held[size_t(it - oldPlaces.begin())] = row;
    }
}

MwdTable::HeldRow MwdTable::holdRow(int row)
{
    HeldRow held;
    if (row < 0 || row >= rowCount())
        return held;
    std::erase_if(m_held, [](const std::weak_ptr<int>& place) { return place.expired(); });
    held.m_table = this;
    held.m_place = std::make_shared<int>(row);
    held.m_id = m_rows.id(row);
    m_held.push_back(held.m_place);
    return held;
}

int MwdTable::HeldRow::row() const
{
    if (!m_table || !m_place || *m_place < 0)
        return -1;
    // A stored row is its id: a place that holds another would name another row.
    return m_id == -1 || m_table->m_rows.id(*m_place) == m_id ? *m_place : -1;
}

bool MwdTable::setSortColumn(int column)
{
    MwdTrackHeader sorted = m_header;
    if (!sorted.setSortColumn(column))
        return false;
    if (m_databaseTrack && !m_databaseTrack->updateTrack(sorted))
        return false;
    m_header.sortColumn = sorted.sortColumn;
    orderBrokenAt(0);
    ++m_shapeVersion;
    sort();
    emit dataChanged();
    return true;
}

bool MwdTable::setColumns(const QList<MwdParam>& newColumns, const QList<int>& mapping)
{
    if (newColumns == m_header.columns)
        return true;
    const int mapped = std::min<int>(int(mapping.size()), MwdRecord::MaxValues);
    bool identity = true;
    for (int j = 0; j < std::min<int>(int(newColumns.size()), mapped); ++j)
        identity = identity && mapping[j] == j;
    const bool remap = !m_rows.isEmpty() && mapped > 0 && !newColumns.isEmpty() && !identity;
    MwdTrackHeader header = m_header;
    header.setColumns(newColumns);
    const bool sorted = m_header.sortColumn >= 0 && m_header.sortColumn < m_header.columns.size();
    header.sortColumn = sorted ? followedColumn(m_header.sortColumn, header, newColumns, mapping) : -1;
    // Built beside the table, which keeps its columns and rows until the file took the new ones.
    // Without a remap the values keep their places.
    LoggingRows rows = m_rows.withColumns(int(header.columns.size()), remap ? mapping.first(mapped) : QList<int>());
    if (remap) {
        for (int row = 0; row < rows.size(); ++row)
            rows.setFlags(row, rows.flags(row) | MwdRecord::Modified);
    }
    if (!storeColumns(header, rows, remap))
        return false;
    m_header = std::move(header);
    m_rows = std::move(rows);
    collectUnsaved();
    ++m_shapeVersion;
    orderBrokenAt(0);
    // Without a sort column the rows stand as the file gives them when it is read again.
    if (sorted && m_header.sortColumn == -1)
        sortAllRows();
    sort();
    emit dataChanged();
    return true;
}

int MwdTable::followedColumn(int column, const MwdTrackHeader& header, const QList<MwdParam>& newColumns,
                             const QList<int>& mapping) const
{
    // The mapping names the column by its place, whatever its name became and however
    // another name differs from it only in case; a column it leaves out was dropped.
    if (!mapping.isEmpty()) {
        const qsizetype place = mapping.indexOf(column);
        if (place < 0)
            return -1;
        // Kept there unless the header moved Date, MD or TVD back to the front.
        if (place < header.columns.size() && place < newColumns.size()
            && header.columns[place].name == newColumns[place].name)
            return int(place);
    }
    return header.indexOf(m_header.columnName(column));
}

bool MwdTable::storeColumns(const MwdTrackHeader& header, LoggingRows& rows, bool remapped)
{
    if (!m_databaseTrack)
        return true;
    // Remapped rows are all written again. Rows that keep their places are not: the values
    // past the columns both layouts share are cut from them, or a dropped column's values
    // would come back in a column added later; the unsaved ones go in the new layout.
    std::vector<int> listed;
    int keptValues = -1;
    if (remapped) {
        listed.resize(size_t(rows.size()));
        std::iota(listed.begin(), listed.end(), 0);
    } else {
        listed = m_unsaved;
        std::sort(listed.begin(), listed.end());
        if (rows.columns() != m_rows.columns())
            keptValues = std::min(rows.columns(), m_rows.columns());
    }
    return m_databaseTrack->changeColumns(header, rows, listed, keptValues);
}

bool MwdTable::rename(const QString& name)
{
    if (name == m_header.name)
        return true;
    MwdTrackHeader renamed = m_header;
    renamed.name = name;
    if (m_databaseTrack && !m_databaseTrack->updateTrack(renamed))
        return false;
    m_header.name = name;
    ++m_shapeVersion;
    return true;
}

void MwdTable::setRecord(int row, const MwdRecord& record)
{
    const bool wasUnsaved = isUnsaved(row);
    const int32_t id = m_rows.id(row);
    m_rows.setRecord(row, record);
    m_rows.setId(row, id);
    ++m_shapeVersion;
    noteChange(row, wasUnsaved);
    if (!m_inOrder || !keepsOrder(row))
        orderBrokenAt(row);
}

bool MwdTable::removeRecords(int first, int count)
{
    if (count < 1 || first < 0 || first + count - 1 >= rowCount())
        return false;
    if (m_databaseTrack) {
        std::vector<int32_t> ids(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i)
            ids[size_t(i)] = m_rows.id(first + i);
        if (!m_databaseTrack->removeRecords(ids))
            return false;
    }
    m_rows.remove(first, count);
    ++m_shapeVersion;
    if (first < m_rowsInOrder)
        m_rowsInOrder = std::max(first, m_rowsInOrder - count);
    std::erase_if(m_unsaved, [&](int row) { return row >= first && row < first + count; });
    for (int& row : m_unsaved) {
        if (row >= first + count)
            row -= count;
    }
    forEachHeldPlace([&](int& place) {
        if (place >= first + count)
            place -= count;
        else if (place >= first)
            place = -1;
    });
    return true;
}

int MwdTable::findRow(int column, double value) const
{
    for (int row = 0; row < rowCount(); ++row) {
        if (qFuzzyCompare(m_rows.value(row, column), value))
            return row;
    }
    return -1;
}

int MwdTable::findNearestRow(const QString& name, double value, double* distance) const
{
    const int column = m_header.indexOf(name);
    if (column < 0)
        return -1;
    double best = kLargest;
    int row = -1;
    for (int r = 0; r < rowCount(); ++r) {
        const double v = m_rows.value(r, column);
        if (v == MwdNullValue)
            continue;
        if (std::abs(value - v) < best) {
            best = std::abs(value - v);
            row = r;
        }
    }
    if (distance)
        *distance = best;
    return row;
}

double MwdTable::firstValidValue(const QString& name, int first, int count) const
{
    const int column = m_header.indexOf(name);
    const int end = std::min(first + count, rowCount());
    if (column < 0 || first >= end)
        return MwdNullValue;
    for (int r = std::max(first, 0); r < end; ++r) {
        if (m_rows.value(r, column) != MwdNullValue)
            return m_rows.value(r, column);
    }
    return MwdNullValue;
}

void MwdTable::columnRange(int column, double* min, double* max) const
{
    double low = kLargest;
    double high = -kLargest;
    for (int row = 0; row < rowCount(); ++row) {
        const double v = m_rows.value(row, column);
        if (v == MwdNullValue)
            continue;
        low = std::min(low, v);
        high = std::max(high, v);
    }
    if (min)
        *min = low;
    if (max)
        *max = high;
}

bool MwdTable::interpolateDepth(int first, int last, double depthFirst, double depthLast, int* filled,
                                int* skipped)
{
    if (filled)
        *filled = 0;
    if (skipped)
        *skipped = 0;
    if (first < 0 || last >= rowCount() || first > last)
        return true;
    // A row without a time (absent or no finite number) has no place on the line.
    const auto timeOf = [this](int row) { return finiteOrAbsent(m_rows.value(row, 0)); };
    const double timeFirst = timeOf(first);
    const double timeLast = timeOf(last);
    depthFirst = finiteOrAbsent(depthFirst);
    depthLast = finiteOrAbsent(depthLast);
    if (timeFirst == MwdNullValue || timeLast == MwdNullValue || depthFirst == MwdNullValue
        || depthLast == MwdNullValue || !(std::abs(depthLast - depthFirst) > 1e-12)
        || !(std::abs(timeLast - timeFirst) > 1e-12))
        return true;
    int count = 0;
    for (int r = first; r <= last; ++r) {
        const double time = timeOf(r);
        if (time == MwdNullValue)
            continue;
        // std::lerp does not overflow between ends of opposite signs near the largest double.
        const double depth = std::lerp(depthFirst, depthLast, (time - timeFirst) / (timeLast - timeFirst));
        if (!std::isfinite(depth))
            continue;
        const bool wasUnsaved = isUnsaved(r);
        m_rows.setValue(r, 1, depth);
        m_rows.setFlags(r, m_rows.flags(r) | MwdRecord::Modified);
        noteChange(r, wasUnsaved);
        ++count;
    }
    if (filled)
        *filled = count;
    if (skipped)
        *skipped = last - first + 1 - count;
    if (count == 0)
        return true;
    orderBrokenAt(first);
    ++m_shapeVersion;
    return save();
}
