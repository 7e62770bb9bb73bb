#include "project/TableAppendTracker.h"

#include "project/MwdTable.h"

#include <algorithm>

namespace {

// The rows added since a remember(): those a move put among the rows seen
// before (`placed`, ascending) and all from `tail` on.
struct NewRows {
    std::vector<int> placed;
    int tail = 0;

    // False when the moved row is one seen before: then rows moved that no insertion describes.
    bool move(const MwdTable::RowMove& move)
    {
        auto at = std::lower_bound(placed.begin(), placed.end(), move.from);
        if (move.from < tail) {
            if (at == placed.end() || *at != move.from)
                return false;
            // The rows after it close up.
            for (auto after = placed.erase(at); after != placed.end(); ++after)
                --*after;
            --tail;
        }
        at = std::lower_bound(placed.begin(), placed.end(), move.to);
        for (auto after = at; after != placed.end(); ++after)
            ++*after;
        if (move.to < tail) {
            placed.insert(at, move.to);
            ++tail;
        }
        return true;
    }

    std::vector<RowRun> runs(int rowCount) const
    {
        std::vector<RowRun> runs;
        const auto add = [&](int first, int count) {
            if (!runs.empty() && runs.back().first + runs.back().count == first)
                runs.back().count += count;
            else if (count > 0)
                runs.push_back({first, count});
        };
        for (int row : placed)
            add(row, 1);
        add(tail, rowCount - tail);
        return runs;
    }
};

} // namespace

std::optional<std::vector<RowRun>> TableAppendTracker::newRows(const MwdTable* table) const
{
    if (!table || table != m_table || table->shapeVersion() != m_shapeVersion || table->rowCount() < m_rows)
        return std::nullopt;
    const auto moves = table->movesSince(m_moves);
    if (!moves)
        return std::nullopt;
    NewRows added{{}, m_rows};
    for (const MwdTable::RowMove& move : *moves) {
        if (!added.move(move))
            return std::nullopt;
    }
    return added.runs(table->rowCount());
}

void TableAppendTracker::remember(const MwdTable* table)
{
    m_table = table;
    m_rows = table ? table->rowCount() : 0;
    m_shapeVersion = table ? table->shapeVersion() : 0;
    m_moves = table ? table->moveCount() : 0;
}

void TableAppendTracker::forget()
{
    m_table = nullptr;
    m_rows = 0;
    m_shapeVersion = 0;
    m_moves = 0;
}
