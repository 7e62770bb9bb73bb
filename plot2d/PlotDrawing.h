#pragma once

#include <QLineF>
#include <QPointF>
#include <QRectF>
#include <QString>

class QColor;
class QPainter;

// The plots' foreground at that alpha: white on a dark theme, black otherwise.
QColor plotForeground(int alpha);

// The line with a filled head at its second end (5 pixels wide at its base);
// nothing for a null line. The head takes the painter's brush.
void drawArrowLine(QPainter& painter, const QLineF& line);

// Underlines a label and points from its nearer bottom corner to the anchor;
// the head is filled with the pen's colour, which stays the brush.
void drawLabelLeader(QPainter& painter, QPointF anchor, const QRectF& labelRect);

// Draws text with its top-left corner at distance and angle (radians) from the
// anchor; returns the text's box, 2 pixels wider and taller than the text.
QRectF drawPolarLabel(QPainter& painter, QPointF anchor, const QString& text, double angle, double distance);
