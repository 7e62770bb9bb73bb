/*
 * Shows a pump-switching schedule for sending a mode number downlink, then counts down through it
 * in real time. The constructor builds the panels and a combo box of modes 1 to 4. Each change of
 * mode rebuilds the schedule and passes it to the plot. toggleRun records the start on m_clock and
 * runs the timer. Each tick, onTimer turns the elapsed time into a position in m_switchTimes,
 * which drives the plot cursor, the countdown and the On/Off label. A second press of the button,
 * or a Yes after the last switch, closes the dialog as accepted.
 */
#include "decoder/gui/DownlinkDlg.h"

#include "base/MessageBoxes.h"
#include "base/WidgetHelpers.h"
#include "decoder/gui/DownlinkPlotWidget.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLCDNumber>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// Seconds from the start to the first switch; it is also the countdown shown before the run
// starts.
constexpr double preambleStart = 15.0;
// Seconds trimmed from each end of a slot label, so that neighbouring label boxes leave a gap.
constexpr double labelInset = 3.0;
// The number of modes in the combo box and the number of one-period slots after the preamble.
constexpr int modeCount = 4;

QFont pointSized(QFont font, int points)
{
    font.setPointSize(points);
    return font;
}

QFrame* raisedBox(QWidget* parent)
{
    auto* frame = new QFrame(parent);
    frame->setFrameStyle(QFrame::Box | QFrame::Raised);
    return frame;
}

} // namespace

DownlinkDlg::DownlinkDlg(QWidget* parent)
    : QDialog(parent)
    , m_plot(new DownlinkPlotWidget(this))
    , m_command(new QComboBox(this))
    , m_countdown(new QLCDNumber(3, this))
    , m_pumpState(new QLabel(tr("Off"), this))
    , m_start(new QPushButton(tr("&Start"), this))
    , m_timer(new QTimer(this))
    , m_clock(std::make_shared<MonotonicDecoderClock>())
{
    setWindowTitle(tr("Downlink Procedures"));
    holdLeastWidth(this, 500);
    // Items are added with empty text and their mode number as data; showCommandNames fills in the
    // texts.
    for (int mode = 1; mode <= modeCount; ++mode)
        m_command->addItem(QString(), mode);
    showCommandNames();
    m_countdown->setMinimumSize(133, 133);
    m_countdown->display(int(preambleStart));

    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(pumpPanel(), 1);
    top->addWidget(m_countdown, 2);
    top->addWidget(commandPanel());
    layout->addLayout(top, 1);
    layout->addWidget(m_plot);

    // A new mode changes the slot of the last on/off pair, so the whole schedule is rebuilt.
    connect(m_command, &QComboBox::currentIndexChanged, this, [this] {
        m_mode = m_command->currentData().toUInt();
        buildDownlinkSchedule();
    });
    connect(m_start, &QPushButton::clicked, this, &DownlinkDlg::toggleRun);
    connect(m_timer, &QTimer::timeout, this, &DownlinkDlg::onTimer);
    adjustSize();
    // This runs after the layout is built, so the plot gets its first schedule before it is first
    // shown.
    buildDownlinkSchedule();
}

QWidget* DownlinkDlg::pumpPanel()
{
    QFrame* panel = raisedBox(this);
    auto* layout = new QVBoxLayout(panel);
    auto* title = new QLabel(tr("Pumps"), panel);
    QFont titleFont = pointSized(font(), 14);
    titleFont.setStyleStrategy(QFont::ForceOutline);
    title->setFont(titleFont);
    title->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
    m_pumpState->setFont(pointSized(font(), 28));
    m_pumpState->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    layout->addWidget(title);
    layout->addWidget(m_pumpState);
    return panel;
}

void DownlinkDlg::showCommandNames()
{
    for (int index = 0; index < m_command->count(); ++index)
        m_command->setItemText(index, tr("Mode #%1").arg(m_command->itemData(index).toInt()));
    remeasureItems(m_command);
}

void DownlinkDlg::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        showCommandNames();
        // The timeline's labels are drawn, not widgets' texts.
        buildDownlinkSchedule();
    }
    QDialog::changeEvent(event);
}

QWidget* DownlinkDlg::commandPanel()
{
    QFrame* panel = raisedBox(this);
    auto* layout = new QVBoxLayout(panel);
    auto* form = new QFormLayout;
    auto* kind = new QComboBox(panel);
    kind->addItem(tr("ModeNumber"));
    kind->setEnabled(false);
    form->addRow(tr("&Downlink type"), kind);
    form->addRow(tr("&Command"), m_command);
    layout->addLayout(form);
    layout->addWidget(m_start, 0, Qt::AlignHCenter);
    return panel;
}

bool DownlinkDlg::isRunning() const
{
    return m_timer->isActive();
}

// A preamble of two on/off cycles of h = P / 1.45, then four slots of one
// period: the pumps come on in the middle of the chosen slot and go off one
// period later.
void DownlinkDlg::buildDownlinkSchedule()
{
    // currentData().toUInt() yields 0 for data that is not a number; falling back to 1 keeps the
    // slot index in 1 to 4.
    if (m_mode == 0)
        m_mode = 1;
    // With the default period of 60 s, h is about 41.38 s, so the preamble switches come at 15,
    // 56.38, 97.76 and 139.14 s.
    const double h = m_period / 1.45;
    m_switchTimes = {preambleStart, preambleStart + h, preambleStart + 2 * h, preambleStart + 3 * h};
    std::vector<ScheduleLabel> labels{{tr("ModeNumber"), preambleStart, preambleStart + 3 * h}};
    // 15 + 4 × 41.38 = 180.52 s with the default period; slot #1 runs from there to 240.52 s, and
    // its label box spans 183.52 to 237.52 s.
    const double slotsStart = preambleStart + 4 * h;
    for (int slot = 1; slot <= modeCount; ++slot)
        labels.push_back({QStringLiteral("#%1").arg(slot), slotsStart + (slot - 1) * m_period + labelInset,
                          slotsStart + slot * m_period - labelInset});
    // For mode 2 the pumps come on at 180.52 + 1.5 × 60 = 270.52 s.
    m_switchTimes.push_back(slotsStart + (m_mode - 0.5) * m_period);
    // The plot leaves the last "on" open: the tool has taken the command by then.
    m_plot->setSchedule(m_switchTimes, labels);
    // This is the off switch, 330.52 s for mode 2. When the run passes it, onTimer reports Done.
    m_switchTimes.push_back(m_switchTimes.back() + m_period);
}

void DownlinkDlg::toggleRun()
{
    // The button reads "Close" while running, so a second press stops the countdown and accepts
    // the dialog.
    if (m_timer->isActive()) {
        m_timer->stop();
        accept();
        return;
    }
    m_startedAt = m_clock->nanoseconds();
    m_timer->start(tickMs);
    m_start->setText(tr("&Close"));
}

void DownlinkDlg::onTimer()
{
    // Elapsed seconds since toggleRun, taken from the clock's nanosecond count.
    const double t = double(m_clock->nanoseconds() - m_startedAt) / 1e9;
    // This is the first switch at or after now. At t = 20 s it is index 1 (56.38 s), so the
    // countdown shows 36.
    const auto next = std::lower_bound(m_switchTimes.begin(), m_switchTimes.end(), t);
    // Past the last switch time: the timer stops first, so no tick fires while the question is
    // open.
    if (next == m_switchTimes.end()) {
        m_timer->stop();
        m_pumpState->setText(tr("Done"));
        const auto answer = askQuestion(this, windowTitle(),
                                         tr("Downlink completed. Shall we change to mode #%1?").arg(m_mode),
                                         QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
        // A No leaves the dialog open with "Done" shown.
        if (answer == QMessageBox::Yes)
            accept();
        return;
    }
    m_plot->setPosition(t);
    m_countdown->display(int(std::lround(*next - t)));
    // An even index means the next switch turns the pumps on, so they are off now. Before 15 s the
    // index is 0 and the label shows "Off".
    const bool nextSwitchesOn = (next - m_switchTimes.begin()) % 2 == 0;
    m_pumpState->setText(nextSwitchesOn ? tr("Off") : tr("On"));
}
