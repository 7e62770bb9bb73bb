#pragma once

#include "comm/BiuConnectable.h"
#include "comm/BiuFrame.h"
#include "comm/LinkClock.h"

#include <QDialog>
#include <QPointer>

#include <cstdint>
#include <memory>
#include <string>

class Biu04TestParam;
class QChart;
class QChartView;
class QLabel;

// The service window of the receiver box's interface block: reads its
// identity, capacity bias and the coefficients of its three channels, then
// asks for a measurement every poll step and charts the last values of tool
// power voltage, current and the pressure input. The operator switches the
// tool power and the pulse output, runs a timed pulse test, changes the
// serial number and the capacity bias, calibrates a channel and exports the
// chart as CSV or PDF.
class Biu04TestDlg : public QDialog, private BiuConnectable {
    Q_OBJECT
public:
    class CalibrateDlg;
    class PulseTestDlg;

    static constexpr int pollPeriodMs = 20;

    // On the session's link; without one the window works, but nothing reaches a box.
    Q_INVOKABLE explicit Biu04TestDlg(QWidget* parent = nullptr, Biu03Connection* link = BiuConnectable::sessionLink());

    // The pulse test's clock (the steady clock by default); for tests.
    void setClock(std::shared_ptr<const LinkClock> clock);

    // 1 voltage, 2 current, 3 pressure; null for any other id.
    Biu04TestParam* channel(uint id) const;
    QChartView* chartView() const { return m_chartView; }
    QLabel* serialLabel() const { return m_serialLabel; }

    // The chart's values as CSV: a header and one line per chart point.
    QString csvText() const;
    // False when the file cannot be written (nothing is shown then).
    bool writeCsv(const QString& fileName) const;
    // One A4 page with the chart view on it.
    bool writePdf(const QString& fileName) const;

protected:
    void changeEvent(QEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    void nameChart();
    QWidget* makeControls();
    void pollStep();
    void takePacket(const ZezozeMessage& frame);
    void takeIdentity(const ZezozeMessage& frame);
    void sendService(const std::string& payload);
    void calibrate(uint id);
    void changeSerialNumber();
    void changeCapacityBias();
    void showPulseTest();
    void exportCsv();
    void exportPdf();
    QString proposedFileName(const char* suffix) const;

    QChart* m_chart;
    QChartView* m_chartView;
    Biu04TestParam* m_voltage;
    Biu04TestParam* m_current;
    Biu04TestParam* m_pressure;
    QLabel* m_serialLabel = nullptr;
    uint16_t m_serialNumber = 0;
    bool m_identified = false;
    double m_capacityBias = 0.0;
    bool m_biasRead = false;
    int m_pollTimerId = 0;
    QPointer<PulseTestDlg> m_pulseTest;
    std::shared_ptr<const LinkClock> m_clock;
};
