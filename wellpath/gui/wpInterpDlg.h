#pragma once

#include "wellpath/wpSurveyTrack.h"

#include <QDialog>
#include <QPointer>

class QComboBox;
class QLabel;
class QLineEdit;

// "Interpolation": adds interpolated stations to a track, one at a chosen
// depth (with a live TVD preview) or one every chosen interval.
class wpInterpDlg : public QDialog {
    Q_OBJECT
public:
    enum Mode { Single = 0, All = 1 };

    wpInterpDlg(QWidget* parent, wpSurveyTrack* track);
    ~wpInterpDlg() override;

    QComboBox* modeCombo() const { return m_modeCombo; }
    QLineEdit* valueEdit() const { return m_valueEdit; }
    QLabel* previewLabel() const { return m_previewLabel; }

private:
    void setMode(int mode);
    void updatePreview();
    void apply();

    QPointer<wpSurveyTrack> m_track;
    QComboBox* m_modeCombo;
    QLabel* m_valueLabel;
    QLineEdit* m_valueEdit;
    QLabel* m_previewLabel;
};
