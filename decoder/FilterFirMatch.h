#pragma once

#include "decoder/FilterFIR.h"

#include <optional>
#include <vector>

namespace vrdsp {

// Gaussian matched filter for one telemetry pulse, DC gain 3.133. The taps
// sample the Gaussian at −1, −1 + 2/n, …, 1 − 2/n: deliberately not symmetric.
class FilterFirMatch final : public FilterFIR {
public:
    static constexpr double fallbackMu = 0.15;
    static constexpr double dcGain = 3.133;

    explicit FilterFirMatch(double fs);

    // Designs an odd-length filter of widthSeconds × fs taps. An unchanged
    // length and mu keep taps and line. A mu whose taps do not sum to a finite,
    // non-zero value is refused (false) and the previous design stays; without
    // a previous design the filter is designed with fallbackMu instead.
    bool design(double widthSeconds, double mu);
    double mu() const { return m_mu; }

private:
    std::uint32_t oddLength(double widthSeconds) const;
    static std::optional<std::vector<double>> gaussianTaps(std::uint32_t n, double mu);

    double m_mu = 0.0; // 0: no design yet
};

} // namespace vrdsp
