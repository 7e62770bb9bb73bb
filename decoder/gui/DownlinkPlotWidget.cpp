/*
 * Paints the downlink timeline in three stacked rows: labelled slots, pump on/off slots with
 * arrows, and a time axis. setSchedule stores the switch times and labels and widens the span to
 * the later of 60 s and their last time. setPosition moves the elapsed-time cursor. paintEvent
 * turns the contents width and the span into m_plotRect and m_scale, which every draw helper reads
 * through xOf. The helpers are therefore only meaningful after those two are set during painting.
 * The elapsed time is shaded last, from the left edge up to the position, over the axis row down
 * to the bottom.
 */
#include "decoder/gui/DownlinkPlotWidget.h"

#include "base/Theme.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

// Horizontal inset of the plot area inside the contents, and the top offset of the label row.
constexpr int margin = 16;
constexpr int rowGap = 6;
// The least span in seconds; a schedule that ends earlier still spans 60 s.
constexpr double defaultSpan = 60.0;
// Replaces a span of zero before it is used as a divisor in paintEvent.
constexpr double spanWhenEmpty = 180.0;
// The axis loop stops here even if the plot is wider.
constexpr double axisEndSeconds = 1000.0;

QColor withAlpha(QColor color, int alpha)
{
    color.setAlpha(alpha);
    return color;
}

QColor switchColor(bool dark)
{
    return dark ? QColor(0xEF5350) : QColor(0xC62828);
}

QColor labelColor(bool dark)
{
    return dark ? QColor(0x42A5F5) : QColor(0x1976D2);
}

QColor arrowColor(bool dark)
{
    return dark ? QColor(0xFFA726) : QColor(0xEF6C00);
}

} // namespace

DownlinkPlotWidget::DownlinkPlotWidget(QWidget* parent)
    : QFrame(parent)
{
    const bool dark = isDarkTheme().dark;
    setFrameStyle(QFrame::Box | QFrame::Raised);
    // The width of "88:88" bounds an axis label in mm:ss; axisStep uses it to space labels.
    m_textRect = fontMetrics().boundingRect(QStringLiteral("88:88"));
    m_switchPen = QPen(switchColor(dark), 1, Qt::SolidLine);
    m_pumpBrush = QBrush(withAlpha(switchColor(dark), 40));
    m_textPen = QPen(palette().color(QPalette::Text), 0, Qt::SolidLine);
    m_labelBrush = QBrush(withAlpha(labelColor(dark), 40));
    m_elapsedBrush = m_labelBrush;
    // Five text heights cover the label row (1), the pump row (3) and the axis row (1).
    setMinimumHeight(5 * m_textRect.height() + 44);
}

void DownlinkPlotWidget::setSchedule(const std::vector<double>& times, const std::vector<ScheduleLabel>& labels)
{
    m_switchTimes = times;
    m_labels = labels;
    m_span = defaultSpan;
    // The span is the largest of 60 s, the last switch time and the last label's end. For mode 2
    // at 60 s periods this gives 330.52.
    if (!times.empty() && times.back() > m_span)
        m_span = times.back();
    if (!labels.empty() && labels.back().end > m_span)
        m_span = labels.back().end;
    update();
}

void DownlinkPlotWidget::setPosition(double seconds)
{
    m_position = seconds;
    update();
}

QSize DownlinkPlotWidget::sizeHint() const
{
    return {350, minimumHeight()};
}

int DownlinkPlotWidget::axisStep(int width, double scale, int textWidth)
{
    // Returns 1 on a zero width or a scale that is zero, negative or NaN; the negated comparison
    // also catches NaN.
    if (width <= 0 || !(scale > 0.0))
        return 1;
    // Each label is allowed about one and a half text widths. A width of 318 with text 30 wide
    // gives 318 / 45 = 7 labels.
    const int maxLabels = width / std::max(1, (textWidth / 2) * 3);
    // Takes the smallest step whose label count is below the limit. At scale 0.962 and width 318
    // the steps 2 to 30 give 165, 66, 33, 22 and 11 labels, so 60 is chosen (5 labels). If no step
    // fits, it returns 1.
    for (const int step : {2, 5, 10, 15, 30, 60, 120})
        if (int(width / (step * scale)) < maxLabels)
            return step;
    return 1;
}

int DownlinkPlotWidget::xOf(double seconds) const
{
    return m_plotRect.left() + int(seconds * m_scale);
}

void DownlinkPlotWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    drawFrame(&painter);
    painter.setRenderHint(QPainter::Antialiasing, false);
    // setSchedule never stores a span below 60; this guard only covers a span set to about zero
    // some other way, so that the scale below stays finite.
    if (std::fabs(m_span) <= 1e-12)
        m_span = spanWhenEmpty;
    m_plotRect = contentsRect().adjusted(margin, 0, -margin, 0);
    // Pixels per second; xOf maps seconds to x with it, so it must be set before any draw helper
    // runs.
    m_scale = m_plotRect.width() / m_span;

    const int th = m_textRect.height();
    QRect row(m_plotRect.left(), margin, m_plotRect.width(), th);
    drawLabels(painter, row);
    row.translate(0, th + rowGap);
    row.setHeight(3 * th);
    drawPumps(painter, row);
    row.translate(0, row.height());
    row.setHeight(th);
    drawAxis(painter, row);

    // row is now the axis row, so the shading runs from the axis row's top to the plot's bottom.
    const QRect elapsed(QPoint(m_plotRect.left(), row.top()), QPoint(xOf(m_position), m_plotRect.bottom()));
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_elapsedBrush);
    painter.drawRect(elapsed);
}

void DownlinkPlotWidget::drawLabels(QPainter& painter, const QRect& row) const
{
    for (const ScheduleLabel& label : m_labels) {
        const QRect box(QPoint(xOf(label.start), row.top()), QPoint(xOf(label.end), row.bottom()));
        painter.setPen(m_textPen);
        // The text is drawn first and the translucent box over it. The pen still set then also
        // outlines the box.
        painter.drawText(box, Qt::AlignCenter | Qt::TextSingleLine | Qt::TextDontClip, label.text);
        painter.setBrush(m_labelBrush);
        painter.drawRect(box);
    }
}

// Switch times pair up as (on, off); a last "on" stays open to the right.
void DownlinkPlotWidget::drawPumps(QPainter& painter, const QRect& row) const
{
    // Times pair as (on, off). Six times give three closed slots, and five give two closed slots
    // plus an open one.
    for (size_t i = 0; i < m_switchTimes.size(); i += 2) {
        const bool open = i + 1 >= m_switchTimes.size();
        const int right = open ? row.right() : xOf(m_switchTimes[i + 1]);
        drawSlot(painter, QRect(QPoint(xOf(m_switchTimes[i]), row.top()), QPoint(right, row.bottom())), open);
    }
}

void DownlinkPlotWidget::drawSlot(QPainter& painter, const QRect& slot, bool open) const
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_pumpBrush);
    painter.drawRect(slot);
    // The rising arrow on the left edge marks the switch on; the right edge gets a falling arrow,
    // or a dashed line when no off time follows.
    drawArrow(painter, slot.bottomLeft(), slot.topLeft());
    painter.setPen(m_switchPen);
    painter.drawLine(slot.topLeft(), slot.topRight());
    if (open) {
        painter.setPen(QPen(m_textPen.color(), 1, Qt::DashLine));
        painter.drawLine(slot.topRight(), slot.bottomRight());
    } else {
        drawArrow(painter, slot.topRight(), slot.bottomRight());
    }
}

void DownlinkPlotWidget::drawArrow(QPainter& painter, QPoint from, QPoint tip) const
{
    painter.setPen(m_switchPen);
    painter.drawLine(from, tip);
    // When the tip is above the start, the head's base lies 7 px below the tip, and above it
    // otherwise. The head is 10 px wide.
    const int back = tip.y() < from.y() ? 7 : -7;
    QPainterPath head;
    head.moveTo(tip);
    head.lineTo(tip.x() - 5, tip.y() + back);
    head.lineTo(tip.x() + 5, tip.y() + back);
    head.closeSubpath();
    // Antialiasing is turned on only for the head; restore puts back the non-antialiased state
    // that paintEvent set.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.fillPath(head, arrowColor(isDarkTheme().dark));
    painter.restore();
}

// Labels count from the first switch: "00:00" stands at it.
void DownlinkPlotWidget::drawAxis(QPainter& painter, const QRect& row) const
{
    const int step = axisStep(row.width(), m_scale, m_textRect.width());
    const QRect contents = contentsRect();
    painter.setPen(m_textPen);
    painter.drawLine(contents.left(), row.top(), contents.right(), row.top());
    // Axis time zero stands at the first switch, not at the start of the run. With the default
    // schedule "00:00" falls at 15 s.
    const double first = m_switchTimes.empty() ? 0.0 : m_switchTimes.front();
    for (int s = 0; s < axisEndSeconds; s += step) {
        const int x = xOf(first + s);
        if (x >= row.right())
            break;
        painter.drawLine(x, row.top(), x, row.top() + 3);
        // Labels show minutes and seconds of s modulo one hour. With a step of 60 they read 00:00,
        // 01:00, and so on.
        const int shown = s % 3600;
        painter.drawText(QRect(x - 32, row.top() + 6, 64, row.height()), Qt::AlignCenter,
                         QStringLiteral("%1:%2").arg(shown / 60, 2, 10, QLatin1Char('0')).arg(shown % 60, 2, 10, QLatin1Char('0')));
        for (int minor = 1; minor < 5; ++minor) {
            // Four minor ticks split each step into fifths, for example every 12 s when the step
            // is 60. Ticks at or past the row's right edge are left out.
            const int xm = xOf(first + s + minor * step / 5.0);
            if (xm < row.right())
                painter.drawLine(xm, row.top(), xm, row.top() + 1);
        }
    }
}
