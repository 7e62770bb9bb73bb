#pragma once

#include "project/gui/ProjectRowsDialog.h"

#include <QSqlTableModel>

class MwdTargets;
class QDialogButtonBox;
class QDoubleSpinBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;
class QToolButton;

// "Target editor": the targets of the well (table trg), one edited at a time.
// A position is stored as direction and distance from the well head and may
// be entered as north and east instead; one target is the well's active one.
class TargetEditDlg : public ProjectRowsDialog {
    Q_OBJECT
public:
    // The targets of the well with a flag on the active one.
    class TargetsModel : public QSqlTableModel {
    public:
        TargetsModel(MwdTargets* targets, QObject* parent);
        ~TargetsModel() override;
        QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
        unsigned rowId(int row) const;

        MwdTargets* targets;
        QVariant activeIcon;
        QVariant inactiveIcon;
        int idColumn = -1;
        int nameColumn = -1;
    };

    Q_INVOKABLE explicit TargetEditDlg(QWidget* parent = nullptr);
    ~TargetEditDlg() override;

    bool isEditing() const { return editing; }

signals:
    // Apply wrote the changes and the targets were read again.
    void dataChanged();

protected:
    bool saveHeldEdit() override;

private:
    void buildForm();
    void setUpModel();
    void connectForm();
    void setEditing(bool on);
    void setPolar(bool polar);
    void onRowShown(int row);
    void polarToCartesian();
    void cartesianToPolar();
    void addTarget();
    // True when the file took the edit. A refused one is reverted, or kept when asked.
    bool apply(bool keepRefusedEdit = false);
    void cancel();
    void deleteTarget();
    void makeActive();
    bool isActiveRow(int row) const;
    // The row of the target of that trgId; -1 when the list has none.
    int rowOfTarget(unsigned id) const;
    TargetsModel* model() const;

    MwdTargets* targets = nullptr;
    QPushButton* editButton = nullptr;
    bool editing = false;

    QGroupBox* tableGroupBox = nullptr;
    QTableView* tv = nullptr;
    QToolButton* bAdd = nullptr;
    QToolButton* bDel = nullptr;
    QToolButton* bSelect = nullptr;
    QGroupBox* detailsBox = nullptr;
    QLineEdit* eName = nullptr;
    QDoubleSpinBox* eVd = nullptr;
    QDoubleSpinBox* eRadius = nullptr;
    QGroupBox* coordinatesBox = nullptr;
    QRadioButton* rbPolar = nullptr;
    QRadioButton* rbCartesian = nullptr;
    QDoubleSpinBox* eDir = nullptr;
    QDoubleSpinBox* eVs = nullptr;
    QDoubleSpinBox* eNS = nullptr;
    QDoubleSpinBox* eEW = nullptr;
    QDialogButtonBox* bb = nullptr;
};
