#include "project/MwdTable.h"

#include "project/MwdDatabaseTrack.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr double kLargest = std::numeric_limits<double>::max();

// Ascending, NaN (from imports) after every number: a strict weak order, which
// a plain < is not once NaN takes part.
bool lessNanLast(double a, double b)
{
    if (std::isnan(a))
        return false;
    return std::isnan(b) || a < b;
}

} // namespace

MwdTable::MwdTable(QObject* parent, const MwdTrackHeader& header, QList<MwdRecord> records, MwdDatabaseTrack* databaseTrack)
    : QObject(parent)
    , m_header(header)
    , m_records(std::move(records))
    , m_databaseTrack(databaseTrack)
{
}

MwdTable::~MwdTable() = default;

bool MwdTable::appendRecords(const QList<MwdRecord>& records)
{
    // No reserve(size() + n) here: Qt allocates exactly that, so every row would
    // copy the whole table; append grows the list geometrically.
    for (const MwdRecord& record : records)
        appendRecord(record);
    return save();
}

void MwdTable::appendRecord(const MwdRecord& record)
{
    m_records.append(record);
    m_records.back().id = -1;
}

bool MwdTable::save()
{
    const bool saved = !m_databaseTrack || m_databaseTrack->saveRecords(m_header, m_records);
    sort();
    emit dataChanged();
    return saved;
}

int MwdTable::unsavedCount() const
{
    if (!m_databaseTrack)
        return 0;
    return int(std::count_if(m_records.begin(), m_records.end(),
                             [](const MwdRecord& r) { return r.id == -1 || (r.flags & MwdRecord::Modified); }));
}

void MwdTable::sort()
{
    const int column = m_header.sortColumn;
    if (column < 0 || column >= MwdRecord::MaxValues)
        return;
    const auto byColumn = [column](const MwdRecord& a, const MwdRecord& b) {
        return lessNanLast(a.values[size_t(column)], b.values[size_t(column)]);
    };
    // Rows mostly arrive in order; checking first saves moving big rows around.
    if (!std::is_sorted(m_records.begin(), m_records.end(), byColumn))
        std::sort(m_records.begin(), m_records.end(), byColumn);
}

bool MwdTable::setSortColumn(int column)
{
    if (!m_header.setSortColumn(column))
        return false;
    if (m_databaseTrack)
        m_databaseTrack->updateTrack(m_header);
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
    if (!m_records.isEmpty() && mapped > 0 && !newColumns.isEmpty() && !identity) {
        for (MwdRecord& record : m_records) {
            const MwdRecord old = record;
            for (int j = 0; j < mapped; ++j) {
                const int from = mapping[j];
                record.values[size_t(j)] = (from < 0 || from >= MwdRecord::MaxValues) ? MwdNullValue : old.values[size_t(from)];
            }
            record.flags |= MwdRecord::Modified;
        }
    }
    m_header.setColumns(newColumns);
    const bool headerStored = !m_databaseTrack || m_databaseTrack->updateTrack(m_header);
    return save() && headerStored;
}

bool MwdTable::rename(const QString& name)
{
    if (name == m_header.name)
        return true;
    m_header.name = name;
    if (m_databaseTrack)
        m_databaseTrack->updateTrack(m_header);
    return true;
}

void MwdTable::setRecord(int row, const MwdRecord& record)
{
    m_records[row] = record;
}

bool MwdTable::removeRecords(int first, int count)
{
    if (count < 1 || first < 0 || first + count - 1 >= rowCount())
        return false;
    if (m_databaseTrack && !m_databaseTrack->removeRecords(std::span(m_records).subspan(size_t(first), size_t(count))))
        return false;
    m_records.remove(first, count);
    return true;
}

int MwdTable::findRow(int column, double value) const
{
    const auto it = std::find_if(m_records.begin(), m_records.end(),
                                 [&](const MwdRecord& r) { return qFuzzyCompare(r.values[size_t(column)], value); });
    return it == m_records.end() ? -1 : int(it - m_records.begin());
}

int MwdTable::findNearestRow(const QString& name, double value, double* distance) const
{
    const int column = m_header.indexOf(name);
    if (column < 0)
        return -1;
    double best = kLargest;
    int row = -1;
    for (int r = 0; r < rowCount(); ++r) {
        const double v = m_records[r].values[size_t(column)];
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
        if (m_records[r].values[size_t(column)] != MwdNullValue)
            return m_records[r].values[size_t(column)];
    }
    return MwdNullValue;
}

void MwdTable::columnRange(int column, double* min, double* max) const
{
    double low = kLargest;
    double high = -kLargest;
    for (const MwdRecord& record : m_records) {
        const double v = record.values[size_t(column)];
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

bool MwdTable::interpolateDepth(int first, int last, double depthFirst, double depthLast)
{
    if (first < 0 || last >= rowCount())
        return true;
    const double timeFirst = m_records[first].values[0];
    const double timeLast = m_records[last].values[0];
    if (depthFirst == MwdNullValue || depthLast == MwdNullValue || std::abs(depthLast - depthFirst) <= 1e-12
        || std::abs(timeLast - timeFirst) <= 1e-12)
        return true;
    for (int r = first; r <= last; ++r) {
        MwdRecord& record = m_records[r];
        record.values[1] = (record.values[0] - timeFirst) / (timeLast - timeFirst) * (depthLast - depthFirst) + depthFirst;
        record.flags |= MwdRecord::Modified;
    }
    return save();
}
