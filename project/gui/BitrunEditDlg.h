#pragma once

#include "project/gui/ProjectRowsDialog.h"

#include <QSqlRecord>
#include <QSqlTableModel>

#include <memory>

class CalendarClock;
class MwdBitruns;
class NullableDateTimeEdit;
class QAbstractButton;
class QComboBox;
class QDialogButtonBox;
class QDoubleSpinBox;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTableView;
class QToolButton;

// "Bitruns": the bit runs of the well (table br), one edited at a time with
// its probes, DAO and azimuth reference; runs are added from the selected
// one, deleted, and made the active run of the well.
class BitrunEditDlg : public ProjectRowsDialog {
    Q_OBJECT
public:
    enum Mode { Browse, Edit, NewRun, Deleting };

    // The runs of the well with a flag on the active one.
    class BitrunsModel : public QSqlTableModel {
    public:
        explicit BitrunsModel(QObject* parent);
        ~BitrunsModel() override;
        QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

        QVariant activeIcon;
        QVariant emptyIcon;
        int activeRow = -1;
        int numberColumn = -1;
    };

    Q_INVOKABLE explicit BitrunEditDlg(QWidget* parent = nullptr);
    ~BitrunEditDlg() override;

    // The clock that dates new runs.
    void setCalendarClock(std::shared_ptr<const CalendarClock> clock);
    Mode mode() const { return m_mode; }

signals:
    // After every add, delete and apply, also a failed one.
    void bitrunChanged();

protected:
    void changeEvent(QEvent* event) override;
    bool saveHeldEdit() override;

private:
    void buildForm();
    void setUpModel();
    void setUpMapper();
    void connectForm();
    void updateUi();
    void returnToBrowse();
    void onButtonClicked(QAbstractButton* button);
    void cancelEdit();
    // True when the file took the edit. A refused one is reverted, or kept in Edit when asked.
    bool apply(bool keepRefusedEdit = false);
    // Asks whether the new run becomes the active one; false when the project closed meanwhile.
    bool offerAsActive(int runId);
    void addRun();
    void deleteRun();
    void makeActive();
    void primeInsert(int row, QSqlRecord& record);
    void onRowsInserted(int first);
    void updateSelectButton();
    int rowAfterSave(bool saved, const QVariant& editedId, int fallback) const;
    int rowOfRun(int brId) const;
    static QString runGoneText();
    QVariant runIdAt(int row) const;
    BitrunsModel* model() const;

    MwdBitruns* runs = nullptr;
    std::shared_ptr<const CalendarClock> clock;
    QPushButton* editButton = nullptr;
    QSqlRecord newRunTemplate;
    Mode m_mode = Browse;
    Mode previousMode = Browse;

    QTableView* tvBitruns = nullptr;
    QToolButton* bAdd = nullptr;
    QToolButton* bDel = nullptr;
    QToolButton* bSelect = nullptr;
    QGroupBox* gbDetails = nullptr;
    QSpinBox* eNo = nullptr;
    QLineEdit* eName = nullptr;
    NullableDateTimeEdit* eBegDate = nullptr;
    NullableDateTimeEdit* eEndDate = nullptr;
    QPlainTextEdit* eComment = nullptr;
    QGroupBox* gbDp = nullptr;
    QLineEdit* dpSerial = nullptr;
    QDoubleSpinBox* dpToBit = nullptr;
    QDoubleSpinBox* dpDao = nullptr;
    QComboBox* dpAzmType = nullptr;
    QGroupBox* gbGp = nullptr;
    QLineEdit* gpSerial = nullptr;
    QDoubleSpinBox* gpToBit = nullptr;
    QGroupBox* gbRp = nullptr;
    QLineEdit* rpSerial = nullptr;
    QComboBox* rpModel = nullptr;
    QDoubleSpinBox* rpToBitA = nullptr;
    QDialogButtonBox* buttonBox = nullptr;
};
