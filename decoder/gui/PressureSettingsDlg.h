#pragma once

#include "decoder/gui/TransducerCalibrationDlg.h"

#include <QDialog>

class PressureEditBox;
class PressureRange;
class PressureSettings;
class QActionGroup;
class QCheckBox;
class QDialogButtonBox;
class QLabel;
class QToolButton;

// "Decoder settings": the pumps threshold, the pulse limits and the
// transducer of the decoder's pressure settings. Units and the two switches
// take effect at once; the three numbers on OK or Apply, which also ask for
// the settings to be saved.
class PressureSettingsDlg : public QDialog {
    Q_OBJECT
public:
    // current: the transducer current the decoder sees, for the calibration.
    PressureSettingsDlg(PressureSettings* settings, TransducerCalibrationDlg::CurrentSource current,
                        QWidget* parent = nullptr);

    QToolButton* transducerButton() const { return m_transducerButton; }
    QToolButton* calibrationButton() const { return m_calibrationButton; }

private:
    void loadPumps();
    void loadPulse();
    void apply();
    void editTransducer();
    void calibrate();
    static void checkUnit(QActionGroup* units, PressureValue::Unit unit);

    PressureSettings* m_settings;
    TransducerCalibrationDlg::CurrentSource m_current;
    PressureEditBox* m_pumpsThreshold;
    PressureEditBox* m_highPulse;
    PressureEditBox* m_lowPulse;
    QCheckBox* m_showPumps;
    QCheckBox* m_autoscalePumps;
    QActionGroup* m_pumpsUnits;
    QActionGroup* m_pulseUnits;
    QLabel* m_transducerName;
    QToolButton* m_transducerButton;
    QToolButton* m_calibrationButton;
    QDialogButtonBox* m_buttons;
};
