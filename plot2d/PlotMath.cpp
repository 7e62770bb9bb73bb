/*
 * Numeric helpers for plots: a round tick spacing from a range and a scale, and the point on a
 * line at a given coordinate.
 */
#include "plot2d/PlotMath.h"

#include <cmath>

TickSpacing niceTickStep(double min, double max, double scale)
{
    const double x = std::abs((max - min) / 10.0);
    if (!std::isfinite(x))
        return {};
    // Example: range 0..37 gives x 3.7 and power 1, so step 5; at 10 pixels per unit that is 50
    // pixels, enough for 4 minor ticks.
    const int exponent = x < 1e-15 ? 0 : int(std::floor(std::log10(x)));
    const double power = std::pow(10.0, exponent);
    double step = 10.0 * power;
    bool five = true;
    if (x == power) {
        step = power;
        five = false;
    } else if (x <= 2.0 * power) {
        step = 2.0 * power;
        five = false;
    } else if (x <= 5.0 * power) {
        step = 5.0 * power;
    }
    // Pixels per step, truncated; a pixel length beyond int never needs more than the most ticks.
    const double pixels = std::trunc(std::min(step * scale, 1e9));
    TickSpacing spacing;
    spacing.step = step;
    if (pixels < 15)
        spacing.minorTicks = 0;
    else if (five)
        spacing.minorTicks = pixels >= 35 ? 4 : 1;
    else
        spacing.minorTicks = pixels >= 25 ? 3 : 1;
    return spacing;
}

double lineXAtY(QPointF a, QPointF b, double y)
{
    return (b.x() - a.x()) * (y - a.y()) / (b.y() - a.y()) + a.x();
}

int lineYAtX(QPoint a, QPoint b, int x)
{
    // The differences multiply in 64 bits, so two int spans cannot overflow; a(0, 0), b(4, 1) and
    // x 2 give 0.5, which rounds to 1.
    const long long d = ((long long)b.y() - a.y()) * ((long long)x - a.x());
    return int(std::round(double(d) / double((long long)b.x() - a.x()))) + a.y();
}
