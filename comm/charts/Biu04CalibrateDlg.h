#pragma once

#include "comm/charts/Biu04TestDlg.h"

#include <QPointer>

class QLabel;
class QPushButton;
class QTableView;

// Measurements of one channel and the least-squares fit of its coefficients.
// The measurements stay with the channel for every later dialog of it. The
// opener connects Read and Write.
class Biu04TestDlg::CalibrateDlg : public QDialog {
    Q_OBJECT
public:
    CalibrateDlg(Biu04TestParam* channel, QWidget* parent);

    QPushButton* readButton;
    QPushButton* writeButton;

private:
    void addMeasurement();
    void calculate();
    void refresh();

    QPointer<Biu04TestParam> m_channel;
    QLabel* m_formula;
    QTableView* m_table;
};
