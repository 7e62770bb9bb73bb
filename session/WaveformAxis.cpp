/*
 * Draws a vertical value axis into a cached pixmap and copies that pixmap onto the painter at the
 * axis rectangle. The drawing holds the title, the main line, labelled major ticks and minor
 * ticks. Each setter stores its value, recomputes the pixels-per-unit scale where it depends on
 * it, and marks the cache stale. paint redraws the cache only when it is stale or when the
 * device's pixel ratio changes its size, so a steady axis costs one pixmap copy per frame.
 */
#include "session/WaveformAxis.h"

#include "session/HeldPixel.h"
#include "plot2d/PlotMath.h"

#include <QPainter>

#include <cmath>

namespace {

// An axis no higher than a screen never shows more labels than this.
constexpr double kMostTicks = 1000;

} // namespace

WaveformAxis::WaveformAxis(Qt::Alignment alignment, uint32_t colour)
    : m_alignment(alignment)
    , m_pen(QColor::fromRgba(colour))
{
}

void WaveformAxis::setRange(double minimum, double maximum)
{
    m_minimum = minimum;
    m_maximum = maximum;
    updateScale();
    m_dirty = true;
}

void WaveformAxis::setRect(const QRect& rect)
{
    m_rect = rect;
    updateScale();
    m_dirty = true;
}

void WaveformAxis::setTitle(const QString& title)
{
    m_title = title;
    m_dirty = true;
}

void WaveformAxis::updateScale()
{
    // With equal bounds the previous scale is kept. Example: a 300-pixel rectangle over 0..30
    // gives 10 pixels per unit.
    if (m_maximum != m_minimum)
        m_pixelsPerUnit = m_rect.height() / (m_maximum - m_minimum);
}

void WaveformAxis::paint(QPainter& painter)
{
    if (m_rect.isEmpty())
        return;
    const qreal ratio = painter.device()->devicePixelRatioF();
    const QSize size = m_rect.size() * ratio;
    // The cache is sized in device pixels: 50x300 at ratio 2 becomes 100x600. A change of size
    // forces a redraw.
    if (m_cache.size() != size) {
        m_cache = QPixmap(size);
        m_cache.setDevicePixelRatio(ratio);
        m_dirty = true;
    }
    if (m_dirty) {
        m_cache.fill(QColor::fromRgba(m_background));
        QPainter cache(&m_cache);
        // The cache painter takes the target painter's font, so tick labels and the title match
        // the text around them.
        cache.setFont(painter.font());
        draw(cache);
        m_dirty = false;
    }
    painter.drawPixmap(m_rect.topLeft(), m_cache);
}

void WaveformAxis::draw(QPainter& painter) const
{
    const QRect r(QPoint(0, 0), m_rect.size());
    const bool right = m_alignment & Qt::AlignRight;
    const int x = right ? r.right() : r.left();
    const int tickEnd = right ? r.right() - 2 : r.left() + 2;
    painter.setPen(m_pen);
    QRect title;
    painter.drawText(r, Qt::AlignBottom | Qt::AlignHCenter | Qt::TextSingleLine | Qt::TextDontClip, m_title, &title);
    painter.drawLine(x, r.top(), x, r.bottom());
    if (!(m_maximum > m_minimum) || !std::isfinite(m_pixelsPerUnit))
        return;
    const TickSpacing ticks = niceTickStep(m_minimum, m_maximum, m_pixelsPerUnit);
    const double first = std::floor(m_minimum / ticks.step);
    // Ticks run from the multiple of step at or below the minimum to the one at or above the
    // maximum. For 0..30 with step 5 that is ceil(6) - 0 + 1 = 7 ticks. kMostTicks caps the loop.
    const double count = std::min(std::ceil(m_maximum / ticks.step) - first + 1, kMostTicks);
    const double minorStep = ticks.step / (ticks.minorTicks + 1);
    // Tick rows are held between one height above and one height below the rectangle, so far-off
    // ticks fall outside the pixmap instead of piling up on its edges.
    const int low = -r.height();
    const int high = 2 * r.height();
    const int tick = tickEnd - x;
    for (int i = 0; i < count; ++i) {
        const double major = (first + i) * ticks.step;
        const int y = heldPixel((m_maximum - major) * m_pixelsPerUnit, low, high);
        const QRect label(r.left() + 4, y - title.height() / 2, r.width() - 8, title.height());
        // A label is drawn only when it fits wholly between the top and the title's box.
        if (label.top() >= r.top() && label.bottom() < title.top())
            painter.drawText(label, int(m_alignment & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip,
                             QString::number(major, 'g', 6));
        painter.drawLine(x + (right ? -1 : 1), y, tickEnd, y);
        for (int j = 1; j <= ticks.minorTicks; ++j) {
            const int minorY = heldPixel((m_maximum - major - j * minorStep) * m_pixelsPerUnit, low, high);
            painter.drawLine(x + (right ? -1 : 1), minorY, x + (right ? -1 : 1) + tick, minorY);
        }
    }
}
