/*
 * Lays out a log plot. It turns the sheet settings and the device's resolution and page size into
 * pens, fonts, header block heights, column spans, the strip's value range and a page count, and
 * answers geometry queries such as hit tests, item rectangles and the value at a row. Changes go
 * through beginUpdate and endUpdate, which collect layout flags and run layout once at the
 * outermost end before emitting changed(). layout runs the flagged stages in a fixed order, then
 * always the strip. After a layout of curve data alone, changedFrom gives the first document row
 * that may differ, so callers can repaint less.
 */
#include "logs/plot/PlotEngine.h"

#include "base/ValueText.h"
#include "logs/CurvePoints.h"
#include "project/MwdTable.h"
#include "project/MwdTables.h"
#include "project/SurveyParamNames.h"

#include <QFontMetrics>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>

namespace {

// Screen layouts are measured at 96 pixels per inch; pen widths and paper sizes are scaled from
// this figure.
constexpr int ScreenDpi = 96;
constexpr double MillimetresPerInch = 25.4;
constexpr double MetresPerInch = 0.0254;
// Widths of the main and TVDSS axis spans, counted in average character widths of the axis font; a
// time axis needs room for a date and time label.
constexpr int TimeAxisChars = 13;
constexpr int DepthAxisChars = 9;
constexpr int TvdssAxisChars = 10;
// Header block heights in lines of their own styles; the column header block never has fewer than
// MinColumnHeaderLines lines.
constexpr int WellInfoLines = 6;
constexpr int TitleLines = 2;
constexpr int MinColumnHeaderLines = 3;
// The strip starts on the multiple of five at or before the first data.
constexpr double StartRounding = 5.0;
// With no finite point on any curve the strip runs from 0 to this value.
constexpr double EmptyStripEnd = 1000.0;
// Must match the flags the comment is painted with, so that the height measured here is the height
// drawn.
constexpr int CommentFlags = int(Qt::TextWordWrap) | int(Qt::TextShowMnemonic) | int(Qt::AlignVCenter) | int(Qt::AlignLeft);

// Values of the sheet's sort_column; the paint file keeps the same numbering.
enum SortColumn { TimeAxis = 0, MdAxis = 1, TvdAxis = 2 };

QFont styleFont(const QString& family, int pointSize, int weight)
{
    QFont font(family, pointSize);
    font.setWeight(QFont::Weight(weight));
    return font;
}

// Converts the sheet's paper size to pixels at screen resolution, truncating: A4, 210 × 297 mm,
// gives 210 × 96 / 25.4 = 793.7 → 793 by 1122 pixels.
QSize screenPageSize(int pageSizeId)
{
    const QSizeF mm = QPageSize(QPageSize::PageSizeId(pageSizeId)).size(QPageSize::Millimeter);
    return QSize(int(mm.width() * ScreenDpi / MillimetresPerInch), int(mm.height() * ScreenDpi / MillimetresPerInch));
}

} // namespace

// The parent serves as device only when it is a widget, else m_device stays null. Every stage is
// laid out here directly, outside beginUpdate and endUpdate.
PlotEngine::PlotEngine(const QJsonValue& sheet, QObject* parent) : QObject(parent), m_sheet(PlotSheet::fromJson(sheet))
{
    setDevice(parentWidget(), false);
    layout(Everything);
}

PlotEngine::~PlotEngine() = default;

QWidget* PlotEngine::parentWidget() const
{
    return qobject_cast<QWidget*>(parent());
}

void PlotEngine::beginUpdate()
{
    ++m_nesting;
}

// Flags pile up in m_pending until the outermost call: begin, begin, end(CurveData), end(Pens)
// runs one layout with CurveData | Pens and emits changed() once. An endUpdate without a matching
// beginUpdate acts as the outermost one. m_pending starts as Everything and the constructor's
// layout leaves it so, so the first outermost call lays out every stage.
void PlotEngine::endUpdate(int flags)
{
    m_pending |= flags;
    if (m_nesting > 0 && --m_nesting > 0)
        return;
    // With no flags pending no layout runs, but changed() is still emitted.
    if (m_pending != 0) {
        layout(m_pending);
        m_pending = 0;
    }
    emit changed();
}

void PlotEngine::setScale(int scale)
{
    // The scale is clamped first, so a request past MaxScale that lands on the current scale
    // changes nothing and emits nothing.
    scale = std::clamp(scale, PlotSheet::MinScale, PlotSheet::MaxScale);
    if (scale == m_sheet.scale)
        return;
    m_sheet.scale = scale;
    beginUpdate();
    endUpdate(ScaleChanged);
}

void PlotEngine::setSortColumn(int column)
{
    if (column == m_sheet.sort_column)
        return;
    beginUpdate();
    m_sheet.sort_column = column;
    // Every curve is read again against the new axis column; clearing its record of rows read
    // makes the next read start over.
    for (PlotColumn& c : m_sheet.columns) {
        for (PlotCurve& curve : c.curves) {
            curve.dirty = true;
            curve.rowsRead.forget();
        }
    }
    // Column geometry is redone too, as the axis widths and whether a TVDSS axis shows depend on
    // the sort column.
    endUpdate(CurveData | ColumnGeometry);
}

// Marks only the curves read from that track; when none are, no layout runs and changed() is not
// emitted.
void PlotEngine::invalidateTrack(int trackId)
{
    bool matched = false;
    for (PlotColumn& c : m_sheet.columns) {
        for (PlotCurve& curve : c.curves) {
            if (curve.item.track == trackId) {
                curve.dirty = true;
                matched = true;
            }
        }
    }
    if (!matched)
        return;
    beginUpdate();
    endUpdate(CurveData);
}

// The whole sheet is replaced, so the screen page size is taken again from its paper size;
// setDevice's result is not needed, as Everything is laid out anyway.
void PlotEngine::setSettings(const QJsonValue& sheet)
{
    beginUpdate();
    m_sheet = PlotSheet::fromJson(sheet);
    setDevice(parentWidget(), false);
    endUpdate(Everything);
}

QJsonValue PlotEngine::settings() const
{
    return m_sheet.toJson();
}

// On a paged device the resolution is its vertical physical dpi and the page is the printable area
// inside the page layout's margins. Any other device, or paged == false, gets the sheet's paper at
// screen resolution. The device is kept even when nothing else changes, as font metrics are taken
// on it.
bool PlotEngine::setDevice(QPaintDevice* device, bool paged)
{
    m_device = device;
    int dpi = ScreenDpi;
    QSize size = screenPageSize(m_sheet.pageSize);
    auto* pagedDevice = paged ? dynamic_cast<QPagedPaintDevice*>(device) : nullptr;
    if (pagedDevice) {
        dpi = device->physicalDpiY();
        size = pagedDevice->pageLayout().paintRectPixels(dpi).size();
    }
    if (dpi == m_dpi && size == m_pageSize)
        return false;
    m_dpi = dpi;
    m_pageSize = size;
    return true;
}

// Each stage reads what the earlier ones set: columns need the average character width from the
// fonts, and the strip needs the block heights and the data range.
void PlotEngine::layout(int flags)
{
    // Everything that moves rows on the page; if any of it differs after this layout, every row
    // may have moved.
    const auto geometry = [this] { return std::tuple(m_start, m_pixelsPerUnit, m_headerHeight, m_pageSize); };
    const auto before = geometry();
    const int pagesBefore = m_pageCount;
    // -infinity stands for everything changed, unless layoutCurveData runs: it starts from
    // +infinity and keeps the least value its reads changed.
    m_changedValue = -std::numeric_limits<double>::infinity();
    if (flags & Pens)
        layoutPens();
    if (flags & FontsAndHeader)
        layoutFonts();
    if (flags & ColumnGeometry)
        layoutColumns();
    if (flags & CurveData)
        layoutCurveData();
    layoutStrip();
    // Only a layout of curve data alone that left start, scale, header height and page size as
    // they were can keep the pages above the change; any other layout reports row 0.
    m_changedFrom = flags == CurveData && geometry() == before ? changedRowOf(m_changedValue) : 0;
    // The last of several pages holds the column header block at its foot.
    if (m_pageCount != pagesBefore)
        m_changedFrom = std::min(m_changedFrom, std::max(0, std::min(pagesBefore, m_pageCount) - 1) * m_pageSize.height());
}

// Example: header 300, start 100, 3.78 px per unit, value 150 and a widest pen of 2 px give 300 +
// 50 × 3.78 − 2 − 2 = 485.
int PlotEngine::changedRowOf(double value) const
{
    // Both -infinity and NaN mean the whole document.
    if (!(value > -std::numeric_limits<double>::infinity()))
        return 0;
    double widest = 0;
    for (const PlotColumn& column : m_sheet.columns) {
        for (const PlotCurve& curve : column.curves)
            widest = std::max({widest, curve.mainPen.widthF(), curve.pointPen.widthF()});
    }
    const double row = m_headerHeight + (value - m_start) * m_pixelsPerUnit - widest - 2;
    // A change past the last point (infinity) less a pen of no finite width marks no
    // row: all is painted again.
    if (std::isnan(row))
        return 0;
    // A value before the start clamps to row 0. A value past the end clamps to the document
    // height, as does +infinity when no dirty read changed a point.
    return int(std::clamp(std::floor(row), 0.0, double(totalSize().height())));
}

void PlotEngine::layoutPens()
{
    // Pens keep their paper width at any resolution: a 600 dpi printer gives f = 6.25, so a 1 px
    // screen pen becomes 6.25 device pixels.
    const double f = m_dpi / double(ScreenDpi);
    m_borderPen = m_sheet.border.toQPen(f);
    m_majorPen = m_sheet.majorTicks.toQPen(f);
    m_minorPen = m_sheet.minorTicks.toQPen(f);
    for (PlotColumn& column : m_sheet.columns) {
        for (PlotCurve& curve : column.curves) {
            curve.mainPen = curve.pen.toQPen(f);
            // The wrap pen is dotted, in the curve's colour, at half the main width; the point
            // pen's width is the data point size scaled by the same factor.
            curve.wrapPen = plotQPen(curve.pen.color, curve.mainPen.widthF() * 0.5, Qt::DotLine);
            curve.pointPen = plotQPen(curve.pen.color, f * curve.dataPointSize, Qt::SolidLine);
        }
    }
}

void PlotEngine::layoutFonts()
{
    const QString& family = m_sheet.font;
    m_styles[WellInfoStyle].font = styleFont(family, 9, QFont::Normal);
    m_styles[CommentStyle].font = m_styles[WellInfoStyle].font;
    m_styles[TitleStyle].font = styleFont(family, 12, QFont::Bold);
    m_styles[ColumnHeaderStyle].font = styleFont(family, 10, QFont::Normal);
    m_styles[AxisStyle].font = m_styles[ColumnHeaderStyle].font;
    for (TextStyle& style : m_styles) {
        // Line spacing is measured on the current device, so printer layouts get device-pixel
        // heights. Every block height is cleared here; the column header and axis heights are set
        // again by later stages.
        style.lineSpacing = QFontMetrics(style.font, m_device).lineSpacing();
        style.blockHeight = 0;
    }
    // The axis font's average character width sizes the axis spans in layoutColumns.
    m_averageCharWidth = QFontMetrics(m_styles[AxisStyle].font, m_device).averageCharWidth();
    m_styles[WellInfoStyle].blockHeight = WellInfoLines * m_styles[WellInfoStyle].lineSpacing;
    // An empty comment leaves its block at height 0, which drops it from the header height and
    // from painting.
    if (!m_sheet.comment.isEmpty()) {
        const int margin = m_styles[CommentStyle].lineSpacing;
        // The comment wraps within the page width less one line spacing on each side, and gets
        // that spacing again above and below.
        const QRect area = QRect(QPoint(0, 0), m_pageSize).adjusted(margin, 0, -margin, 0);
        const QRect text = QFontMetrics(m_styles[CommentStyle].font, m_device)
                               .boundingRect(area, CommentFlags, m_sheet.comment);
        m_styles[CommentStyle].blockHeight = text.height() + 2 * margin;
    }
    m_styles[TitleStyle].blockHeight = TitleLines * m_styles[TitleStyle].lineSpacing;
}

void PlotEngine::layoutColumns()
{
    const int sort = m_sheet.sort_column;
    // TVDSS gets its own axis when the strip runs by TVD, or by MD with tvdss_on_md set; by time
    // it is never shown.
    m_tvdssShown = sort == TvdAxis || (sort == MdAxis && m_sheet.tvdss_on_md);
    const int mainWidth = (sort == TimeAxis ? TimeAxisChars : DepthAxisChars) * m_averageCharWidth;
    const int tvdssWidth = m_tvdssShown ? TvdssAxisChars * m_averageCharWidth : 0;
    std::vector<PlotColumn>& columns = m_sheet.columns;
    const int count = int(columns.size());
    // The columns share what the axes leave equally, by integer division; the last column takes
    // the remainder.
    const int columnWidth = count > 0 ? (m_pageSize.width() - mainWidth - tvdssWidth) / count : 0;
    int x = 0;
    // Adjacent spans share their boundary pixel: each starts on the right edge of the one before.
    const auto placeAxes = [&] {
        m_mainAxis = {x, x - 1 + mainWidth};
        if (m_tvdssShown) {
            m_tvdssAxis = {m_mainAxis.x1, m_mainAxis.x1 - 1 + tvdssWidth};
            x = m_tvdssAxis.x1;
        } else {
            m_tvdssAxis = {m_mainAxis.x1, m_mainAxis.x1};
            x = m_mainAxis.x1;
        }
    };
    if (count == 0)
        placeAxes();
    // Example: a 793 px page, 3 columns and a 63 px MD axis without TVDSS give each column (793 −
    // 63) / 3 = 243. Column 0 spans 0–242, the main axis 242–304 with an empty TVDSS span at 304,
    // and column 1 spans 304–546. Column 2 spans 546–788, widened to 792.
    for (int i = 0; i < count; ++i) {
        // The axes stand before the second column, or before the only one.
        if (count < 2 || i == 1)
            placeAxes();
        columns[size_t(i)].left = x;
        x = x - 1 + columnWidth;
        columns[size_t(i)].right = x;
    }
    if (count > 0)
        columns.back().right = m_pageSize.width() - 1;
}

// Rows added to the table (appended, or sorted in among the others) add their
// points, each at its place on the axis, to those read before; any other
// change reads the whole column again.
double PlotEngine::readCurve(PlotCurve& curve) const
{
    // Cleared first: the curve counts as read whatever the outcome.
    curve.dirty = false;
    // A window of 0 when filtering is off.
    const int window = curve.filter ? curve.filterNum : 0;
    MwdTables* tables = MwdTables::instance();
    const MwdTable* table = tables ? tables->table(curve.item.track) : nullptr;
    const std::optional<std::vector<RowRun>> added = curve.rowsRead.newRows(table);
    const double xmin = curve.xmin;
    const double xmax = curve.xmax;
    // Index of the first point the append changed; it stays empty after a full read.
    std::optional<qint64> changed;
    if (added) {
        const AddedCurvePoints addedPoints(curve.item, sortColumnName(), *added);
        changed = curve.appendRawData(addedPoints.points(), window,
                                      [&](qsizetype i) { return addedPoints.equalsAfter(i); });
    } else {
        curve.setRawData(curvePoints(curve.item, sortColumnName()), window);
    }
    // Recorded after reading, so the next call compares the table with its state now.
    curve.rowsRead.remember(table);
    // The line reaches each changed point from the point before it; a new range redraws it all.
    if (!changed || *changed == 0 || xmin != curve.xmin || xmax != curve.xmax)
        return -std::numeric_limits<double>::infinity();
    // Example: 10 points with index 7 changed first: the segment from point 6 is redrawn, so point
    // 6's axis value is returned. An index at or past the end means no point changed, and
    // +infinity marks no row.
    return *changed >= curve.points.size() ? std::numeric_limits<double>::infinity() : curve.points[*changed - 1].y();
}

void PlotEngine::layoutCurveData()
{
    // One line above and below plus two per curve: a column with four curves needs 2 × 4 + 1 = 9
    // lines, more than the minimum of 3.
    qint64 lines = MinColumnHeaderLines;
    for (const PlotColumn& column : m_sheet.columns)
        lines = std::max(lines, 2 * qint64(column.curves.size()) + 1);
    m_styles[ColumnHeaderStyle].blockHeight = int(m_styles[ColumnHeaderStyle].lineSpacing * lines);

    bool any = false;
    double first = 0;
    double last = 0;
    // +infinity is the neutral start for the minimum; with no dirty curve it stays there, and
    // changedRowOf maps it to the document's end.
    m_changedValue = std::numeric_limits<double>::infinity();
    for (PlotColumn& column : m_sheet.columns) {
        for (PlotCurve& curve : column.curves) {
            if (curve.dirty)
                m_changedValue = std::min(m_changedValue, readCurve(curve));
            // Points ascend by the axis value (as the painter's search needs them too): the
            // first and the last finite ones are the curve's ends. Reads leave damaged rows
            // out; points handed in otherwise may still hold an axis value that is no
            // number, which has no place on the strip.
            const auto finite = [](const QPointF& p) { return std::isfinite(p.y()); };
            const auto front = std::find_if(curve.points.cbegin(), curve.points.cend(), finite);
            if (front == curve.points.cend())
                continue;
            const double back = std::find_if(curve.points.crbegin(), curve.points.crend(), finite)->y();
            first = any ? std::min(first, front->y()) : front->y();
            last = any ? std::max(last, back) : back;
            any = true;
        }
    }
    if (any && !(last > first)) {
        // Rows all at one depth or time: the strip stands around it, with the labels
        // of a major line at least above and below it.
        first -= majorStep();
        last += majorStep();
    }
    if (any) {
        // The start is rounded down to a multiple of five, so first data at 1234.7 starts the
        // strip at 1230; the end is not rounded.
        m_start = std::floor(first / StartRounding) * StartRounding;
        m_end = last;
    } else {
        m_start = 0;
        m_end = EmptyStripEnd;
    }
    // Kept because the page limit in layoutStrip may move m_start; cutLength then tells how much
    // was cut.
    m_dataStart = m_start;
}

void PlotEngine::layoutStrip()
{
    m_headerHeight = 0;
    // Sums the header blocks from well information down to the column headers, in enum order; a
    // zero-height block, such as an empty comment, takes no shared row.
    for (int block = WellInfoStyle; block <= ColumnHeaderStyle; ++block) {
        if (m_styles[size_t(block)].blockHeight != 0)
            m_headerHeight += m_styles[size_t(block)].blockHeight - 1; // blocks share their border row
    }
    // Pixels per axis unit at a paper scale of 1:scale: at 96 dpi and 1:500, 96 / (500 × 0.0254) =
    // 7.56 px per metre.
    m_pixelsPerUnit = m_dpi / (m_sheet.scale * MetresPerInch);
    // At least 1, so an empty page size can't divide by zero below.
    const int pageHeight = std::max(1, m_pageSize.height());
    double length = (m_end - m_start) * m_pixelsPerUnit;
    const double limit = double(pageHeight) * MaxPages;
    // A strip longer than MaxPages page heights keeps its end and loses its top: m_start moves
    // down, and cutLength reports the difference.
    if (length > limit) {
        length = limit;
        m_start = m_end - limit / m_pixelsPerUnit;
    }
    m_styles[AxisStyle].blockHeight = int(length);
    const qint64 total = qint64(m_styles[AxisStyle].blockHeight) + m_headerHeight;
    // The last of several pages repeats the column header block at its foot.
    const qint64 printed = total <= pageHeight ? total : total + m_styles[ColumnHeaderStyle].blockHeight;
    // Pages round up: a 2440 px strip under a 300 px header on 1122 px pages, with a 60 px
    // repeated header block, needs ceil(2800 / 1122) = 3 pages.
    m_pageCount = int((printed + pageHeight - 1) / pageHeight);
}

PlotItemKey PlotEngine::hitTest(QPoint p) const
{
    // blockTop is the top row of the column header block on page 0; anything at or above it, in
    // the well, comment or title blocks, hits nothing.
    const int blockTop = m_headerHeight - m_styles[ColumnHeaderStyle].blockHeight;
    if (p.y() <= blockTop)
        return {};
    const auto column = std::find_if(m_sheet.columns.begin(), m_sheet.columns.end(),
                                     [&](const PlotColumn& c) { return c.left < p.x() && p.x() < c.right; });
    if (column == m_sheet.columns.end())
        return {};
    const PlotItemKey columnKey{size_t(column - m_sheet.columns.begin()), PlotItemKey::None};
    // On or below the header's last row only the column is hit.
    if (p.y() >= m_headerHeight)
        return columnKey;
    const int h = m_styles[ColumnHeaderStyle].lineSpacing;
    // Curve rows are two lines tall, starting half a line below the block top, as in itemRect.
    // Example: line spacing 16, block top 200 and y 250 give d = 250 − 8 − 200 = 42, so curve 42 /
    // 32 = 1.
    const int d = p.y() - h / 2 - blockTop;
    if (d < 1 || h <= 0)
        return columnKey;
    const size_t curve = size_t(d / (2 * h));
    // A row past the column's last curve falls back to the column itself.
    return curve < column->curves.size() ? PlotItemKey{columnKey.column, curve} : columnKey;
}

// An unknown column gives an empty rectangle; a curve index past the column's curves gives the
// column's whole header cell.
QRect PlotEngine::itemRect(const PlotItemKey& key) const
{
    if (key.column >= m_sheet.columns.size())
        return {};
    const PlotColumn& column = m_sheet.columns[key.column];
    const int h = m_styles[ColumnHeaderStyle].lineSpacing;
    QRect rect(QPoint(column.left, m_headerHeight - m_styles[ColumnHeaderStyle].blockHeight),
               QPoint(column.right, m_headerHeight));
    if (key.curve < column.curves.size()) {
        // Curve 1 at line spacing 16, with the block at 200, gets top 200 + 8 + 32 = 240 and
        // height 32: the same row hitTest maps to that curve.
        rect.setTop(rect.top() + h / 2 + 2 * h * int(key.curve));
        rect.setHeight(2 * h);
    }
    return rect;
}

// Inverse of the row mapping: header 300, start 100, 3.78 px per unit and y 678 give 100 + 378 /
// 3.78 = 200. Rows in the header give values before the start.
double PlotEngine::valueAt(int y) const
{
    return (y - m_headerHeight) / m_pixelsPerUnit + m_start;
}

// Zero when the page limit cut nothing, as m_start then equals m_dataStart.
double PlotEngine::cutLength() const
{
    return std::max(0.0, m_start - m_dataStart);
}

QString PlotEngine::cutNote(double cut) const
{
    // No note for a cut of zero, a negative cut or NaN.
    if (!(cut > 0))
        return {};
    // Beyond 1e15 in powers of ten: a cut at 1.7e308 m once printed 309 digits.
    if (m_sheet.sort_column == TimeAxis)
        return tr("first %1 h not drawn: page limit").arg(valueToText(cut / 3600, 1));
    return tr("first %1 m not drawn: page limit").arg(valueToText(std::ceil(cut), 0));
}

// The document's size: all pages stacked, each as tall as the page.
QSize PlotEngine::totalSize() const
{
    return QSize(m_pageSize.width(), m_pageSize.height() * m_pageCount);
}

// The table column the curve points are placed by, taken from the sort column.
QString PlotEngine::sortColumnName() const
{
    return systemColumnName(m_sheet.sort_column);
}
