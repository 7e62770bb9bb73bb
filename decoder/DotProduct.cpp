#include "decoder/DotProduct.h"

#include <array>

namespace vrdsp {

double dotProduct(const double* a, const double* b, std::size_t n)
{
    constexpr std::size_t lanes = 8;
    std::array<double, lanes> partial{};
    std::size_t j = 0;
    for (; j + lanes <= n; j += lanes) {
        for (std::size_t k = 0; k < lanes; ++k)
            partial[k] += a[j + k] * b[j + k];
    }
    double sum = 0.0;
    for (; j < n; ++j)
        sum += a[j] * b[j];
    for (const double p : partial)
        sum += p;
    return sum;
}

} // namespace vrdsp
