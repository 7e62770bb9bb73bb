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
    // plotQPen of the colour, width × scale and style.
    QPen toQPen(double scale) const;
    Qt::PenStyle penStyle() const;
};

// True for the styles a stored pen may hold: no pen up to dash-dot-dot.
bool isPlotPenStyle(int style);

// A plot's pen: solid brush of the colour, square caps, bevel joins. A dashed
// or dotted pen thinner than a tenth of a pixel, or of no finite width, is
// drawn one device pixel wide: its pattern scales with its width, and Qt's
// dasher would never end a line with a stored width of 1e-300 or infinity.
QPen plotQPen(const QColor& color, double width, Qt::PenStyle style);
