/*
 * Computes a reference magnetic field from a WMM coefficient file. coefficientsAt reads each (n,
 * m, g, h) with its yearly change and moves it to the wanted year. potential sums the
 * spherical-harmonic series at a geocentric point. referenceField converts the geodetic position
 * to geocentric, differentiates the potential numerically and rotates the result into geodetic
 * north, east and down.
 */
#include "tests/support/WmmReference.h"

#include <QFile>

#include <cmath>
#include <cstdio>
#include <numbers>
#include <stdexcept>
#include <vector>

namespace testsupport {

namespace {

struct Coefficient {
    int n = 0, m = 0;
    double g = 0, h = 0;
};

// The semi-major and semi-minor axes of the WGS-84 ellipsoid and the model's reference radius, all
// in km.
constexpr double kA = 6378.137;
constexpr double kB = 6356.7523142;
constexpr double kReferenceRadius = 6371.2;
constexpr double kDeg = std::numbers::pi / 180.0;

std::vector<Coefficient> coefficientsAt(const QString& path, double year)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read coefficient file");
    double epoch = 0;
    // Only the first number of the header line is taken as the epoch.
    if (std::sscanf(file.readLine().constData(), "%lf", &epoch) != 1)
        throw std::runtime_error("no epoch");
    std::vector<Coefficient> result;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine();
        Coefficient c;
        double gDot = 0, hDot = 0;
        // A line starting "9999", or one that does not give six numbers, ends the list.
        if (line.startsWith("9999") || std::sscanf(line.constData(), "%d %d %lf %lf %lf %lf", &c.n, &c.m, &c.g, &c.h, &gDot, &hDot) != 6)
            break;
        // Linear change: with year − epoch = 2.5, g becomes g + 2.5 · gDot.
        c.g += (year - epoch) * gDot;
        c.h += (year - epoch) * hDot;
        result.push_back(c);
    }
    return result;
}

double factorial(int k)
{
    return std::tgamma(k + 1.0);
}

// The scalar potential (nT km) at radius r, colatitude theta, longitude lambda.
double potential(const std::vector<Coefficient>& model, double r, double theta, double lambda)
{
    const double x = std::cos(theta);
    double sum = 0;
    for (const Coefficient& c : model) {
        // Schmidt semi-normalisation: for n = 1, m = 1 the factor is sqrt(2 · 0! / 2!) = 1, and
        // for m = 0 it is 1 for any n.
        const double schmidt = std::sqrt((c.m == 0 ? 1.0 : 2.0) * factorial(c.n - c.m) / factorial(c.n + c.m));
        const double p = schmidt * std::assoc_legendre(unsigned(c.n), unsigned(c.m), x);
        sum += std::pow(kReferenceRadius / r, c.n + 1) * (c.g * std::cos(c.m * lambda) + c.h * std::sin(c.m * lambda)) * p;
    }
    return kReferenceRadius * sum;
}

} // namespace

ReferenceField referenceField(const QString& cofPath, double latitude, double longitude, double heightKm,
                              double decimalYear)
{
    const std::vector<Coefficient> model = coefficientsAt(cofPath, decimalYear);
    // Geodetic to geocentric through Earth-centred coordinates.
    const double phi = latitude * kDeg;
    const double e2 = 1.0 - (kB * kB) / (kA * kA);
    const double normal = kA / std::sqrt(1.0 - e2 * std::sin(phi) * std::sin(phi));
    const double rho = (normal + heightKm) * std::cos(phi);
    const double zAxis = (normal * (1.0 - e2) + heightKm) * std::sin(phi);
    const double r = std::hypot(rho, zAxis);
    const double theta = std::atan2(rho, zAxis); // colatitude
    const double lambda = longitude * kDeg;

    const auto v = [&](double dr, double dTheta, double dLambda) {
        return potential(model, r + dr, theta + dTheta, lambda + dLambda);
    };
    // Central differences with steps of 1e-3 km in radius and 1e-5 rad in angle. Each derivative
    // costs two full series sums.
    const double hr = 1e-3, ha = 1e-5;
    const double dVdr = (v(hr, 0, 0) - v(-hr, 0, 0)) / (2 * hr);
    const double dVdTheta = (v(0, ha, 0) - v(0, -ha, 0)) / (2 * ha);
    const double dVdLambda = (v(0, 0, ha) - v(0, 0, -ha)) / (2 * ha);
    // B = -grad V; north is against increasing colatitude, down against increasing radius.
    const double north = dVdTheta / r;
    const double east = -dVdLambda / (r * std::sin(theta));
    const double down = dVdr;

    // Back to the geodetic frame: tilt by the difference of the two latitudes.
    const double psi = (std::numbers::pi / 2 - theta) - phi;
    ReferenceField field;
    // psi is geocentric minus geodetic latitude; rotating north and down by it gives components
    // along the ellipsoid's normal.
    field.x = north * std::cos(psi) - down * std::sin(psi);
    field.y = east;
    field.z = north * std::sin(psi) + down * std::cos(psi);
    field.h = std::hypot(field.x, field.y);
    field.f = std::hypot(field.h, field.z);
    // Declination is positive east of north and inclination positive downward, both in degrees.
    field.declination = std::atan2(field.y, field.x) / kDeg;
    field.inclination = std::atan2(field.z, field.h) / kDeg;
    return field;
}

} // namespace testsupport
