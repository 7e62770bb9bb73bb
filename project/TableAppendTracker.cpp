#include "project/TableAppendTracker.h"

#include "project/MwdTable.h"

int TableAppendTracker::firstNewRow(const MwdTable* table) const
{
    if (!table || table != m_table || table->shapeVersion() != m_shapeVersion || table->rowCount() < m_rows)
        return -1;
    return m_rows;
}

void TableAppendTracker::remember(const MwdTable* table)
{
    m_table = table;
    m_rows = table ? table->rowCount() : 0;
    m_shapeVersion = table ? table->shapeVersion() : 0;
}

void TableAppendTracker::forget()
{
    m_table = nullptr;
    m_rows = 0;
    m_shapeVersion = 0;
}
