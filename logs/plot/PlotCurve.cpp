/*
 * Reads and writes a plot curve as JSON and keeps its points, optionally smoothed by a moving
 * average, with an automatic value range. setData and setRawData replace all points. appendRawData
 * merges new points and smooths only the affected tail again. Each path recomputes or widens the
 * extremes m_low and m_high before fitRange turns them into xmin and xmax when xauto is set.
 */
#include "logs/plot/PlotCurve.h"

#include "project/ColumnPoints.h"

#include <QJsonValue>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr double CurvePenWidth = 1.5;

QLatin1String key(const char* name)
{
    return QLatin1String(name);
}

// A stored colour whose alpha is 0 would otherwise draw nothing.
QColor opaque(uint32_t argb)
{
    QColor color = QColor::fromRgba(argb);
    color.setAlpha(255);
    return color;
}

} // namespace

// filterNum is clamped to 0..16. A non-finite xmin or xmax turns on the automatic range with both
// bounds at 0.
PlotCurve PlotCurve::fromJson(const QJsonValue& json)
{
    const QJsonObject object = json.toObject();
    PlotCurve curve;
    curve.item = MwdParam::fromJson(object.value(key("item")));
    curve.xauto = object.value(key("xauto")).toBool(curve.xauto);
    curve.wrap = object.value(key("wrap")).toBool(curve.wrap);
    curve.xmax = object.value(key("xmax")).toDouble(curve.xmax);
    curve.xmin = object.value(key("xmin")).toDouble(curve.xmin);
    curve.filter = object.value(key("filter")).toBool(curve.filter);
    curve.filterNum = std::clamp(object.value(key("filterNum")).toInt(curve.filterNum), 0, MaxFilterWindow);
    curve.showLabel = object.value(key("showLabel")).toBool(curve.showLabel);
    curve.dataPointSize = object.value(key("dataPointSize")).toDouble(curve.dataPointSize);
    curve.pen = PlotPen::fromJson(object.value(key("pen")), opaque(curve.item.color), CurvePenWidth, Qt::SolidLine);
    if (!std::isfinite(curve.xmin) || !std::isfinite(curve.xmax)) {
        curve.xauto = true;
        curve.xmin = curve.xmax = 0.0;
    }
    return curve;
}

QJsonObject PlotCurve::toJson() const
{
    return {{key("item"), item.toJson()},
            {key("xauto"), xauto},
            {key("wrap"), wrap},
            {key("xmax"), xmax},
            {key("xmin"), xmin},
            {key("filter"), filter},
            {key("filterNum"), filterNum},
            {key("showLabel"), showLabel},
            {key("dataPointSize"), dataPointSize},
            {key("pen"), pen.toJson()}};
}

QJsonObject PlotCurve::itemJson() const
{
    return {{key("item"), item.toJson()}};
}

void PlotCurve::setData(const QList<QPointF>& data)
{
    points = data;
    rawPoints.clear();
    findExtremes();
    fitRange();
}

// A window below 2 means no smoothing. rawPoints is assigned after setData, because setData clears
// it.
void PlotCurve::setRawData(QList<QPointF> data, int window)
{
    if (window < 2) {
        setData(data);
        return;
    }
    QList<QPointF> smoothed = data;
    movingAverage(smoothed, window);
    setData(smoothed);
    rawPoints = std::move(data);
}

qint64 PlotCurve::appendRawData(const QList<QPointF>& data, int window,
                                const std::function<qsizetype(qsizetype)>& equalsAfter)
{
    const bool smoothing = window >= 2;
    PlotPoints& raw = smoothing ? rawPoints : points;
    const qint64 smoothedBefore = points.size();
    const qint64 firstNew = raw.insertInOrder(data, equalsAfter);
    // A point's average reaches half a window ahead: the window of points before the first new one changes too.
    const qint64 changed = smoothing ? std::max<qint64>(0, firstNew - window) : firstNew;
    // If an old smoothed point from changed on held an extreme, its replacement may move that
    // extreme inward, so a full rescan is needed; otherwise widening from changed is enough.
    bool extremeReplaced = changed == 0;
    if (smoothing) {
        for (qint64 i = changed; i < smoothedBefore; ++i)
            extremeReplaced = extremeReplaced || points[i].x() == m_low || points[i].x() == m_high;
        // From a window further back, each average sees the same points as over the whole curve.
        const qint64 from = std::max<qint64>(0, changed - window);
        QList<QPointF> tail = raw.mid(from);
        movingAverage(tail, window);
        points.truncate(changed);
        points.append(tail.mid(changed - from));
    }
    if (extremeReplaced)
        findExtremes();
    else
        widenExtremes(changed);
    fitRange();
    return changed;
}

// With no points, the extremes stay at +inf and -inf, which fitRange turns into a range of 0..0.
void PlotCurve::findExtremes()
{
    m_low = std::numeric_limits<double>::infinity();
    m_high = -std::numeric_limits<double>::infinity();
    widenExtremes(0);
}

// A value that is no number has no place in the range.
void PlotCurve::widenExtremes(qint64 from)
{
    for (qint64 i = from; i < points.size(); ++i) {
        const double x = points[i].x();
        if (x < m_low)
            m_low = x;
        if (x > m_high)
            m_high = x;
    }
}

void PlotCurve::fitRange()
{
    if (!xauto)
        return;
    if (!(m_low <= m_high)) {
        xmin = xmax = 0.0;
        return;
    }
    // Example: values from 100 to 300 give a margin of 1 and a range of 99..301. Flat data, e.g.
    // all values 5, gets a margin of 1 and a range of 4..6.
    double margin = (m_high - m_low) * 0.005;
    // Extremes of both signs near the largest double: their distance overflows, its parts do not.
    if (!std::isfinite(margin))
        margin = m_high * 0.005 - m_low * 0.005;
    if (std::abs(margin) <= 1e-12)
        margin = 1.0;
    constexpr double Largest = std::numeric_limits<double>::max();
    xmin = std::round(std::max(m_low - margin, -Largest));
    xmax = std::round(std::min(m_high + margin, Largest));
}
