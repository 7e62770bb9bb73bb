#pragma once

#include "decoder/FilterFIR.h"

namespace vrdsp {

// 1023-tap windowed-sinc low pass (Blackman window at half-sample offsets),
// unity gain at DC.
class FilterFirLowpass final : public FilterFIR {
public:
    static constexpr std::uint32_t designTaps = 1023;

    explicit FilterFirLowpass(double fs);

    // A cut-off equal to the current one (relative 1e-12) keeps taps and line;
    // one below 0.1 Hz gives all-zero taps.
    void design(double cutoffHz);
    double cutoff() const { return m_cutoff; }

private:
    double m_cutoff = 0.0;
};

} // namespace vrdsp
