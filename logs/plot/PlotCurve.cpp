#include "logs/plot/PlotCurve.h"

#include <QJsonValue>

#include <algorithm>
#include <cmath>

namespace {

constexpr double CurvePenWidth = 1.5;

QLatin1String key(const char* name)
{
    return QLatin1String(name);
}

QColor opaque(uint32_t argb)
{
    QColor color = QColor::fromRgba(argb);
    color.setAlpha(255);
    return color;
}

} // namespace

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
    if (!xauto)
        return;
    if (points.isEmpty()) {
        xmin = xmax = 0.0;
        return;
    }
    const auto [lo, hi] = std::minmax_element(points.begin(), points.end(),
                                              [](const QPointF& a, const QPointF& b) { return a.x() < b.x(); });
    double margin = (hi->x() - lo->x()) * 0.005;
    if (std::abs(margin) <= 1e-12)
        margin = 1.0;
    xmin = std::round(lo->x() - margin);
    xmax = std::round(hi->x() + margin);
}
