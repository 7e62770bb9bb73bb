#pragma once

#include <QPoint>
#include <QPointF>

// Tick spacing of a plot axis: the labelled step and the unlabelled ticks between two steps.
struct TickSpacing {
    int minorTicks = 0;
    double step = 1.0;
};

// A round step (1, 2 or 5 times a power of ten) near a tenth of the span,
// with as many minor ticks as the step's pixel length leaves room for.
TickSpacing niceTickStep(double min, double max, double scale);

// x of the line through a and b at height y; a and b must differ in y.
double lineXAtY(QPointF a, QPointF b, double y);
// y of the line through two integer points at x, rounded half away from zero;
// a and b must differ in x.
int lineYAtX(QPoint a, QPoint b, int x);
