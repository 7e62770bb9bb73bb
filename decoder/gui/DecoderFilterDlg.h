#pragma once

#include "decoder/DecoderFilterSettings.h"

#include <QDialog>
#include <QJsonObject>

#include <utility>
#include <vector>

class QDialogButtonBox;
class QDoubleSpinBox;

// "Filter Settings": the decoder's input filter chain, edited as its JSON
// record and handed out whole on OK and Apply. The pulse width and the sample
// rate have no field and pass through.
class DecoderFilterDlg : public QDialog {
    Q_OBJECT
public:
    explicit DecoderFilterDlg(const QJsonObject& json, QWidget* parent = nullptr);

signals:
    void settingsChanged(QJsonObject json);

private:
    QDoubleSpinBox* valueBox(double DecoderFilterSettings::*field, double minimum);
    void loadFields();
    void storeFields();
    void apply();
    void restoreDefaults();

    DecoderFilterSettings m_settings;
    // A checkable group box or check box ("checked") and the switch it edits.
    std::vector<std::pair<QWidget*, bool DecoderFilterSettings::*>> m_switches;
    std::vector<std::pair<QDoubleSpinBox*, double DecoderFilterSettings::*>> m_values;
    QDialogButtonBox* m_buttons;
};
