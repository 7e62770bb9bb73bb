#include "project/TableAppendTracker.h"

#include "project/MwdTable.h"

namespace {

bool sameRow(const MwdRecord& a, const MwdRecord& b)
{
    return a.id == b.id && a.flags == b.flags && a.values == b.values;
}

} // namespace

int TableAppendTracker::firstNewRow(const MwdTable* table) const
{
    if (!table || table != m_table || table->rowCount() <= m_rows)
        return -1;
    if (m_rows > 0 && !sameRow(table->record(m_rows - 1), m_last))
        return -1;
    return m_rows;
}

void TableAppendTracker::remember(const MwdTable* table)
{
    m_table = table;
    m_rows = table ? table->rowCount() : 0;
    if (m_rows > 0)
        m_last = table->record(m_rows - 1);
}

void TableAppendTracker::forget()
{
    m_table = nullptr;
    m_rows = 0;
}
