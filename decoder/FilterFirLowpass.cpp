/*
 * Designs the 1023-tap low pass as a Blackman-windowed sinc normalised to unity DC gain, and skips
 * the redesign when the cut-off is unchanged.
 */
#include "decoder/FilterFirLowpass.h"

#include "decoder/NearlyEqual.h"

#include <cmath>
#include <numbers>
#include <numeric>

namespace vrdsp {

namespace {

constexpr double minimumCutoffHz = 0.1;

double blackmanAtHalfSample(std::uint32_t j, std::uint32_t n)
{
    const double phase = 2.0 * std::numbers::pi * (j + 0.5) / n;
    return 0.42 - 0.5 * std::cos(phase) + 0.08 * std::cos(2.0 * phase);
}

} // namespace

FilterFirLowpass::FilterFirLowpass(double fs)
    : FilterFIR(fs)
{
    setTaps(designTaps);
    design(fs / 10.0);
}

bool FilterFirLowpass::design(double cutoffHz)
{
    // A different tap count, as after setCoefficients, forces a new design even at the same
    // cut-off.
    if (m_n != designTaps)
        setTaps(designTaps);
    else if (nearlyEqual(m_cutoff, cutoffHz))
        return true;

    if (cutoffHz < minimumCutoffHz) {
        std::fill(m_taps.begin(), m_taps.end(), 0.0);
    } else {
        auto taps = sincTaps(cutoffHz);
        if (!taps)
            return false;
        m_taps = std::move(*taps);
    }
    // Recorded only on success, so a refused cut-off is not taken as current at the next call.
    m_cutoff = cutoffHz;
    clearLine();
    return true;
}

// None when the taps do not sum to a finite, non-zero value (a cut-off so
// far above the sample rate that the phase overflows).
std::optional<std::vector<double>> FilterFirLowpass::sincTaps(double cutoffHz) const
{
    std::vector<double> taps(m_n);
    // omega is the cut-off in radians per sample; e.g. 1 Hz at 50 samples per second gives about
    // 0.126.
    const double omega = cutoffHz * m_angularFactor;
    const double half = m_n / 2.0;
    for (std::uint32_t j = 0; j < m_n; ++j) {
        const double t = j - half + 1e-16;
        taps[j] = std::sin(t * omega) / t * blackmanAtHalfSample(j, m_n);
    }
    const double sum = std::accumulate(taps.begin(), taps.end(), 0.0);
    if (!std::isfinite(sum) || sum == 0.0)
        return std::nullopt;
    for (double& tap : taps)
        tap /= sum;
    return taps;
}

} // namespace vrdsp
