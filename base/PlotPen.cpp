#include "base/PlotPen.h"

#include <QJsonValue>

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
    return QPen(QBrush(color, Qt::SolidPattern), width * scale, penStyle(), Qt::SquareCap, Qt::BevelJoin);
}
