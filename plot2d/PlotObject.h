#pragma once

#include <QList>
#include <QPair>
#include <QPen>
#include <QPointF>
#include <QRect>
#include <QString>

#include <cstdint>

// One thing drawn on a 2-D plot, in value units: a polyline, a circle or a line,
// with an optional name label placed at an angle and distance from an anchor.
struct PlotObject {
    // The caller's identity of the object; (-1, -1) is none.
    using id_t = QPair<int32_t, int32_t>;
    enum Kind : uint32_t { Polyline = 0, Point = 1, Line = 2 };

    uint32_t kind = Polyline;
    id_t id {-1, -1};
    QPen pen;
    QPen pointPen; // vertex markers of a polyline
    QString name;
    // Polyline: its vertices; point: [centre, (radius, radius)]; line: [first end, second end].
    QList<QPointF> points;
    QPointF labelAnchor; // (0, 0) asks for an automatic anchor
    double labelAngle = 0.0;    // radians, screen pixels, anchor to the label's top-left corner
    double labelDistance = 0.0; // pixels
    bool showName = false;
    QRect labelRect; // where the label was drawn last

    // The point a label refers to: a circle's centre, a line's middle, or for a
    // polyline its middle vertex (hint (0, 0)) or the vertex nearest the hint.
    QPointF labelAnchorFor(QPointF hint) const;

    struct Nearest {
        QPointF point;
        double distance = 0.0; // |dx| + |dy|
    };
    // The first vertex nearest to p by |dx| + |dy| strictly below limit;
    // ((0, 0), limit) when there is none.
    Nearest nearestPoint(QPointF p, double limit) const;
};
