#include "base/PlotPen.h"

#include <QJsonValue>

#include <cmath>

bool isPlotPenStyle(int style)
{
    // A custom dash needs a pattern that no stored pen carries.
    return style >= Qt::NoPen && style <= Qt::DashDotDotLine;
}

PlotPen PlotPen::fromJson(const QJsonValue& json, const QColor& defaultColor, double defaultWidth, int defaultStyle)
{
    const QJsonObject object = json.toObject();
    PlotPen pen;
    pen.color = QColor::fromString(object.value(QLatin1String("color")).toString(defaultColor.name(QColor::HexRgb)));
    pen.width = object.value(QLatin1String("width")).toDouble(defaultWidth);
    const int style = object.value(QLatin1String("style")).toInt(defaultStyle);
    // The number becomes a Qt::PenStyle: one outside the enumeration must not get there.
    pen.style = isPlotPenStyle(style) ? style : defaultStyle;
    return pen;
}

QJsonObject PlotPen::toJson() const
{
    return {{QLatin1String("color"), color.name(QColor::HexRgb)},
            {QLatin1String("width"), width},
            {QLatin1String("style"), style}};
}

Qt::PenStyle PlotPen::penStyle() const
{
    return isPlotPenStyle(style) ? Qt::PenStyle(style) : Qt::SolidLine;
}

QPen PlotPen::toQPen(double scale) const
{
    return plotQPen(color, width * scale, penStyle());
}

QPen plotQPen(const QColor& color, double width, Qt::PenStyle style)
{
    constexpr double MinPatternedWidth = 0.1;
    const bool patterned = style != Qt::SolidLine && style != Qt::NoPen;
    if (patterned && !(width >= MinPatternedWidth && std::isfinite(width)))
        width = 0; // cosmetic: one device pixel, its pattern in pixels
    return QPen(QBrush(color, Qt::SolidPattern), width, style, Qt::SquareCap, Qt::BevelJoin);
}
