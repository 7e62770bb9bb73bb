/*
 * Plots polylines, circles and lines in value units over two axes that share one scale, and turns
 * mouse input into panning, zooming, label dragging, vertex picking and measuring. resizeEvent
 * splits the widget into two axis bands and the plot area between them. The first paintEvent
 * applies the pending range or fits the data. After that, paintEvent draws the axes, then the
 * objects clipped to the plot area. A press picks a MouseMode and a Selection, moves act on that
 * mode, and the release ends it and may emit viewChanged. Before any scale, pan or rect change,
 * the vertical axis takes copyTicks from the horizontal one, and it then takes the horizontal
 * axis's scale wherever one is set. The label boxes stored during painting are what later presses
 * are hit-tested against.
 */
#include "plot2d/Plot2DWidget.h"

#include "base/Theme.h"
#include "plot2d/PlotDrawing.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPolygonF>
#include <QWheelEvent>

#include <cmath>
#include <limits>
#include <numbers>

namespace mwdplot {

namespace {

// Pixel sizes of the axis bands; resizeEvent uses them to lay out the bands and the plot area
// between them.
constexpr int VerticalBandWidth = 60;
constexpr int HorizontalBandHeight = 40;
// Mouse hits: |dx| + |dy| in pixels below this.
constexpr double HitPixels = 10.0;
// The measuring line is drawn, and its ends can be taken, only once it is longer than this.
constexpr double MeasureLinePixels = 12.0;
// Labels whose box lies beyond this many pixels are not drawn (nor hit).
constexpr double LabelPixelLimit = 1e6;

QPen framePen()
{
    return QPen(QBrush(plotForeground(220)), 1.0, Qt::SolidLine);
}

QPen highlightPen()
{
    return QPen(QBrush(Qt::cyan), 1.5, Qt::SolidLine);
}

// Measured in value units here and scaled to pixels by the callers. For example, from (0, 0) to
// (3, 4) this gives 7.
double manhattan(QPointF a, QPointF b)
{
    return std::abs(a.x() - b.x()) + std::abs(a.y() - b.y());
}

bool isFinite(const QRectF& r)
{
    return std::isfinite(r.x()) && std::isfinite(r.y()) && std::isfinite(r.width()) && std::isfinite(r.height());
}

// A range the axes can show: finite, no negative side, and not a single point.
bool isShowable(const QRectF& r)
{
    // For example, a rectangle 0 wide and 5 high is showable: the infinite x quotient in
    // setVisibleRect then loses to the y one in std::min.
    return isFinite(r) && r.width() >= 0.0 && r.height() >= 0.0 && (r.width() > 0.0 || r.height() > 0.0);
}

bool isWithinPixels(const QRectF& r)
{
    return isFinite(r) && std::abs(r.left()) < LabelPixelLimit && std::abs(r.right()) < LabelPixelLimit
           && std::abs(r.top()) < LabelPixelLimit && std::abs(r.bottom()) < LabelPixelLimit;
}

} // namespace

// Only the vertical axis has autoTicks turned off; it receives copyTicks from the horizontal axis
// before each change.
Plot2DWidget::Plot2DWidget(QWidget* parent, uint32_t xPosition, uint32_t yPosition)
    : QWidget(parent)
    , m_xAxis(xPosition)
    , m_yAxis(yPosition)
{
    m_yAxis.autoTicks = false;
}

Plot2DWidget::~Plot2DWidget() = default;

void Plot2DWidget::addObject(const PlotObject& object)
{
    m_objects.push_back(object);
    PlotObject& added = m_objects.back();
    // The anchor is resolved on the stored copy. The reference stays valid because nothing is
    // appended between push_back and this line.
    added.labelAnchor = added.labelAnchorFor(added.labelAnchor);
}

void Plot2DWidget::clearObjects()
{
    m_objects.clear();
    // Resetting the selection keeps drawSelection from marking a point of an object that is gone.
    m_selection = NoSelection;
}

void Plot2DWidget::setAxisTitles(const QString& xTitle, const QString& yTitle)
{
    m_xAxis.title = xTitle;
    m_yAxis.title = yTitle;
    update();
}

void Plot2DWidget::setVerticalInverted(bool inverted)
{
    m_yAxis.inverted = inverted;
    m_yAxis.update();
    update();
}

void Plot2DWidget::setVisibleRect(const QRectF& r)
{
    // Stored until the first paint; paintEvent then applies it or falls back to zoomToFit.
    if (!m_initialized) {
        m_pendingRect = r;
        return;
    }
    // A single point would make the scale infinite; it and broken ranges are ignored.
    if (!isShowable(r))
        return;
    // The smaller scale is used so that all of r fits on both axes. With axis lengths 400 (x) and
    // 300 (y) and r 100×50, this gives min(6, 4) = 4 px per unit, so the y axis shows 75 units.
    const double scale = std::min(m_yAxis.length() / r.height(), m_xAxis.length() / r.width());
    const QPointF centre = r.center();
    m_xAxis.setCenterAndScale(centre.x(), scale);
    m_yAxis.copyTicks(m_xAxis);
    // The vertical axis takes the horizontal scale, so one unit has the same pixel length both
    // ways.
    m_yAxis.setCenterAndScale(centre.y(), m_xAxis.scale);
    update();
}

QRectF Plot2DWidget::visibleRect() const
{
    // Before the first paint the axes show nothing yet: report what they will show.
    if (!m_initialized)
        return m_pendingRect;
    return QRectF(QPointF(m_xAxis.min, m_yAxis.min), QPointF(m_xAxis.max, m_yAxis.max));
}

void Plot2DWidget::zoomToFit()
{
    // Infinite sentinels: when no finite polyline point exists, left stays above right and the
    // default box of (-1, -1) to (1, 1) is used.
    double left = std::numeric_limits<double>::infinity();
    double right = -left;
    double top = left;
    double bottom = -left;
    for (const PlotObject& object : m_objects) {
        if (object.kind != PlotObject::Polyline)
            continue;
        for (const QPointF& p : object.points) {
            if (!std::isfinite(p.x()) || !std::isfinite(p.y()))
                continue;
            left = std::min(left, p.x());
            right = std::max(right, p.x());
            top = std::min(top, p.y());
            bottom = std::max(bottom, p.y());
        }
    }
    QRectF box(QPointF(-1.0, -1.0), QPointF(1.0, 1.0));
    if (left <= right) {
        box = QRectF(QPointF(left, top), QPointF(right, bottom));
        // Coincident points fit like no points, about their place.
        if (box.width() == 0.0 && box.height() == 0.0)
            box = QRectF(box.center() - QPointF(1.0, 1.0), QSizeF(2.0, 2.0));
    }
    // Margin example: x values from 0 to 80 give dx = 10, so -10 to 90 is shown. Points on one
    // vertical line keep zero width, and setVisibleRect fits them by height alone.
    const double dx = box.width() / 8.0;
    const double dy = box.height() / 8.0;
    setVisibleRect(box.adjusted(-dx, -dy, dx, dy));
}

void Plot2DWidget::setScale(double pixelsPerUnit)
{
    setBothScales(pixelsPerUnit);
    update();
}

void Plot2DWidget::setBothScales(double scale)
{
    // The horizontal axis is scaled first; the vertical axis then copies its ticks and takes
    // whatever scale it settled on.
    m_xAxis.setScale(scale);
    m_yAxis.copyTicks(m_xAxis);
    m_yAxis.setScale(m_xAxis.scale);
}

void Plot2DWidget::setMarker(QPointF marker)
{
    if (marker == m_marker) // fuzzy, per coordinate
        return;
    m_marker = marker;
    update();
}

void Plot2DWidget::selectPoint(QPointF point)
{
    // No repaint when the same point is already selected.
    if (m_selection == PointSelected && point == m_selectedPoint)
        return;
    m_selection = PointSelected;
    m_selectedPoint = point;
    update();
}

QPointF Plot2DWidget::toPixel(QPointF value) const
{
    return {m_xAxis.toPixel(value.x()), m_yAxis.toPixel(value.y())};
}

QPointF Plot2DWidget::toValue(QPointF pixel) const
{
    return {m_xAxis.toValue(pixel.x()), m_yAxis.toValue(pixel.y())};
}

QList<QPointF> Plot2DWidget::toPixels(const QList<QPointF>& points) const
{
    QList<QPointF> pixels;
    pixels.reserve(points.size());
    for (const QPointF& p : points)
        pixels.append(toPixel(p));
    return pixels;
}

PlotObject* Plot2DWidget::findObject(PlotObject::id_t id)
{
    // Linear search by id. The pointer stays valid only until addObject or clearObjects changes
    // m_objects.
    const auto it = std::find_if(m_objects.begin(), m_objects.end(), [id](const PlotObject& o) { return o.id == id; });
    return it == m_objects.end() ? nullptr : &*it;
}

// --- mouse ---

void Plot2DWidget::mousePressEvent(QMouseEvent* event)
{
    const QPoint position = event->position().toPoint();
    // Both start at the press, so a zoom rectangle begins with zero size.
    m_pressPos = m_lastPos = position;
    m_mouseMode = NoMode;
    m_dragged = false;
    // Other buttons only reset the state; with NoMode set, later moves do nothing.
    if (event->button() != Qt::LeftButton)
        return;
    const Selection old = m_selection;
    m_selection = NoSelection;
    // Clearing first means a press on empty space deselects.
    m_selectedId = {-1, -1};
    const QPointF value = toValue(position);
    m_clickPicks = false;
    // Shift measures from where it is pressed, from a station or a label too.
    if (event->modifiers() & Qt::ShiftModifier) {
        // The line restarts at the press with its second end held, so moves stretch it from here.
        m_measureLine = QLineF(value, value);
        m_selection = SecondEndHeld;
        m_mouseMode = Measure;
        update();
        return;
    }
    // Priority order: label, then a measuring-line end, then a vertex. The || short-circuits, so
    // the first hit wins.
    if (pressOnLabel(position) || pressOnMeasureEnd(value) || pickVertex(value)) {
        update();
        return;
    }
    m_mouseMode = event->modifiers() & Qt::ControlModifier ? ZoomRect : Pan;
    // Repaint only if the press cleared an earlier selection; panning repaints on moves.
    if (old != NoSelection)
        update();
}

bool Plot2DWidget::pressOnLabel(QPoint position)
{
    for (const PlotObject& object : m_objects) {
        // labelRect comes from the last drawLabels pass, which leaves it empty for labels not
        // drawn. The first object in list order wins.
        if (object.labelRect.contains(position)) {
            m_pressPos = position - object.labelRect.topLeft(); // the grab offset
            m_selection = LabelSelected;
            m_selectedId = object.id;
            m_mouseMode = LabelDrag;
            m_clickPicks = true;
            return true;
        }
    }
    return false;
}

bool Plot2DWidget::measureLineShown() const
{
    return QLineF(toPixel(m_measureLine.p1()), toPixel(m_measureLine.p2())).length() > MeasureLinePixels;
}

bool Plot2DWidget::pressOnMeasureEnd(QPointF value)
{
    // A line not drawn (the null line resting at the origin) has no ends to take: a
    // press there picks the vertex drawn there, or pans.
    if (!measureLineShown())
        return false;
    // The second end wins when both are near.
    bool held = false;
    // Value distance times the x scale gives pixels; this is valid for y as well because both axes
    // share one scale. For example, 2 units at 4 px per unit is 8 px, which is a hit.
    if (manhattan(value, m_measureLine.p1()) * m_xAxis.scale < HitPixels) {
        m_selection = FirstEndHeld;
        held = true;
    }
    if (manhattan(value, m_measureLine.p2()) * m_xAxis.scale < HitPixels) {
        m_selection = SecondEndHeld;
        held = true;
    }
    if (held) {
        m_mouseMode = Measure;
        m_clickPicks = true;
    }
    return held;
}

bool Plot2DWidget::pickVertex(QPointF value)
{
    const PlotObject* picked = nullptr;
    PlotObject::Nearest best {{}, std::numeric_limits<double>::infinity()};
    for (const PlotObject& object : m_objects) {
        if (object.kind != PlotObject::Polyline)
            continue;
        // The best distance so far is passed to each object's nearestPoint.
        const PlotObject::Nearest nearest = object.nearestPoint(value, best.distance);
        if (nearest.distance < best.distance) {
            best = nearest;
            picked = &object;
        }
    }
    // Written as !(… < …) so that a NaN distance is also rejected.
    if (!picked || !(best.distance * m_xAxis.scale < HitPixels))
        return false;
    m_selectedPoint = best.point;
    m_selection = PointSelected;
    m_selectedId = picked->id;
    emit curveClicked(m_selectedId, m_selectedPoint);
    return true;
}

void Plot2DWidget::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint position = event->position().toPoint();
    switch (m_mouseMode) {
    case Pan:
        // Panning is by the pixel difference since the last move; the vertical axis copies the
        // ticks before it pans.
        m_xAxis.pan(m_lastPos.x() - position.x());
        m_yAxis.copyTicks(m_xAxis);
        m_yAxis.pan(m_lastPos.y() - position.y());
        m_lastPos = position;
        break;
    case ZoomRect:
        m_lastPos = position;
        break;
    case LabelDrag:
        if (m_selection == LabelSelected)
            dragLabel(position);
        break;
    case Measure:
        if (m_selection == FirstEndHeld)
            m_measureLine.setP1(toValue(position));
        else if (m_selection == SecondEndHeld)
            m_measureLine.setP2(toValue(position));
        break;
    // Returning here keeps moves without a mode from marking a drag or repainting.
    case NoMode:
        return;
    }
    // Any move in a mode counts as a drag, even by one pixel, so the release will not treat it as
    // a click.
    m_dragged = true;
    update();
}

void Plot2DWidget::dragLabel(QPoint position)
{
    PlotObject* object = findObject(m_selectedId);
    if (!object || object->points.isEmpty())
        return;
    // New pixel top-left of the label, from the cursor minus the grab offset stored at the press.
    const QPointF topLeft = position - m_pressPos;
    // A polyline's anchor moves to its point nearest the label corner, and a circle's anchor stays
    // at its centre. Other kinds keep their anchor.
    if (object->kind == PlotObject::Polyline)
        object->labelAnchor =
            object->nearestPoint(toValue(topLeft), std::numeric_limits<double>::infinity()).point;
    else if (object->kind == PlotObject::Point)
        object->labelAnchor = object->points.first();
    // Stored in polar form, which drawLabels turns back into the corner. For example, an offset of
    // (30, -40) gives distance 50 and angle atan2(-40, 30) ≈ -0.93 rad.
    const QPointF offset = topLeft - toPixel(object->labelAnchor);
    object->labelDistance = std::hypot(offset.x(), offset.y());
    object->labelAngle = std::atan2(offset.y(), offset.x());
}

void Plot2DWidget::mouseReleaseEvent(QMouseEvent* event)
{
    // The mode is saved and cleared before the button check, so any release ends a drag.
    const MouseMode ended = m_mouseMode;
    m_mouseMode = NoMode;
    if (event->button() != Qt::LeftButton)
        return;
    // A label or an end taken and let go where it was is a click: on a vertex it picks the vertex.
    if (m_clickPicks && !m_dragged && pickVertex(toValue(event->position())))
        update();
    m_clickPicks = false;
    // The two pixel corners become values, and normalized() orders them whichever way the drag
    // went or the y axis runs.
    if (ended == ZoomRect) {
        // A click without a drag gives a single point, which setVisibleRect ignores.
        setVisibleRect(QRectF(toValue(m_pressPos), toValue(m_lastPos)).normalized());
        update();
    }
    // Emitted only after a real drag; measuring never emits.
    if (m_dragged && (ended == Pan || ended == ZoomRect || ended == LabelDrag))
        emit viewChanged();
}

void Plot2DWidget::wheelEvent(QWheelEvent* event)
{
    // Pixel deltas are preferred: 120 pixels change the scale by 10 %. Example with angle deltas:
    // at 4 px per unit, one notch up gives 4.42 and one down gives 3.58.
    double scale = m_xAxis.scale;
    if (!event->pixelDelta().isNull())
        scale += event->pixelDelta().y() / 120.0 * scale * 0.1;
    else if (!event->angleDelta().isNull())
        scale += event->angleDelta().y() * scale * 0.000875; // one notch of 120: 10.5 %
    setScale(scale);
    event->accept();
    emit viewChanged();
}

void Plot2DWidget::resizeEvent(QResizeEvent*)
{
    // Default layout is the vertical band on the left and the horizontal band at the bottom. For
    // an 800×600 widget these are (0, 0, 60, 560) and (60, 560, 740, 40).
    QRectF verticalBand(0, 0, VerticalBandWidth, height() - HorizontalBandHeight);
    QRectF horizontalBand(verticalBand.right(), verticalBand.bottom(), width() - VerticalBandWidth,
                          HorizontalBandHeight);
    // With top alignment the horizontal band moves to y 0 and the vertical band starts at y 40;
    // right alignment mirrors this in x.
    if (m_xAxis.position & Qt::AlignTop) {
        horizontalBand.moveTop(0);
        verticalBand.moveTop(horizontalBand.bottom());
    }
    if (m_yAxis.position & Qt::AlignRight) {
        horizontalBand.moveLeft(0);
        verticalBand.moveLeft(horizontalBand.right());
    }
    // The pixels between the bands, edges included.
    m_plotArea = QRect(QPoint(int(horizontalBand.left()), int(verticalBand.top())),
                       QPoint(int(horizontalBand.right()) - 1, int(verticalBand.bottom()) - 1));
    m_xAxis.setRect(horizontalBand);
    m_yAxis.copyTicks(m_xAxis);
    m_yAxis.setRect(verticalBand);
}

// --- painting ---

void Plot2DWidget::paintEvent(QPaintEvent*)
{
    if (!m_initialized) {
        // Set before setVisibleRect, so the call applies the range instead of storing it again.
        m_initialized = true;
        const QRectF pending = m_pendingRect;
        // Stricter than isShowable: a pending range with a zero side falls back to zoomToFit.
        if (isShowable(pending) && pending.width() > 0.0 && pending.height() > 0.0)
            setVisibleRect(pending);
        else
            zoomToFit();
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setRenderHint(QPainter::Antialiasing, false);
    m_xAxis.draw(painter, m_plotArea.top(), m_plotArea.bottom());
    m_yAxis.draw(painter, m_plotArea.left(), m_plotArea.right());
    painter.setPen(framePen());
    painter.setBrush(Qt::NoBrush);
    // With a 1-pixel pen, a QRect outline reaches one pixel past the rectangle; shrinking by one
    // keeps the frame inside the plot area.
    painter.drawRect(m_plotArea.adjusted(0, 0, -1, -1));
    // Clipping is set after the axes and frame are drawn, so only the objects and overlays are cut
    // to the plot area.
    painter.setClipRect(m_plotArea);
    painter.setRenderHint(QPainter::Antialiasing, true);

    // Call order is stacking order: the legend ends on top and the objects at the bottom.
    drawObjects(painter);
    drawLabels(painter);
    drawSelection(painter);
    drawZoomRect(painter);
    drawMeasureLine(painter);
    drawLegend(painter);
}

void Plot2DWidget::drawObjects(QPainter& painter) const
{
    painter.setBrush(Qt::NoBrush);
    for (const PlotObject& object : m_objects) {
        if (object.points.isEmpty())
            continue;
        painter.setPen(object.pen);
        switch (object.kind) {
        case PlotObject::Point: {
            if (object.points.size() < 2)
                break;
            // A circle is points[0] as centre and points[1].x() as radius in value units. For
            // example, 2 units at 4 px per unit gives r = 8 and cross arms of 0.5 px.
            const QPointF centre = toPixel(object.points[0]);
            const double r = object.points[1].x() * m_xAxis.scale;
            painter.drawEllipse(centre, r, r);
            painter.drawLine(centre - QPointF(r / 16, 0), centre + QPointF(r / 16, 0));
            painter.drawLine(centre - QPointF(0, r / 16), centre + QPointF(0, r / 16));
            break;
        }
        case PlotObject::Line: {
            if (object.points.size() < 2)
                break;
            const QPointF a = toPixel(object.points[0]);
            const QPointF b = toPixel(object.points[1]);
            painter.drawLine(a, b);
            // Short vertical ticks, 4 px tall, mark both ends.
            painter.drawLine(a - QPointF(0, 2), a + QPointF(0, 2));
            painter.drawLine(b - QPointF(0, 2), b + QPointF(0, 2));
            break;
        }
        case PlotObject::Polyline: {
            const QPolygonF vertices(toPixels(object.points));
            painter.drawPolyline(vertices);
            // Vertices are dotted only when their pen is wider than the line pen, otherwise the
            // dots would not show.
            if (object.pointPen.widthF() > object.pen.widthF()) {
                painter.setPen(object.pointPen);
                painter.drawPoints(vertices);
            }
            break;
        }
        default:
            break;
        }
    }
}

void Plot2DWidget::drawLabels(QPainter& painter)
{
    for (PlotObject& object : m_objects) {
        // Reset on every paint, so a label skipped here cannot be hit by the next press.
        object.labelRect = QRect();
        if (!object.showName || object.points.isEmpty())
            continue;
        const QPointF anchor = toPixel(object.labelAnchor);
        const bool selected = m_selection == LabelSelected && object.id == m_selectedId;
        painter.setPen(selected ? highlightPen() : framePen());
        const QPointF corner = anchor + object.labelDistance
                                            * QPointF(std::cos(object.labelAngle), std::sin(object.labelAngle));
        // Far off screen (or broken) positions would not fit the label's integer box.
        if (!isWithinPixels(QRectF(anchor, corner).normalized()))
            continue;
        const QRectF box = drawPolarLabel(painter, anchor, object.name, object.labelAngle, object.labelDistance);
        // Kept as an integer box for pressOnLabel's hit test.
        object.labelRect = box.toRect();
        drawLabelLeader(painter, anchor, QRectF(object.labelRect));
    }
}

void Plot2DWidget::drawSelection(QPainter& painter) const
{
    if (m_selection != PointSelected)
        return;
    painter.setBrush(isDarkTheme().base);
    if (!m_marker.isNull()) {
        painter.setPen(highlightPen());
        painter.drawEllipse(toPixel(m_marker), 3.0, 3.0);
    }
    painter.setPen(QPen(QBrush(plotForeground(220)), 1.5));
    painter.drawEllipse(toPixel(m_selectedPoint), 3.0, 3.0);
}

void Plot2DWidget::drawZoomRect(QPainter& painter) const
{
    if (m_mouseMode != ZoomRect)
        return;
    painter.setBrush(QBrush(Qt::darkBlue, Qt::Dense6Pattern));
    painter.setPen(QPen(QBrush(Qt::blue), 1.0, Qt::DashLine));
    painter.drawRect(QRect(m_pressPos, m_lastPos).normalized());
}

void Plot2DWidget::drawMeasureLine(QPainter& painter) const
{
    QPointF left = toPixel(m_measureLine.p1());
    QPointF right = toPixel(m_measureLine.p2());
    // Ordering the ends left to right keeps the rotation within ±90°, so the text is never upside
    // down.
    if (left.x() > right.x())
        std::swap(left, right);
    const QLineF pixels(left, right);
    const double length = pixels.length();
    painter.setBrush(Qt::NoBrush);
    if (measureLineShown()) {
        painter.save();
        painter.setPen(QPen(QBrush(plotForeground(220)), 2.0));
        painter.translate(left);
        painter.rotate(std::atan2(pixels.dy(), pixels.dx()) * 180.0 / std::numbers::pi);
        painter.drawLine(QPointF(0, 0), QPointF(length, 0));
        painter.drawLine(QPointF(0, -6), QPointF(0, 6));
        painter.drawLine(QPointF(length, -6), QPointF(length, 6));
        // The length is shown in value units with two decimals, above the line, for example
        // "3.14".
        painter.drawText(QRectF(0, -18, length, 16), Qt::AlignHCenter | Qt::AlignBottom | Qt::TextSingleLine,
                         QString::number(m_measureLine.length(), 'f', 2));
        painter.restore();
    }
    // The held end is marked even while the line is still too short to be drawn.
    if (m_selection == FirstEndHeld || m_selection == SecondEndHeld) {
        painter.setPen(QPen(QBrush(plotForeground(220)), 2.0));
        const QPointF held = m_selection == FirstEndHeld ? m_measureLine.p1() : m_measureLine.p2();
        painter.drawEllipse(toPixel(held), 2.0, 2.0);
    }
}

void Plot2DWidget::drawLegend(QPainter& painter) const
{
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(plotForeground(160)));
    // Legend swatches are 6×6 px, starting 6 px in from the left and 18 px above the bottom of the
    // plot area.
    QRectF box(m_plotArea.left() + 6, m_plotArea.bottom() - 18, 6, 6);
    const QFontMetrics metrics = painter.fontMetrics();
    for (const PlotObject& object : m_objects) {
        if (object.kind != PlotObject::Polyline)
            continue;
        painter.fillRect(box, object.pen.color());
        const double textLeft = box.left() + 9;
        painter.drawText(QRectF(textLeft, box.top(), 0, box.height()),
                         Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip, object.name);
        // The next swatch follows the text advance plus a 9-px gap. For example, a name 40 px wide
        // starting 15 px in puts the next swatch at 64 px.
        box.moveLeft(textLeft + metrics.horizontalAdvance(object.name) + 9);
    }
    painter.setBrush(Qt::NoBrush);
}

} // namespace mwdplot
