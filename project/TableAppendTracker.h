#pragma once

#include <QtGlobal>

#include <optional>
#include <vector>

class MwdTable;

// Rows first .. first + count - 1 of a table.
struct RowRun {
    int first = 0;
    int count = 0;
    friend bool operator==(const RowRun&, const RowRun&) = default;
};

// Tells rows added to a table from every other change, at the cost of the
// rows added: the table counts every other change (an edit, a removal, a
// whole sort, other columns) in its shape version, and lists the rows it put
// back among the others (a relog) as moves.
class TableAppendTracker {
public:
    // The rows not seen before, as runs ascending by place, when the table
    // only gained rows since the last remember() (at its end or sorted in
    // among the others; none when nothing was added); nullopt when it must be
    // read again from its first row.
    std::optional<std::vector<RowRun>> newRows(const MwdTable* table) const;
    void remember(const MwdTable* table);
    void forget();
    int rows() const { return m_rows; }

private:
    const MwdTable* m_table = nullptr;
    int m_rows = 0;
    quint64 m_shapeVersion = 0;
    quint64 m_moves = 0;
};
