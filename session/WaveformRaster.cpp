/*
 * Paints the traces into an RGB32 image whose rows are time and whose columns are value, mixing
 * each pixel over what is already there. setRange maps a value interval onto the columns through a
 * scale and an origin, and columnOf turns a value into a clamped column. The pixel, span and
 * dotted-line primitives write scan lines only inside the image. drawFilled and drawLine build the
 * traces from these, one row per sample.
 */
#include "session/WaveformRaster.h"

#include "session/HeldPixel.h"

#include <cmath>

namespace {

uint32_t blend(uint32_t colour, uint32_t under)
{
    // Three parts colour to one part under, per channel: 200 over 40 gives (600 + 40) / 4 = 160.
    const auto channel = [&](int shift) {
        return (((3 * ((colour >> shift) & 0xffu) + ((under >> shift) & 0xffu)) / 4) & 0xffu) << shift;
    };
    return 0xff000000u | channel(16) | channel(8) | channel(0);
}

uint32_t blendAlpha(uint32_t colour, uint32_t under)
{
    const uint32_t alpha = colour >> 24;
    const auto channel = [&](int shift) {
        // Rounded alpha mix: alpha 64 and colour 192 over 37 give (12288 + 7067 + 127) / 255 = 76.
        const uint32_t mixed = (((colour >> shift) & 0xffu) * alpha + ((under >> shift) & 0xffu) * (255 - alpha) + 127) / 255;
        return mixed << shift;
    };
    return 0xff000000u | channel(16) | channel(8) | channel(0);
}

} // namespace

void WaveformRaster::resize(QSize size, double ratio)
{
    const QSize pixels(int(std::lround(size.width() * ratio)), int(size.height() * ratio));
    // An unchanged or empty size keeps the present range. Only a new size resets the range to the
    // columns' own span.
    if (pixels == m_image.size() || pixels.width() <= 0 || pixels.height() <= 0) {
        if (pixels.width() <= 0 || pixels.height() <= 0)
            m_image = QImage();
        m_rect = QRect(QPoint(0, 0), m_image.size());
        return;
    }
    m_image = QImage(pixels, QImage::Format_RGB32);
    m_rect = QRect(QPoint(0, 0), pixels);
    m_low = float(m_rect.left());
    m_high = float(m_rect.right());
    updateScale();
}

void WaveformRaster::setRange(float low, float high)
{
    m_low = low;
    m_high = high;
    updateScale();
}

void WaveformRaster::updateScale()
{
    // Example: 200 columns over 0..100 give 1.99 columns per unit, so 50 maps to 99.5. Equal
    // bounds make the scale infinite, and columnOf then gets a non-finite product and reports no
    // column.
    m_scale = float(m_rect.width() - 1) / std::abs(m_high - m_low);
    if (m_inverted)
        m_scale = -m_scale;
    m_origin = m_inverted ? m_high : m_low;
}

bool WaveformRaster::columnOf(float value, int& column) const
{
    const double x = (double(value) - m_origin) * m_scale;
    if (!std::isfinite(x))
        return false;
    // Far-off values only need to lie beyond the edge they are clamped to.
    column = heldPixel(x, -2, m_rect.width() + 1);
    return true;
}

void WaveformRaster::blendPixel(int x, int row)
{
    if (!m_rect.contains(x, row))
        return;
    auto* line = reinterpret_cast<uint32_t*>(m_image.scanLine(row));
    line[x] = blend(m_colour, line[x]);
}

void WaveformRaster::blendSpan(int row, int x1, int x2)
{
    if (row < 0 || row >= m_rect.height())
        return;
    if (x1 > x2)
        std::swap(x1, x2);
    x1 = std::clamp(x1, 0, m_rect.right());
    x2 = std::clamp(x2, 0, m_rect.right());
    auto* line = reinterpret_cast<uint32_t*>(m_image.scanLine(row));
    for (int x = x1; x <= x2; ++x)
        line[x] = blend(m_colour, line[x]);
}

void WaveformRaster::blendLine(int row, int x1, int x2, uint32_t argb, int step)
{
    if (row < 0 || row >= m_rect.height() || step < 1)
        return;
    if (x1 > x2)
        std::swap(x1, x2);
    // The ends are clipped to the image. With x1 = -5 and step 3 the dots start at 1, which is -5
    // + 6.
    const int first = std::max(x1, 0);
    const int last = std::min(x2, m_rect.right());
    auto* line = reinterpret_cast<uint32_t*>(m_image.scanLine(row));
    // Dots keep their places along the whole line, clipped or not.
    for (int x = first + (step - (first - x1) % step) % step; x <= last; x += step)
        line[x] = blendAlpha(argb, line[x]);
}

void WaveformRaster::drawFilled(int firstRow, std::span<const float> data)
{
    int base = 0;
    // The fill's base is the low value's column. Without a finite scale nothing is drawn.
    if (!columnOf(m_low, base))
        return;
    for (size_t i = 0; i < data.size() && firstRow + int64_t(i) < m_rect.height(); ++i) {
        int column = 0;
        if (columnOf(data[i], column))
            blendSpan(firstRow + int(i), base, column);
    }
}

void WaveformRaster::drawLine(int firstRow, std::span<const float> data)
{
    // Only samples whose rows fall inside the image are used. A firstRow at or beyond the height
    // gives n = 0.
    const size_t n = std::min<size_t>(data.size(), size_t(std::max(0, m_rect.height() - firstRow)));
    if (n == 0)
        return;
    int previous = 0;
    bool hasPrevious = columnOf(data[0], previous);
    for (size_t i = 1; i < n; ++i) {
        const int row = firstRow + int(i) - 1;
        int column = 0;
        const bool has = columnOf(data[i], column);
        if (hasPrevious && has) {
            // Each row joins its own column to the next sample's, stopping one short so that pixel
            // is not mixed twice. Columns 10 then 14 fill 10..13 on this row, and 14 starts the
            // next row.
            if (column == previous)
                blendPixel(column, row);
            else
                blendSpan(row, previous, column > previous ? column - 1 : column + 1);
        } else if (hasPrevious) {
            // A sample followed by a non-finite one keeps a single pixel.
            blendPixel(previous, row);
        }
        previous = column;
        hasPrevious = has;
    }
    // The last usable row has no successor, so it gets its own pixel.
    if (hasPrevious)
        blendPixel(previous, firstRow + int(n) - 1);
}
