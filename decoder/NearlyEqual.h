#pragma once

#include <algorithm>
#include <cmath>

// True when a and b agree within a relative 1e-12 (two zeros are equal).
inline bool nearlyEqual(double a, double b)
{
    return std::min(std::abs(a), std::abs(b)) >= std::abs(a - b) * 1e12;
}
