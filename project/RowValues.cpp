#include "project/RowValues.h"

#include "project/MwdTable.h"

#include <QDataStream>

#include <algorithm>
#include <optional>

namespace {

// Qt's container size: a quint32, or 0xFFFFFFFE followed by a qint64 for larger sizes.
constexpr quint32 kExtendedSize = 0xFFFFFFFE;
constexpr quint32 kNullSize = 0xFFFFFFFF;
// The fewest bytes a row and a cell take: time, depth, cell count; name length, value.
constexpr qint64 kMinRowBytes = 8 + 8 + 4;
constexpr qint64 kMinCellBytes = 4 + 8;

void writeSize(QDataStream& stream, qsizetype size)
{
    if (quint64(size) < kExtendedSize) {
        stream << quint32(size);
    } else {
        stream << kExtendedSize << qint64(size);
    }
}

// A size that the rest of the stream can hold at `minItemBytes` per item; none otherwise.
std::optional<qint64> readSize(QDataStream& stream, qint64 minItemBytes)
{
    quint32 size32 = 0;
    stream >> size32;
    qint64 size = size32;
    if (size32 == kExtendedSize)
        stream >> size;
    if (stream.status() != QDataStream::Ok || size32 == kNullSize || size < 0)
        return std::nullopt;
    // A claimed count is checked before anything is reserved or read for it.
    const qint64 remaining = stream.device()->bytesAvailable();
    if (size > remaining / minItemBytes)
        return std::nullopt;
    return size;
}

// A cell with the table column it goes to.
struct Placed {
    int column;
    double value;
};

bool fillsGapOf(const MwdTable& table, int row, const RowValues& entry, const QList<Placed>& placed)
{
    if (!qFuzzyCompare(table.value(row, 0), entry.time) || !qFuzzyCompare(table.value(row, 1), entry.depth))
        return false;
    bool gap = false;
    for (const Placed& cell : placed) {
        const double current = table.value(row, cell.column);
        if (current == MwdNullValue)
            gap = true;
        else if (!qFuzzyCompare(current, cell.value))
            return false;
    }
    return gap;
}

} // namespace

QByteArray writeRowValues(const QList<RowValues>& rows)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    writeSize(stream, rows.size());
    for (const RowValues& row : rows) {
        stream << row.time << row.depth;
        writeSize(stream, row.cells.size());
        for (const ColumnValue& cell : row.cells)
            stream << cell.name << cell.value;
    }
    return bytes;
}

QList<RowValues> readRowValues(const QByteArray& bytes)
{
    QDataStream stream(bytes);
    QList<RowValues> rows;
    const std::optional<qint64> rowCount = readSize(stream, kMinRowBytes);
    if (!rowCount)
        return {};
    for (qint64 r = 0; r < *rowCount; ++r) {
        RowValues& row = rows.emplace_back();
        stream >> row.time >> row.depth;
        const std::optional<qint64> cellCount = readSize(stream, kMinCellBytes);
        if (!cellCount)
            return {};
        for (qint64 c = 0; c < *cellCount; ++c) {
            ColumnValue& cell = row.cells.emplace_back();
            stream >> cell.name >> cell.value;
        }
        if (stream.status() != QDataStream::Ok)
            return {};
    }
    return rows;
}

bool mergeRowValues(MwdTable& table, const QList<RowValues>& rows)
{
    const MwdTrackHeader& header = table.header();
    bool merged = false;
    for (const RowValues& entry : rows) {
        QList<Placed> placed;
        for (const ColumnValue& cell : entry.cells) {
            const int column = header.indexOf(cell.name);
            if (column >= 0 && column < MwdRecord::MaxValues)
                placed.append({column, cell.value});
        }
        if (placed.isEmpty() || (entry.time == MwdNullValue && entry.depth == MwdNullValue))
            continue;
        int row = 0;
        while (row < table.rowCount() && !fillsGapOf(table, row, entry, placed))
            ++row;
        MwdRecord record;
        if (row == table.rowCount()) {
            record.values[0] = entry.time;
            record.values[1] = entry.depth;
            table.appendRecord(record);
            row = table.rowCount() - 1;
        }
        record = table.record(row);
        for (const Placed& cell : placed)
            record.values[size_t(cell.column)] = cell.value;
        record.flags |= MwdRecord::Modified;
        table.setRecord(row, record);
        merged = true;
    }
    // Entries that fit no column paste nothing, and so change nothing.
    return !merged || table.save();
}
