#pragma once

#include "decoder/PressureTransducer.h"

#include <QCoreApplication>
#include <QDialog>

#include <functional>

class EditableTableView;
class PressureEditBox;
class QDialogButtonBox;
class QLabel;
class QStandardItemModel;
class QTimer;

// "Pressure calibration": the operator applies known pressures, each
// measurement pairs the transducer current the decoder sees with the
// pressure read on a reference gauge, and a least-squares line through them
// gives the transducer's coefficients. The opener takes them on acceptance.
class TransducerCalibrationDlg : public QDialog {
    Q_OBJECT
public:
    // The transducer current (mA) the decoder sees now.
    using CurrentSource = std::function<double()>;

    enum Column { InputColumn = 0, CalculatedColumn = 1, MeasuredColumn = 2 };

    TransducerCalibrationDlg(const PressureTransducer& transducer, CurrentSource current, QWidget* parent = nullptr);

    // The copy with the fitted coefficients (after OK or Apply).
    const PressureTransducer& transducer() const { return m_transducer; }
    QStandardItemModel* measurements() const { return m_model; }

    // Appends a measurement as the measurement dialog does.
    void appendMeasurement(double input, double measured);

    class AppendDlg;

private:
    void addMeasurement();
    void onItemChanged(int row, int column);
    void updateCalculated(int row);
    bool fit();
    void showCoefficients();

    PressureTransducer m_transducer;
    CurrentSource m_current;
    QStandardItemModel* m_model;
    QLabel* m_coefficients;
    EditableTableView* m_table;
    QDialogButtonBox* m_buttons;
};

// "Pressure": one measurement, showing the live current and its pressure by
// the current coefficients (refreshed every 200 ms) and taking the reading
// of the reference gauge.
class TransducerCalibrationDlg::AppendDlg : public QDialog {
    Q_DECLARE_TR_FUNCTIONS(TransducerCalibrationDlg)
public:
    AppendDlg(const PressureTransducer* transducer, CurrentSource current, QWidget* parent = nullptr);

    double current() const { return m_currentValue; }
    double measured() const;

private:
    void refresh();

    const PressureTransducer* m_transducer;
    CurrentSource m_current;
    QTimer* m_timer;
    QLabel* m_calculatedLabel;
    PressureEditBox* m_measured;
    double m_currentValue = 0.0;
    double m_calculated = 0.0;
};
