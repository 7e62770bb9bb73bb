/*
 * Implements the first-order DC blocker; reset primes the previous input, so a constant input then
 * gives zero output.
 */
#include "decoder/FilterDC.h"

namespace vrdsp {

FilterDC::FilterDC(double fs)
    : Filter(fs)
{
}

double FilterDC::process(double x)
{
    const double y = m_feedback * m_previousOutput + (x - m_previousInput);
    m_previousInput = x;
    m_previousOutput = y;
    return y;
}

void FilterDC::reset(double v)
{
    m_previousInput = v;
    m_previousOutput = 0.0;
}

} // namespace vrdsp
