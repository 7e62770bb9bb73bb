#pragma once

#include "base/LeavingWindows.h"
#include "wellpath/SurveyStation.h"

#include <QDialog>
#include <QFrame>
#include <QMap>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QFormLayout;
class QLabel;
class QLineEdit;
struct WellData;

// Edits one survey station in a working copy, recomputed against the well's
// expected field while the operator types: tie-in, full survey from the six
// sensor values and short-collar compensation. The caller reads station()
// after the dialog was accepted. What the operator changed since the station
// was set, typed or chosen, is a change it holds, counted when the program ends
// without asking.
class wpSurveyEditDlg : public QDialog, public HeldChanges {
    Q_OBJECT
public:
    wpSurveyEditDlg(QWidget* parent, const WellData* wellData);
    ~wpSurveyEditDlg() override;

    void setStation(const SurveyStation& station);
    void setDateTime(const QDateTime& time);
    const SurveyStation& station() const { return m_station; }
    // A tie-in with only a part of its position (TVD, +N/-S, +E/-W) is refused with
    // what is given and what is empty: the path would not use the part.
    void accept() override;

    // The editor of a value id; null when the dialog shows none for it.
    QLineEdit* editor(int id) const { return m_editors.value(id); }
    QCheckBox* tieInCheck() const { return m_tieInCheck; }
    QCheckBox* fullSurveyCheck() const { return m_fullSurveyCheck; }
    QCheckBox* compensationCheck() const { return m_compensationCheck; }
    QComboBox* toolCombo() const { return m_toolCombo; }
    QWidget* sensorGroup() const { return m_sensorGroup; }

    int heldChanges() const override;
    bool keepsRefusedSave() const override { return false; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    enum RefreshBits { LoadWidgets = 1, Recompute = 2 };

    QFrame* makeGroup(QFormLayout*& form);
    void addEditor(QFormLayout* form, int id);
    void connectEditors();
    void onEditingFinished(int id);
    void toggleFlag(uint32_t flag, bool on, int refreshMask);
    void onToolChanged(int index);
    void refresh(int mask);
    void loadWidgets();
    void setRowVisible(int id, bool visible);
    // Everything the dialog shows the operator can change, as text.
    QStringList shownState() const;

    const WellData* m_wellData;
    SurveyStation m_station;
    bool m_readOnly = true;
    QDateTimeEdit* m_dateEdit;
    QComboBox* m_toolCombo;
    QCheckBox* m_tieInCheck;
    QCheckBox* m_fullSurveyCheck;
    QCheckBox* m_compensationCheck;
    QLineEdit* m_commentEdit;
    QFrame* m_sensorGroup = nullptr;
    QMap<int, QLineEdit*> m_editors;
    QMap<int, QLabel*> m_labels;
    // What it showed once the station was set.
    QStringList m_shownAtStart;
};
