/*
 * Builds one new logging-table row per table from a batch of decoded named values, and maps a
 * table number to the depth kind its rows are stamped with and to the kind whose sensor offset it
 * reports. collectDecodedRows finds each value's table and column, creates that table's row on the
 * first hit through newDepthStampedRow, which takes the time and a depth from the controller, and
 * then fills the column. Because takeDepth hands out a kind once per movement, a second table of
 * the same kind in one batch (tables 3 and 4 both map to DpDepth) gets a row with a null depth.
 */
#include "session/DecodedRows.h"

#include "base/NullValue.h"
#include "downhole/AbstractTool.h"
#include "project/MwdTable.h"
#include "project/MwdTables.h"
#include "session/DepthController.h"

#include <QByteArray>

// Any number outside 0 to 2, negative ones included, falls to the directional probe.
int rowDepthKind(int tableNumber)
{
    switch (tableNumber) {
    case 0:
        return depth::BitDepth;
    case 1:
        return depth::GdpDepth;
    case 2:
        return depth::ResDepth;
    default:
        return depth::DpDepth;
    }
}

// BitDepth is not a sensor kind, so an offset asked for with it comes back 0.
int offsetDepthKind(int tableNumber)
{
    return tableNumber >= 3 ? depth::BitDepth : rowDepthKind(tableNumber);
}

namespace {

MwdRecord newDepthStampedRow(int tableNumber, depth::DepthController& depth, int64_t secondsSinceEpoch)
{
    MwdRecord row;
    const double md = depth.takeDepth(rowDepthKind(tableNumber));
    // A null depth never marks the row, whether it was unknown or already taken by another table
    // this movement.
    if (md != MwdNullValue && !depth.relog() && !depth.onBottom())
        row.flags |= MwdRecord::Invalid;
    row.values[0] = double(secondsSinceEpoch);
    row.values[1] = md;
    return row;
}

} // namespace

std::map<int, MwdRecord> collectDecodedRows(const std::vector<VarValue>& values, MwdTables& tables,
                                            depth::DepthController& depth, int64_t secondsSinceEpoch,
                                            bool checkFailed)
{
    std::map<int, MwdRecord> rows;
    for (const VarValue& value : values) {
        const QByteArray name = QByteArray::fromStdString(value.name);
        int column = -1;
        const MwdTable* table = tables.findTableByColumn(QLatin1String(name), &column);
        if (!table || column >= MwdRecord::MaxValues)
            continue;
        const int tableId = table->header().trackId;
        // Keyed by track id, so the controller is asked only once per table, in the order each
        // table is first named.
        auto found = rows.find(tableId);
        if (found == rows.end()) {
            found = rows.emplace(tableId, newDepthStampedRow(table->header().number, depth, secondsSinceEpoch)).first;
            if (checkFailed)
                found->second.flags |= MwdRecord::Invalid;
        }
        found->second.values[size_t(column)] = value.value;
    }
    return rows;
}
