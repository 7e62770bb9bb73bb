#pragma once

#include <QColor>
#include <QJsonObject>
#include <QPen>

class QJsonValue;

// A pen as plot settings store it: colour, width and a Qt pen style.
// Each reader supplies its own defaults; the JSON form is shared by the
// log plots and the well-path plots.
struct PlotPen {
    QColor color;
    double width = 1.0; // 1/96 inch (screen pixels)
    int style = Qt::SolidLine;

    // Lenient: a missing key or one of the wrong type gives its default.
    // A colour text QColor cannot read gives an invalid colour; a style that
    // is no line style gives the default style.
    static PlotPen fromJson(const QJsonValue& json, const QColor& defaultColor, double defaultWidth, int defaultStyle);
    // {"color": "#rrggbb", "width": number, "style": integer}
    QJsonObject toJson() const;
    // Solid brush of the colour, width × scale, square caps, bevel joins.
    QPen toQPen(double scale) const;
    Qt::PenStyle penStyle() const;
};

// True for the styles a stored pen may hold: no pen up to dash-dot-dot.
bool isPlotPenStyle(int style);
