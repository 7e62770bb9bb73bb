#pragma once

#include <algorithm>
#include <cmath>

// A coordinate worked out in floating point, as a pixel: held in [low, high]
// before the conversion, so that a far-off value (a huge or non-finite
// sample, a range of zero) never meets an out-of-range float-to-int
// conversion; then truncated toward zero. NaN goes to low.
inline int heldPixel(double value, int low, int high)
{
    if (std::isnan(value))
        return low;
    return int(std::clamp(value, double(low), double(high)));
}
