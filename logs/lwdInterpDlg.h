#pragma once

#include <QDialog>

class QLineEdit;

// The begin and end depth of a depth interpolation, editable; after OK the
// typed numbers, -999.25 for text that is no number.
class lwdInterpDlg : public QDialog {
    Q_OBJECT
public:
    lwdInterpDlg(QWidget* parent, double beginDepth, double endDepth);

    double beginDepth;
    double endDepth;

public slots:
    void onAccepted();

private:
    QLineEdit* m_begin;
    QLineEdit* m_end;
};
