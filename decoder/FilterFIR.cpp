/*
 * Runs the FIR over a doubled delay line. Each sample is written at index and index + n, and the
 * index then steps down, so the newest sample leads a contiguous run of n.
 */
#include "decoder/FilterFIR.h"

#include "decoder/DotProduct.h"

#include <algorithm>

namespace vrdsp {

FilterFIR::FilterFIR(double fs)
    : Filter(fs)
    , m_taps(minTaps)
    , m_line(2 * minTaps)
{
}

double FilterFIR::process(double x)
{
    const std::int32_t n = static_cast<std::int32_t>(m_n);
    m_line[m_index + n] = x;
    m_line[m_index] = x;
    const double y = dotProduct(m_taps.data(), m_line.data() + m_index, m_n);
    // E.g. n = 4: the index goes 0, 3, 2, 1, 0, so taps[0] always meets the newest sample.
    if (--m_index < 0)
        m_index += n;
    return y;
}

void FilterFIR::reset(double v)
{
    std::fill(m_line.begin(), m_line.end(), v);
    m_index = 0;
}

void FilterFIR::setTaps(std::uint32_t n)
{
    m_n = std::clamp(n, minTaps, maxTaps);
    m_taps.assign(m_n, 0.0);
    m_line.assign(2 * std::size_t{m_n}, 0.0);
    m_index = 0;
}

void FilterFIR::setCoefficients(std::span<const double> taps)
{
    setTaps(static_cast<std::uint32_t>(std::min<std::size_t>(taps.size(), maxTaps)));
    std::copy_n(taps.begin(), std::min<std::size_t>(taps.size(), m_n), m_taps.begin());
    clearLine();
}

void FilterFIR::clearLine()
{
    reset(0.0);
}

} // namespace vrdsp
