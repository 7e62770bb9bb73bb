#pragma once

#include <cstddef>

namespace vrdsp {

// Σ a[j] × b[j] over n values, accumulated in several independent partial sums
// so that the products do not wait on one running sum.
double dotProduct(const double* a, const double* b, std::size_t n);

} // namespace vrdsp
