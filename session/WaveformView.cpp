/*
 * A scroll area that repaints the waveform on a timer. It hands the decoder's rings and settings
 * to the renderer and, after a frame with a new layout, updates the horizontal scroll bar. It
 * draws the pulse threshold line over the plot. The left button either pans the pulse range or
 * drags the threshold. A context menu changes settings, the time scale and the label display, or
 * sends sync commands for the sample under the pointer.
 */
#include "session/WaveformView.h"

#include "base/ModalWaits.h"
#include "base/Settings.h"
#include "decoder/DecodedValue.h"
#include "decoder/DecoderCommand.h"
#include "decoder/PressureDecoder.h"
#include "decoder/PressureRange.h"
#include "decoder/PressureSettings.h"
#include "session/HeldPixel.h"
#include "session/SessionClock.h"
#include "session/WaveformRenderer.h"

#include <QActionGroup>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <fmt/format.h>

#include <cmath>

namespace {

constexpr int kFramePeriodMs = 60;
constexpr int kThresholdGrab = 7;
// The threshold line is kept this far beyond the plot when it lies outside.
constexpr int kOffPlot = 10;

QAction* checkableAction(QMenu* menu, const QString& text, bool checked)
{
    QAction* action = menu->addAction(text);
    action->setCheckable(true);
    action->setChecked(checked);
    return action;
}

} // namespace

WaveformView::WaveformView(QWidget* parent, std::shared_ptr<const SessionClock> clock)
    : QAbstractScrollArea(parent)
    , m_clock(clock ? std::move(clock) : systemSessionClock())
    , m_renderer(std::make_unique<WaveformRenderer>())
{
    setMinimumSize(100, 100);
    // Each frame paints the whole viewport, so Qt need not clear it first.
    viewport()->setAttribute(Qt::WA_NoSystemBackground);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setAutoFillBackground(false);
    // The stored time scale passes through usableDecimate, so an unusable setting becomes 4.
    m_renderer->setDecimate(settingValue("gui/waveform/decimate", 4).toLongLong());
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Value 0 at the right: the live end.
    horizontalScrollBar()->setInvertedAppearance(true);
    // The timer asks for a repaint about every 60 ms. A coarse timer allows some drift.
    m_timerId = startTimer(kFramePeriodMs, Qt::CoarseTimer);
}

WaveformView::~WaveformView() = default;

void WaveformView::setClock(std::shared_ptr<const SessionClock> clock)
{
    // A null clock falls back to the system clock, as in the constructor.
    m_clock = clock ? std::move(clock) : systemSessionClock();
}

void WaveformView::setDecoder(PressureDecoder* decoder)
{
    m_decoder = decoder;
    m_renderer->setLayoutDirty();
}

void WaveformView::addDecodedValue(const DecodedValue& value, const std::string& displayText)
{
    m_renderer->addLabel(value.startSample,
                         {QString::fromStdString(fmt::format("{}: {}", value.name, displayText)), value.slot, value.layout});
}

void WaveformView::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == m_timerId)
        viewport()->update();
    else
        QAbstractScrollArea::timerEvent(event);
}

void WaveformView::resizeEvent(QResizeEvent* event)
{
    m_renderer->setLayoutDirty();
    QAbstractScrollArea::resizeEvent(event);
}

void WaveformView::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    const int64_t begin = m_clock->monotonicNanoseconds();
    drawFrame(painter);
    const int64_t elapsedMs = (m_clock->monotonicNanoseconds() - begin) / 1'000'000;
    // Frame time in milliseconds, with the newest frame weighted 0.08, drawn near the top left.
    m_renderTime = 0.08 * double(elapsedMs) + 0.92 * m_renderTime;
    painter.setPen(Qt::white);
    painter.drawText(QPoint(60, 40), QString::number(m_renderTime, 'f', 2));
}

void WaveformView::drawFrame(QPainter& painter)
{
    if (!m_decoder) {
        painter.fillRect(viewport()->rect(), QColor(0x25, 0x26, 0x27));
        return;
    }
    const PressureSettings* settings = m_decoder->settings();
    const WaveformSource source{&m_decoder->filteredRing(), &m_decoder->rawRing(), settings->pulse(),
                                settings->pumps(), m_decoder->filterDelay()};
    m_renderer->draw(painter, source, horizontalScrollBar()->value());
    // After a new layout, the bar moves one column (decimate samples) per step and one plot width
    // per page.
    if (m_renderer->takeScrollRangeChanged()) {
        QScrollBar* bar = horizontalScrollBar();
        bar->setSingleStep(int(m_renderer->decimate()));
        bar->setPageStep(m_renderer->pageStep());
        bar->setRange(0, m_renderer->scrollMaximum());
    }
    // The threshold line is drawn after the frame, so it lies over the traces. Its row is kept for
    // mouse presses.
    drawThresholdLine(painter);
}

void WaveformView::drawThresholdLine(QPainter& painter)
{
    const WaveformAxis& axis = m_renderer->pulseTrace().axis;
    const QRect& plot = m_renderer->plotRect();
    const double threshold = m_decoder->settings()->pulse()->threshold();
    // The row uses the pulse axis's mapping: max 30, 10 pixels per unit and threshold 20 give row
    // 100. Out-of-range thresholds sit 10 pixels beyond the plot.
    m_thresholdY = heldPixel((axis.maximum() - threshold) * axis.pixelsPerUnit(), plot.top() - kOffPlot,
                             plot.bottom() + kOffPlot);
    painter.setPen(m_thresholdPen);
    painter.drawLine(plot.left(), m_thresholdY, plot.right(), m_thresholdY);
    if (m_dragMode == 2) {
        QPen dragged = m_thresholdPen;
        dragged.setStyle(Qt::DashDotLine);
        painter.setPen(dragged);
        // The dashed preview follows the pointer's vertical travel since the press.
        const int y = m_thresholdY + m_mousePoint.y() - m_pressPoint.y();
        painter.drawLine(plot.left(), y, plot.right(), y);
    }
}

void WaveformView::mousePressEvent(QMouseEvent* event)
{
    m_pressPoint = m_mousePoint = event->position().toPoint();
    if (event->button() != Qt::LeftButton)
        return;
    // A press within 7 pixels of the line drags the threshold, and the press row snaps to the line
    // so the preview starts on it. A press elsewhere pans the pulse range.
    if (std::abs(m_pressPoint.y() - m_thresholdY) < kThresholdGrab) {
        m_dragMode = 2;
        m_pressPoint.setY(m_thresholdY);
    } else {
        m_dragMode = 1;
    }
}

void WaveformView::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    if (m_dragMode == 1 && m_decoder) {
        const double pixelsPerUnit = m_renderer->pulseTrace().axis.pixelsPerUnit();
        PressureRange* pulse = m_decoder->settings()->pulse();
        // The range moves by the pointer's travel in units, so the trace follows the pointer: 10
        // pixels down at 10 pixels per unit raises both bounds by 1. A zero scale gives a
        // non-finite shift, which is skipped.
        const double shift = (m_mousePoint.y() - point.y()) / pixelsPerUnit;
        if (std::isfinite(shift))
            pulse->setRange(pulse->minimum() - shift, pulse->maximum() - shift);
        m_mousePoint = point;
    } else if (m_dragMode == 2) {
        m_mousePoint = point;
        viewport()->update();
    }
}

void WaveformView::mouseReleaseEvent(QMouseEvent*)
{
    if (m_dragMode == 2 && m_decoder) {
        const WaveformAxis& axis = m_renderer->pulseTrace().axis;
        // The preview row is read back through the axis mapping: row 100 with max 30 at 10 pixels
        // per unit gives 20.
        const double threshold = axis.maximum() - m_mousePoint.y() / axis.pixelsPerUnit();
        if (std::isfinite(threshold))
            m_decoder->settings()->pulse()->setThreshold(threshold);
    }
    m_dragMode = 0;
}

void WaveformView::contextMenuEvent(QContextMenuEvent* event)
{
    const QRect& plot = m_renderer->plotRect();
    if (!m_decoder || !plot.contains(event->pos())) {
        event->ignore();
        return;
    }
    const uint64_t end = m_renderer->windowEnd();
    // The position counts back decimate samples per column from the window's end, floored at 0.
    // End 10000, decimate 4 and 50 columns left of the right edge give 9800. The end is the
    // filtered signal's, shifted when the pumps are shown.
    const uint64_t back = uint64_t(m_renderer->decimate()) * uint64_t(plot.right() - event->pos().x());
    m_selectedPosition = end - std::min(back, end);
    PressureSettings* settings = m_decoder->settings();
    auto* menu = new QMenu(this);
    QAction* pumps = checkableAction(menu, tr("Show pumps on waveform"), settings->pumps()->isVisible());
    // Each choice changes the settings and repaints at once rather than waiting for the timer.
    connect(pumps, &QAction::toggled, this, [this, settings](bool shown) {
        settings->pumps()->setVisible(shown);
        viewport()->update();
    });
    QMenu* units = menu->addMenu(tr("Pulse amplitude units"));
    QActionGroup* unitGroup = PressureValue::unitActionGroup(units, settings->pulse()->unit());
    units->addActions(unitGroup->actions());
    connect(unitGroup, &QActionGroup::triggered, this, [this, settings](QAction* action) {
        settings->pulse()->setUnit(PressureValue::Unit(action->data().toUInt()));
        viewport()->update();
    });
    QMenu* scales = menu->addMenu(tr("Time scale"));
    for (int scale : {1, 2, 4, 8, 16}) {
        // Each time scale item carries its factor as data for setTimeScale to read back. The
        // current scale is checked.
        QAction* action = checkableAction(scales, tr("x%1").arg(scale), uint32_t(scale) == m_renderer->decimate());
        action->setData(scale);
        connect(action, &QAction::triggered, this, &WaveformView::setTimeScale);
    }
    addVisualMenu(*menu);
    menu->addSeparator();
    menu->addAction(tr("Resync"), this, &WaveformView::resync);
    QMenu* sync = menu->addMenu(tr("Override sync position"));
    // Sequence numbers 1..4 travel as action data to overrideSync.
    for (int sequence = 1; sequence <= 4; ++sequence) {
        QAction* action = sync->addAction(tr("for Sequence #%1").arg(sequence));
        action->setData(sequence);
        connect(action, &QAction::triggered, this, &WaveformView::overrideSync);
    }
    execMenu(menu, event->globalPos());
}

void WaveformView::addVisualMenu(QMenu& menu)
{
    QMenu* visual = menu.addMenu(tr("Visual"));
    WaveformRenderer& renderer = *m_renderer;
    // This item toggles the word labels together with their lines.
    connect(checkableAction(visual, QStringLiteral("Show grid"), renderer.showLabels()), &QAction::toggled, this,
            [this](bool shown) {
                m_renderer->setShowLabels(shown);
                viewport()->update();
            });
    for (auto [text, trace] : {std::pair{"Pumps fill", &renderer.pumpsTrace()}, std::pair{"Pulse fill", &renderer.pulseTrace()}}) {
        // A fill item is checked when its trace is drawn filled, which is the inverse of lineMode.
        connect(checkableAction(visual, QLatin1String(text), !trace->lineMode), &QAction::toggled, this,
                [this, trace = trace](bool filled) { // clang cannot capture a structured binding
                    trace->lineMode = !filled;
                    viewport()->update();
                });
    }
}

void WaveformView::setTimeScale()
{
    const auto* action = qobject_cast<QAction*>(sender());
    const uint32_t scale = action ? action->data().toUInt() : 0;
    // A missing sender or zero data changes nothing.
    if (scale == 0)
        return;
    // The choice is stored and then applied. The next frame redoes the layout and the scroll
    // range.
    setSettingValue("gui/waveform/decimate", scale);
    m_renderer->setDecimate(scale);
    viewport()->update();
}

void WaveformView::clearLabelsFromWindow()
{
    // Labels from the window's first sample onward are dropped before the decoder gets a sync
    // command.
    m_renderer->removeLabelsFrom(m_renderer->windowStart());
}

void WaveformView::resync()
{
    clearLabelsFromWindow();
    m_decoder->pushDecoderCommand(DecoderCommand::Resync, m_selectedPosition);
}

void WaveformView::overrideSync()
{
    const auto* action = qobject_cast<QAction*>(sender());
    if (!action || !m_decoder)
        return;
    clearLabelsFromWindow();
    // The chosen sequence number is sent along with the position under the pointer.
    m_decoder->pushDecoderCommand(DecoderCommand::OverrideSync, m_selectedPosition, action->data().toInt());
}
