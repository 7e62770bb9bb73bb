#pragma once

#include <QDialog>

class SerialComboBox;

// Lets the operator choose the serial port of the receiver link.
class SerialSettingsDlg : public QDialog {
    Q_OBJECT
public:
    // Preselects port, or the first listed port when it is not there.
    explicit SerialSettingsDlg(QWidget* parent = nullptr, const QString& port = QString());

    QString port() const;

    // Accepts only with a chosen port: without one the dialog stays open.
    void accept() override;

private:
    SerialComboBox* m_picker;
};
