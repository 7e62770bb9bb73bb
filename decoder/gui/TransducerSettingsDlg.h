#pragma once

#include "decoder/PressureTransducer.h"

#include <QDialog>
#include <QJsonObject>

class PressureEditBox;
class QActionGroup;
class QDialogButtonBox;
class QDoubleSpinBox;
class QLineEdit;

// "Pressure Transducer": the transducer's name, range and coefficients. The
// opener reads the result back as JSON once the dialog is accepted.
class TransducerSettingsDlg : public QDialog {
    Q_OBJECT
public:
    // The JSON of a transducer: "name", "range", "unit", "ma2base_0", "ma2base_1".
    explicit TransducerSettingsDlg(const QJsonObject& transducer, QWidget* parent = nullptr);

    QJsonObject transducerJson() const { return m_transducer.toJson(); }

private:
    void loadFields();
    void changeUnit(PressureValue::Unit unit);
    void restoreDefaults();
    void acceptFields();

    PressureTransducer m_transducer;
    QLineEdit* m_name;
    QActionGroup* m_units;
    PressureEditBox* m_range;
    QDoubleSpinBox* m_scale;
    QDoubleSpinBox* m_bias;
    QDialogButtonBox* m_buttons;
};
