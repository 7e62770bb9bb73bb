#pragma once

#include "logs/plot/PlotSheet.h"

#include <QAbstractScrollArea>
#include <QJsonValue>
#include <QPixmap>

#include <array>

class PlotEngine;
class QMimeData;

// The interactive view of one log plot: its pages stacked in a scroll area
// (the last four painted kept as pixmaps), curves dropped in from the table
// views or dragged between plots, and clicks reported as main-axis values.
class PlotterWidget : public QAbstractScrollArea {
    Q_OBJECT
public:
    // Compact JSON of one curve (PlotCurve::toJson), moved within a view and copied between views.
    static constexpr char CurveMimeType[] = "velmora/PlotCurve";

    PlotterWidget(const QJsonValue& plot, QWidget* parent = nullptr);
    ~PlotterWidget() override;

    PlotEngine* engine() const { return m_engine; }
    PlotItemKey currentKey() const { return m_currentKey; }
    // Viewport position to document position.
    QPoint toDocument(const QPoint& viewportPos) const;

    // The drag payload of a curve of this view; the curve is remembered as the drag's source.
    QMimeData* startCurveDrag(const PlotItemKey& key);
    // Adds or moves the dropped curve; false, nothing changed, for a payload
    // that is no curve or table column of this well, or a place outside every column.
    // source: the widget the drag came from.
    bool dropAt(const QMimeData* data, const QPoint& viewportPos, const QObject* source);

    QSize cachedPixmapSize() const { return m_cache[0].pixmap.size(); }

signals:
    void mainAxisClicked(int id, double value);

public slots:
    void showSettings();
    void removeCurrentCurve();
    void resetPageCache();
    void onEngineChanged();
    void updateScrollBars();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void redrawPages();
    void redrawPagesFrom(int documentY);
    struct CachedPage {
        QPixmap pixmap;
        int page = -1;
    };

    const QPixmap& cachedPage(int page);
    void paintHighlight(QPainter& painter, const PlotItemKey& key, const QColor& color, bool wholeHeader);
    bool namesCurve(const PlotItemKey& key) const;
    QJsonValue droppedCurve(const QMimeData* data, bool sameView, const PlotItemKey& hit) const;

    PlotItemKey m_currentKey;
    PlotItemKey m_dragSourceKey;
    PlotItemKey m_dropTargetKey;
    QPoint m_pressPos;
    double m_devicePixelRatio = 1.0;
    QSize m_cachedPageSize;
    std::array<CachedPage, 4> m_cache;
    int m_cacheCursor = 0;
    int m_cachedPageCount = 0;
    PlotEngine* m_engine;
};
