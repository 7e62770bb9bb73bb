#pragma once

#include "plot2d/PlotAxis.h"
#include "plot2d/PlotObject.h"

#include <QLineF>
#include <QList>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QWidget>

#include <cstdint>
#include <vector>

namespace mwdplot {

// Plots polylines, circles and lines in value units over two axes kept at the
// same scale, so that shapes are not distorted. The operator pans (drag),
// zooms (wheel, Ctrl-drag rectangle), picks a vertex, drags name labels and
// measures distances (Shift-drag, or drag an end of the measuring line once it is
// drawn). A label or a line's end is taken by a press, for a drag; a click on one
// that lies on a vertex picks the vertex.
class Plot2DWidget : public QWidget {
    Q_OBJECT
public:
    enum MouseMode { NoMode = 0, Pan = 1, ZoomRect = 2, LabelDrag = 3, Measure = 4 };
    enum Selection { NoSelection = 0, LabelSelected = 1, PointSelected = 2, FirstEndHeld = 3, SecondEndHeld = 4 };

    Plot2DWidget(QWidget* parent, uint32_t xPosition, uint32_t yPosition);
    ~Plot2DWidget() override;

    // Appends a copy; a label anchor is resolved against the copy's points. No repaint.
    void addObject(const PlotObject& object);
    // No repaint.
    void clearObjects();
    const std::vector<PlotObject>& objects() const { return m_objects; }

    // Before the first paint the range waits for it; afterwards both axes take the
    // scale that shows all of r, centred on it. A rectangle that is not finite, has
    // a negative side or no area at all on both sides is ignored.
    void setVisibleRect(const QRectF& r);
    QRectF visibleRect() const;
    // Shows every polyline point with an eighth of the extent as margin.
    void zoomToFit();
    void setScale(double pixelsPerUnit);
    double scale() const { return m_xAxis.scale; }

    // A companion point shown with a selected data point; (0, 0) is none.
    void setMarker(QPointF marker);
    QPointF marker() const { return m_marker; }
    void selectPoint(QPointF point);
    Selection selection() const { return m_selection; }
    QPointF selectedPoint() const { return m_selectedPoint; }
    PlotObject::id_t selectedId() const { return m_selectedId; }
    QLineF measureLine() const { return m_measureLine; }

    QList<QPointF> toPixels(const QList<QPointF>& points) const;
    QPointF toPixel(QPointF value) const;
    QPointF toValue(QPointF pixel) const;
    const PlotAxis& xAxis() const { return m_xAxis; }
    const PlotAxis& yAxis() const { return m_yAxis; }
    void setAxisTitles(const QString& xTitle, const QString& yTitle);
    // Makes the vertical axis grow downwards (as depth does).
    void setVerticalInverted(bool inverted);
    QRect plotArea() const { return m_plotArea; }

signals:
    // The operator picked a vertex of a polyline.
    void curveClicked(PlotObject::id_t id, QPointF pnt);
    // The operator moved or zoomed the view, or moved a label: once at the end of
    // each drag and for each wheel step, not while a drag goes on.
    void viewChanged();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void setBothScales(double scale);
    bool pressOnLabel(QPoint position);
    bool measureLineShown() const;
    bool pressOnMeasureEnd(QPointF value);
    // Selects the polyline vertex within reach of the value and tells it; false when none is.
    bool pickVertex(QPointF value);
    void dragLabel(QPoint position);
    PlotObject* findObject(PlotObject::id_t id);

    void drawObjects(QPainter& painter) const;
    void drawLabels(QPainter& painter);
    void drawSelection(QPainter& painter) const;
    void drawZoomRect(QPainter& painter) const;
    void drawMeasureLine(QPainter& painter) const;
    void drawLegend(QPainter& painter) const;

    PlotAxis m_xAxis;
    PlotAxis m_yAxis;
    std::vector<PlotObject> m_objects;
    QLineF m_measureLine;
    MouseMode m_mouseMode = NoMode;
    QPoint m_pressPos; // a label drag keeps the grab offset here
    QPoint m_lastPos;
    bool m_dragged = false; // the mouse moved since the press
    bool m_clickPicks = false; // the press took a label or a line's end: a click picks the vertex under it
    Selection m_selection = NoSelection;
    PlotObject::id_t m_selectedId {-1, -1};
    QPointF m_selectedPoint;
    QPointF m_marker;
    bool m_initialized = false;
    QRectF m_pendingRect;
    QRect m_plotArea;
};

} // namespace mwdplot
