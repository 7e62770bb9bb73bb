/*
 * Drawing helpers shared by the plots: the theme's foreground colour, arrows with a filled head,
 * leaders from labels to anchors, and labels placed by angle and distance. They use the painter's
 * current pen and brush, except that drawLabelLeader sets the brush.
 */
#include "plot2d/PlotDrawing.h"

#include "base/Theme.h"

#include <QPainter>
#include <QPolygonF>

#include <cmath>
#include <numbers>

QColor plotForeground(int alpha)
{
    QColor color = isDarkTheme().dark ? QColor(Qt::white) : QColor(Qt::black);
    color.setAlpha(alpha);
    return color;
}

void drawArrowLine(QPainter& painter, const QLineF& line)
{
    if (line.isNull())
        return;
    painter.drawLine(line);
    const double spread = 15.0 * std::numbers::pi / 180.0;
    // Each side of the head runs 15 degrees off the shaft and is 2.5 / sin(15°), about 9.7 pixels,
    // long, so it ends 2.5 pixels from the shaft.
    const double length = 2.5 / std::sin(spread);
    const double angle = std::atan2(line.dy(), line.dx());
    const QPointF tip = line.p2();
    const QPolygonF head {tip, tip - length * QPointF(std::cos(angle - spread), std::sin(angle - spread)),
                          tip - length * QPointF(std::cos(angle + spread), std::sin(angle + spread))};
    painter.drawPolygon(head, Qt::OddEvenFill);
}

void drawLabelLeader(QPainter& painter, QPointF anchor, const QRectF& labelRect)
{
    painter.drawLine(labelRect.bottomLeft(), labelRect.bottomRight());
    // An anchor within the label's horizontal span takes the left corner.
    const QPointF corner = anchor.x() > labelRect.right() ? labelRect.bottomRight() : labelRect.bottomLeft();
    painter.setBrush(painter.pen().color());
    drawArrowLine(painter, QLineF(corner, anchor));
}

QRectF drawPolarLabel(QPainter& painter, QPointF anchor, const QString& text, double angle, double distance)
{
    const QPointF topLeft = anchor + distance * QPointF(std::cos(angle), std::sin(angle));
    const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine;
    const QRectF box = painter.boundingRect(QRectF(topLeft, QSizeF(0, 0)), flags | Qt::TextDontClip, text)
                           .adjusted(0, 0, 2, 2);
    // When the box reaches the anchor's x or further right, the text goes to its right edge,
    // leaving the 2 spare pixels on its left.
    const int side = box.right() >= anchor.x() ? Qt::AlignRight : Qt::AlignLeft;
    painter.drawText(box, side | Qt::AlignTop | Qt::TextSingleLine, text);
    return box;
}
