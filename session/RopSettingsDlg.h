#pragma once

#include <QDialog>

class QCheckBox;
class QDoubleSpinBox;

namespace depth {

// "ROP Settings": the drilled distance over which one ROP value is computed,
// and whether each value is written to the project file.
class RopSettingsDlg : public QDialog {
    Q_OBJECT
public:
    RopSettingsDlg(double distance, bool save, QWidget* parent = nullptr);

    double distance() const;
    bool save() const;

private:
    QDoubleSpinBox* distanceBox;
    QCheckBox* saveBox;
};

} // namespace depth
