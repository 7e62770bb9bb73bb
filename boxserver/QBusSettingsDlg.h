#pragma once

#include "boxserver/QBusSettings.h"

#include <QDialog>
#include <QJsonObject>

#include <utility>
#include <vector>

class QAbstractButton;
class QCheckBox;
class QDialogButtonBox;
class QRadioButton;
class QSpinBox;
class SerialComboBox;

namespace boxserver {

// "QBus settings": the box's port (found automatically or chosen), master or
// slave mode, the "Baudrate commands" flag and the five time-outs.
class QBusSettingsDlg : public QDialog {
    Q_OBJECT
public:
    QBusSettingsDlg(const QJsonObject& settings, QWidget* parent = nullptr);

    // The settings as edited; read after the dialog was accepted.
    QJsonObject settings() const { return edited.toJson(); }

    void syncWidgets(bool toWidgets);

private:
    void onButtonClicked(QAbstractButton* button);
    QWidget* createPortGroup();
    QWidget* createParameterGroup();
    QWidget* createTimeoutGroup();

    QBusSettings edited;
    QRadioButton* automatic = nullptr;
    QRadioButton* custom = nullptr;
    SerialComboBox* portPicker = nullptr;
    QCheckBox* masterBox = nullptr;
    QCheckBox* baudRateBox = nullptr;
    std::vector<std::pair<QSpinBox*, int QBusSettings::*>> timeBoxes;
    QDialogButtonBox* buttons = nullptr;
};

} // namespace boxserver
