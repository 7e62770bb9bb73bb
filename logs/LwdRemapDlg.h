#pragma once

#include <QDialog>
#include <QPointer>

class MwdTable;
class QAbstractButton;
class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QDoubleSpinBox;

// Copies one column of a logging table into another over a range of MD,
// adding a random offset from a set range to each value, then lets the
// borehole corrections recompute the derived columns of those rows.
class LwdRemapDlg : public QDialog {
    Q_OBJECT
public:
    LwdRemapDlg(MwdTable* table, QWidget* parent = nullptr);
    ~LwdRemapDlg() override;

    // The copy after the operator's consent; true when it ran.
    bool apply();

public slots:
    void onButtonClicked(QAbstractButton* button);

private:
    void restoreSettings();

    // Held across the question: another file opened meanwhile takes the table.
    QPointer<MwdTable> m_table;
    QComboBox* m_source;
    QComboBox* m_destination;
    QDoubleSpinBox* m_md0;
    QDoubleSpinBox* m_md1;
    QDoubleSpinBox* m_rnd0;
    QDoubleSpinBox* m_rnd1;
    QCheckBox* m_applyCorrection;
    QDialogButtonBox* m_buttons;
};
