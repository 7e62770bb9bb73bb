/*
 * Applies the block-travel rules. saneTravel widens the layer table's height span by a margin.
 * verdict tests a height against that span and then against the fastest block speed since the
 * stored base. judge records the outcome: it drops the base after a bad reading and rebases on a
 * sane one.
 */
#include "session/BlockTravelCheck.h"

#include "session/DrawworksLayers.h"

#include <algorithm>
#include <cmath>

namespace depth {

BlockTravelCheck::Travel BlockTravelCheck::saneTravel(const DrawworksLayers& layers)
{
    const auto& table = layers.layers();
    // Takes the first layer as the lowest and the last as the highest; an empty table gives a sane
    // range of -50 to 50 m.
    const double lowest = table.isEmpty() ? 0.0 : table.first().height;
    const double highest = table.isEmpty() ? 0.0 : table.last().height;
    // Example: layers from 2 to 40 m span 38 m, which is under the 50 m floor, so readings from
    // -48 to 90 m are sane.
    const double margin = std::max(highest - lowest, leastMargin);
    return {lowest - margin, highest + margin};
}

bool BlockTravelCheck::reachable(double from, int64_t fromTime, double to, int64_t toTime)
{
    // A later time that is earlier than the first counts as no time, so only an unchanged height
    // passes.
    const double seconds = double(std::max<int64_t>(toTime - fromTime, 0)) / 1e9;
    // A nanometre of slack: equal heights through the layers' arithmetic.
    return std::fabs(to - from) <= fastestBlock * seconds + 1e-9;
}

BlockTravelCheck::Verdict BlockTravelCheck::verdict(double height, int64_t nanoseconds,
                                                    const DrawworksLayers& layers) const
{
    const Travel travel = saneTravel(layers);
    // Written as a negated range test so that a NaN height also lands in FarOutside.
    if (!(height >= travel.lowest && height <= travel.highest))
        return FarOutside;
    if (!m_last)
        return Base;
    // Reports closer than 700 ms are spread to 700 ms, so two reports 100 ms apart may still
    // differ by 3.5 m.
    const double seconds = double(std::max(nanoseconds - m_lastTime, readingInterval)) / 1e9;
    return std::fabs(height - *m_last) > fastestBlock * seconds ? TooFast : Move;
}

BlockTravelCheck::Verdict BlockTravelCheck::judge(double height, int64_t nanoseconds, const DrawworksLayers& layers,
                                                  std::optional<int64_t> countedFrom)
{
    const Verdict said = verdict(height, nanoseconds, layers);
    // A bad reading drops the base, so the next sane reading is a Base and moves nothing.
    if (said == FarOutside || said == TooFast)
        m_last.reset();
    else
        rebase(height, countedFrom.value_or(nanoseconds));
    return said;
}

void BlockTravelCheck::still(int64_t countedFrom)
{
    if (m_last)
        m_lastTime = countedFrom;
}

} // namespace depth
