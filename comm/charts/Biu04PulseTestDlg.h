#pragma once

#include "comm/charts/Biu04TestDlg.h"

#include <cstdint>
#include <optional>

class QDial;
class QLabel;
class QSpinBox;

// The timed pulse test: the pulse output on for the left time, off for the
// right one (ms), switched by the utility's poll step while the window is open.
class Biu04TestDlg::PulseTestDlg : public QDialog {
    Q_OBJECT
public:
    PulseTestDlg(std::shared_ptr<const LinkClock> clock, QWidget* parent);

    // When the current on or off time is over: switches, marks the new state
    // and returns it (true: on). The first step after opening switches on.
    std::optional<bool> step();

    QDial* onDial() const { return m_on.dial; }
    QDial* offDial() const { return m_off.dial; }

private:
    struct Column {
        QDial* dial;
        QSpinBox* spinBox;
        QLabel* label;
    };
    Column makeColumn(int initialMs);

    std::shared_ptr<const LinkClock> m_clock;
    Column m_on;
    Column m_off;
    bool m_pulseOn = false;
    int64_t m_deadline;
};
