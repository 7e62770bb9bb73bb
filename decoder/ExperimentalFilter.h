#pragma once

#include "decoder/FilterFIR.h"

#include <array>
#include <cstdint>

// The decoder's experimental chain: an order-2 Butterworth high pass at
// 0.15/pw Hz, then a 256-tap Kaiser-windowed sinc low pass at 1/pw Hz, both
// designed from the pulse width.
class ExperimentalFilter {
public:
    static constexpr std::uint32_t firTaps = 256;
    static constexpr std::uint64_t delay = firTaps / 2 - 1;
    static constexpr double outputGain = 3.133;

    // One direct-form II second-order section, a0 = 1.
    struct Section {
        std::array<double, 3> b{};
        std::array<double, 3> a{1.0, 0.0, 0.0};
        double s1 = 0.0;
        double s2 = 0.0;
    };

    ExperimentalFilter();

    // Designs both filters for (pw, fs) and clears their states.
    void design(double pw, double fs);
    double process(double x);
    // Sets both filters' memory as if the input had been x for ever.
    void reset(double x);

    double pulseWidth() const { return m_pw; }
    double sampleRate() const { return m_fs; }
    double highPassCutoff() const { return m_highPassCutoff; }
    double lowPassCutoff() const { return m_lowPassCutoff; }
    const Section& highPass() const { return m_highPass; }
    const vrdsp::FilterFIR& lowPass() const { return m_lowPass; }

private:
    double m_pw = 0.0;
    double m_fs = 0.0;
    double m_highPassCutoff = 0.0; // fraction of fs/2
    double m_lowPassCutoff = 0.0;  // fraction of fs/2
    Section m_highPass;
    vrdsp::FilterFIR m_lowPass;
};
