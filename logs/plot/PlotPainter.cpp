#include "logs/plot/PlotPainter.h"

#include "logs/plot/PlotColumn.h"
#include "plot2d/PlotMath.h"

#include <QPaintEngine>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

namespace PlotPainter {

namespace {

// A jump across more turns of the scale than this draws the first and the
// last turn only: the ones between would stroke the column edge to edge.
constexpr qint64 MaxDrawnTurns = 4;
constexpr double DefaultLogBase = 10.0;
constexpr double EmptyLogMin = 1.0;
constexpr double EmptyLogMax = 200.0;
constexpr int LogGridSteps = 9;
// A pixel row of at least this many points is drawn from its values' range,
// not point by point: at 1:5000 a row holds over a hundred.
constexpr qsizetype DenseRow = 8;

// The least and greatest value of the points [from, to), or nothing where one has none (NaN).
std::optional<std::pair<double, double>> valueRange(const PlotPoints& points, qsizetype from, qsizetype to)
{
    double low = points[from].x();
    double high = low;
    bool missing = false;
    points.forEachRun(from, to, [&](const QPointF* point, const QPointF* end) {
        for (; point != end; ++point) {
            const double value = point->x();
            low = std::min(low, value);
            high = std::max(high, value);
            missing |= std::isnan(value);
        }
    });
    if (missing)
        return std::nullopt;
    return std::pair{low, high};
}

qint64 floorDiv(qint64 a, qint64 b)
{
    const qint64 q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

QLine verticalLine(int x, const QRect& rect)
{
    return QLine(x, rect.top(), x, rect.bottom());
}

} // namespace

Column::Column(const PlotColumn* settings, const QRect& rect) : settings(settings), rect(rect) {}

GridLines Column::gridLines() const
{
    return {};
}

int Column::pixelDistance(double from, double to) const
{
    return boundedPixel((to - from) * pixelsPerUnit, 0);
}

Column::PointIt Column::endOfDenseRow(PointIt row, PointIt end, int y, double top) const
{
    if (!(pixelsPerUnit > 0) || end - row < DenseRow || pixelY((row + DenseRow - 1)->y(), top) != y)
        return row;
    // Step by step, not by halving: the row's values are read next anyway, and
    // a sweep lets the processor fetch them ahead, where probes far down the
    // curve would each wait for memory.
    PointIt point = row + DenseRow;
    while (point != end && pixelY(point->y(), top) <= y)
        ++point;
    return point;
}

// valueToX never decreases (or never increases, on a mirrored scale) with the
// value: the range's ends are the row's extremes, and inside the column when both are.
template <class Scale>
bool Column::addRowSpan(Polyline& line, const PlotPoints& points, PointIt from, PointIt to, int y,
                        const Scale& scale) const
{
    const auto range = valueRange(points, from - points.begin(), to - points.begin());
    if (!range)
        return false;
    const int a = scale.valueToX(range->first);
    const int b = scale.valueToX(range->second);
    const int low = std::min(a, b);
    const int high = std::max(a, b);
    if (low < rect.left() || high > rect.right())
        return false;
    for (const int x : {scale.valueToX(from->x()), low, high, scale.valueToX((to - 1)->x())})
        line.addPoint(x, y);
    return true;
}

template <class Scale>
void Column::drawCurve(QPainter& painter, const PlotCurve& curve, double top, const Scale& scale) const
{
    if (rect.width() < 1)
        return;
    const PlotPoints& points = curve.points;
    auto point = std::lower_bound(points.begin(), points.end(), top,
                                  [](const QPointF& p, double value) { return p.y() < value; });
    if (point == points.end())
        return;
    Polyline line(painter, curve, rect, maxGap);
    // The joined segment from the point before to this one, cut at the page's edge (axis value edge, row y).
    const auto cutAtEdge = [&](double edge, int y) {
        if (point == points.begin())
            return;
        const QPointF previous = *(point - 1);
        const int dy = pixelDistance(previous.y(), point->y());
        if (dy >= 1 && dy < maxGap)
            line.addPoint(scale.valueToX(lineXAtY(previous, *point, edge)), y);
    };
    cutAtEdge(top, rect.top());
    const double bottom = top + (rect.bottom() - rect.top()) / pixelsPerUnit;
    while (point != points.end()) {
        const int y = pixelY(point->y(), top);
        if (y > rect.bottom()) {
            cutAtEdge(bottom, rect.bottom());
            break;
        }
        const PointIt rowEnd = line.mergesRows() ? endOfDenseRow(point, points.end(), y, top) : point;
        if (rowEnd == point) {
            line.addPoint(scale.valueToX(point->x()), y);
            ++point;
            continue;
        }
        if (!addRowSpan(line, points, point, rowEnd, y, scale)) {
            for (; point != rowEnd; ++point)
                line.addPoint(scale.valueToX(point->x()), y);
        }
        point = rowEnd;
    }
    line.finish();
}

namespace Impl {

GridLines LinearColumn::gridLines() const
{
    GridLines lines;
    const int n = settings->major * settings->minor;
    if (n < 2 || rect.width() < 1)
        return lines;
    // The last division takes the remainder.
    const double step = rect.width() / n;
    for (int i = 1; i < n; ++i) {
        const QLine line = verticalLine(int(rect.left() + i * step), rect);
        (i % settings->minor == 0 ? lines.first : lines.second).append(line);
    }
    return lines;
}

int LinearColumn::valueToX(double value) const
{
    return pixelX((value - min) * factor);
}

void LinearColumn::drawCurves(QPainter& painter, double top)
{
    for (const PlotCurve& curve : settings->curves) {
        min = curve.xmin;
        max = curve.xmax;
        factor = rect.width() / (max - min);
        // A range of no width has no scale to draw on.
        if (!std::isfinite(factor))
            continue;
        drawCurve(painter, curve, top, *this);
    }
}

LogarithmicColumn::LogarithmicColumn(const PlotColumn* settings, const QRect& rect)
    : Column(settings, rect), invLogBase(1.0 / std::log(logBase()))
{
    if (!settings->curves.empty()) {
        const PlotCurve& first = settings->curves.front();
        min = std::min(first.xmin, first.xmax);
        max = std::max(first.xmin, first.xmax);
    }
    if (!(min > 0 && max > min && std::isfinite(max))) {
        min = EmptyLogMin;
        max = EmptyLogMax;
    }
    // Differences of logarithms: max / min of a wide range would overflow.
    factor = rect.width() / ((std::log(max) - std::log(min)) * invLogBase);
}

double LogarithmicColumn::logBase() const
{
    const double base = settings->logbase;
    return base > 1 && std::isfinite(base) ? base : DefaultLogBase;
}

GridLines LogarithmicColumn::gridLines() const
{
    GridLines lines;
    if (rect.width() < 1)
        return lines;
    const double base = logBase();
    double start = std::pow(base, std::floor(std::log(min) * invLogBase));
    if (max <= start)
        return lines;
    // A range of many powers puts lines on one pixel: one line a pixel is enough.
    int lastX = rect.left();
    while (start > 0) {
        const double next = start * base;
        const double inc = (next - start) / LogGridSteps;
        for (int i = 0; i < LogGridSteps; ++i) {
            const int x = valueToX(start + i * inc);
            if (x <= rect.left() || x >= rect.right() || x == lastX)
                continue;
            lastX = x;
            (i == 0 ? lines.first : lines.second).append(verticalLine(x, rect));
        }
        start = next;
        if (max <= start)
            break;
    }
    return lines;
}

int LogarithmicColumn::valueToX(double value) const
{
    // Values at or below the range's start stay on the left edge.
    return pixelX((std::log(std::max(min, value)) - std::log(min)) * invLogBase * factor);
}

void LogarithmicColumn::drawCurves(QPainter& painter, double top)
{
    for (const PlotCurve& curve : settings->curves)
        drawCurve(painter, curve, top, *this);
}

} // namespace Impl

Polyline::Polyline(QPainter& painter, const PlotCurve& curve, const QRect& rect, int maxGap)
    : m_painter(painter), m_curve(curve), m_rect(rect), m_step(std::max(1, rect.width())), m_maxGap(maxGap),
      m_rasterTarget(painter.paintEngine() && painter.paintEngine()->type() == QPaintEngine::Raster),
      // Not where every point shows: with dots, or a dash pattern along each pass over a row.
      m_mergeRows(m_rasterTarget && curve.mainPen.style() == Qt::SolidLine && !drawsDots())
{
}

void Polyline::addPoint(int x, int y)
{
    // Outside the column a point may wrap and change pens: such a point is placed as it is.
    const bool inside = x >= m_rect.left() && x <= m_rect.right();
    if (m_row.open && y == m_row.y && inside) {
        addToRow(x);
        return;
    }
    closeRow();
    if (m_mergeRows && inside) {
        openRow(x, y);
        return;
    }
    m_placedRow.reset();
    place(x, y);
}

void Polyline::openRow(int x, int y)
{
    m_row = Row{y, x, x, x, x, true};
}

void Polyline::addToRow(int x)
{
    m_row.low = std::min(m_row.low, x);
    m_row.high = std::max(m_row.high, x);
    m_row.last = x;
}

// Back and forth along one row the line covers low to high, reached from the
// first point and left from the last: so is the row drawn, entered at first,
// stroked once from low to high and left from last. Strokes back and forth
// over it would blend its pixels again and again, at far more cost.
void Polyline::closeRow()
{
    if (!m_row.open)
        return;
    m_row.open = false;
    if (const std::optional<QRect> between = coveredStep()) {
        // Slanted across the column the step would cost more than both spans.
        // Two spans a row apart shade the pixel row between them in two passes,
        // a little lighter than one stroke: that row is filled whole, as a stroke would.
        m_fills[size_t(m_fillCount++)] = *between;
        append(m_row.first, m_row.y, false);
    } else {
        place(m_row.first, m_row.y);
    }
    if (m_row.low != m_row.first)
        append(m_row.low, m_row.y, false);
    if (m_row.high != m_row.low)
        append(m_row.high, m_row.y);
    if (m_row.last != m_row.high)
        append(m_row.last, m_row.y, false);
    m_placedRow = m_row;
}

// The step down from the row above lies in the ink of both rows' spans when
// both its ends lie within both spans: then the pixel row between them.
std::optional<QRect> Polyline::coveredStep() const
{
    if (!m_placedRow || m_placedRow->y + 1 != m_row.y || m_maxGap < 1)
        return std::nullopt;
    const Row& above = *m_placedRow;
    const int low = std::max(above.low, m_row.low);
    const int high = std::min(above.high, m_row.high);
    const auto within = [&](int x) { return x >= low && x <= high; };
    if (above.low == above.high || m_row.low == m_row.high || !within(above.last) || !within(m_row.first))
        return std::nullopt;
    return QRect(low, above.y, high - low, 1);
}

void Polyline::finish()
{
    closeRow();
    flush();
}

bool Polyline::drawsDots() const
{
    return m_curve.dataPointSize > m_curve.mainPen.widthF();
}

void Polyline::place(int x, int y)
{
    if (m_count == 0) {
        startRun(x, y);
        return;
    }
    // A point past a gap starts a run of its own: no stroke, wrapped or not, spans the gap.
    if (y - m_points[size_t(m_count - 1)].y() > m_maxGap) {
        flush();
        startRun(x, y);
        return;
    }
    qint64 shifted = x - m_shift;
    if (shifted > m_rect.right())
        crossEdge(shifted, y, 1);
    else if (shifted < m_rect.left())
        crossEdge(shifted, y, -1);
    append(int(shifted), y);
}

void Polyline::startRun(int x, int y)
{
    m_shift = floorDiv(qint64(x) - m_rect.left(), m_step) * m_step;
    m_points[0] = QPoint(int(x - m_shift), y);
    m_count = 1;
}

void Polyline::crossEdge(qint64& x, int y, int direction)
{
    const int edge = direction > 0 ? m_rect.right() : m_rect.left();
    const int entry = direction > 0 ? m_rect.left() : m_rect.right();
    const auto beyond = [&] { return direction > 0 ? x - m_rect.right() : m_rect.left() - x; };
    while (beyond() > 0) {
        const QPoint last = m_points[size_t(m_count - 1)];
        const QPoint target(int(x), y);
        append(edge, lineYAtX(last, target, edge));
        flush();
        const qint64 crossings = (beyond() + m_step - 1) / m_step;
        const qint64 turns = crossings > MaxDrawnTurns ? crossings : 1;
        const int entryY = lineYAtX(last, target, int(edge + direction * (turns - 1) * m_step));
        m_points[0] = QPoint(entry, entryY);
        m_count = 1;
        m_shift += direction * turns * m_step;
        x -= direction * turns * m_step;
    }
}

void Polyline::append(int x, int y, bool joined)
{
    if (m_count > 0 && y - m_points[size_t(m_count - 1)].y() > m_maxGap) {
        flush();
        m_count = 0;
    }
    m_joined[size_t(m_count)] = joined;
    m_points[size_t(m_count++)] = QPoint(x, y);
    if (m_count == Capacity) {
        // The next run begins where this one ends, so the line stays joined.
        flush();
        m_points[0] = m_points[Capacity - 1];
        m_count = 1;
    }
}

void Polyline::flush()
{
    if (m_count == 0)
        return;
    if (m_shift == 0) {
        m_painter.setPen(m_curve.mainPen);
        stroke();
        for (int i = 0; i < m_fillCount; ++i)
            m_painter.fillRect(m_fills[size_t(i)], m_curve.mainPen.brush());
        if (drawsDots()) {
            m_painter.setPen(m_curve.pointPen);
            m_painter.drawPoints(m_points.data(), m_count);
        }
    } else if (m_curve.wrap) {
        m_painter.setPen(m_curve.wrapPen);
        stroke();
    }
    m_fillCount = 0;
}

void Polyline::stroke()
{
    // The raster engine strokes a wide polyline through a path of all its joins,
    // about eight times slower than the same segments as lines; on screen pixels
    // the two differ by a shade of antialiasing where segments meet. A dash
    // pattern would start again on every segment: dashed runs stay polylines.
    if (!m_rasterTarget || m_painter.pen().style() != Qt::SolidLine) {
        m_painter.drawPolyline(m_points.data(), m_count);
        return;
    }
    // A line of no length would leave a dot where the polyline leaves none.
    std::array<QLine, Capacity - 1> lines;
    int count = 0;
    for (int i = 1; i < m_count; ++i) {
        if (m_joined[size_t(i)] && m_points[size_t(i)] != m_points[size_t(i - 1)])
            lines[size_t(count++)] = QLine(m_points[size_t(i - 1)], m_points[size_t(i)]);
    }
    m_painter.drawLines(lines.data(), count);
}

std::unique_ptr<Column> createColumn(const PlotColumn& column, const QRect& rect)
{
    switch (column.scale) {
    case PlotColumn::Linear:
        return std::make_unique<Impl::LinearColumn>(&column, rect);
    case PlotColumn::Logarithmic:
        return std::make_unique<Impl::LogarithmicColumn>(&column, rect);
    default:
        return nullptr;
    }
}

} // namespace PlotPainter
