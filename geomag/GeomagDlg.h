#pragma once

#include <QDialog>

class QComboBox;
class QDate;
class NullableDateTimeEdit;
class QDialogButtonBox;
class QDoubleSpinBox;
class QLineEdit;
class QRadioButton;
class QTextEdit;

// "Geomagnetic Calculator": declination, dip and total field of a position,
// altitude and date by a chosen World Magnetic Model release. The values of
// the last computation stay readable after the dialog has finished.
class GeomagDlg : public QDialog {
    Q_OBJECT
public:
    Q_INVOKABLE explicit GeomagDlg(QWidget* parent = nullptr);
    ~GeomagDlg() override;

    // Puts the position (degrees), altitude (metres above mean sea level) and
    // date into the inputs, in decimal degrees, and computes at once.
    void setPosition(double latitude, double longitude, double altitude, const QDate& date);

    double latitude() const { return m_latitude; }
    double longitude() const { return m_longitude; }
    double inclination() const { return m_inclination; } // degrees
    double declination() const { return m_declination; } // degrees
    double totalField() const { return m_totalField; }   // nT

protected:
    void changeEvent(QEvent* event) override;

private:
    void buildForm();
    void connectInputs();
    void onDecimalToggled(bool decimal);
    void onDecimalChanged(QDoubleSpinBox* decimal, QLineEdit* dms);
    void onDmsEdited(QLineEdit* dms, QDoubleSpinBox* decimal);
    void recompute();
    bool decimalMode() const;

    QRadioButton* cbDecimal = nullptr;
    QRadioButton* cbHhMmSs = nullptr;
    QDoubleSpinBox* eLatDec = nullptr;
    QLineEdit* eLatHms = nullptr;
    QDoubleSpinBox* eLonDec = nullptr;
    QLineEdit* eLonHms = nullptr;
    QDoubleSpinBox* eAlt = nullptr;
    NullableDateTimeEdit* eDate = nullptr;
    QComboBox* eModel = nullptr;
    QTextEdit* txtResult = nullptr;
    QDialogButtonBox* bb = nullptr;

    double m_latitude = 0;
    double m_longitude = 0;
    double m_inclination = 0;
    double m_declination = 0;
    double m_totalField = 0;
};
