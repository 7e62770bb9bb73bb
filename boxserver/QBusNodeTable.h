#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace boxserver {

// A bus node number: two ASCII characters, the first in the high byte.
using BusNode = std::uint16_t;

constexpr BusNode busNode(char first, char second)
{
    return BusNode((std::uint8_t(first) << 8) | std::uint8_t(second));
}

constexpr BusNode busNode(std::string_view text)
{
    return busNode(text[0], text[1]);
}

constexpr char busNodeFirst(BusNode node)
{
    return char(node >> 8);
}

constexpr char busNodeSecond(BusNode node)
{
    return char(node & 0xFF);
}

// '#' in either place addresses every node that matches the other place.
constexpr bool isBroadcastNode(BusNode node)
{
    return busNodeFirst(node) == '#' || busNodeSecond(node) == '#';
}

// The nodes the master polls: alive and silent ones take turns, each kind in
// its own round robin; with every node alive each second poll asks node "77"
// whether a new one is there.
class QBusNodeTable {
public:
    struct Node {
        BusNode node = 0;
        bool alive = false;
        std::uint8_t misses = 0;
    };

    static constexpr BusNode newcomerProbe = busNode('7', '7');

    // Empties the table and enters the nodes "28" down to "20" and "76", all silent.
    void refill();
    void clear();
    // Appends a silent node when it is not there yet.
    void add(BusNode node);
    // The node to poll next.
    BusNode next();
    // An answer makes a node alive; an alive node falls silent at its fourth miss in a row.
    void mark(BusNode node, bool answered);

    const std::vector<Node>& nodes() const { return entries; }

private:
    static constexpr std::uint8_t maxMisses = 3;

    Node& entry(BusNode node);
    // The index of the first entry after `from`, wrapping round, that has the given state; -1 when none.
    int findAfter(int from, bool alive) const;

    std::vector<Node> entries;
    int aliveCursor = -1;
    int silentCursor = -1;
    bool lastWasAlive = true;
};

} // namespace boxserver
