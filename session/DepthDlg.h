#pragma once

#include <QDialog>
#include <QTimer>

class QCheckBox;
class QDoubleSpinBox;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace depth {

class DepthController;

// "Depth Control": the operator's window onto the depth controller. It shows
// block height, ROP, bit, hole and sensor depths, sets block height, bit and
// hole depth, switches slips, re-logging and the time-depth dump, and opens
// the ROP settings and the drawworks calibration.
class DepthDlg : public QDialog {
    Q_OBJECT
public:
    Q_INVOKABLE DepthDlg(DepthController* depthPtr, QWidget* parent = nullptr);
    ~DepthDlg() override;

signals:
    // The drawworks counter, every 200 ms, for the calibration dialog.
    void encodedChanged(uint counter);

private:
    struct EditRow {
        QLineEdit* field;
        QPushButton* apply;
        QDoubleSpinBox* spin;
    };

    void buildLayout();
    EditRow makeEditRow(const char* name);
    void connectActions();
    void refresh();
    void showBitDepth();
    void showBlockPos();
    void chooseDumpDirectory();
    void editRopSettings();
    void calibrateDrawworks();
    void restoreSpins();
    void saveSettings() const;

    DepthController* depth;
    QTimer refreshTimer;
    QCheckBox* slipsInBox;
    EditRow block;
    QLineEdit* ropField;
    QToolButton* ropButton;
    EditRow bit;
    QPushButton* bitAdd;
    EditRow hole;
    QLineEdit* sensorFields[3];
    QCheckBox* relogBox;
    QCheckBox* dumpBox;
    QPushButton* browseButton;
    QPushButton* calibrateButton;
};

} // namespace depth
