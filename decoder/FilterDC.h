#pragma once

#include "decoder/Filter.h"

namespace vrdsp {

// First-order DC blocker: y = feedback × previous y + (x − previous x).
class FilterDC final : public Filter {
public:
    explicit FilterDC(double fs);

    double process(double x) override;
    void reset(double v) override;

    double feedback() const { return m_feedback; }
    void setFeedback(double f) { m_feedback = f; }

private:
    double m_feedback = 0.97;
    double m_previousInput = 0.0;
    double m_previousOutput = 0.0;
};

} // namespace vrdsp
