#pragma once

#include <QDialog>
#include <QJsonObject>

class QAbstractButton;
class QComboBox;
class QDialogButtonBox;
class QLineEdit;
class QSpinBox;

// "QBus Network": the operator's choice of the main program's bus role.
// Ok and Apply hand the settings to the process's bus network at once.
class QBusNetworkDlg : public QDialog {
    Q_OBJECT
public:
    Q_INVOKABLE explicit QBusNetworkDlg(QWidget* parent = nullptr);

    void loadSettings(const QJsonObject& settings);
    // The settings the widgets show now.
    QJsonObject shownSettings() const;

private:
    void updateVisibility();
    void onButtonClicked(QAbstractButton* button);

    QComboBox* modeBox;
    QLineEdit* addressEdit;
    QSpinBox* portBox;
    QDialogButtonBox* buttonBox;
};
