#include "base/LinearFit.h"

#include <cmath>

namespace {

// Relative size below which n·Sxx − Sx² counts as zero: equal inputs leave a
// residue of rounding rather than an exact 0.
constexpr double degenerateSpread = 1e-9;

} // namespace

bool isUsableCalibration(const LinearLaw& law)
{
    return std::isfinite(law.slope) && std::isfinite(law.offset) && law.slope > 0.0;
}

std::optional<LinearLaw> fitCalibrationLine(const QList<QPointF>& points)
{
    if (points.size() < 2)
        return std::nullopt;
    const double n = double(points.size());
    double sx = 0.0, sy = 0.0, sxx = 0.0, sxy = 0.0;
    for (const QPointF& p : points) {
        sx += p.x();
        sy += p.y();
        sxx += p.x() * p.x();
        sxy += p.x() * p.y();
    }
    const double spread = n * sxx - sx * sx;
    if (!(std::fabs(spread) > degenerateSpread * n * sxx))
        return std::nullopt;
    const double slope = (n * sxy - sy * sx) / spread;
    const LinearLaw law{slope, (sy - slope * sx) / n};
    if (!isUsableCalibration(law))
        return std::nullopt;
    return law;
}
