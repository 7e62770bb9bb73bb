/*
 * Keeps one plot axis's value range matched to its pixel band, and draws its ticks, labels, grid
 * and title. Each change of band, scale or range ends in update. update recentres the range on the
 * band at the scale and sets the origin value and signed scale that toPixel and toValue use; while
 * autoTicks holds, it also picks a new tick spacing. Only setRect sets originPixel, from the
 * band's left or top edge. draw only reads this state: it walks tick indices over the range, turns
 * each value into a pixel and skips ticks outside the band.
 */
#include "plot2d/PlotAxis.h"

#include "base/Theme.h"
#include "plot2d/PlotDrawing.h"
#include "plot2d/PlotMath.h"

#include <QPainter>

#include <cmath>

namespace {

// More ticks than this never fit a band; beyond it the range is degenerate.
constexpr double MostTicks = 10000.0;
// Pixel positions beyond this are far outside any band (and outside int).
constexpr double PixelLimit = 1e9;

QString tickText(double value)
{
    // Six significant digits; magnitudes below 1e-15, negative zero among them, print as 0.
    return QString::number(std::abs(value) < 1e-15 ? 0.0 : value, 'g', 6);
}

// A label under or over its tick, as wide as its text and moved inside the
// painted area: the first and last ticks of a band lie at its very edges.
QRectF keptInside(const QRectF& box, qreal textWidth, const QRect& area)
{
    // Example: a 30-pixel box at tick 0 holding a 40-pixel text widens to run from -20 to 20, then
    // moves right to start at the area's left edge.
    QRectF kept = box;
    if (textWidth > kept.width()) {
        kept.setWidth(textWidth);
        kept.moveCenter(box.center());
    }
    // QRect's right() lies one pixel short of its right edge, hence the + 1.
    if (kept.left() < area.left())
        kept.moveLeft(area.left());
    else if (kept.right() > area.right() + 1)
        kept.moveRight(area.right() + 1);
    return kept;
}

} // namespace

bool PlotAxis::isHorizontal() const
{
    return position & (Qt::AlignTop | Qt::AlignBottom);
}

bool PlotAxis::isFarSide() const
{
    return position & (Qt::AlignTop | Qt::AlignRight);
}

double PlotAxis::length() const
{
    return isHorizontal() ? rect.width() : rect.height();
}

void PlotAxis::update()
{
    // Half the span in value units: a 400-pixel band at 2 pixels per unit spans 200 units, centre
    // - 100 to centre + 100.
    const double half = length() * 0.5 / scale;
    const double centre = (min + max) / 2.0;
    min = centre - half;
    max = centre + half;
    // A band too short, or a range that overflowed, falls back to -1..1; the scale is kept.
    if (std::abs(half) <= 1e-12 || !std::isfinite(min) || !std::isfinite(max)) {
        min = -1.0;
        max = 1.0;
    }
    // Screen y grows downwards, so a vertical axis is flipped unless inverted: max sits at the top
    // and signedScale is negative. Example: top 0, scale 2, range -100..100 puts value 0 at (0 -
    // 100) × -2 = pixel 200.
    const bool flipped = isHorizontal() ? inverted : !inverted;
    originValue = flipped ? max : min;
    signedScale = flipped ? -scale : scale;
    if (autoTicks) {
        const TickSpacing spacing = niceTickStep(min, max, scale);
        minorTicks = spacing.minorTicks;
        tickStep = spacing.step;
    }
}

void PlotAxis::setRect(const QRectF& band)
{
    rect = band;
    // The rect must be stored first, because update reads it through length().
    originPixel = isHorizontal() ? rect.left() : rect.top();
    update();
}

void PlotAxis::setScale(double newScale)
{
    scale = boundedScale(newScale);
    update();
}

void PlotAxis::setCenterAndScale(double centre, double newScale)
{
    // Setting both ends to the centre makes it update's midpoint; a non-finite centre keeps the
    // old one.
    if (std::isfinite(centre))
        min = max = centre;
    setScale(newScale);
}

double PlotAxis::boundedScale(double candidate) const
{
    // NaN and non-positive scales keep the current one; the rest is bounded.
    return candidate > 0.0 ? std::clamp(candidate, MinScale, MaxScale) : scale;
}

void PlotAxis::pan(int pixels)
{
    // Both ends move alike, so the span holds; the sign of signedScale makes a vertical axis move
    // the other way. Example: scale 2, pan(10) adds 5 to a horizontal axis.
    min += pixels / signedScale;
    max += pixels / signedScale;
    update();
}

void PlotAxis::copyTicks(const PlotAxis& other)
{
    // autoTicks is untouched, so while it is true the next update replaces these.
    tickStep = other.tickStep;
    minorTicks = other.minorTicks;
}

void PlotAxis::draw(QPainter& painter, int gridFrom, int gridTo) const
{
    drawTitle(painter);
    // Negated so that a NaN step also stops here, after the title.
    if (!(tickStep > 0.0) || !std::isfinite(tickStep))
        return;
    // Indices cover the range outward: -2.3..7.1 with step 1 gives -3 to 8, and ticks outside the
    // band are skipped below.
    const double first = std::floor(min / tickStep);
    const double last = std::ceil(max / tickStep);
    if (!(last - first <= MostTicks))
        return;
    const double from = isHorizontal() ? rect.left() : rect.top();
    const double to = isHorizontal() ? rect.right() : rect.bottom();
    // Value to pixel truncates towards zero, as every tick and grid line does.
    const auto pixelOf = [&](double value, int& pixel) {
        const double exact = toPixel(value);
        // Rejects NaN and far-off pixels before the cast to int.
        if (!(std::abs(exact) < PixelLimit))
            return false;
        pixel = int(exact);
        return true;
    };
    // Counted in integers: far from zero, j + 1 may equal j in floating point.
    const int count = int(last - first);
    for (int n = 0; n <= count; ++n) {
        const double value = (first + n) * tickStep;
        int pixel = 0;
        // Major ticks may sit on the band's ends, minor ones only strictly inside.
        if (pixelOf(value, pixel) && pixel >= from && pixel <= to) {
            drawTick(painter, pixel, true, gridFrom, gridTo);
            drawTickLabel(painter, pixel, value);
        }
        for (int i = 1; i <= minorTicks; ++i) {
            // Step 5 with 4 minor ticks puts them 1, 2, 3 and 4 past each major tick; those past
            // the last index fall outside the band.
            if (pixelOf(value + i * tickStep / (minorTicks + 1), pixel) && pixel > from && pixel < to)
                drawTick(painter, pixel, false, gridFrom, gridTo);
        }
    }
}

void PlotAxis::drawTitle(QPainter& painter) const
{
    if (title.isEmpty())
        return;
    painter.save();
    painter.setPen(isDarkTheme().dark ? QColor(0x42A5F5) : QColor(0x1976D2));
    if (isHorizontal()) {
        painter.drawText(rect, Qt::AlignHCenter | (isFarSide() ? Qt::AlignTop : Qt::AlignBottom) | Qt::TextSingleLine,
                         title);
    } else {
        // Reads upwards along the band, against its outer edge.
        painter.translate(rect.bottomLeft());
        painter.rotate(-90.0);
        // After the rotation, local x runs up from the band's bottom-left and local y runs
        // rightwards, so this rectangle covers the band with its top on the band's left edge.
        const QRectF along(0.0, 0.0, rect.height(), rect.width());
        painter.drawText(along, Qt::AlignHCenter | (isFarSide() ? Qt::AlignBottom : Qt::AlignTop) | Qt::TextSingleLine,
                         title);
    }
    painter.restore();
}

void PlotAxis::drawTick(QPainter& painter, int pixel, bool major, int gridFrom, int gridTo) const
{
    // Ticks point away from the plot area.
    const bool outwardPlus = position & (Qt::AlignBottom | Qt::AlignRight);
    const int length = (major ? 6 : 4) * (outwardPlus ? 1 : -1);
    int base = 0;
    // Ticks start 2 pixels in from the band's plot-side edge, except on a top band, which starts
    // at its bottom edge.
    if (position & Qt::AlignBottom)
        base = int(rect.top()) + 2;
    else if (position & Qt::AlignTop)
        base = int(rect.bottom());
    else if (position & Qt::AlignLeft)
        base = int(rect.right()) - 2;
    else
        base = int(rect.left()) + 2;

    painter.setPen(QPen(plotForeground(160)));
    // Width 0 is Qt's cosmetic one-pixel pen.
    QPen grid(plotForeground(major ? 64 : 30), 0, major ? Qt::SolidLine : Qt::DotLine);
    if (isHorizontal()) {
        painter.drawLine(pixel, base, pixel, base + length);
        painter.setPen(grid);
        painter.drawLine(pixel, gridFrom, pixel, gridTo);
    } else {
        painter.drawLine(base, pixel, base + length, pixel);
        painter.setPen(grid);
        painter.drawLine(gridFrom, pixel, gridTo, pixel);
    }
}

void PlotAxis::drawTickLabel(QPainter& painter, int pixel, double value) const
{
    QRectF box;
    int align = 0;
    if (position & Qt::AlignBottom) {
        // Clears the 2-pixel offset and the 6-pixel major tick; side labels clear 9 pixels past
        // the offset.
        const double top = rect.top() + 2 + 6;
        box = QRectF(pixel - 15, top, 30, rect.bottom() - top);
        align = Qt::AlignHCenter | Qt::AlignTop;
    } else if (position & Qt::AlignTop) {
        box = QRectF(pixel - 15, rect.top(), 30, rect.bottom() - 6 - rect.top());
        align = Qt::AlignHCenter | Qt::AlignBottom;
    } else if (position & Qt::AlignLeft) {
        box = QRectF(rect.left(), pixel - 15, rect.right() - 2 - 9 - rect.left(), 30);
        align = Qt::AlignRight | Qt::AlignVCenter;
    } else {
        const double left = rect.left() + 2 + 9;
        box = QRectF(left, pixel - 15, rect.right() - left, 30);
        align = Qt::AlignLeft | Qt::AlignVCenter;
    }
    const QString text = tickText(value);
    // Only horizontal labels are widened and kept within the painter's window; TextDontClip lets
    // the others run past their box.
    if (isHorizontal())
        box = keptInside(box, painter.fontMetrics().horizontalAdvance(text), painter.window());
    painter.setPen(QPen(plotForeground(220)));
    painter.drawText(box, align | Qt::TextSingleLine | Qt::TextDontClip, text);
}
