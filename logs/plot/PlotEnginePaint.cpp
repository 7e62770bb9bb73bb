/*
 * Paints the laid-out plot and sends it to paged devices. paintPage draws one page at an offset:
 * page 0 holds the header blocks and the strip's top, later pages continue the strip from the
 * value their top row maps to, and the last of several repeats the column headers at its foot.
 * Each page's strip draws the axes, then each column's grid and curves through a PlotPainter
 * column object. render lays out for a paged device, paints every page, then lays out for the
 * screen again; exportPdf does this on a PDF writer. Painting reads only the state the last layout
 * left.
 */
#include "base/NullValue.h"
#include "base/PdfFileWrite.h"
#include "logs/plot/PlotEngine.h"
#include "logs/plot/PlotPainter.h"
#include "project/MwdDatabase.h"
#include "project/MwdSurveys.h"
#include "project/MwdWell.h"
#include "wellpath/wpSurveyTrack.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>
#include <cmath>

namespace {

// Must keep the numbering of the enum in PlotEngine.cpp, as both read sort_column.
enum SortColumn { TimeAxis = 0, MdAxis = 1, TvdAxis = 2 };

constexpr int Centred = int(Qt::AlignHCenter) | int(Qt::AlignVCenter);
constexpr int Single = int(Qt::TextSingleLine);
constexpr int Unclipped = int(Qt::TextDontClip);
// The same flags as the layout's comment measurement, so the drawn text fills the block measured
// for it.
constexpr int CommentFlags = int(Qt::TextWordWrap) | int(Qt::TextShowMnemonic) | int(Qt::AlignVCenter) | int(Qt::AlignLeft);
constexpr double MillimetresPerInch = 25.4;
// 20 mm of paper between major lines at every scale: scale / 100 × 2 axis units.
constexpr double MajorStepPerScale = 2.0 / 100.0;
// Four minor intervals per major step, so three minor lines lie between two major ones.
constexpr int MinorPerMajor = 4;
// The logo takes this part of the well information block's width.
constexpr double LogoWidthDivisor = 3.7;
// Seconds since the epoch that QDateTime can still show (about ±30 million years).
constexpr double TimeLimit = 1e15;
// Left 20 mm; top, right and bottom 10 mm each, in QMarginsF's left, top, right, bottom order.
const QMarginsF PdfMargins(20, 10, 10, 10); // mm

// A plot painted with no project open has an empty header and no TVDSS labels.
WellData wellData()
{
    const MwdWell* well = MwdDatabase::instance()->well();
    return well ? well->data : WellData();
}

// Null with no well open; the MD axis then shows no TVDSS labels.
wpSurveyTrack* reportTrack()
{
    MwdWell* well = MwdDatabase::instance()->well();
    return well ? well->surveys().systemTrack(MwdSurveys::Report) : nullptr;
}

// Six significant digits: 1234567 prints as 1.23457e+06, and 1500 as 1500.
QString axisNumber(double value)
{
    return QString::number(value, 'g', 6);
}

// The decimals of the major step, so that TVDSS labels read like the main axis.
int stepDecimals(double step)
{
    // Counts how often the step must be multiplied by ten to become whole, up to six times: 0.25
    // gives 2 and 10 gives 0. The tolerance is relative, so binary rounding in values like 0.1 ×
    // 10 doesn't count as a fraction.
    constexpr int MostDecimals = 6;
    int decimals = 0;
    for (double scaled = step; decimals < MostDecimals; scaled *= 10, ++decimals) {
        if (std::abs(scaled - std::round(scaled)) < 1e-9 * std::max(1.0, std::abs(scaled)))
            break;
    }
    return decimals;
}

QString roundedNumber(double value, int decimals)
{
    const double factor = std::pow(10.0, decimals);
    const double rounded = std::round(value * factor) / factor;
    // Example: −0.004 at two decimals rounds to −0, which is replaced by 0.0 and prints as 0.00.
    return QString::number(rounded == 0 ? 0.0 : rounded, 'f', decimals); // no "-0"
}

QString timeLabel(double seconds)
{
    // Clamped so that huge values stay within qint64; NaN and infinities show the epoch. The label
    // has two lines, day and month over the time, in local time.
    const qint64 time = std::isfinite(seconds) ? qint64(std::clamp(seconds, -TimeLimit, TimeLimit)) : 0;
    return QDateTime::fromSecsSinceEpoch(time).toString(QStringLiteral("dd MMM\nHH:mm:ss"));
}

} // namespace

QString PlotEngine::reportTitle() const
{
    const QString scale = QString::number(m_sheet.scale);
    switch (m_sheet.sort_column) {
    case MdAxis:
        return QStringLiteral("Measured Depth Report 1:") + scale;
    case TvdAxis:
        return QStringLiteral("Vertical Depth Report 1:") + scale;
    case TimeAxis:
        return QStringLiteral("Time Based Report 1:") + scale;
    default:
        // An unknown sort column gives a title with Unsorted in quotes.
        return QStringLiteral("'%1' Based Report 1:%2").arg(QStringLiteral("Unsorted"), scale);
    }
}

void PlotEngine::paintPage(QPainter* painter, int page, const QPoint& topLeft) const
{
    // Pages out of range paint nothing and leave the painter untouched.
    if (page < 0 || page >= m_pageCount)
        return;
    // The axis clip and pens stay with this page; the caller's painter comes back as it was.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter->setRenderHint(QPainter::TextAntialiasing, true);
    const QRect pageRect(topLeft, m_pageSize);
    drawEdges(*painter, pageRect, LeftEdge);
    QRect data = pageRect;
    // Page 0 draws the header and the strip from its first value; a plot of one page also closes
    // the strip with a bottom edge.
    if (page == 0) {
        paintHeader(*painter, pageRect);
        data.setTop(pageRect.top() + m_headerHeight);
        paintColumns(*painter, data, m_start);
        if (m_pageCount == 1)
            drawEdges(*painter, data, BottomEdge);
        paintCutNotice(*painter, data.topLeft());
    } else {
        // The last of several pages gives its foot to the repeated column headers and ends the
        // strip above them.
        if (page == m_pageCount - 1) {
            const int height = m_styles[ColumnHeaderStyle].blockHeight;
            const QRect block(pageRect.left(), pageRect.bottom() - height, pageRect.width(), height);
            paintColumnHeaders(*painter, block);
            data.setBottom(block.top());
        }
        // Later pages start at the value of document row page × page height. Example: header 300,
        // page height 1122, 3.78 px per unit and start 100 give page 1 a start of 100 + 822 / 3.78
        // = 317.46.
        paintColumns(*painter, data, m_start + (double(m_pageSize.height()) * page - m_headerHeight) / m_pixelsPerUnit);
    }
    painter->restore();
}

// Draws the chosen sides of rect with the border pen, leaving that pen set on the painter.
void PlotEngine::drawEdges(QPainter& painter, const QRect& rect, int edges) const
{
    painter.setPen(m_borderPen);
    if (edges & LeftEdge)
        painter.drawLine(rect.topLeft(), rect.bottomLeft());
    if (edges & RightEdge)
        painter.drawLine(rect.topRight(), rect.bottomRight());
    if (edges & TopEdge)
        painter.drawLine(rect.topLeft(), rect.topRight());
    if (edges & BottomEdge)
        painter.drawLine(rect.bottomLeft(), rect.bottomRight());
}

// Span x values are relative to the area's left; the rectangle takes the area's full height.
QRect PlotEngine::spanRect(const Span& span, const QRect& area) const
{
    return QRect(QPoint(area.left() + span.x0, area.top()), QPoint(area.left() + span.x1, area.bottom()));
}

void PlotEngine::paintHeader(QPainter& painter, const QRect& page) const
{
    // Each block starts on the bottom row of the one above: they share the border.
    const auto block = [&](int top, int style) {
        return QRect(page.left(), top, page.width(), m_styles[size_t(style)].blockHeight);
    };
    // The well information block always comes first, at the page top; the comment block follows
    // only when it has height.
    QRect rect = block(page.top(), WellInfoStyle);
    paintWellInformation(painter, rect, wellData());

    if (m_styles[CommentStyle].blockHeight != 0) {
        rect = block(rect.bottom(), CommentStyle);
        drawEdges(painter, rect, TopEdge | RightEdge);
        const int margin = m_styles[CommentStyle].lineSpacing;
        painter.setFont(m_styles[CommentStyle].font);
        painter.drawText(rect.adjusted(margin, 0, -margin, 0), CommentFlags, m_sheet.comment);
    }

    rect = block(rect.bottom(), TitleStyle);
    drawEdges(painter, rect, TopEdge | RightEdge);
    painter.setFont(m_styles[TitleStyle].font);
    painter.drawText(rect, Centred | Single | Unclipped, reportTitle());

    // The column header block ends on row m_headerHeight, the strip's first row, which the two
    // share as a border.
    paintColumnHeaders(painter, block(rect.bottom(), ColumnHeaderStyle));
}

void PlotEngine::paintWellInformation(QPainter& painter, const QRect& block, const WellData& well) const
{
    drawEdges(painter, block, TopEdge | RightEdge);
    // Half a line of margin frames the logo, which takes the left 1 / 3.7 of the block's width.
    const int m = m_styles[WellInfoStyle].lineSpacing / 2;
    well.drawLogo(painter, QRectF(block.left() + m, block.top() + m, block.width() / LogoWidthDivisor, block.height() - 2 * m));

    QFont bold = m_styles[WellInfoStyle].font;
    bold.setWeight(QFont::Bold);
    painter.setFont(bold);
    // Labels stand right-aligned in the left half and values left-aligned half a line to the right
    // of it, both centred vertically.
    const QRect labels(block.left(), block.top(), block.width() / 2, block.height());
    painter.drawText(labels, int(Qt::AlignRight) | int(Qt::AlignVCenter) | Unclipped,
                     tr("Customer:\nField:\nPad:\nWell:\nAltitude:"));

    painter.setFont(m_styles[WellInfoStyle].font);
    const QRect values(QPoint(labels.right() + m, block.top()), block.bottomRight());
    // The altitude is printed with two decimals in a field of five characters.
    painter.drawText(values, int(Qt::AlignLeft) | int(Qt::AlignVCenter) | Unclipped,
                     tr("%1\n%2\n%3\n%4\n%5m")
                         .arg(well.customer, well.field, well.pad, well.name,
                              QStringLiteral("%1").arg(well.altitude, 5, 'f', 2)));
}

void PlotEngine::paintColumnHeaders(QPainter& painter, const QRect& block) const
{
    painter.setFont(m_styles[ColumnHeaderStyle].font);
    const int h = m_styles[ColumnHeaderStyle].lineSpacing;
    for (const PlotColumn& column : m_sheet.columns) {
        const QRect columnRect = spanRect({column.left, column.right}, block);
        // Each curve's cell is one line tall, starting one line below the block top and half a
        // line in from the column edges, and the next one is two lines lower. Each cell lies
        // inside the row that hitTest and itemRect give for its curve.
        QRect cell = columnRect.adjusted(h / 2, h, -h / 2, 0);
        cell.setHeight(h);
        for (const PlotCurve& curve : column.curves) {
            painter.setPen(curve.mainPen);
            // The range ends go left and right and the LAS name and unit in the middle, all in the
            // curve's pen, which also underlines them.
            painter.drawText(cell, int(Qt::AlignRight) | int(Qt::AlignTop) | Single | Unclipped, axisNumber(curve.xmax));
            painter.drawText(cell, int(Qt::AlignLeft) | int(Qt::AlignTop) | Single | Unclipped, axisNumber(curve.xmin));
            painter.drawText(cell, int(Qt::AlignHCenter) | int(Qt::AlignTop) | Single | Unclipped,
                             curve.item.las_name + u'.' + curve.item.las_unit);
            painter.drawLine(cell.bottomLeft(), cell.bottomRight());
            cell.translate(0, 2 * h);
        }
        drawEdges(painter, columnRect, RightEdge);
    }
    paintAxisCaptions(painter, block);
    // Top, bottom and right edges frame the whole block; the left edge comes from the page.
    drawEdges(painter, block, TopEdge | BottomEdge | RightEdge);
}

void PlotEngine::paintAxisCaptions(QPainter& painter, const QRect& block) const
{
    // Captions are centred in the axis spans over the block's full height; an unknown sort column
    // gets none.
    const QRect main = spanRect(m_mainAxis, block);
    const QRect tvdss = spanRect(m_tvdssAxis, block);
    drawEdges(painter, main, RightEdge);
    const auto caption = [&](const QRect& rect, const QString& text) { painter.drawText(rect, Centred, text); };
    switch (m_sheet.sort_column) {
    case TimeAxis:
        caption(main, tr("Date\ntime"));
        break;
    case MdAxis:
        caption(main, tr("MD\nm"));
        break;
    case TvdAxis:
        caption(main, tr("TVD\nm"));
        break;
    default:
        break;
    }
    if (m_tvdssShown) {
        caption(tvdss, tr("TVDSS\nm"));
        drawEdges(painter, tvdss, RightEdge);
    }
}

double PlotEngine::majorStep() const
{
    // A scale of 1:500 gives 500 × 0.02 = 10 axis units.
    return m_sheet.scale * MajorStepPerScale;
}

void PlotEngine::paintMainAxis(QPainter& painter, const QRect& data, double start) const
{
    // Example: at 1:500 there is a major line every 10 m and a minor one every 2.5 m; start is the
    // value at data's top row.
    const double step = majorStep();
    const double minor = step / MinorPerMajor;
    const QRect main = spanRect(m_mainAxis, data);
    const QRect tvdss = spanRect(m_tvdssAxis, data);
    const int half = m_styles[AxisStyle].lineSpacing / 2;
    painter.setFont(m_styles[AxisStyle].font);
    // The clip keeps ticks and labels out of the header and the repeated column headers.
    painter.setClipRect(data);

    const double altitude = wellData().altitude;
    // TVDSS labels on an MD axis need the report survey track to turn MD into TVD; on a TVD axis
    // they follow from the altitude alone.
    wpSurveyTrack* track = m_sheet.sort_column == MdAxis && m_tvdssShown ? reportTrack() : nullptr;
    const double stepPixels = step * m_pixelsPerUnit;
    const int decimals = stepDecimals(step);
    // A label whose line is on the strip stays wholly on it: near the header, the
    // page edge or the repeated column headers it moves inside instead of
    // standing half under them.
    const auto label = [&](QRect rect, int flags, const QString& text) {
        const int line = rect.top() + rect.height() / 2; // center() rounds a line at the top off it
        if (line < data.top() || line > data.bottom())
            return;
        const QRect bounds = painter.boundingRect(rect, flags, text);
        if (bounds.top() < data.top())
            rect.translate(0, data.top() - bounds.top());
        else if (bounds.bottom() > data.bottom())
            rect.translate(0, data.bottom() - bounds.bottom());
        painter.drawText(rect, flags, text);
    };
    const auto rowOf = [&](double value) {
        return PlotPainter::boundedPixel((value - start) * m_pixelsPerUnit + data.top());
    };
    const auto tick = [&](int y) {
        painter.drawLine(data.left(), y, main.left(), y);
        painter.drawLine(tvdss.right(), y, data.right(), y);
    };
    // Counted, not stepped by value: a step lost in a huge start value must still end the loop.
    const int rows = stepPixels >= 1 ? PlotPainter::boundedPixel(data.height() / stepPixels) + 3 : 0;
    const int end = PlotPainter::boundedPixel(stepPixels + data.bottom());
    // The line at or before the start: the minor lines above the first major one on the strip are its.
    const double first = std::floor(start / step) * step;
    for (int row = 0; row < rows; ++row) {
        const double v = first + row * step;
        const int y = rowOf(v);
        if (y >= end)
            break;
        if (y > data.top() && y < data.bottom()) {
            painter.setPen(m_majorPen);
            tick(y);
        }
        painter.setPen(m_borderPen);
        // The label box is two half-lines tall, centred on the line's row, in the main axis span.
        QRect rect(main.left(), y - half, main.width(), 2 * half);
        if (m_sheet.sort_column == TimeAxis)
            label(rect, Centred | Unclipped, timeLabel(v));
        else
            label(rect, Centred | Single | Unclipped, axisNumber(v));
        rect.setLeft(tvdss.left());
        rect.setRight(tvdss.right());
        if (m_sheet.sort_column == TvdAxis) {
            // TVDSS is altitude − TVD: its round values fall between the TVD lines.
            const double t = std::trunc((altitude - v) / step) * step;
            // Example: altitude 35.3, step 10 and TVD 1000 give t = trunc(−964.7 / 10) × 10 =
            // −960. The label is moved 4.7 m worth of pixels above the 1000 line, to TVD 995.3,
            // where TVDSS is −960.
            rect.translate(0, PlotPainter::boundedPixel((altitude - t - v) * m_pixelsPerUnit));
            // Stands at its own value's height: drawn only where it fits.
            if (rect.top() > data.top() && rect.bottom() < data.bottom())
                painter.drawText(rect, Centred | Single | Unclipped, roundedNumber(t, decimals));
        } else if (track) {
            const double tvd = track->interpolateAtMd(v);
            // MwdNullValue marks an MD the track gives no TVD for; there is no label then.
            if (tvd != MwdNullValue)
                label(rect, Centred | Single | Unclipped, roundedNumber(altitude - tvd, decimals));
        }
        painter.setPen(m_minorPen);
        // The three minor lines after this major one, stopping at the strip's bottom row and
        // skipping those at or above its top.
        for (int i = 1; i < MinorPerMajor; ++i) {
            const int yMinor = rowOf(v + i * minor);
            if (yMinor >= data.bottom())
                break;
            if (yMinor > data.top())
                tick(yMinor);
        }
    }
    drawEdges(painter, main, RightEdge);
    if (m_tvdssShown)
        drawEdges(painter, tvdss, RightEdge);
}

int PlotEngine::gapPixels() const
{
    // sheet.gap is in millimetres: 5 mm at 96 dpi is 96 × 5 / 25.4 = 18.9 pixels before
    // boundedPixel.
    return PlotPainter::boundedPixel(m_dpi * m_sheet.gap / MillimetresPerInch);
}

void PlotEngine::paintColumns(QPainter& painter, const QRect& data, double start) const
{
    // The axis ticks run across the whole strip outside the axis spans; columns then draw their
    // grids and curves over them.
    paintMainAxis(painter, data, start);
    // Each column's drawing area is inset by the border pen's width on both sides, keeping it off
    // the column borders.
    const int b = PlotPainter::boundedPixel(m_borderPen.widthF());
    for (const PlotColumn& column : m_sheet.columns) {
        const QRect columnRect = spanRect({column.left, column.right}, data);
        const std::unique_ptr<PlotPainter::Column> columnPainter
            = PlotPainter::createColumn(column, columnRect.adjusted(b, 0, -b, 0));
        // createColumn may give no painter; that column then gets neither a grid nor a right edge.
        if (!columnPainter)
            continue;
        columnPainter->pixelsPerUnit = m_pixelsPerUnit;
        columnPainter->maxGap = gapPixels();
        const PlotPainter::GridLines grid = columnPainter->gridLines();
        painter.setPen(m_majorPen);
        painter.drawLines(grid.first);
        painter.setPen(m_minorPen);
        painter.drawLines(grid.second);
        columnPainter->drawCurves(painter, start);
        drawEdges(painter, columnRect, RightEdge);
    }
}

bool PlotEngine::render(QPagedPaintDevice* device)
{
    // Lays out again only when the paged device's resolution or printable size differs from the
    // current ones.
    if (setDevice(device, true))
        layout(Everything);
    QPainter painter;
    bool done = painter.begin(device);
    if (done) {
        paintPage(&painter, 0, QPoint());
        // Each further page begins with newPage. A failed newPage ends the loop, while done keeps
        // the result of painter.end().
        for (int page = 1; page < m_pageCount && device->newPage(); ++page)
            paintPage(&painter, page, QPoint());
        done = painter.end();
    }
    // Taken while the paged layout is current, before the screen layout replaces it.
    m_renderedCut = cutLength();
    // Calls layout directly rather than through endUpdate, so no changed() is emitted.
    if (setDevice(parentWidget(), false))
        layout(Everything);
    return done;
}

// A plot cut by the page limit says so on its first page, on screen as on paper (which
// leaves the export's message behind), in a box at the top of the first column, where the
// missing part would have begun. It wraps within that column, or half the page where the
// column is narrower, so that the left part of the page a narrow view shows holds it whole.
void PlotEngine::paintCutNotice(QPainter& painter, const QPoint& stripTop) const
{
    const QString note = cutNote(cutLength());
    if (note.isEmpty())
        return;
    painter.save();
    QFont font = m_styles[CommentStyle].font;
    font.setWeight(QFont::Bold);
    painter.setFont(font);
    const int margin = m_styles[CommentStyle].lineSpacing / 2;
    // With no columns the note uses the whole page width.
    const Span first = m_sheet.columns.empty() ? Span{0, m_pageSize.width() - 1}
                                               : Span{m_sheet.columns.front().left, m_sheet.columns.front().right};
    const int left = first.x0 + margin;
    // Example: column 0 spans 0–242 on a 793 px page with a margin of 8. That gives left 8 and
    // width min(max(242, 396), 785) − 16 = 380.
    const int width = std::min(std::max(first.x1 - first.x0, m_pageSize.width() / 2), m_pageSize.width() - left) - 2 * margin;
    constexpr int Flags = int(Qt::AlignCenter) | int(Qt::TextWordWrap);
    const QString text = tr("Plot cut short: %1").arg(note);
    // Text is measured within the width less two more margins, then the box adds a margin on each
    // side.
    const QSize lines = painter.fontMetrics().boundingRect(QRect(0, 0, width - 2 * margin, m_pageSize.height()), Flags, text).size();
    const QRect box(stripTop + QPoint(left, margin), lines + QSize(2 * margin, 2 * margin));
    // A red frame as wide as the border pen, filled white so the plot beneath doesn't show through
    // the text.
    painter.setPen(QPen(Qt::red, m_borderPen.widthF()));
    painter.setBrush(Qt::white);
    painter.drawRect(box);
    painter.drawText(box, Flags, text);
    painter.restore();
}

bool PlotEngine::exportPdf(const QString& fileName, QString* error)
{
    return writePdfFile(
        fileName,
        [this](QPdfWriter& writer) {
            writer.setPageSize(QPageSize(QPageSize::PageSizeId(m_sheet.pageSize)));
            writer.setPageMargins(PdfMargins, QPageLayout::Millimeter);
            writer.setCreator(QCoreApplication::applicationName() + QStringLiteral(" v")
                              + QCoreApplication::applicationVersion());
            writer.setTitle(reportTitle());
            return render(&writer);
        },
        error);
}
