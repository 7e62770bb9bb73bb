// Sequence texts typed by the operator or read from a tool: the timing
// summary agrees with a walk through every item, and the text is built.
#include "base/AsciiText.h"
#include "decoder/gui/MwdToolConfigHelpers.h"
#include "decoder/SequenceFormat.h"
#include "decoder/gui/SequenceTiming.h"
#include "fuzz/FuzzCheck.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Sequences of more items than this are not walked, keeping each run short.
constexpr uint64_t walkLimit = 4096;

// Names are compared without ASCII case, both in the walk's map and against the averages.
std::string lowered(const std::string& name)
{
    std::string key;
    for (char c : name)
        key += lowerAscii(c);
    return key;
}

// A short sequence walked item by item must give the same figures.
void checkAgainstWalk(SequenceFormat& format, const SequenceTiming& timing)
{
    // Each lowered name maps to the slot offsets where it starts, in walk order, so ascending.
    std::map<std::string, std::vector<uint64_t>> starts;
    uint64_t walked = 0;
    uint64_t lastStart = 0;
    // Rewinds so the walk starts at the first item.
    format.reset();
    // The walk ends when next() reports no further item.
    for (const SequenceItem* item = format.currentItem(); item; item = format.next() ? format.currentItem() : nullptr) {
        starts[lowered(item->name)].push_back(walked);
        lastStart = walked;
        walked += itemSlots(*item);
    }
    fuzzRequire(walked == timing.slotCount);
    // The last listed line begins where the last item does.
    fuzzRequire(timing.lines.empty() || timing.lines.back().start == lastStart);
    size_t repeated = 0;
    for (const auto& entry : starts) {
        const std::string& name = entry.first;
        const std::vector<uint64_t>& at = entry.second;
        if (at.size() < 2)
            continue;
        ++repeated;
        const auto average = std::find_if(timing.averages.begin(), timing.averages.end(),
                                          [&](const auto& a) { return lowered(a.name) == name; });
        fuzzRequire(average != timing.averages.end());
        // The expected interval is an integer: starts 0, 10 and 25 give (25 - 0) / 2 = 12.
        fuzzRequire(average->interval == (at.back() - at.front()) / (at.size() - 1));
    }
    // Averages exist only for repeated names, one for each.
    fuzzRequire(repeated == timing.averages.size());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    silenceQtMessages();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    SequenceFormat format;
    if (format.parse(text)) {
        const SequenceTiming timing = sequenceTiming(format);
        // Lines are capped by both the item count and maxListedItems.
        fuzzRequire(timing.lines.size() <= std::min<uint64_t>(timing.itemCount, SequenceTiming::maxListedItems));
        fuzzRequire(std::is_sorted(timing.averages.begin(), timing.averages.end(),
                                   [](const auto& a, const auto& b) { return a.interval < b.interval; }));
        if (timing.itemCount <= walkLimit)
            checkAgainstWalk(format, timing);
    }
    // The summary is built from the raw bytes even when parse failed.
    const QString summary = MwdToolConfigHelpers::sequenceSummary(
        "TSq1", QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)), 0.75);
    fuzzRequire(summary.startsWith("<p style='white-space:pre'>"));
    return 0;
}
