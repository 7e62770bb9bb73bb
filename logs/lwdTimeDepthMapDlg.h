#pragma once

#include "logs/TimeDepth.h"

#include <QCoreApplication>
#include <QDialog>

class MwdTable;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;

// Gives the rows of one logging table their MD by time from time-depth text
// files: the session's daily dumps or an exported table.
class lwdTimeDepthMapDlg : public QDialog {
    Q_DECLARE_TR_FUNCTIONS(lwdTimeDepthMapDlg)
public:
    explicit lwdTimeDepthMapDlg(QWidget* parent = nullptr);

    void onSourceChanged();
    void onDestinationChanged();
    void onAccepted();
    void apply(MwdTable* destination);

    QList<TimeDepthPair> sourcePairs;

private:
    MwdTable* currentDestination() const;

    QComboBox* m_source;
    QLabel* m_sourceStats;
    QComboBox* m_destination;
    QLabel* m_destinationStats;
    QDoubleSpinBox* m_offset;
    QCheckBox* m_resetUndefined;
    QDoubleSpinBox* m_maxDepth;
    QDoubleSpinBox* m_maxTime;
};
