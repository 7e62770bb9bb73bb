/*
 * Draws the standpipe pressure gauge and handles dragging its two range markers. Impl holds all
 * the drawing state. At each paint, paintEvent works out the bar and the pixels per unit from the
 * widget's size, then draws the scale, threshold line, caption, digits, fill and markers in that
 * order. drawMarkers records each marker's place on screen, and the mouse handlers hit-test and
 * drag against those places and the scale of the last paint. applyRange copies the conversion,
 * unit, full range, threshold and marker values from the bound PressureRange. A finished drag or a
 * unit choice is only emitted; the range's changed signal brings the result back through
 * applyRange.
 */
#include "session/PressureView.h"

#include "base/ModalWaits.h"
#include "decoder/PressureRange.h"
#include "session/HeldPixel.h"
#include "plot2d/PlotMath.h"

#include <QActionGroup>
#include <QContextMenuEvent>
#include <QLinearGradient>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QSvgRenderer>

#include <array>
#include <cmath>

// The marker lives in this library's resources; a static library needs them named.
static void initSessionResources()
{
    // Called from the Impl constructor, so the marker SVG is registered before markerPicture loads
    // it.
    Q_INIT_RESOURCE(session);
}

namespace {

// The height of the strip under the frame that holds the large digits; paintEvent takes it off the
// widget's height.
constexpr int kDigitsHeight = 50;
// The bar's width in pixels; layout centres the bar horizontally in the frame.
constexpr double kBarWidth = 12.0;
// Index meaning no marker, one past marker 0 (the minimum) and marker 1 (the maximum). hovered
// holds it when the pointer is over neither.
constexpr int kNoMarker = 2;
// Ticks of a scale no wider than the bar's height need no more than this.
constexpr int kMostTicks = 1000;

} // namespace

struct PressureView::Impl {
    // value is in the gauge's unit. x and y are where drawMarkers last placed the marker, and
    // markerAt and markerPlace read them.
    struct Marker {
        double value = 0.0;
        double x = 0.0;
        double y = 0.0;
    };

    // The comma expression in markerPicture's initializer registers the resources before the
    // renderer opens the SVG. The digits font is set to 26 points here, and the PressureView
    // constructor sizes the widget from it.
    explicit Impl(PressureView* view)
        : owner(view)
        , digitsFont(view->font())
        , scalePen(QColor(192, 192, 192), 0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin)
        , digitsPen(Qt::green)
        , gradient(0, 0, 12, 12)
        , dragBrush(Qt::red, Qt::Dense4Pattern)
        , markerPicture((initSessionResources(), QStringLiteral(":icons/pumps_range_marker.svg")))
    {
        digitsFont.setPointSize(26);
        scalePen.setCosmetic(true);
        gradient.setColorAt(0, QColor::fromRgbF(0.7f, 1.0f, 1.0f, 1.0f));
        gradient.setColorAt(1, QColor::fromRgbF(0.0f, 0.7f, 0.7f, 1.0f));
    }

    // Pixels per unit exist only for a gauge of a positive, finite span.
    bool scaled() const { return gaugeMaximum > gaugeMinimum && std::isfinite(pixelsPerUnit) && pixelsPerUnit > 0; }
    // The gauge maximum sits at bar.top() and values grow downward. For example, a 200-pixel bar
    // starting at y = 20 on a 0 to 5 gauge gives 40 pixels per unit, so 1.0 maps to 20 + 4 × 40 =
    // 180.
    double yOf(double value) const { return bar.top() + (gaugeMaximum - value) * pixelsPerUnit; }
    // Clamped to a band three widget heights tall, so a value far off the gauge still converts to
    // a valid int, and its line stays off screen.
    int pixelY(double value) const { return heldPixel(yOf(value), -owner->height(), 2 * owner->height()); }

    void layout(const QRectF& frame);
    void drawScale(QPainter& painter) const;
    void drawCaption(QPainter& painter, const QRectF& frame) const;
    void drawFill(QPainter& painter) const;
    void drawMarkers(QPainter& painter);
    int markerAt(const QPointF& point) const;

    PressureView* owner;
    QFont digitsFont;
    QPen scalePen;
    QPen digitsPen;
    QLinearGradient gradient;
    QRectF bar;
    // Set by layout at every paint. The mouse handlers use the value from the last paint.
    double pixelsPerUnit = 1.0;
    PressureValue pressure{0.0, PressureValue::MPa};
    double gaugeMinimum = 0.0;
    double gaugeMaximum = 5.0;
    double threshold = 1.0;
    // factor and offset turn the transducer current into pressure, as value = mA × factor + offset
    // (see setValue).
    double factor = 0.0;
    double offset = 0.0;
    bool markersEnabled = true;
    QBrush dragBrush;
    QSvgRenderer markerPicture;
    std::array<Marker, 2> markers{};
    // 0 while idle, 1 while the hovered marker is being dragged.
    int dragState = 0;
    int hovered = kNoMarker;
    // The gap between the marker's centre and the point where it was grabbed, kept so the marker
    // does not jump to the pointer.
    double grabOffset = 0.0;
};

void PressureView::Impl::layout(const QRectF& frame)
{
    // The bar is centred, with 20 pixels free above and below it; a 300-pixel frame gives a
    // 260-pixel bar. A frame under 40 pixels gives a negative height, and a zero span gives a
    // non-finite scale; scaled() rejects both.
    bar = QRectF(frame.left() + frame.width() / 2 - kBarWidth / 2, frame.top() + 20, kBarWidth, frame.height() - 40);
    pixelsPerUnit = bar.height() / (gaugeMaximum - gaugeMinimum);
}

void PressureView::Impl::drawScale(QPainter& painter) const
{
    if (scaled()) {
        const TickSpacing ticks = niceTickStep(gaugeMinimum, gaugeMaximum, pixelsPerUnit);
        // Ticks start at the multiple of the step at or below the minimum. On a 0 to 5 gauge with
        // step 1, first is 0 and count is 5 − 0 + 1 = 6, which gives the ticks 0 through 5.
        const double first = std::floor(gaugeMinimum / ticks.step);
        const double count = std::min(std::ceil(gaugeMaximum / ticks.step) - first + 1, double(kMostTicks));
        const double minorStep = ticks.step / (ticks.minorTicks + 1);
        // The right edge is held inside the widget, so tick and label positions stay valid ints.
        const int right = heldPixel(bar.right(), 0, owner->width());
        for (int i = 0; i < count; ++i) {
            const double major = (first + i) * ticks.step;
            const int y = pixelY(major);
            // Ticks run from the bottom upward, so the first tick above the bar ends the loop. The
            // minor ticks below stop the same way.
            if (y < bar.top())
                break;
            painter.drawLine(right + 1, y, right + 6, y);
            // The label box is 16 pixels tall and centred on the tick. Labels use up to six
            // significant digits.
            painter.drawText(QRectF(right + 8, y - 8, 40, 16),
                             Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip,
                             QString::number(major, 'g', 6));
            for (int j = 1; j <= ticks.minorTicks; ++j) {
                const int minorY = pixelY(major + j * minorStep);
                if (minorY < bar.top())
                    break;
                painter.drawLine(right + 1, minorY, right + 3, minorY);
            }
        }
    }
    // The outline is drawn even without a valid scale, so an unscaled gauge still shows an empty
    // bar.
    painter.drawRect(bar);
}

// Turned along the bar's left side, reading upward.
void PressureView::Impl::drawCaption(QPainter& painter, const QRectF& frame) const
{
    // The painter moves to the frame's left edge at the bar's bottom and turns a quarter turn
    // counter-clockwise. The box's width then runs up the bar's height, and its height is the
    // space left of the bar less 2 pixels. restore undoes the turn for everything drawn after.
    painter.save();
    painter.translate(frame.left(), bar.bottom());
    painter.rotate(-90);
    const QRectF box(0, 0, bar.height(), bar.left() - frame.left() - 2);
    painter.drawText(box, Qt::AlignCenter, owner->caption());
    painter.restore();
}

// A pressure above the gauge overfills the bar, up to the widget's top.
void PressureView::Impl::drawFill(QPainter& painter) const
{
    if (!scaled())
        return;
    // A pressure at or below the minimum clamps to bar.bottom(), which leaves an empty rectangle.
    // setValue never stores a negative pressure.
    const double top = std::clamp(yOf(pressure.value()), 0.0, bar.bottom());
    painter.setPen(Qt::NoPen);
    painter.setBrush(gradient);
    painter.drawRect(QRectF(QPointF(bar.left() + 0.5, top), bar.bottomRight()));
}

void PressureView::Impl::drawMarkers(QPainter& painter)
{
    if (!markersEnabled || !scaled())
        return;
    // The places are recomputed from the values at each paint: x on the bar's left edge, and y
    // clamped into the bar, so a marker beyond the gauge sits at the nearer end. The 9×8 picture
    // is drawn so its right edge touches the bar.
    for (Marker& marker : markers) {
        marker.x = bar.left();
        marker.y = std::clamp(yOf(marker.value), bar.top(), bar.bottom());
        markerPicture.render(&painter, QRectF(marker.x - 9, marker.y - 4, 9, 8));
    }
    // While a drag runs, the span between the maximum marker (upper) and the minimum marker
    // (lower) is hatched.
    if (dragState == 1) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(dragBrush);
        painter.drawRect(QRectF(QPointF(bar.left() + 0.5, markers[1].y), QPointF(bar.right(), markers[0].y)));
    }
}

// The minimum marker wins where both lie.
int PressureView::Impl::markerAt(const QPointF& point) const
{
    for (int i = 0; i < 2; ++i) {
        const Marker& marker = markers[i];
        // The hit box covers the picture's 9 pixels left of the bar and 4 pixels above and below
        // the marker's centre.
        if (point.x() >= marker.x - 9 && point.x() <= marker.x && std::abs(point.y() - marker.y) <= 4)
            return i;
    }
    return kNoMarker;
}

PressureView::PressureView(QWidget* parent)
    : QWidget(parent)
    , d(std::make_unique<Impl>(this))
{
    // The width is that of "999.9 " in the digits font, and up to half as much again is allowed.
    const int width = QFontMetrics(d->digitsFont).boundingRect(QStringLiteral("999.9 ")).width();
    setMinimumWidth(width);
    setMaximumWidth(int(width * 1.5));
    // Tracking lets move events arrive without a pressed button, which the hover detection in
    // mouseMoveEvent needs.
    setMouseTracking(true);
    QPalette colours = palette();
    colours.setColor(QPalette::All, QPalette::Window, QColor(0x25, 0x26, 0x27));
    setPalette(colours);
    setAutoFillBackground(true);
}

PressureView::~PressureView() = default;

void PressureView::setPressureSettings(PressureRange* range)
{
    applyRange(range);
    // Applies the range now and again at every change; the repaint comes after the new values are
    // in place.
    connect(range, &PressureRange::changed, this, [this, range] {
        applyRange(range);
        update();
    });
    connect(this, &PressureView::userChangeUnit, range, &PressureRange::setUnit);
    connect(this, &PressureView::userChangeRange, range, &PressureRange::setRange);
}

void PressureView::applyRange(const PressureRange* range)
{
    const PressureTransducer& transducer = range->transducer();
    d->factor = transducer.ma2unit0();
    d->offset = transducer.ma2unit1();
    if (range->unit() != d->pressure.unit())
        d->pressure.setUnit(range->unit());
    // The limits are reset only when the full range or the threshold changed, and the minimum
    // always becomes 0.
    if (transducer.range() != d->gaugeMaximum || range->threshold() != d->threshold) {
        d->gaugeMaximum = transducer.range();
        d->threshold = range->threshold();
        d->gaugeMinimum = 0.0;
    }
    // Markers are shown and draggable only when the range is visible and not autoscaled.
    d->markersEnabled = range->isVisible() && !range->autoscale();
    d->markers[0].value = range->minimum();
    d->markers[1].value = range->maximum();
}

void PressureView::setValue(double milliamps)
{
    // A negative result is held at zero. For example, with factor 1 and offset −4, a 2 mA current
    // shows 0 rather than −2.
    d->pressure.setValue(std::max(0.0, milliamps * d->factor + d->offset));
    update();
}

double PressureView::value() const
{
    return d->pressure.value();
}

void PressureView::refresh()
{
    update();
}

// Read at every paint, so that it follows the language.
QString PressureView::caption() const
{
    return QCoreApplication::translate("PressureView", "Pressure, ") + d->pressure.toString(0.0, PressureValue::WithSymbol);
}

QRectF PressureView::bar() const
{
    return d->bar;
}

double PressureView::gaugeMinimum() const
{
    return d->gaugeMinimum;
}

double PressureView::gaugeMaximum() const
{
    return d->gaugeMaximum;
}

double PressureView::threshold() const
{
    return d->threshold;
}

bool PressureView::markersEnabled() const
{
    return d->markersEnabled;
}

double PressureView::markerValue(int marker) const
{
    // at() throws std::out_of_range for any index other than 0 or 1.
    return d->markers.at(marker).value;
}

QPointF PressureView::markerPlace(int marker) const
{
    return {d->markers.at(marker).x, d->markers.at(marker).y};
}

void PressureView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The frame leaves out the digits strip, and its height never goes below zero on a short
    // widget.
    const QRectF frame(0, 0, width(), std::max(0, height() - kDigitsHeight));
    // layout runs first because every drawing step after it, and the next mouse events, use its
    // bar and scale.
    d->layout(frame);
    painter.setPen(d->scalePen);
    painter.setBrush(Qt::NoBrush);
    d->drawScale(painter);
    painter.drawLine(QPointF(frame.left(), frame.bottom()), QPointF(frame.right(), frame.bottom()));
    if (d->scaled()) {
        // The threshold line is drawn only when the scale is valid.
        const int y = d->pixelY(d->threshold);
        painter.drawLine(QPointF(d->bar.left(), y), QPointF(d->bar.right(), y));
    }
    d->drawCaption(painter, frame);
    painter.setPen(d->digitsPen);
    painter.setFont(d->digitsFont);
    painter.drawText(QRectF(frame.left(), frame.bottom(), frame.width(), kDigitsHeight), Qt::AlignCenter,
                     d->pressure.toString(d->pressure.value(), PressureValue::WithNumber));
    // The fill and then the markers are drawn last, so the markers lie on top of the fill.
    d->drawFill(painter);
    d->drawMarkers(painter);
}

void PressureView::mousePressEvent(QMouseEvent* event)
{
    // A press acts only on a marker that mouseMoveEvent has already found under the pointer; a
    // press with no earlier hover does nothing.
    if (!d->markersEnabled || event->button() != Qt::LeftButton || d->hovered == kNoMarker)
        return;
    d->grabOffset = d->markers[d->hovered].y - event->position().y();
    d->dragState = 1;
    update();
}

void PressureView::mouseMoveEvent(QMouseEvent* event)
{
    // Needs a valid scale, because dragging divides by pixelsPerUnit.
    if (!d->markersEnabled || !d->scaled())
        return;
    if (d->dragState == 0) {
        const int hovered = d->markerAt(event->position());
        // The cursor changes only when the hovered marker changes.
        if (hovered == d->hovered)
            return;
        d->hovered = hovered;
        if (hovered == kNoMarker)
            unsetCursor();
        else
            setCursor(Qt::SizeVerCursor);
        return;
    }
    // y is kept within [top + 1, bottom] and then mapped back to a value. With top 20, 40 pixels
    // per unit and a maximum of 5, y = 180 gives 5 − 160 / 40 = 1. The +1 keeps a marker just
    // under the maximum.
    const double y = std::clamp(event->position().y() + d->grabOffset, d->bar.top() + 1, d->bar.bottom());
    d->markers[d->hovered].value = d->gaugeMaximum - (y - d->bar.top()) / d->pixelsPerUnit;
    update();
}

void PressureView::mouseReleaseEvent(QMouseEvent*)
{
    if (d->markersEnabled && d->dragState == 1) {
        d->hovered = kNoMarker;
        unsetCursor();
        // Both values are sent. The stored ones come back from the range through applyRange.
        emit userChangeRange(d->markers[0].value, d->markers[1].value);
        update();
    }
    // Reset on every release, whichever button was released.
    d->dragState = 0;
}

void PressureView::contextMenuEvent(QContextMenuEvent* event)
{
    auto* menu = new QMenu(this);
    // The chosen unit is only emitted here. The gauge shows it once the range reports the change.
    QActionGroup* units = PressureValue::unitActionGroup(menu, d->pressure.unit());
    menu->addActions(units->actions());
    connect(units, &QActionGroup::triggered, this,
            [this](QAction* action) { emit userChangeUnit(PressureValue::Unit(action->data().toUInt())); });
    execMenu(menu, event->globalPos());
}
