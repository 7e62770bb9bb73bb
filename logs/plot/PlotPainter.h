#pragma once

#include "logs/plot/PlotPoints.h"

#include <QLine>
#include <QList>
#include <QPoint>
#include <QRect>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <optional>
#include <utility>

class QPainter;
struct PlotColumn;
struct PlotCurve;

// Draws one column of one page of a log plot: its value grid and its curves,
// clipped to the page's window on the main axis, broken at gaps in the data
// and wrapped back into the column where a value runs past the scale.
namespace PlotPainter {

using GridLines = std::pair<QList<QLine>, QList<QLine>>; // major, minor

inline constexpr double PixelLimit = double(1 << 29);

// A pixel position or size from any double, however wild (a foreign NULL,
// 1e300, infinity), truncated and kept where int sums stay safe. Inline: a
// page of a dense plot asks this twice for each of its points.
inline int boundedPixel(double pixels, double ifNotANumber = 0)
{
    if (std::isnan(pixels))
        pixels = ifNotANumber;
    return int(std::clamp(pixels, -PixelLimit, PixelLimit));
}

class Polyline;

class Column {
public:
    Column(const PlotColumn* settings, const QRect& rect);
    virtual ~Column() = default;
    Column(const Column&) = delete;
    Column& operator=(const Column&) = delete;

    virtual GridLines gridLines() const;
    virtual int valueToX(double value) const = 0;
    // top: the main-axis value at the top edge of rect.
    virtual void drawCurves(QPainter& painter, double top) = 0;

    int maxGap = 1;            // pixels along the main axis still joined by a line
    double pixelsPerUnit = 1.0; // of the main axis
    const PlotColumn* settings;
    QRect rect;

protected:
    // The x of a value at this many pixels from the left edge, kept where int arithmetic stays safe.
    int pixelX(double offset) const { return boundedPixel(rect.left() + offset, rect.left()); }
    // The curve's points from the page's top down to the first one below it.
    // Scale: the final column type, so that its valueToX is not a virtual call per point.
    template <class Scale>
    void drawCurve(QPainter& painter, const PlotCurve& curve, double top, const Scale& scale) const;

private:
    using PointIt = PlotPoints::const_iterator;

    // Inline: a dense page asks this for each of its points.
    int pixelY(double axisValue, double top) const
    {
        // A point without a place on the axis lies below every page.
        return boundedPixel((axisValue - top) * pixelsPerUnit + rect.top(), PixelLimit);
    }
    int pixelDistance(double from, double to) const;
    // The end of pixel row y, which starts at `row`, when many points share it; else `row`.
    PointIt endOfDenseRow(PointIt row, PointIt end, int y, double top) const;
    // The row's first, extreme and last points, which draw its points' span;
    // false where a point lies off the scale or has no value, and must be placed as it is.
    template <class Scale>
    bool addRowSpan(Polyline& line, const PlotPoints& points, PointIt from, PointIt to, int y,
                    const Scale& scale) const;
};

namespace Impl {

class LinearColumn final : public Column {
public:
    using Column::Column;
    GridLines gridLines() const override;
    int valueToX(double value) const override;
    void drawCurves(QPainter& painter, double top) override;

    double min = 0;
    double max = 0;
    double factor = 0; // pixels per value unit
};

class LogarithmicColumn final : public Column {
public:
    LogarithmicColumn(const PlotColumn* settings, const QRect& rect);
    GridLines gridLines() const override;
    int valueToX(double value) const override;
    void drawCurves(QPainter& painter, double top) override;

    double min = 0;
    double max = 0;
    double factor = 0; // pixels per power of the log base
    double invLogBase = 0;

private:
    double logBase() const;
};

} // namespace Impl

// One curve's run of joined points, wrapped into the column: a run that lies
// right or left of the scale is drawn shifted back by whole column widths.
// On a raster device, points that share a pixel row inside the column are
// drawn as that row's span: the same pixels, however dense the curve.
class Polyline {
public:
    static constexpr int Capacity = 32;

    Polyline(QPainter& painter, const PlotCurve& curve, const QRect& rect, int maxGap);
    void addPoint(int x, int y);
    // Whether points sharing a pixel row are drawn as the row's span.
    bool mergesRows() const { return m_mergeRows; }
    // Draws what is still held.
    void finish();

private:
    // The points of one pixel row inside the column: its first, extremes and last.
    struct Row {
        int y = 0;
        int first = 0;
        int low = 0;
        int high = 0;
        int last = 0;
        bool open = false;
    };

    void place(int x, int y);
    void openRow(int x, int y);
    void addToRow(int x);
    void closeRow();
    std::optional<QRect> coveredStep() const;
    void flush();
    bool drawsDots() const;
    void startRun(int x, int y);
    // joined: drawn from the point before; a raster run may step without a stroke.
    void append(int x, int y, bool joined = true);
    // Carries the line from the last point over the right (direction 1) or left (-1) edge.
    void crossEdge(qint64& x, int y, int direction);
    // The run as a polyline, or as its segments where that looks the same and is faster.
    void stroke();

    QPainter& m_painter;
    const PlotCurve& m_curve;
    QRect m_rect;
    int m_step; // the wrap step: the column's width
    int m_maxGap;
    bool m_rasterTarget;
    bool m_mergeRows;
    Row m_row;
    std::optional<Row> m_placedRow; // the row placed last, while nothing came after it
    qint64 m_shift = 0;
    std::array<QPoint, Capacity> m_points;
    std::array<bool, Capacity> m_joined{};
    std::array<QRect, Capacity> m_fills; // pixel rows between spans, filled at the next flush
    int m_fillCount = 0;
    int m_count = 0;
};

// A painter for a linear or logarithmic column; none for any other scale.
std::unique_ptr<Column> createColumn(const PlotColumn& column, const QRect& rect);

} // namespace PlotPainter
