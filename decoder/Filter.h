#pragma once

namespace vrdsp {

// One sample in, one sample out. The owner reads the enabled flag to decide
// whether to call the filter at all; the filter itself ignores it.
class Filter {
public:
    explicit Filter(double fs);
    virtual ~Filter() = default;

    virtual double process(double x) = 0;
    // Sets the memory as if the input had been v for ever.
    virtual void reset(double v) = 0;

    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }
    double sampleRate() const { return m_fs; }

protected:
    Filter(const Filter&) = default;
    Filter& operator=(const Filter&) = default;

    bool m_enabled = true;
    double m_fs;
    double m_angularFactor; // 2π / fs
};

} // namespace vrdsp
