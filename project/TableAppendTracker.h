#pragma once

#include <QtGlobal>

class MwdTable;

// Tells rows appended at the end of a table from every other change, at the
// cost of no row: the table counts every change that is not an append in order
// (an edit, a removal, a row sorted in ahead, other columns) in its shape version.
class TableAppendTracker {
public:
    // The first row not seen before when the table only grew at its end since
    // the last remember() (the row count when nothing was added); -1 when it
    // must be read again from its first row.
    int firstNewRow(const MwdTable* table) const;
    void remember(const MwdTable* table);
    void forget();
    int rows() const { return m_rows; }

private:
    const MwdTable* m_table = nullptr;
    int m_rows = 0;
    quint64 m_shapeVersion = 0;
};
