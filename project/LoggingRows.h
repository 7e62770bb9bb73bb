#pragma once

#include "project/MwdRecord.h"

#include <QList>
#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

// The rows of one logging table held densely: per row its id, run, flags and
// a comment slot (16 bytes) and as many doubles as the table has columns.
// Rows live in blocks of BlockRows, so that the table grows without ever
// copying the rows it holds; the first block grows geometrically, so that a
// small table stays small. A row travels in and out as an MwdRecord.
class LoggingRows {
public:
    static constexpr int BlockShift = 13;
    static constexpr int BlockRows = 1 << BlockShift;
    static constexpr int MetaBytes = 16;
    // The most a table's rows may take: a bigger table is refused when it opens,
    // before its memory is spent, rather than the machine run out of it.
    static constexpr qint64 MaxBytes = qint64(2) << 30;

    explicit LoggingRows(int columns = 0);
    LoggingRows(LoggingRows&&) noexcept;
    LoggingRows& operator=(LoggingRows&&) noexcept;
    ~LoggingRows();

    // Bytes a table of `rows` full blocks of `columns` values takes; for refusing what cannot be held.
    static qint64 bytesFor(qint64 rows, int columns);

    int size() const { return m_size; }
    bool isEmpty() const { return m_size == 0; }
    int columns() const { return m_columns; }

    // MwdNullValue outside the table's columns.
    double value(int row, int column) const
    {
        return column >= 0 && column < m_columns ? valuesOf(row)[column] : MwdNullValue;
    }
    // Values outside the table's columns are not held and are dropped.
    void setValue(int row, int column, double value);
    int32_t id(int row) const { return meta(row).id; }
    void setId(int row, int32_t id) { meta(row).id = id; }
    int32_t brId(int row) const { return meta(row).brId; }
    void setBrId(int row, int32_t brId) { meta(row).brId = brId; }
    uint32_t flags(int row) const { return meta(row).flags; }
    void setFlags(int row, uint32_t flags) { meta(row).flags = flags; }
    QString comment(int row) const;
    void setComment(int row, const QString& comment) { setComment(meta(row), comment); }
    // The row's values, one per column, for filling it in place.
    std::span<double> valuesAt(int row) { return {valuesOf(row), size_t(m_columns)}; }
    std::span<const double> valuesAt(int row) const { return {valuesOf(row), size_t(m_columns)}; }

    MwdRecord record(int row) const;
    void setRecord(int row, const MwdRecord& record);
    void append(const MwdRecord& record);
    // A row whose values are filled after; its values start absent.
    void appendEmpty();
    void reserve(int rows);
    void remove(int first, int count);
    // Row i becomes the old row order[i]; order is a permutation of all rows. In place:
    // a table near MaxBytes has no room for a second copy of its rows.
    void reorder(const std::vector<int>& order);
    // Row `from` moves to `to`; the rows between shift by one towards `from`'s old place.
    void moveRow(int from, int to);
    // The same rows with `columns` values each, value j taken from old column mapping[j]
    // (absent where it is negative or outside); without a mapping values keep their place.
    // A second table beside this one, which stays as it is: a change of columns is taken
    // only once the file took it.
    LoggingRows withColumns(int columns, const QList<int>& mapping) const;

private:
    struct Meta {
        int32_t id = -1;
        int32_t brId = -1;
        uint32_t flags = 0;
        int32_t comment = -1; // slot in m_comments; -1 for none
    };
    static_assert(sizeof(Meta) == MetaBytes);
    struct Block {
        std::unique_ptr<Meta[]> meta;
        std::unique_ptr<double[]> values;
    };
    // A row taken out while others move into its place.
    struct HeldRow {
        Meta meta;
        std::array<double, MwdRecord::MaxValues> values;
    };

    Meta& meta(int row) { return m_blocks[size_t(row >> BlockShift)].meta[size_t(row & (BlockRows - 1))]; }
    const Meta& meta(int row) const { return m_blocks[size_t(row >> BlockShift)].meta[size_t(row & (BlockRows - 1))]; }
    double* valuesOf(int row)
    {
        return m_blocks[size_t(row >> BlockShift)].values.get() + size_t(row & (BlockRows - 1)) * size_t(m_columns);
    }
    const double* valuesOf(int row) const
    {
        return m_blocks[size_t(row >> BlockShift)].values.get() + size_t(row & (BlockRows - 1)) * size_t(m_columns);
    }
    Block makeBlock(int rows) const;
    void growFor(int rows);
    void setComment(Meta& meta, const QString& comment);
    void releaseComment(Meta& meta);
    void copyRow(int to, const LoggingRows& from, int row);
    HeldRow hold(int row) const;
    void put(int row, const HeldRow& held);
    int blockCapacity(size_t block) const;

    int m_columns = 0;
    int m_size = 0;
    int m_capacity = 0;
    std::vector<Block> m_blocks;
    QList<QString> m_comments;
    std::vector<int32_t> m_freeComments;
};
