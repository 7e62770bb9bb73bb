#include "decoder/DotProduct.h"

#include <array>

namespace vrdsp {

// The lanes are independent sums, so the compiler turns them into vector
// registers without reordering any addition; the AVX2 clone (no FMA) gives
// the same result as the baseline one, only in wider steps. The clone is
// chosen by a resolver that runs before main, before ThreadSanitizer's run
// time is up: a TSan build has the baseline only.
#if defined(__SANITIZE_THREAD__)
#define VRDSP_VECTOR_CLONES
#else
#define VRDSP_VECTOR_CLONES __attribute__((target_clones("avx2", "default")))
#endif

VRDSP_VECTOR_CLONES
double dotProduct(const double* a, const double* b, std::size_t n)
{
    constexpr std::size_t lanes = 16;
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
