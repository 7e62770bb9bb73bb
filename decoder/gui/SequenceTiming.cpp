/*
 * Finds when each item of a telemetry sequence starts and how regularly each variable recurs.
 * Start times come from stepping the format's cursor over the leading items, plus the last item
 * found through the node tree. Recurrence comes from folding the node tree bottom-up into spans: a
 * loop's span is its children's spans joined end to end, then multiplied by its repeat count, so
 * the cost follows the number of nodes rather than the number of items sent.
 */
#include "decoder/gui/SequenceTiming.h"

#include "base/AsciiText.h"
#include "decoder/SequenceFormat.h"

#include <algorithm>
#include <numeric>

namespace {

// One variable within a span of the sequence: occurrences, first and last start.
struct Occurrences {
    std::string name;
    uint64_t count = 0;
    uint64_t first = 0;
    uint64_t last = 0;
};

struct Span {
    uint64_t slotCount = 0;
    std::vector<Occurrences> names; // in order of first occurrence
};

// The search ignores case, and the returned pointer stays valid only until the vector grows.
Occurrences* find(std::vector<Occurrences>& names, const std::string& name)
{
    const auto found = std::find_if(names.begin(), names.end(),
                                    [&](const Occurrences& o) { return equalsIgnoringCase(o.name, name); });
    return found == names.end() ? nullptr : &*found;
}

void append(Span& span, const Span& next)
{
    // Positions in next are shifted by span's length. For example, with span 10 slots long holding
    // A at 0, and next 4 slots long holding A at 1, A's count becomes 2, its last start becomes 11
    // and its first stays 0.
    const uint64_t offset = span.slotCount;
    for (const Occurrences& o : next.names) {
        if (Occurrences* known = find(span.names, o.name)) {
            known->count += o.count;
            known->last = offset + o.last;
        } else {
            span.names.push_back({o.name, o.count, offset + o.first, offset + o.last});
        }
    }
    span.slotCount += next.slotCount;
}

void repeat(Span& span, uint64_t times)
{
    // A repeat of 0 or 1 leaves the span as a single pass.
    if (times <= 1)
        return;
    for (Occurrences& o : span.names) {
        // Copies only move the last start. With 5 slots, A at 2 and times 3, the count becomes 3,
        // the last start 12 and slotCount 15.
        o.count *= times;
        o.last += (times - 1) * span.slotCount;
    }
    span.slotCount *= times;
}

// Children follow their loop in the node list, so one backward pass sees
// every child before its loop.
Span rootSpan(const std::vector<SequenceNode>& nodes)
{
    std::vector<Span> spans(nodes.size());
    for (size_t i = nodes.size(); i-- > 0;) {
        const SequenceNode& node = nodes[i];
        if (node.kind != SequenceNode::Loop) {
            spans[i] = {itemSlots(node.item), {{node.item.name, 1, 0, 0}}};
            continue;
        }
        for (uint64_t child : node.children)
            append(spans[i], spans[child]);
        repeat(spans[i], node.repeat);
    }
    return nodes.empty() ? Span{} : spans[0];
}

const SequenceItem* lastItem(const std::vector<SequenceNode>& nodes)
{
    uint64_t node = 0;
    // Follows each loop's last child down to the first non-loop; the result is null when there are
    // no nodes or a loop has no children.
    while (node < nodes.size() && !nodes[node].children.empty()) {
        const uint64_t child = nodes[node].children.back();
        if (nodes[child].kind != SequenceNode::Loop)
            return &nodes[child].item;
        node = child;
    }
    return nullptr;
}

} // namespace

uint64_t itemSlots(const SequenceItem& item)
{
    const std::vector<uint32_t> lengths = item.symbolLengths();
    // The uint64_t initial value makes the sum 64-bit instead of uint32_t.
    return std::accumulate(lengths.begin(), lengths.end(), uint64_t{0});
}

SequenceTiming sequenceTiming(SequenceFormat& format)
{
    SequenceTiming timing;
    timing.itemCount = format.itemCount();
    std::tie(timing.symbols, timing.slotCount) = format.symbolsAndSlots();
    timing.elided = timing.itemCount > SequenceTiming::maxListedItems;

    const uint64_t walked = timing.elided ? SequenceTiming::leadingItems : timing.itemCount;
    uint64_t start = 0;
    format.reset();
    // next() runs after every step, including one that skips a null item, which adds no line and
    // no slots.
    for (uint64_t step = 0; step < walked; ++step, format.next()) {
        const SequenceItem* item = format.currentItem();
        if (!item)
            continue;
        timing.lines.push_back({start, *item});
        start += itemSlots(*item);
    }
    if (timing.elided)
        if (const SequenceItem* last = lastItem(format.nodes()))
            timing.lines.push_back({timing.slotCount - itemSlots(*last), *last});

    for (const Occurrences& o : rootSpan(format.nodes()).names)
        if (o.count >= 2)
            timing.averages.push_back({o.name, (o.last - o.first) / (o.count - 1)});
    // The sort is stable, so equal intervals keep their order of first occurrence.
    std::stable_sort(timing.averages.begin(), timing.averages.end(),
                     [](const auto& a, const auto& b) { return a.interval < b.interval; });
    return timing;
}
