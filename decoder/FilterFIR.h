#pragma once

#include "decoder/Filter.h"

#include <cstdint>
#include <span>
#include <vector>

namespace vrdsp {

// Direct-form FIR. The delay line holds every sample twice (at index and
// index + n), so the taps always meet one contiguous run without wrapping.
class FilterFIR : public Filter {
public:
    static constexpr std::uint32_t minTaps = 4;
    static constexpr std::uint32_t maxTaps = 16384;

    explicit FilterFIR(double fs);

    double process(double x) override;
    void reset(double v) override;

    // Clamps n to minTaps … maxTaps and reallocates taps and line; their
    // contents are meaningless until a design or reset.
    void setTaps(std::uint32_t n);
    // Takes the given taps (count clamped as by setTaps) and clears the line.
    void setCoefficients(std::span<const double> taps);

    std::uint32_t tapCount() const { return m_n; }
    std::int32_t index() const { return m_index; }
    std::span<const double> taps() const { return m_taps; }

protected:
    void clearLine();

    std::uint32_t m_n = minTaps;
    std::int32_t m_index = 0;
    std::vector<double> m_taps;
    std::vector<double> m_line;
};

} // namespace vrdsp
