/*
 * Designs the matched filter as a Gaussian of odd length spanning the given width, scaled to
 * dcGain. If the first design fails, it falls back to a fixed spread.
 */
#include "decoder/FilterFirMatch.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <numeric>

namespace vrdsp {

FilterFirMatch::FilterFirMatch(double fs)
    : FilterFIR(fs)
{
}

std::uint32_t FilterFirMatch::oddLength(double widthSeconds) const
{
    // Clamped while still a double: a negative, NaN or huge product must not
    // reach the conversion to an unsigned count.
    double samples = widthSeconds * m_fs;
    if (!(samples >= 0.0))
        samples = 0.0;
    samples = std::min(samples, static_cast<double>(maxTaps));
    const auto m = static_cast<std::uint32_t>(samples);
    // E.g. 2 s at 50 samples per second gives 100 samples, made odd as 101.
    return m % 2 == 0 ? m + 1 : m;
}

std::optional<std::vector<double>> FilterFirMatch::gaussianTaps(std::uint32_t n, double mu)
{
    std::vector<double> taps(n);
    const double norm = std::sqrt(2.0 * std::numbers::pi) * mu;
    double x = -1.0;
    for (double& tap : taps) {
        tap = std::exp(-x * x / (2.0 * mu * mu)) / norm;
        x += 2.0 / n;
    }
    const double sum = std::accumulate(taps.begin(), taps.end(), 0.0);
    if (!std::isfinite(sum) || sum == 0.0)
        return std::nullopt;
    for (double& tap : taps)
        tap *= dcGain / sum;
    return taps;
}

bool FilterFirMatch::design(double widthSeconds, double mu)
{
    const std::uint32_t m = oddLength(widthSeconds);
    // An unchanged length and mu keep both the taps and the delay line.
    if (m == m_n && mu == m_mu)
        return true;

    const std::uint32_t n = std::clamp(m, minTaps, maxTaps);
    auto taps = gaussianTaps(n, mu);
    const bool accepted = taps.has_value();
    // While m_mu is 0, a failing mu is replaced by fallbackMu so that the filter still gets taps,
    // though false is still returned. Otherwise the previous design stays.
    if (!accepted) {
        if (m_mu != 0.0)
            return false;
        mu = fallbackMu;
        taps = gaussianTaps(n, mu);
    }
    m_mu = mu;
    setCoefficients(*taps);
    return accepted;
}

} // namespace vrdsp
