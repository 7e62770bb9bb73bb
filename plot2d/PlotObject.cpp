/*
 * Finds the point a plot object's label refers to, choosing a polyline's vertex near a hint by
 * distance |dx| + |dy|.
 */
#include "plot2d/PlotObject.h"

#include <cmath>
#include <limits>

namespace {

double manhattan(QPointF a, QPointF b)
{
    return std::abs(a.x() - b.x()) + std::abs(a.y() - b.y());
}

} // namespace

QPointF PlotObject::labelAnchorFor(QPointF hint) const
{
    if (points.isEmpty())
        return {};
    switch (kind) {
    case Point:
        return points.first();
    case Line:
        return points.size() < 2 ? points.first() : (points[0] + points[1]) / 2.0;
    case Polyline:
        if (hint.isNull())
            return points[points.size() / 2];
        return nearestPoint(hint, std::numeric_limits<double>::infinity()).point;
    default:
        return {};
    }
}

PlotObject::Nearest PlotObject::nearestPoint(QPointF p, double limit) const
{
    Nearest nearest {{}, limit};
    for (const QPointF& vertex : points) {
        const double distance = manhattan(vertex, p);
        // The strict comparison keeps the first of equally near vertices and leaves out any vertex
        // at the limit.
        if (distance < nearest.distance)
            nearest = {vertex, distance};
    }
    return nearest;
}
