#pragma once

#include "base/LeavingWindows.h"
#include "project/MwdRecord.h"

#include <QDateTime>
#include <QDialog>
#include <QStringList>

struct MwdTrackHeader;
class QDateTimeEdit;
class QTableWidget;

// Edits a copy of one row of a logging table: its time and one line per
// column. After Accepted, record holds the row, marked modified when the
// operator changed anything; the caller stores it. A value typed and not confirmed
// is a change it holds, counted when the program ends without asking.
class MwdRecordEditDlg : public QDialog, public HeldChanges {
    Q_OBJECT
public:
    // header must outlive the dialog. focusColumn: the value cell edited first;
    // outside the value columns the time has the focus.
    MwdRecordEditDlg(const MwdTrackHeader* header, const MwdRecord* record, int focusColumn, QWidget* parent = nullptr);
    ~MwdRecordEditDlg() override;

    MwdRecord record;
    QDateTimeEdit* dateTimeEdit;
    QTableWidget* valueTable;

    int heldChanges() const override;
    bool keepsRefusedSave() const override { return false; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void applyEdits();
    // The text of a value's cell as the operator sees it, the one being typed included.
    QString shownText(int row) const;

    const MwdTrackHeader* header;
    int focusColumn;
    // What each control showed at the start: only what the operator changed is read back,
    // so values finer than their column's decimals are not rounded by a plain OK.
    QDateTime shownTime;
    QStringList shownTexts;
};
