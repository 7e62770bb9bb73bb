/*
 * Stores the sample rate and precomputes 2π / fs for the frequency designs.
 */
#include "decoder/Filter.h"

#include <numbers>

namespace vrdsp {

Filter::Filter(double fs)
    : m_fs(fs)
    , m_angularFactor(2.0 * std::numbers::pi / fs)
{
}

} // namespace vrdsp
