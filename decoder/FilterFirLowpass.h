#pragma once

#include "decoder/FilterFIR.h"

#include <optional>
#include <vector>

namespace vrdsp {

// 1023-tap windowed-sinc low pass (Blackman window at half-sample offsets),
// unity gain at DC.
class FilterFirLowpass final : public FilterFIR {
public:
    static constexpr std::uint32_t designTaps = 1023;

    explicit FilterFirLowpass(double fs);

    // A cut-off equal to the current one (relative 1e-12) keeps taps and line;
    // one below 0.1 Hz gives all-zero taps. One whose taps do not sum to a
    // finite, non-zero value is refused (false) and the previous design stays.
    bool design(double cutoffHz);
    double cutoff() const { return m_cutoff; }

private:
    std::optional<std::vector<double>> sincTaps(double cutoffHz) const;

    double m_cutoff = 0.0;
};

} // namespace vrdsp
