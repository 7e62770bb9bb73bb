/*
 * Builds each waveform frame by placing a window of sample positions, either on the live end or on
 * a scrolled-back anchor. Each ring is averaged over that window into one value per plot column,
 * and the pumps and pulse traces are drawn onto a shared rotated canvas beside their axes. Decoded
 * words are kept in a map keyed by start position. Their boundary lines are blended onto the
 * canvas before it is painted, and their texts are drawn over it afterwards. Layout fixes the
 * axes, the plot and the canvas size; it is redone only when marked dirty, and the caller is then
 * told to update its scroll range.
 */
#include "session/WaveformRenderer.h"

#include "decoder/NearlyEqual.h"
#include "decoder/PressureRange.h"
#include "decoder/SampleRing.h"
#include "session/HeldPixel.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr uint32_t kBackground = 0xff252627u;
constexpr double kAutoscaleHalfSpan = 15.0;
constexpr double kAutoscaleSlack = 5.0;
constexpr size_t kAutoscaleMinimumColumns = 16;
// Far enough left of any plot for a label begun long before the window.
constexpr int kFarLeft = -1'000'000;
constexpr int kFarRight = 1'000'000;
constexpr int kTrailingPulseLines = 31;

// Label lines: starts and ends of words, symbol boundaries, dotted pulse widths.
constexpr uint32_t kLabelLine = 0xc8c0c0c0u;
constexpr uint32_t kSymbolLine = 0x63c0c0c0u;
constexpr uint32_t kPulseLine = 0x40c0c0c0u;
constexpr int kDotted = 3;

// Layout bits: 0x312 holds two symbols, of 1 and 3 pulse widths.
int symbolCount(uint64_t layout)
{
    return int(layout & 0xF);
}

int symbolLength(uint64_t layout, int symbol)
{
    return int((layout >> (4 + 4 * symbol)) & 0xF);
}

} // namespace

// Each axis line faces the plot: the pulse axis sits left with its line on its right edge, and the
// pumps axis is the reverse. The pumps trace starts as a line, the pulse trace filled.
WaveformRenderer::WaveformRenderer()
    : m_pulse(false, 0xff00c800u, Qt::AlignRight)
    , m_pumps(true, 0xfff00000u, Qt::AlignLeft)
    , m_labelPen(QColor::fromRgba(kLabelLine), 0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin)
{
}

uint32_t WaveformRenderer::usableDecimate(qint64 value)
{
    switch (value) {
    case 1:
    case 2:
    case 4:
    case 8:
    case 16:
        return uint32_t(value);
    default:
        return 4;
    }
}

void WaveformRenderer::setDecimate(qint64 value)
{
    m_decimate = usableDecimate(value);
    m_layoutDirty = true;
}

bool WaveformRenderer::takeScrollRangeChanged()
{
    return std::exchange(m_scrollRangeChanged, false);
}

int WaveformRenderer::pageStep() const
{
    // Samples per page: 800 columns at decimate 4 show 3200 samples.
    return std::max(0, m_plot.width()) * int(m_decimate);
}

int WaveformRenderer::scrollMaximum() const
{
    // Scrolling reaches back to the ring's oldest full page: 65536 - 3200 = 62336 in that example.
    return std::max(0, int(ringSize) - pageStep());
}

void WaveformRenderer::addLabel(uint64_t position, WaveformLabel label)
{
    m_labels[position] = std::move(label);
    // Trimming uses the sample count from the last frame and drops labels before the ring's oldest
    // position.
    if (m_sampleCount > ringSize)
        m_labels.erase(m_labels.begin(), m_labels.lower_bound(m_sampleCount - ringSize));
}

void WaveformRenderer::removeLabelsFrom(uint64_t position)
{
    m_labels.erase(m_labels.lower_bound(position), m_labels.end());
}

void WaveformRenderer::draw(QPainter& painter, const WaveformSource& source, int scrollValue)
{
    const bool pumpsShown = source.pumps->isVisible();
    // Showing or hiding the pumps adds or removes its axis, so the layout is redone.
    if (pumpsShown != bool(m_pumps.enabled)) {
        m_pumps.enabled = pumpsShown;
        m_layoutDirty = true;
    }
    // Layout must come before placeWindow, which reads the plot's width.
    if (m_layoutDirty) {
        m_layoutDirty = false;
        layout(painter);
        m_scrollRangeChanged = true;
    }
    m_sampleCount = source.filtered->count();
    placeWindow(scrollValue);
    m_raster.fill(kBackground);
    // The window shift made here stays in effect for the pulse trace, the labels and later
    // windowStart and windowEnd reads.
    if (pumpsShown) {
        drawTrace(painter, m_pumps, *source.raw, source.raw->count(), *source.pumps);
        // The filtered signal lags the raw one by the filters' delay.
        m_windowStart += source.filterDelay;
        m_windowEnd += source.filterDelay;
    }
    drawTrace(painter, m_pulse, *source.filtered, m_sampleCount, *source.pulse);
    const bool labels = m_showLabels && !m_labels.empty();
    // Label lines go onto the canvas before it is painted. Their texts wait until after, so they
    // sit over the traces.
    const std::vector<LabelText> texts = labels ? drawLabelLines(painter.fontMetrics()) : std::vector<LabelText>{};
    drawCanvas(painter);
    if (labels)
        drawLabelTexts(painter, texts);
}

void WaveformRenderer::layout(QPainter& painter)
{
    // Each axis is as wide as a four-digit number with a space on each side. The pulse axis takes
    // the left edge, the pumps axis (when enabled) the right edge, and the plot the rest.
    const int width = painter.fontMetrics().boundingRect(QStringLiteral(" 9999 ")).width();
    QRect v = painter.viewport();
    m_pulse.axis.setRect(QRect(v.left(), v.top(), width, v.height()));
    v.setLeft(m_pulse.axis.rect().right() + 1);
    if (m_pumps.enabled) {
        m_pumps.axis.setRect(QRect(v.right() - width + 1, v.top(), width, v.height()));
        v.setRight(m_pumps.axis.rect().left() - 1);
    }
    m_plot = v;
    // The canvas is the plot turned: its width is the plot's height and its height the plot's
    // width.
    m_raster.resize(QSize(v.height(), v.width()), 1.0);
}

// A window wider than the ring would show overwritten samples: it is held to
// the ring and its surplus columns stay blank at the left.
void WaveformRenderer::placeWindow(int scrollValue)
{
    // The first scrolled frame fixes the anchor at the current count, so new samples do not move
    // the view. Returning to 0 goes live again.
    if (scrollValue <= 0) {
        m_anchor = live;
        m_windowEnd = m_sampleCount;
    } else {
        if (m_anchor == live)
            m_anchor = m_sampleCount;
        const auto back = uint64_t(scrollValue);
        m_windowEnd = m_anchor > back ? m_anchor - back : 0;
    }
    const uint64_t columns = uint64_t(std::max(0, m_plot.width()));
    // Example: 800 columns at decimate 4 hold all 800 (3200 samples). If windowEnd is 1000, the
    // window starts at 0 and (3200 - 1000) / 4 = 550 columns stay blank.
    const uint64_t held = std::min<uint64_t>(columns, ringSize / m_decimate);
    const uint64_t span = held * m_decimate;
    if (m_windowEnd < span) {
        m_windowStart = 0;
        m_blankColumns = uint32_t((span - m_windowEnd) / m_decimate);
    } else {
        m_windowStart = m_windowEnd - span;
        m_blankColumns = 0;
    }
    // Columns the ring cannot fill add to the blank ones: 5000 columns at decimate 16 hold 4096,
    // leaving 904.
    m_blankColumns += uint32_t(columns - held);
}

std::vector<float> WaveformRenderer::decimated(const SampleRing& ring, uint64_t count) const
{
    const uint64_t from = std::min(m_windowStart, count);
    const uint64_t to = std::min(m_windowEnd, count);
    if (from >= to)
        return {};
    const uint64_t oldest = count > ringSize ? count - ringSize : 0;
    // A remainder of fewer than decimate samples is dropped.
    std::vector<float> columns((to - from) / m_decimate);
    uint64_t position = from;
    for (float& column : columns) {
        if (position < oldest) {
            column = std::numeric_limits<float>::quiet_NaN();
            position += m_decimate;
            continue;
        }
        float sum = 0.0f;
        for (uint32_t i = 0; i < m_decimate; ++i)
            sum += ring.at(position++);
        column = sum / float(m_decimate);
    }
    return columns;
}

void WaveformRenderer::drawTrace(QPainter& painter, WaveformTrace& trace, const SampleRing& ring, uint64_t count,
                                 const PressureRange& range)
{
    // The unit's symbol in the language now in use: it changes with the
    // unit and with the language.
    if (const QString title = PressureValue::unitSymbol(range.unit()); title != trace.axis.title())
        trace.axis.setTitle(title);
    const std::vector<float> data = decimated(ring, count);
    updateAxisRange(trace, data, range);
    trace.axis.paint(painter);
    // Ring values are turned into axis units through this factor and offset, so the axis bounds go
    // back through them. Factor 2, offset 1 and an axis of 0..30 give a canvas range of
    // -0.5..14.5.
    const double factor = range.transducer().ma2unit0();
    const double offset = range.transducer().ma2unit1();
    m_raster.setRange(float((trace.axis.minimum() - offset) / factor), float((trace.axis.maximum() - offset) / factor));
    m_raster.setColour(trace.colour);
    // Data starts after the blank rows, which keeps the newest sample at the plot's right edge.
    if (trace.lineMode)
        m_raster.drawLine(int(m_blankColumns), data);
    else
        m_raster.drawFilled(int(m_blankColumns), data);
}

// Autoscale centres the axis on the newer half of the window and moves it
// only when it is more than a few units off, so that it does not flicker.
void WaveformRenderer::updateAxisRange(WaveformTrace& trace, const std::vector<float>& data, const PressureRange& range)
{
    WaveformAxis& axis = trace.axis;
    if (!range.autoscale()) {
        // A fixed range is copied only when it differs, since setRange makes the axis redraw its
        // cache.
        if (!nearlyEqual(range.minimum(), axis.minimum()) || !nearlyEqual(range.maximum(), axis.maximum()))
            axis.setRange(range.minimum(), range.maximum());
        return;
    }
    double low = range.minimum();
    double high = range.maximum();
    // Too few columns, or no finite centre from the newer half, leaves the range's own bounds as
    // the target.
    if (data.size() >= kAutoscaleMinimumColumns) {
        double smallest = std::numeric_limits<double>::infinity();
        double largest = -smallest;
        for (size_t i = data.size() / 2; i < data.size(); ++i) {
            if (!std::isfinite(data[i]))
                continue;
            smallest = std::min(smallest, double(data[i]));
            largest = std::max(largest, double(data[i]));
        }
        const PressureTransducer& unit = range.transducer();
        // Example: the newer half spans 40..60 in units, so the target is 35..65. An axis at
        // 33..63 is within the slack and stays.
        const double centre = (unit.toUnit(smallest) + unit.toUnit(largest)) / 2;
        if (std::isfinite(centre)) {
            low = centre - kAutoscaleHalfSpan;
            high = centre + kAutoscaleHalfSpan;
        }
    }
    if (std::abs(low - axis.minimum()) > kAutoscaleSlack || std::abs(high - axis.maximum()) > kAutoscaleSlack)
        axis.setRange(low, high);
}

// The canvas's rows become screen columns from the plot's left edge, its
// column 0 the plot's bottom row.
void WaveformRenderer::drawCanvas(QPainter& painter) const
{
    if (m_raster.image().isNull())
        return;
    painter.save();
    painter.translate(m_plot.left(), m_plot.bottom() + 1);
    painter.rotate(-90);
    painter.drawImage(0, 0, m_raster.image());
    painter.restore();
}

// The lines go onto the canvas, where a screen column is one row: a frame's
// many full-height lines stay cheap.
std::vector<WaveformRenderer::LabelText> WaveformRenderer::drawLabelLines(const QFontMetrics& metrics)
{
    std::vector<LabelText> texts;
    auto label = m_labels.lower_bound(m_windowStart);
    // A word begun before the window still shows its part inside.
    if (label != m_labels.begin())
        --label;
    const int h = metrics.lineSpacing();
    const int left = m_plot.left();
    const int right = m_plot.right();
    int lastX1 = right;
    double lastPixelsPerPulse = 0.0;
    for (; label != m_labels.end() && label->first < m_windowEnd; ++label) {
        const WaveformLabel& word = label->second;
        const uint64_t position = label->first;
        int pulses = 0;
        for (int i = 0; i < symbolCount(word.layout); ++i)
            pulses += symbolLength(word.layout, i);
        const double pulseWidth = std::isfinite(word.pulseWidth) && word.pulseWidth > 0 ? word.pulseWidth : 0.0;
        // Example: right 900, windowEnd 10000, position 9000 and decimate 4 give x0 = 900 - 250 =
        // 650. Five pulses of 40 samples end at 9200, 800 before the end, so x1 = 700. At 10
        // pixels per pulse, symbol lines are drawn but pulse lines are not.
        const int x0 = heldPixel(double(right) - double((m_windowEnd - position) / m_decimate), kFarLeft, right);
        const double wordEnd = double(position) + pulses * pulseWidth;
        const double behindEnd = std::max(0.0, double(m_windowEnd) - wordEnd);
        const int x1 = heldPixel(double(right) - std::trunc(behindEnd / m_decimate), kFarLeft, right);
        const double pixelsPerPulse = pulseWidth / m_decimate;
        const QRect box(x0 + 2, m_plot.top(), x1 - x0 - 4, h);
        // A text goes in only when the word is wider than one average character and its box starts
        // inside the plot.
        if (x1 - x0 > metrics.averageCharWidth() && box.left() > left)
            texts.push_back({box, metrics.elidedText(word.text, Qt::ElideRight, box.width())});
        // A start at or left of the plot's edge gets no line.
        if (x0 > left)
            drawColumnLine(x0, m_plot.top(), kLabelLine);
        if (pixelsPerPulse >= 4)
            drawSymbolLines(word.layout, pixelsPerPulse, x0, x1, h);
        lastX1 = x1;
        lastPixelsPerPulse = pixelsPerPulse;
    }
    // Only the last word's end gets a line. It is followed, at wide scales, by up to 31 dotted
    // pulse lines toward the right edge.
    if (lastX1 < right && lastX1 > left) {
        drawColumnLine(lastX1, m_plot.top(), kLabelLine);
        if (lastPixelsPerPulse >= 12)
            drawPulseLines(lastX1 + lastPixelsPerPulse, lastPixelsPerPulse, kTrailingPulseLines, right, h);
    }
    return texts;
}

void WaveformRenderer::drawLabelTexts(QPainter& painter, const std::vector<LabelText>& texts) const
{
    painter.setPen(m_labelPen);
    // The separator sits at one line spacing, the same top that symbol and pulse lines are drawn
    // up to.
    painter.drawLine(m_plot.left(), painter.fontMetrics().lineSpacing(), m_plot.right(), painter.fontMetrics().lineSpacing());
    for (const LabelText& text : texts)
        painter.drawText(text.box, Qt::AlignLeft | Qt::AlignVCenter, text.text);
}

// Each symbol's end, and at wide scales each pulse width inside it.
void WaveformRenderer::drawSymbolLines(uint64_t layout, double pixelsPerPulse, int x0, int x1, int top)
{
    int pulses = 0;
    for (int i = 0; i < symbolCount(layout); ++i) {
        const int length = symbolLength(layout, i);
        if (length == 0)
            continue;
        // Pulse lines mark each boundary inside a symbol but its end. A length of 3 gives lines
        // one and two pulse widths past its start, then the symbol line at three.
        if (pixelsPerPulse >= 12 && length > 1) {
            if (drawPulseLines(x0 + (pulses + 1) * pixelsPerPulse, pixelsPerPulse, length - 1, x1, top))
                return;
        }
        pulses += length;
        const int x = heldPixel(x0 + pulses * pixelsPerPulse, kFarLeft, kFarRight);
        // Reaching the word's end stops all further lines for it.
        if (x >= x1)
            return;
        if (x > m_plot.left())
            drawColumnLine(x, top, kSymbolLine);
    }
}

bool WaveformRenderer::drawPulseLines(double from, double step, int count, int stopAt, int top)
{
    for (int j = 0; j < count; ++j) {
        const int x = heldPixel(from + j * step, kFarLeft, kFarRight);
        if (x >= stopAt)
            return true;
        if (x > m_plot.left())
            drawColumnLine(x, top, kPulseLine, kDotted);
    }
    return false;
}

void WaveformRenderer::drawColumnLine(int x, int top, uint32_t argb, int step)
{
    // Screen column x becomes canvas row x - plot.left. Canvas columns 0 .. plot.bottom - top run
    // from the plot's bottom up to just below top.
    m_raster.blendLine(x - m_plot.left(), 0, m_plot.bottom() - top, argb, step);
}
