#pragma once

#include <vector>

// A sum of doubles kept exactly, as non-overlapping partials (Shewchuk's
// method, which Python's math.fsum uses): values are added and taken away
// again in any order without a rounding error, and the value read is the
// exact sum rounded once, so it does not depend on that order. A value far
// larger than the others swallows none of them, and taken away, leaves them
// as they were. The sum, and each sum on the way, must stay within the doubles.
class ExactSum {
public:
    void add(double value);
    void subtract(double value) { add(-value); }
    // count × value, exactly while the product's rounding error is no subnormal number.
    void addProduct(double count, double value);
    // The other sum (not this one) times 2^exponent, exactly while that scaling
    // keeps each of its partials within the normal doubles.
    void add(const ExactSum& other, int exponent);
    bool isZero() const { return m_partials.empty(); }
    // The exact sum rounded to the nearest double, ties to even.
    double value() const;

private:
    std::vector<double> m_partials; // non-overlapping, ascending in magnitude
};
