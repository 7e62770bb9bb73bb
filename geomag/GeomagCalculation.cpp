/*
 * Computes geomagnetic field elements at a geodetic position and time from spherical harmonic
 * coefficients up to degree 12. The position becomes geocentric spherical coordinates, the
 * coefficients move from the model epoch by their yearly rates, and the field is summed in the
 * geocentric frame with Schmidt semi-normalised Legendre functions. The result is then rotated
 * into the geodetic frame and reduced to X, Y, Z, H, F, declination and inclination. The overload
 * taking a file name reads the coefficients first, registering the library's resources once.
 */
#include "geomag/GeomagCalculation.h"

#include "geomag/MagneticModel.h"

#include <QDate>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

// The coefficient files live in this library's resources; a static library needs them named.
static void initWmmResources()
{
    // Kept in a function at global scope: Qt does not allow this macro inside a namespace.
    Q_INIT_RESOURCE(wmm);
}

namespace {

constexpr int kDegree = 12;
constexpr double kSemiMajorAxis = 6378.137;             // WGS-84, km
constexpr double kEccentricitySquared = 0.006694380004260592; // 1 - b²/a², b = 6356.7523142 km
constexpr double kReferenceRadius = 6371.2;             // geomagnetic, km
constexpr double kPoleThreshold = 1e-10;
constexpr double kRadians = std::numbers::pi / 180.0;

using Table = std::array<double, MagneticModel::Size>;
using PerDegree = std::array<double, kDegree + 1>;

// Packs (n, m), 0 ≤ m ≤ n, row by row: (0,0)→0, (1,0)→1, (1,1)→2, (2,0)→3; (12,12), the last term,
// lands at 90.
constexpr int indexOf(int n, int m)
{
    return n * (n + 1) / 2 + m;
}

struct Spherical {
    double longitude = 0; // degrees
    double latitude = 0;  // geocentric, degrees
    double radius = 0;    // km
};

Spherical sphericalFromGeodetic(const GeoPosition& position)
{
    const double phi = position.latitude * kRadians;
    const double sinPhi = std::sin(phi);
    // rc is the ellipsoid's radius of curvature across the meridian; p is the distance from the
    // polar axis and z the height above the equator plane. On the equator z is 0, so the
    // geocentric latitude is 0 and r = a + height.
    const double rc = kSemiMajorAxis / std::sqrt(1.0 - kEccentricitySquared * sinPhi * sinPhi);
    const double p = (rc + position.heightKm) * std::cos(phi);
    const double z = (rc * (1.0 - kEccentricitySquared) + position.heightKm) * sinPhi;
    const double r = std::sqrt(p * p + z * z);
    return {position.longitude, std::asin(z / r) / kRadians, r};
}

MagneticModel timeAdjusted(const MagneticModel& model, double year)
{
    MagneticModel adjusted = model;
    // dt is in years: a time 2.5 years after the epoch adds 2.5 times each rate.
    const double dt = year - model.epoch;
    // Clamped so the loop stays inside the table; terms above nMaxSecVar keep their epoch values,
    // and index 0 is never adjusted because the sums start at n = 1.
    const int degree = std::clamp(model.nMaxSecVar, 0, kDegree);
    const int last = indexOf(degree, degree);
    for (int i = 1; i <= last; ++i) {
        adjusted.g[size_t(i)] = model.g[size_t(i)] + dt * model.gDot[size_t(i)];
        adjusted.h[size_t(i)] = model.h[size_t(i)] + dt * model.hDot[size_t(i)];
    }
    return adjusted;
}

// Schmidt semi-normalised P(n,m)(sin φ′) and dP(n,m)/dφ′: the unnormalised
// functions by the three-term recursion, then scaled.
struct Legendre {
    Table p{};
    Table dp{};
};

Legendre legendre(double x)
{
    Legendre out;
    Table& p = out.p;
    Table& dp = out.dp;
    // x is sin φ′ and z = cos φ′, never negative; (1 − x)(1 + x) keeps z from going below zero by
    // rounding.
    const double z = std::sqrt((1.0 - x) * (1.0 + x));
    p[0] = 1.0;
    for (int n = 1; n <= kDegree; ++n) {
        for (int m = 0; m <= n; ++m) {
            const size_t i = size_t(indexOf(n, m));
            // The diagonal comes from (n−1, n−1). When m > n−2, (n−2, m) does not exist, so only
            // (n−1, m) is used. The derivatives are taken with respect to colatitude.
            if (n == m) {
                const size_t i1 = size_t(indexOf(n - 1, m - 1));
                p[i] = z * p[i1];
                dp[i] = z * dp[i1] + x * p[i1];
            } else if (n == 1 || m > n - 2) {
                const size_t i1 = size_t(indexOf(n - 1, m));
                p[i] = x * p[i1];
                dp[i] = x * dp[i1] - z * p[i1];
            } else {
                const size_t i1 = size_t(indexOf(n - 2, m));
                const size_t i2 = size_t(indexOf(n - 1, m));
                // For n = 2, m = 0: k = 1/(3·1), so P(2,0) = x·P(1,0) − P(0,0)/3.
                const double k = double((n - 1) * (n - 1) - m * m) / double((2 * n - 1) * (2 * n - 3));
                p[i] = x * p[i2] - k * p[i1];
                dp[i] = x * dp[i2] - z * p[i2] - k * dp[i1];
            }
        }
    }
    Table schmidt{};
    schmidt[0] = 1.0;
    for (int n = 1; n <= kDegree; ++n) {
        // Worked factors: (1,0) = 1, (1,1) = 1, (2,0) = 1.5, (2,1) = 1.5·√(4/3) = √3, (2,2) =
        // √3/2. The doubled numerator at m = 1 gives the √2 of semi-normalisation.
        schmidt[size_t(indexOf(n, 0))] = schmidt[size_t(indexOf(n - 1, 0))] * double(2 * n - 1) / double(n);
        for (int m = 1; m <= n; ++m) {
            const double factor = double((n - m + 1) * (m == 1 ? 2 : 1)) / double(n + m);
            schmidt[size_t(indexOf(n, m))] = schmidt[size_t(indexOf(n, m - 1))] * std::sqrt(factor);
        }
    }
    for (int n = 1; n <= kDegree; ++n) {
        for (int m = 0; m <= n; ++m) {
            const size_t i = size_t(indexOf(n, m));
            p[i] *= schmidt[i];
            // Negated because the recursion gave the derivative with respect to colatitude, and
            // d/dφ′ = −d/dθ.
            dp[i] = -dp[i] * schmidt[i];
        }
    }
    return out;
}

// (re / r)^(n+2), cos mλ and sin mλ.
struct Harmonics {
    PerDegree radiusPower{};
    PerDegree cosMLambda{};
    PerDegree sinMLambda{};
};

Harmonics harmonics(const Spherical& position)
{
    Harmonics out;
    const double ratio = kReferenceRadius / position.radius;
    // Starting at ratio² makes index n hold ratio^(n+2).
    out.radiusPower[0] = ratio * ratio;
    for (int n = 1; n <= kDegree; ++n)
        out.radiusPower[size_t(n)] = out.radiusPower[size_t(n - 1)] * ratio;
    const double lambda = position.longitude * kRadians;
    const double cosLambda = std::cos(lambda);
    const double sinLambda = std::sin(lambda);
    out.cosMLambda[0] = 1.0;
    out.sinMLambda[0] = 0.0;
    out.cosMLambda[1] = cosLambda;
    out.sinMLambda[1] = sinLambda;
    // Angle-addition steps give cos mλ and sin mλ without one trig call per order.
    for (size_t m = 2; m <= kDegree; ++m) {
        out.cosMLambda[m] = out.cosMLambda[m - 1] * cosLambda - out.sinMLambda[m - 1] * sinLambda;
        out.sinMLambda[m] = out.cosMLambda[m - 1] * sinLambda + out.sinMLambda[m - 1] * cosLambda;
    }
    return out;
}

struct SphericalField {
    double x = 0;
    double y = 0;
    double z = 0;
};

// The east component at a geographic pole, where the general sum divides by cos φ′ = 0.
double poleEastComponent(const MagneticModel& model, const Harmonics& terms, double sinPhi)
{
    // q[n] is the unnormalised P(n,1) with its cos φ′ factor divided out, so it stays finite at
    // the pole. schmidt runs the (n,0) factor, and √(2n/(n+1)) turns it into the (n,1) factor.
    // Only order 1 is summed.
    PerDegree q{};
    q[0] = 1.0;
    double schmidt = 1.0;
    double east = 0.0;
    for (int n = 1; n <= kDegree; ++n) {
        schmidt *= double(2 * n - 1) / double(n);
        if (n == 1) {
            q[1] = q[0];
        } else {
            const double k = double((n - 1) * (n - 1) - 1) / double((2 * n - 1) * (2 * n - 3));
            q[size_t(n)] = sinPhi * q[size_t(n - 1)] - k * q[size_t(n - 2)];
        }
        const size_t i = size_t(indexOf(n, 1));
        east += terms.radiusPower[size_t(n)]
            * (model.g[i] * terms.sinMLambda[1] - model.h[i] * terms.cosMLambda[1]) * q[size_t(n)] * schmidt
            * std::sqrt(2.0 * n / (n + 1.0));
    }
    return east;
}

SphericalField summation(const MagneticModel& model, const Spherical& position)
{
    const double phi = position.latitude * kRadians;
    const Legendre functions = legendre(std::sin(phi));
    const Harmonics terms = harmonics(position);
    SphericalField field;
    for (int n = 1; n <= kDegree; ++n) {
        for (int m = 0; m <= n; ++m) {
            const size_t i = size_t(indexOf(n, m));
            const double rho = terms.radiusPower[size_t(n)];
            const double cosTerm = model.g[i] * terms.cosMLambda[size_t(m)] + model.h[i] * terms.sinMLambda[size_t(m)];
            const double sinTerm = model.g[i] * terms.sinMLambda[size_t(m)] - model.h[i] * terms.cosMLambda[size_t(m)];
            // x points north, y east and z down in the geocentric frame. y is summed without its
            // 1/cos φ′ factor, which is applied after the loop.
            field.x -= rho * cosTerm * functions.dp[i];
            field.y += rho * sinTerm * m * functions.p[i];
            field.z -= rho * cosTerm * (n + 1) * functions.p[i];
        }
    }
    const double cosPhi = std::cos(phi);
    if (std::fabs(cosPhi) > kPoleThreshold)
        field.y /= cosPhi;
    else
        field.y = poleEastComponent(model, terms, std::sin(phi));
    return field;
}

GeomagElements elementsOf(const SphericalField& field, const Spherical& spherical, const GeoPosition& geodetic)
{
    // psi is the angle between geocentric and geodetic latitude. Rotating X and Z by it gives
    // geodetic components; Y is unchanged.
    const double psi = (spherical.latitude - geodetic.latitude) * kRadians;
    GeomagElements e;
    e.X = field.x * std::cos(psi) - field.z * std::sin(psi);
    e.Y = field.y;
    e.Z = field.x * std::sin(psi) + field.z * std::cos(psi);
    e.H = std::sqrt(e.X * e.X + e.Y * e.Y);
    e.F = std::sqrt(e.H * e.H + e.Z * e.Z);
    e.D = std::atan2(e.Y, e.X) / kRadians;
    e.I = std::atan2(e.Z, e.H) / kRadians;
    return e;
}

} // namespace

GeomagElements geomagCalculate(const QString& modelFile, const GeoPosition& position, double decimalYear)
{
    // A function-local static runs its initialiser once, even when calls come from several
    // threads.
    static const bool registered = [] {
        initWmmResources();
        return true;
    }();
    Q_UNUSED(registered);
    MagneticModel model;
    // An unread file leaves every coefficient 0, and so every element.
    readCofFile(modelFile, model);
    return geomagCalculate(model, position, decimalYear);
}

GeomagElements geomagCalculate(const MagneticModel& model, const GeoPosition& position, double decimalYear)
{
    const Spherical spherical = sphericalFromGeodetic(position);
    const MagneticModel adjusted = timeAdjusted(model, decimalYear);
    return elementsOf(summation(adjusted, spherical), spherical, position);
}

double decimalYear(const QDate& date)
{
    // Day one gives the whole year; day 60 of a 365-day year gives year + 59/365 ≈ year + 0.1616.
    return date.year() + double(date.dayOfYear() - 1) / double(date.daysInYear());
}
