#include "session/BlockTravelCheck.h"

#include "session/DrawworksLayers.h"

#include <algorithm>
#include <cmath>

namespace depth {

BlockTravelCheck::Travel BlockTravelCheck::saneTravel(const DrawworksLayers& layers)
{
    const auto& table = layers.layers();
    const double lowest = table.isEmpty() ? 0.0 : table.first().height;
    const double highest = table.isEmpty() ? 0.0 : table.last().height;
    const double margin = std::max(highest - lowest, leastMargin);
    return {lowest - margin, highest + margin};
}

BlockTravelCheck::Verdict BlockTravelCheck::verdict(double height, int64_t nanoseconds,
                                                    const DrawworksLayers& layers) const
{
    const Travel travel = saneTravel(layers);
    if (!(height >= travel.lowest && height <= travel.highest))
        return FarOutside;
    if (!m_last)
        return Base;
    const double seconds = double(std::max(nanoseconds - m_lastTime, readingInterval)) / 1e9;
    return std::fabs(height - *m_last) > fastestBlock * seconds ? TooFast : Move;
}

BlockTravelCheck::Verdict BlockTravelCheck::judge(double height, int64_t nanoseconds, const DrawworksLayers& layers)
{
    const Verdict said = verdict(height, nanoseconds, layers);
    if (said == FarOutside || said == TooFast)
        m_last.reset();
    else
        rebase(height, nanoseconds);
    return said;
}

void BlockTravelCheck::still(int64_t nanoseconds)
{
    if (m_last)
        m_lastTime = nanoseconds;
}

} // namespace depth
