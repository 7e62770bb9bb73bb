#pragma once

#include <cstdint>
#include <optional>

namespace depth {

class DrawworksLayers;

// Judges each block height the drawworks reports before it may move the bit.
// A height far outside the calibrated travel, or one the block cannot have
// reached from the last sane reading in the time since, is a bad reading.
// The first reading, and the first sane one after bad readings, is a new
// base: it moves nothing, since a counter that was reset or wrapped tells
// nothing of how far the block went.
class BlockTravelCheck {
public:
    enum Verdict {
        Move,       // sane: the block moved from the last reading to this one
        Base,       // sane, with nothing sane to measure from: the block is here now
        FarOutside, // bad: beyond the calibrated travel by more than the margin
        TooFast,    // bad: faster than any travelling block moves
    };

    // No travelling block moves faster, in m/s.
    static constexpr double fastestBlock = 5.0;
    // The link reads the counter every 700 ms: reports closer together (held
    // up on their way and delivered at once) are judged as if that far apart.
    static constexpr int64_t readingInterval = 700'000'000;
    // A height beyond the first or last layer by more than the calibrated
    // travel itself, and by more than this in any case (m), is no reading.
    static constexpr double leastMargin = 50.0;

    struct Travel {
        double lowest;
        double highest;
    };
    // The heights a sane reading of the table lies within.
    static Travel saneTravel(const DrawworksLayers& layers);

    // A block at `from` then can be at `to` then: the times as they are, not
    // spread to readingInterval, for counts timed by the link itself.
    static bool reachable(double from, int64_t fromTime, double to, int64_t toTime);

    // What judge() would say, changing nothing.
    Verdict verdict(double height, int64_t nanoseconds, const DrawworksLayers& layers) const;
    // `countedFrom` is the earliest the reading's count can date from (the
    // poll of an answer that came late): the next reading is measured from
    // there. By default the reading's own time.
    Verdict judge(double height, int64_t nanoseconds, const DrawworksLayers& layers,
                  std::optional<int64_t> countedFrom = std::nullopt);
    // The same counter again: the block was still where it was, counted from then.
    void still(int64_t countedFrom);
    // The next reading is a base, whatever the last one was.
    void forget() { m_last.reset(); }
    // The block was at this height then: the next reading is measured from it.
    void rebase(double height, int64_t nanoseconds)
    {
        m_last = height;
        m_lastTime = nanoseconds;
    }
    bool hasBase() const { return m_last.has_value(); }
    // The last sane height, while there is a base.
    double lastHeight() const { return m_last.value_or(0.0); }

private:
    std::optional<double> m_last; // the last sane height
    int64_t m_lastTime = 0;
};

} // namespace depth
