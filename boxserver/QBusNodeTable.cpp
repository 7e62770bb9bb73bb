/*
 * Picks the bus node to poll next and tracks which nodes answer. next() alternates alive and
 * silent nodes, each kind with its own cursor, and mark() moves a node between the kinds, adding
 * it first when it is not listed.
 */
#include "boxserver/QBusNodeTable.h"

#include <algorithm>
#include <array>

namespace boxserver {

namespace {

constexpr std::array<BusNode, 10> knownNodes = {
    busNode("28"), busNode("27"), busNode("26"), busNode("25"), busNode("24"),
    busNode("23"), busNode("22"), busNode("21"), busNode("20"), busNode("76"),
};

} // namespace

void QBusNodeTable::clear()
{
    entries.clear();
    aliveCursor = -1;
    silentCursor = -1;
    lastWasAlive = true;
}

void QBusNodeTable::refill()
{
    clear();
    for (BusNode node : knownNodes)
        add(node);
}

void QBusNodeTable::add(BusNode node)
{
    entry(node);
}

QBusNodeTable::Node& QBusNodeTable::entry(BusNode node)
{
    const auto found = std::find_if(entries.begin(), entries.end(), [node](const Node& n) { return n.node == node; });
    if (found != entries.end())
        return *found;
    return entries.emplace_back(Node{node, false, 0});
}

// Looks from from+1 round to from itself: with 10 entries and from 9, index 0 is checked first,
// and from -1 starts at index 0. An empty table runs no step and returns -1.
int QBusNodeTable::findAfter(int from, bool alive) const
{
    const int size = int(entries.size());
    for (int step = 1; step <= size; ++step) {
        const int index = ((from + step) % size + size) % size;
        if (entries[size_t(index)].alive == alive)
            return index;
    }
    return -1;
}

BusNode QBusNodeTable::next()
{
    if (!lastWasAlive) {
        const int alive = findAfter(aliveCursor, true);
        if (alive >= 0) {
            lastWasAlive = true;
            aliveCursor = alive;
            return entries[size_t(alive)].node;
        }
    }
    // With every node alive no silent one is found, so the cursor goes back to -1 and the newcomer
    // probe is asked, as it is for an empty table.
    lastWasAlive = false;
    silentCursor = findAfter(silentCursor, false);
    return silentCursor >= 0 ? entries[size_t(silentCursor)].node : newcomerProbe;
}

void QBusNodeTable::mark(BusNode node, bool answered)
{
    Node& n = entry(node);
    if (answered) {
        n.alive = true;
        n.misses = 0;
    } else if (n.alive && ++n.misses > maxMisses) {
        n.alive = false;
    }
}

} // namespace boxserver
