#pragma once

#include <QDialog>

class QDoubleSpinBox;
class QLineEdit;

// "DAO Calculation": the driller's assembly offset, the angle from the mud
// motor's scribe line clockwise to the MWD tool's, from the arc measured
// between them on the housing and the housing's circumference. The result is
// only shown; the operator types it into the bit run.
class CalcDaoDlg : public QDialog {
    Q_OBJECT
public:
    Q_INVOKABLE explicit CalcDaoDlg(QWidget* parent = nullptr);
    ~CalcDaoDlg() override;

public slots:
    void calculateDao();

protected:
    void changeEvent(QEvent* event) override;

private:
    QDoubleSpinBox* distance;
    QDoubleSpinBox* circumference;
    QLineEdit* result;
};
