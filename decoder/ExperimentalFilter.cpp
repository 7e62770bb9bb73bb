#include "decoder/ExperimentalFilter.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>
#include <numeric>
#include <vector>

namespace {

using Complex = std::complex<double>;

constexpr double highPassCycles = 0.15; // per pulse width
constexpr double lowPassCycles = 1.0;
constexpr double kaiserBeta = 14.0;

// Monic polynomial of a root pair: 1, −(Re q1 + Re q2), Re q1 Re q2 − Im q1 Im q2.
std::array<double, 3> pairPolynomial(const Complex& q1, const Complex& q2)
{
    return {1.0, -(q1.real() + q2.real()), q1.real() * q2.real() - q1.imag() * q2.imag()};
}

void sortByImaginary(std::vector<Complex>& roots)
{
    std::sort(roots.begin(), roots.end(),
              [](const Complex& l, const Complex& r) { return l.imag() < r.imag(); });
}

// Butterworth order 2 through the analog prototype, the high-pass
// transformation and the bilinear transformation with pre-warping.
ExperimentalFilter::Section butterworthHighPass(double normalisedCutoff)
{
    constexpr int order = 2;
    std::vector<Complex> poles;
    for (int j = 0; j < order; ++j) {
        const double theta = (order + 1 + 2 * j) * std::numbers::pi / (2 * order);
        poles.emplace_back(std::cos(theta), std::sin(theta));
    }
    const double warped = std::tan(normalisedCutoff * std::numbers::pi / 2.0);
    for (Complex& p : poles)
        p = warped / p;
    std::vector<Complex> zeros(poles.size(), Complex{0.0, 0.0});

    Complex zeroProduct{1.0, 0.0};
    Complex poleProduct{1.0, 0.0};
    for (const Complex& z : zeros)
        zeroProduct *= 1.0 - z;
    for (const Complex& p : poles)
        poleProduct *= 1.0 - p;
    const double gain = (zeroProduct / poleProduct).real();
    const auto bilinear = [](Complex& s) { s = (1.0 + s) / (1.0 - s); };
    std::for_each(zeros.begin(), zeros.end(), bilinear);
    std::for_each(poles.begin(), poles.end(), bilinear);

    sortByImaginary(zeros);
    sortByImaginary(poles);
    ExperimentalFilter::Section section;
    section.b = pairPolynomial(zeros[0], zeros[1]);
    for (double& b : section.b)
        b *= gain;
    section.a = pairPolynomial(poles[0], poles[1]);
    return section;
}

double sinc(double t)
{
    if (std::abs(t) <= 1e-12)
        return 1.0;
    return std::sin(std::numbers::pi * t) / (std::numbers::pi * t);
}

// The window depends on the tap count alone; its Bessel functions cost more
// than the rest of a decoder's set-up, which every chain goes through.
const std::vector<double>& kaiserWindow()
{
    static const std::vector<double> window = [] {
        constexpr std::uint32_t n = ExperimentalFilter::firTaps;
        const double i0Beta = std::cyl_bessel_i(0.0, kaiserBeta);
        std::vector<double> w(n);
        for (std::uint32_t j = 0; j < n; ++j) {
            const double r = 2.0 * j / (n - 1) - 1.0;
            w[j] = std::cyl_bessel_i(0.0, kaiserBeta * std::sqrt(1.0 - r * r)) / i0Beta;
        }
        return w;
    }();
    return window;
}

std::vector<double> kaiserLowPass(double normalisedCutoff)
{
    const std::vector<double>& window = kaiserWindow();
    const auto n = static_cast<std::uint32_t>(window.size());
    const double middle = (n - 1) / 2.0;
    std::vector<double> taps(n);
    for (std::uint32_t j = 0; j < n; ++j)
        taps[j] = normalisedCutoff * sinc(normalisedCutoff * (j - middle)) * window[j];
    const double sum = std::accumulate(taps.begin(), taps.end(), 0.0);
    if (std::abs(sum) > 1e-15) {
        for (double& tap : taps)
            tap /= sum;
    }
    return taps;
}

} // namespace

// The FIR's own sample rate plays no part: its taps come from design().
ExperimentalFilter::ExperimentalFilter()
    : m_lowPass(1.0)
{
}

void ExperimentalFilter::design(double pw, double fs)
{
    m_pw = pw;
    m_fs = fs;
    const double nyquist = fs * 0.5;
    m_highPassCutoff = highPassCycles / pw / nyquist;
    m_lowPassCutoff = lowPassCycles / pw / nyquist;
    m_highPass = butterworthHighPass(m_highPassCutoff);
    m_lowPass.setCoefficients(kaiserLowPass(m_lowPassCutoff));
}

double ExperimentalFilter::process(double x)
{
    Section& s = m_highPass;
    const double w = x - s.a[1] * s.s1 - s.a[2] * s.s2;
    const double y = s.b[0] * w + s.b[1] * s.s1 + s.b[2] * s.s2;
    s.s2 = s.s1;
    s.s1 = w;
    return m_lowPass.process(y) * outputGain;
}

// The section's steady state for a constant x: w = x − a1·w − a2·w.
void ExperimentalFilter::reset(double x)
{
    Section& s = m_highPass;
    const double poles = 1.0 + s.a[1] + s.a[2];
    const double w = poles != 0.0 ? x / poles : 0.0;
    s.s1 = w;
    s.s2 = w;
    m_lowPass.reset((s.b[0] + s.b[1] + s.b[2]) * w);
}
