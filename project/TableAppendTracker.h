#pragma once

#include "project/MwdRecord.h"

class MwdTable;

// Tells rows appended at the end of a table from every other change, at the
// cost of one row: it remembers how many rows it saw and the last of them.
// Any other change (a row edited, removed or sorted in ahead of it, other
// columns, another table, no new row at all) reads as "not only appended":
// a table announces each change on its own, so an edit never comes with an
// append.
class TableAppendTracker {
public:
    // The first row not seen before when the table only grew at its end since
    // the last remember(); -1 when it must be read again from its first row.
    int firstNewRow(const MwdTable* table) const;
    void remember(const MwdTable* table);
    void forget();

private:
    const MwdTable* m_table = nullptr;
    int m_rows = 0;
    MwdRecord m_last;
};
