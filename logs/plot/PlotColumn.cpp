/*
 * Reads and writes a plot column as JSON, keeps its curves in order and gives the curves of a
 * logarithmic column one shared range. fromJson holds grid counts and the log base within bounds,
 * and insertCurve unifies the ranges again after each insertion.
 */
#include "logs/plot/PlotColumn.h"

#include <QJsonArray>
#include <QJsonValue>

#include <algorithm>
#include <cmath>

namespace {

constexpr int MaxMajor = 10;
constexpr int MaxMinor = 10;
// A base below 2 would need endless decades across a column.
constexpr double SmallestLogBase = 2.0;
constexpr double DefaultLogMin = 1.0;
constexpr double DefaultLogMax = 200.0;

QLatin1String key(const char* name)
{
    return QLatin1String(name);
}

} // namespace

// Missing or mistyped keys keep the defaults, and scale is kept as read. A non-finite log base
// keeps 10, and one below 2 is raised, e.g. 1.5 becomes 2.
PlotColumn PlotColumn::fromJson(const QJsonValue& json)
{
    const QJsonObject object = json.toObject();
    PlotColumn column;
    column.scale = object.value(key("scale")).toInt(column.scale);
    column.major = std::clamp(object.value(key("major")).toInt(column.major), 1, MaxMajor);
    column.minor = std::clamp(object.value(key("minor")).toInt(column.minor), 0, MaxMinor);
    const double logbase = object.value(key("logbase")).toDouble(column.logbase);
    column.logbase = std::isfinite(logbase) ? std::max(logbase, SmallestLogBase) : column.logbase;
    const QJsonArray curves = object.value(key("curves")).toArray();
    column.curves.reserve(size_t(curves.size()));
    for (const QJsonValue& curve : curves)
        column.curves.push_back(PlotCurve::fromJson(curve));
    return column;
}

QJsonObject PlotColumn::toJson() const
{
    QJsonArray array;
    for (const PlotCurve& curve : curves)
        array.append(curve.toJson());
    return {{key("scale"), scale},
            {key("major"), major},
            {key("minor"), minor},
            {key("logbase"), logbase},
            {key("curves"), array}};
}

void PlotColumn::insertCurve(std::size_t index, const QJsonValue& json)
{
    PlotCurve curve = PlotCurve::fromJson(json);
    if (index < curves.size())
        curves.insert(curves.begin() + std::ptrdiff_t(index), std::move(curve));
    else
        curves.push_back(std::move(curve));
    unifyLogRanges();
}

// The bounds are compared by difference, in either order. With base 10, 1..200 passes (199 ≥ 10)
// and 1..5 fails.
bool PlotColumn::isValidLogRange(double a, double b) const
{
    return a > 0 && b > 0 && std::abs(b - a) >= logbase;
}

// The first valid curve's bounds are copied as they are, order included. Turning xauto off stops
// fitRange from replacing the shared range when data arrives.
void PlotColumn::unifyLogRanges()
{
    if (scale != Logarithmic || curves.empty())
        return;
    const auto valid = std::find_if(curves.begin(), curves.end(),
                                    [this](const PlotCurve& c) { return isValidLogRange(c.xmin, c.xmax); });
    const double lo = valid != curves.end() ? valid->xmin : DefaultLogMin;
    const double hi = valid != curves.end() ? valid->xmax : DefaultLogMax;
    for (PlotCurve& curve : curves) {
        curve.xmin = lo;
        curve.xmax = hi;
        curve.xauto = false;
    }
}
