#pragma once

#include "decoder/DecoderClock.h"

#include <QDialog>

#include <cstdint>
#include <memory>
#include <vector>

class DownlinkPlotWidget;
class QComboBox;
class QLabel;
class QLCDNumber;
class QPushButton;
class QTimer;

// "Downlink Procedures": the operator sends a mode number to the tool by
// switching the pumps on and off on a fixed schedule. The dialog shows the
// schedule and, once started, counts down to each switch and tells whether
// the pumps must be on or off now. It switches nothing itself.
class DownlinkDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int tickMs = 60;

    Q_INVOKABLE explicit DownlinkDlg(QWidget* parent = nullptr);

    // Time since the start comes from this clock; the decoder's monotonic one by default.
    void setClock(std::shared_ptr<const DecoderClock> clock) { m_clock = std::move(clock); }

    // Seconds from the start at which the pumps switch: on at even indices, off at odd.
    const std::vector<double>& switchTimes() const { return m_switchTimes; }
    uint32_t mode() const { return m_mode; }
    bool isRunning() const;
    DownlinkPlotWidget* plot() const { return m_plot; }

public slots:
    void toggleRun();
    void onTimer();

protected:
    void changeEvent(QEvent* event) override;

private:
    void showCommandNames();
    void buildDownlinkSchedule();
    QWidget* pumpPanel();
    QWidget* commandPanel();

    DownlinkPlotWidget* m_plot;
    QComboBox* m_command;
    QLCDNumber* m_countdown;
    QLabel* m_pumpState;
    QPushButton* m_start;
    QTimer* m_timer;
    std::shared_ptr<const DecoderClock> m_clock;
    int64_t m_startedAt = 0;
    double m_period = 60.0;
    uint32_t m_mode = 1;
    std::vector<double> m_switchTimes;
};
