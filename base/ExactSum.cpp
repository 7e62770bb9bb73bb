#include "base/ExactSum.h"

#include <cmath>
#include <utility>

void ExactSum::add(double value)
{
    // Each partial taken in becomes the rounded sum and its exact error; the
    // errors that are not zero stay as partials below it.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < m_partials.size(); ++i) {
        double partial = m_partials[i];
        if (std::fabs(value) < std::fabs(partial))
            std::swap(value, partial);
        const double high = value + partial;
        const double low = partial - (high - value);
        if (low != 0.0)
            m_partials[kept++] = low;
        value = high;
    }
    m_partials.resize(kept);
    if (value != 0.0)
        m_partials.push_back(value);
}

void ExactSum::addProduct(double count, double value)
{
    const double product = count * value;
    add(product);
    add(std::fma(count, value, -product));
}

void ExactSum::add(const ExactSum& other, int exponent)
{
    for (double partial : other.m_partials)
        add(std::ldexp(partial, exponent));
}

double ExactSum::value() const
{
    std::size_t n = m_partials.size();
    if (n == 0)
        return 0.0;
    double high = m_partials[--n];
    double low = 0.0;
    // From the top down until a sum is no longer exact.
    while (n > 0) {
        const double above = high;
        const double partial = m_partials[--n];
        high = above + partial;
        low = partial - (high - above);
        if (low != 0.0)
            break;
    }
    // low may be just half a unit of high: the partials still below decide the
    // tie, which the addition above rounded to even without them.
    if (n > 0 && ((low < 0.0 && m_partials[n - 1] < 0.0) || (low > 0.0 && m_partials[n - 1] > 0.0))) {
        const double twice = low * 2.0;
        const double rounded = high + twice;
        if (twice == rounded - high)
            high = rounded;
    }
    return high;
}
