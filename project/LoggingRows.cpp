/*
 * Keeps a table's rows in blocks. The high bits of a row index (row >> BlockShift) pick the block
 * and the low bits pick the slot. Block 0 grows by doubling until it reaches BlockRows; every
 * later block is full-sized. Comments live in a side list, and each row's meta points at a slot in
 * it; freed slots are reused. Removal, reordering and moves shift rows in place through `copyRow`,
 * `hold` and `put`.
 */
#include "project/LoggingRows.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

constexpr int kFirstBlockRows = 16;

} // namespace

// Clamping keeps each row within a record's values array and the `HeldRow` buffer.
LoggingRows::LoggingRows(int columns) : m_columns(std::clamp(columns, 0, int(MwdRecord::MaxValues))) {}

LoggingRows::LoggingRows(LoggingRows&&) noexcept = default;
LoggingRows& LoggingRows::operator=(LoggingRows&&) noexcept = default;
LoggingRows::~LoggingRows() = default;

// Rounds rows up to whole blocks. For 10000 rows of 4 columns: 2 blocks × 8192 × (16 + 32) =
// 786432 bytes.
qint64 LoggingRows::bytesFor(qint64 rows, int columns)
{
    const qint64 blocks = (rows + BlockRows - 1) / BlockRows;
    return blocks * BlockRows * (MetaBytes + qint64(sizeof(double)) * columns);
}

LoggingRows::Block LoggingRows::makeBlock(int rows) const
{
    // Values start uninitialised; `appendEmpty` fills them before a row is counted.
    return {std::make_unique<Meta[]>(size_t(rows)), std::make_unique_for_overwrite<double[]>(size_t(rows) * size_t(m_columns))};
}

// For 20000 rows from empty, block 0 doubles from 16 up to 8192, then two full blocks are added,
// for a capacity of 24576. Because block 0 reaches BlockRows before any second block exists, the
// shift indexing stays right.
void LoggingRows::growFor(int rows)
{
    if (rows <= m_capacity)
        return;
    if (m_capacity < BlockRows) {
        // The first block doubles up to a whole block; its rows are few, so the copy is bounded.
        int first = std::max(kFirstBlockRows, m_capacity * 2);
        while (first < rows && first < BlockRows)
            first *= 2;
        first = std::min(first, int(BlockRows));
        Block grown = makeBlock(first);
        if (m_blocks.empty()) {
            m_blocks.push_back(std::move(grown));
        } else {
            // Only the first block can be regrown, and it holds all `m_size` rows while it is
            // under BlockRows.
            std::copy_n(m_blocks[0].meta.get(), m_size, grown.meta.get());
            std::copy_n(m_blocks[0].values.get(), size_t(m_size) * size_t(m_columns), grown.values.get());
            m_blocks[0] = std::move(grown);
        }
        m_capacity = first;
    }
    while (m_capacity < rows) {
        m_blocks.push_back(makeBlock(BlockRows));
        m_capacity += BlockRows;
    }
}

void LoggingRows::reserve(int rows)
{
    growFor(rows);
}

void LoggingRows::setValue(int row, int column, double value)
{
    if (column >= 0 && column < m_columns)
        valuesOf(row)[column] = value;
}

QString LoggingRows::comment(int row) const
{
    const int32_t slot = meta(row).comment;
    // Slot -1 gives a null QString.
    return slot < 0 ? QString() : m_comments.at(slot);
}

// A null comment takes no slot; an empty one does, so that it is stored as it came.
void LoggingRows::setComment(Meta& meta, const QString& comment)
{
    if (comment.isNull()) {
        releaseComment(meta);
        return;
    }
    // A row with no slot takes the most recently freed one, or a new one at the end.
    if (meta.comment < 0) {
        if (m_freeComments.empty()) {
            meta.comment = int32_t(m_comments.size());
            m_comments.append(comment);
            return;
        }
        meta.comment = m_freeComments.back();
        m_freeComments.pop_back();
    }
    m_comments[meta.comment] = comment;
}

void LoggingRows::releaseComment(Meta& meta)
{
    if (meta.comment < 0)
        return;
    // Clearing the slot frees its string while the slot waits for reuse.
    m_comments[meta.comment] = QString();
    m_freeComments.push_back(meta.comment);
    meta.comment = -1;
}

MwdRecord LoggingRows::record(int row) const
{
    MwdRecord record;
    const Meta& m = meta(row);
    record.id = m.id;
    record.brId = m.brId;
    record.flags = m.flags;
    if (m.comment >= 0)
        record.comment = m_comments.at(m.comment);
    // Only `m_columns` values are copied; the record's later values keep their defaults.
    std::copy_n(valuesOf(row), m_columns, record.values.begin());
    return record;
}

void LoggingRows::setRecord(int row, const MwdRecord& record)
{
    Meta& m = meta(row);
    m.id = record.id;
    m.brId = record.brId;
    m.flags = record.flags;
    setComment(m, record.comment);
    std::copy_n(record.values.begin(), m_columns, valuesOf(row));
}

void LoggingRows::appendEmpty()
{
    growFor(m_size + 1);
    // The meta is reset because a slot past `m_size` may still hold a meta copied by `remove`.
    // That meta's comment slot belongs to a live row, and keeping it would let two rows share one
    // comment.
    meta(m_size) = Meta();
    std::fill_n(valuesOf(m_size), m_columns, MwdNullValue);
    ++m_size;
}

void LoggingRows::append(const MwdRecord& record)
{
    appendEmpty();
    setRecord(m_size - 1, record);
}

void LoggingRows::copyRow(int to, const LoggingRows& from, int row)
{
    meta(to) = from.meta(row);
    // The comment's slot index moves with the row, not the string. `m_columns` of this table is
    // used, so `from` must have the same column count.
    std::memcpy(valuesOf(to), from.valuesOf(row), size_t(m_columns) * sizeof(double));
}

void LoggingRows::remove(int first, int count)
{
    // Comments are released before the shift, since overwriting a removed row's meta would lose
    // its slot for good.
    for (int row = first; row < first + count; ++row)
        releaseComment(meta(row));
    for (int row = first; row + count < m_size; ++row)
        copyRow(row, *this, row + count);
    m_size -= count;
    // Whole blocks no row uses any more are given back; the first block stays.
    while (m_blocks.size() > 1 && qint64(m_blocks.size() - 1) * BlockRows >= m_size) {
        m_blocks.pop_back();
        m_capacity -= BlockRows;
    }
}

LoggingRows::HeldRow LoggingRows::hold(int row) const
{
    HeldRow held{meta(row), {}};
    std::copy_n(valuesOf(row), m_columns, held.values.begin());
    return held;
}

void LoggingRows::put(int row, const HeldRow& held)
{
    meta(row) = held.meta;
    std::copy_n(held.values.begin(), m_columns, valuesOf(row));
}

void LoggingRows::reorder(const std::vector<int>& order)
{
    // Cycle by cycle: the first row of a cycle is held while the others move up behind it.
    std::vector<bool> placed(static_cast<size_t>(m_size));
    for (int start = 0; start < m_size; ++start) {
        if (placed[size_t(start)] || order[size_t(start)] == start)
            continue;
        const HeldRow first = hold(start);
        int row = start;
        // Row `row` takes old row `order[row]` until the cycle returns to `start`, whose old
        // content is held. For order {1,2,0}: row 0 takes row 1, row 1 takes row 2, and row 2 gets
        // the held row 0.
        for (int next = order[size_t(row)]; next != start; next = order[size_t(row)]) {
            copyRow(row, *this, next);
            placed[size_t(row)] = true;
            row = next;
        }
        put(row, first);
        placed[size_t(row)] = true;
    }
}

void LoggingRows::moveRow(int from, int to)
{
    if (from == to)
        return;
    const HeldRow moving = hold(from);
    // Moving from 2 to 5, rows 2 to 4 take rows 3 to 5, then row 5 gets the held row.
    const int step = to < from ? -1 : 1;
    for (int row = from; row != to; row += step)
        copyRow(row, *this, row + step);
    put(to, moving);
}

// The first block holds fewer rows while the table is small.
int LoggingRows::blockCapacity(size_t block) const
{
    // Block 0 holds `m_capacity` rows while that is under BlockRows.
    return block == 0 ? std::min(m_capacity, int(BlockRows)) : BlockRows;
}

LoggingRows LoggingRows::withColumns(int columns, const QList<int>& mapping) const
{
    LoggingRows changed(columns);
    // Uses the clamped count from the constructor.
    columns = changed.m_columns;
    std::vector<int> from(static_cast<size_t>(columns));
    for (int j = 0; j < columns; ++j) {
        const int source = j < mapping.size() ? mapping[j] : j;
        // Without a mapping entry, column j keeps its source j. A source past the old columns
        // becomes -1, and a negative one stays negative; either way the loop below writes
        // MwdNullValue.
        from[size_t(j)] = source < m_columns ? source : -1;
    }
    changed.m_blocks.reserve(m_blocks.size());
    for (size_t block = 0; block < m_blocks.size(); ++block) {
        const int capacity = blockCapacity(block);
        // With 10000 rows, block 0 uses 8192 rows and block 1 uses 1808.
        const int used = std::clamp(m_size - int(block) * BlockRows, 0, capacity);
        Block copy = changed.makeBlock(capacity);
        std::copy_n(m_blocks[block].meta.get(), used, copy.meta.get());
        const double* oldRow = m_blocks[block].values.get();
        double* newRow = copy.values.get();
        for (int row = 0; row < used; ++row, oldRow += m_columns, newRow += columns) {
            for (int j = 0; j < columns; ++j)
                newRow[j] = from[size_t(j)] < 0 ? MwdNullValue : oldRow[from[size_t(j)]];
        }
        changed.m_blocks.push_back(std::move(copy));
    }
    changed.m_size = m_size;
    changed.m_capacity = m_capacity;
    // The comments and free slots are copied whole, so the copied metas' slot indexes stay valid.
    changed.m_comments = m_comments;
    changed.m_freeComments = m_freeComments;
    return changed;
}
