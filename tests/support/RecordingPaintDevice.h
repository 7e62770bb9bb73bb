/*
 * Captures what QPainter draws without rasterising. RecordingPaintDevice reports a fixed size and
 * resolution through metric() and hands out one RecordingPaintEngine. That engine turns each draw
 * call into a record of its geometry with the current pen, and the font as well for text. Pen and
 * font are tracked from updateState(), so each record carries the state in force when it was
 * drawn. Tests read the public lists and call clear() between paintings.
 */
#pragma once

#include <QLine>
#include <QList>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainterPath>
#include <QPen>
#include <QPolygon>
#include <QRect>
#include <QString>

namespace testsupport {

// What a painter drew, in device coordinates, with the pen it used.
struct RecordedPolyline {
    QPolygon points;
    QPen pen;
};
struct RecordedText {
    QString text;
    QPointF baseline; // start of the text's baseline
    QFont font;
    QPen pen;
};
struct RecordedLine {
    QLine line;
    QPen pen;
};

// A paint engine that keeps every polyline, point, line and text item drawn
// through it, so tests can read positions without rasterising.
class RecordingPaintEngine : public QPaintEngine {
public:
    // Claims every feature, so QPainter passes drawing calls here rather than emulating them
    // through other calls.
    RecordingPaintEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}

    QList<RecordedPolyline> polylines;
    QList<RecordedPolyline> points;
    QList<RecordedLine> lines;
    QList<RecordedText> texts;

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    Type type() const override { return QPaintEngine::User; }
    void updateState(const QPaintEngineState& state) override
    {
        // Only dirty parts are copied; a state change that leaves the pen and font alone keeps the
        // earlier ones.
        if (state.state() & QPaintEngine::DirtyPen)
            m_pen = state.pen();
        if (state.state() & QPaintEngine::DirtyFont)
            m_font = state.font();
    }
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    // Filled shapes (a chart's background) are not kept.
    void drawPath(const QPainterPath&) override {}
    // Points are rounded to integers by toPoint(), e.g. (2.5, 3.4) becomes (3, 3).
    void drawPolygon(const QPointF* p, int n, PolygonDrawMode mode) override
    {
        QPolygon polygon;
        for (int i = 0; i < n; ++i)
            polygon << p[i].toPoint();
        record(polygon, mode);
    }
    void drawPolygon(const QPoint* p, int n, PolygonDrawMode mode) override
    {
        record(QPolygon(QList<QPoint>(p, p + n)), mode);
    }
    void drawPoints(const QPointF* p, int n) override
    {
        QPolygon polygon;
        for (int i = 0; i < n; ++i)
            polygon << p[i].toPoint();
        points.append({polygon, m_pen});
    }
    void drawPoints(const QPoint* p, int n) override { points.append({QPolygon(QList<QPoint>(p, p + n)), m_pen}); }
    void drawLines(const QLineF* l, int n) override
    {
        for (int i = 0; i < n; ++i)
            lines.append({l[i].toLine(), m_pen});
    }
    void drawLines(const QLine* l, int n) override
    {
        for (int i = 0; i < n; ++i)
            lines.append({l[i], m_pen});
    }
    void drawTextItem(const QPointF& p, const QTextItem& item) override { texts.append({item.text(), p, m_font, m_pen}); }

    void clear()
    {
        polylines.clear();
        points.clear();
        lines.clear();
        texts.clear();
    }

private:
    // Only polyline mode is kept; odd-even, winding and convex polygons, which are filled shapes,
    // are dropped.
    void record(const QPolygon& polygon, PolygonDrawMode mode)
    {
        if (mode == PolylineMode)
            polylines.append({polygon, m_pen});
    }

    QPen m_pen;
    QFont m_font;
};

// A paint device of a given size and resolution whose painting is recorded.
class RecordingPaintDevice : public QPaintDevice {
public:
    explicit RecordingPaintDevice(QSize size, int dpi = 96) : m_size(size), m_dpi(dpi) {}
    ~RecordingPaintDevice() override = default;

    // The engine is mutable so that the const paintEngine() can return it for writing.
    RecordingPaintEngine* engine() const { return &m_engine; }
    QPaintEngine* paintEngine() const override { return &m_engine; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
            return m_size.width();
        case PdmHeight:
            return m_size.height();
        case PdmWidthMM:
            // Millimetres from pixels at the given dpi, truncated: 800 pixels at 96 dpi give 211.
            return int(m_size.width() * 25.4 / m_dpi);
        case PdmHeightMM:
            return int(m_size.height() * 25.4 / m_dpi);
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return m_dpi;
        case PdmDepth:
            return 32;
        case PdmNumColors:
            return INT_MAX;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            // The scaled ratio is the scale factor itself, since the device's ratio is 1.
            return int(QPaintDevice::devicePixelRatioFScale());
        }
        // Metrics not listed above read as 0.
        return 0;
    }

private:
    QSize m_size;
    int m_dpi;
    mutable RecordingPaintEngine m_engine;
};

} // namespace testsupport
