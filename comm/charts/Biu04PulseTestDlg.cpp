/*
 * A modeless pulse-timing dialog. Each column links a dial and a spin box holding a duration of 50
 * to 2000 ms, on the left and off on the right. The owner calls step on every poll. The clock
 * compares the time against a deadline, and only when the deadline has passed does the state flip
 * and a new deadline get set from the new state's dial.
 */
#include "comm/charts/Biu04PulseTestDlg.h"

#include "base/WidgetHelpers.h"

#include <QDial>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

#include <limits>

namespace {

// Both widgets share these limits and step size, so the dial and spin box always accept each
// other's values.
constexpr int kShortestMs = 50;
constexpr int kLongestMs = 2000;
constexpr int kStepMs = 10;

} // namespace

Biu04TestDlg::PulseTestDlg::PulseTestDlg(std::shared_ptr<const LinkClock> clock, QWidget* parent)
    : QDialog(parent)
    , m_clock(std::move(clock))
    , m_deadline(std::numeric_limits<int64_t>::min())
{
    // Closing deletes the dialog. The owner holds it by QPointer, which then becomes null, so the
    // pulse stops being stepped.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QDialog::tr("Pulse test"));
    auto* layout = new QHBoxLayout(this);
    m_on = makeColumn(500);
    m_off = makeColumn(1000);
    for (const Column& column : {m_on, m_off}) {
        auto* box = new QVBoxLayout;
        box->addWidget(column.dial, 1, Qt::AlignHCenter);
        box->addWidget(column.spinBox);
        box->addWidget(column.label);
        layout->addLayout(box);
    }
    // Its dials take less room than its title in some languages.
    reserveTitleWidth(this);
    adjustSize();
    fitToLanguage(this);
}

Biu04TestDlg::PulseTestDlg::Column Biu04TestDlg::PulseTestDlg::makeColumn(int initialMs)
{
    Column column{new QDial(this), new QSpinBox(this), new QLabel(this)};
    column.dial->setRange(kShortestMs, kLongestMs);
    column.dial->setSingleStep(kStepMs);
    column.dial->setNotchesVisible(true);
    column.spinBox->setRange(kShortestMs, kLongestMs);
    column.spinBox->setSingleStep(kStepMs);
    column.label->setAlignment(Qt::AlignCenter);
    // The two widgets update each other both ways. Qt emits valueChanged only when the value
    // really changes, so this does not loop.
    connect(column.dial, &QDial::valueChanged, column.spinBox, &QSpinBox::setValue);
    connect(column.spinBox, &QSpinBox::valueChanged, column.dial, &QDial::setValue);
    // Setting the dial also sets the spin box through the connection above.
    column.dial->setValue(initialMs);
    return column;
}

std::optional<bool> Biu04TestDlg::PulseTestDlg::step()
{
    const int64_t now = m_clock->nanoseconds();
    // Nothing is due yet; the caller sends no switch.
    if (now < m_deadline)
        return std::nullopt;
    m_pulseOn = !m_pulseOn;
    m_on.label->setText(m_pulseOn ? QStringLiteral("<b>[ON]</b>") : QStringLiteral("ON"));
    m_off.label->setText(m_pulseOn ? QStringLiteral("OFF") : QStringLiteral("<b>[OFF]</b>"));
    // The new state's dial is read at each switch, so a changed time applies from the next switch.
    // With on 500 and off 1000: on at t, off at t+500 ms, on again at t+1500 ms.
    m_deadline = now + linkMilliseconds((m_pulseOn ? m_on : m_off).dial->value());
    return m_pulseOn;
}
