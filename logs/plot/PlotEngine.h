#pragma once

#include "logs/plot/PlotSheet.h"

#include <QFont>
#include <QJsonValue>
#include <QObject>
#include <QPen>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <array>
#include <memory>

class QPaintDevice;
class QPagedPaintDevice;
class QPainter;
class QWidget;
struct WellData;

namespace las {
class LasExport;
}

// Lays one log plot out on a stack of equal pages: a header block on top of
// page 0, then a strip in which the main axis (depth or time) runs down at a
// fixed paper scale, split into columns with the axes among them.
// Coordinates are device pixels (96 dpi on screen); document y runs from the
// top of page 0 down through all pages.
class PlotEngine : public QObject {
    Q_OBJECT
public:
    enum LayoutFlag {
        ScaleChanged = 1,
        CurveData = 2,
        ColumnGeometry = 4,
        Pens = 8,
        FontsAndHeader = 16,
        Everything = 0xFFFF,
    };
    enum TextStyleId { WellInfoStyle = 0, CommentStyle, TitleStyle, ColumnHeaderStyle, AxisStyle, TextStyleCount };
    struct TextStyle {
        QFont font;
        int lineSpacing = 0;
        int blockHeight = 0; // AxisStyle: the height of the data strip
    };
    struct Span {
        int x0 = 0;
        int x1 = 0;
    };
    // A strip longer than this many pages shows its last part only.
    static constexpr int MaxPages = 199;

    explicit PlotEngine(const QJsonValue& sheet, QObject* parent = nullptr);
    ~PlotEngine() override;

    // Changes between these lay out once, at the outermost end, with the flags collected.
    void beginUpdate();
    void endUpdate(int flags);

    void setScale(int scale);
    void setSortColumn(int column);
    void invalidateTrack(int trackId);
    void setSettings(const QJsonValue& sheet);
    QJsonValue settings() const;
    // Open to direct edits between beginUpdate and endUpdate.
    PlotSheet& sheet() { return m_sheet; }
    const PlotSheet& sheet() const { return m_sheet; }

    // True when the resolution or page size changed; does not lay out.
    bool setDevice(QPaintDevice* device, bool paged);
    void layout(int flags);

    PlotItemKey hitTest(QPoint p) const;
    QRect itemRect(const PlotItemKey& key) const;
    double valueAt(int y) const;
    QSize totalSize() const;
    QString sortColumnName() const;

    int dpi() const { return m_dpi; }
    QSize pageSize() const { return m_pageSize; }
    int pageCount() const { return m_pageCount; }
    int headerHeight() const { return m_headerHeight; }
    int sortColumn() const { return m_sheet.sort_column; }
    int scale() const { return m_sheet.scale; }
    double startValue() const { return m_start; }
    // The axis units at the top of the data that the page limit leaves out (0: none).
    double cutLength() const;
    // The same for the last render (PDF or printer pages), and as a note for the operator:
    // empty when nothing was left out.
    double renderedCut() const { return m_renderedCut; }
    QString cutNote(double cut) const;
    double endValue() const { return m_end; }
    double pixelsPerUnit() const { return m_pixelsPerUnit; }
    // Axis units between major lines: 20 mm of paper at every scale.
    double majorStep() const;
    // The first document row the last layout may have changed: the pages above
    // it look as they did. 0 after any change but points added to curves.
    int changedFrom() const { return m_changedFrom; }
    const TextStyle& textStyle(int id) const { return m_styles[size_t(id)]; }
    Span mainAxis() const { return m_mainAxis; }
    Span tvdssAxis() const { return m_tvdssAxis; }
    bool tvdssAxisShown() const { return m_tvdssShown; }
    int averageCharWidth() const { return m_averageCharWidth; }
    const QPen& majorPen() const { return m_majorPen; }
    const QPen& minorPen() const { return m_minorPen; }
    const QPen& borderPen() const { return m_borderPen; }

    // Paints page `page` (nothing past the last) with its top-left corner at topLeft.
    void paintPage(QPainter* painter, int page, const QPoint& topLeft) const;
    // Every page onto the device, laid out for it; the screen layout is back
    // afterwards and no changed() is emitted. False when the painter could
    // not begin or end on the device.
    bool render(QPagedPaintDevice* device);
    QString reportTitle() const;
    // All pages as a PDF on the sheet's paper, written whole or not at all; false,
    // with the reason in *error when given, when the file could not be written.
    bool exportPdf(const QString& fileName, QString* error = nullptr);

    // The plot's curves, each with its smoothing, as a LAS export; owned by the caller.
    std::unique_ptr<las::LasExport> createLasExport() const;
    // False, with the system's reason in *error when given, when the file could not be written.
    bool exportLas(const QString& fileName, QString* error = nullptr) const;

signals:
    void changed();

private:
    enum Edge { LeftEdge = 1, RightEdge = 2, TopEdge = 4, BottomEdge = 8 };

    void paintHeader(QPainter& painter, const QRect& page) const;
    void paintCutNotice(QPainter& painter, const QPoint& stripTop) const;
    void paintWellInformation(QPainter& painter, const QRect& block, const WellData& well) const;
    void paintColumnHeaders(QPainter& painter, const QRect& block) const;
    void paintAxisCaptions(QPainter& painter, const QRect& block) const;
    void paintMainAxis(QPainter& painter, const QRect& data, double start) const;
    void paintColumns(QPainter& painter, const QRect& data, double start) const;
    void drawEdges(QPainter& painter, const QRect& rect, int edges) const;
    QRect spanRect(const Span& span, const QRect& area) const;
    int gapPixels() const;

    void layoutPens();
    void layoutFonts();
    void layoutColumns();
    void layoutCurveData();
    void layoutStrip();
    // The least axis value whose drawing changed (-infinity for the whole curve).
    double readCurve(PlotCurve& curve) const;
    // Where the drawing of values from `value` on starts, with room for the widest pen.
    int changedRowOf(double value) const;
    QWidget* parentWidget() const;

    PlotSheet m_sheet;
    QPaintDevice* m_device = nullptr;
    int m_dpi = 0;
    QSize m_pageSize;
    int m_pageCount = 0;
    int m_headerHeight = 0;
    QPen m_majorPen;
    QPen m_minorPen;
    QPen m_borderPen;
    int m_averageCharWidth = 0;
    Span m_mainAxis;
    Span m_tvdssAxis;
    std::array<TextStyle, TextStyleCount> m_styles;
    unsigned m_nesting = 0;
    int m_pending = Everything;
    double m_start = 0;
    double m_dataStart = 0; // where the data would start the strip without the page limit
    double m_renderedCut = 0;
    double m_end = 0;
    double m_pixelsPerUnit = 0;
    bool m_tvdssShown = false;
    double m_changedValue = 0; // the least axis value the last curve reading changed
    int m_changedFrom = 0;
};
