#pragma once

#include <QDialog>

#include <array>
#include <vector>

class EditableTableView;
class MwdParameterDelegate;
class QDoubleSpinBox;
class QHBoxLayout;
class QIODevice;
class QLabel;
class QLineEdit;
class QStandardItemModel;
struct MwdParam;

namespace las {

class LasBase;
class LasExport;

// Shows a LAS file before it is written or after it was read: its well texts,
// its depth range, and its curves, which the operator may drop, reorder or add.
class LasFileDialog : public QDialog {
    Q_OBJECT
public:
    LasFileDialog(LasBase& las, QWidget* parent);

    // The edited values into the LAS object; well texts and range only for a writer.
    void apply();
    // A reader's curves become table columns: more than a row holds, or two that
    // name one column (sameColumnName), are refused with the rows and names.
    void accept() override;

    // Dialog, file name, write. True when a file was written.
    static bool exportLas(LasExport& writer, QWidget* parent);
    // Asks for a file when fileName is empty. True when a table was stored.
    static bool importLasFile(QWidget* parent, const QString& fileName = {});
    // Reads the open device, shows it, asks for the table name and stores it.
    static bool importLas(QWidget* parent, QIODevice& device, const QString& suggestedName);

private:
    // The LAS object's depth range into the boxes, which keep it within their bounds.
    void showRange();
    void setupUi();
    QDoubleSpinBox* addSpinBox(QHBoxLayout* layout, const QString& label, const char* name);
    void createModel();
    bool isReader() const;
    // The curves as the rows give them, a row without a name named "Item" and its place.
    std::vector<MwdParam> editedCurves() const;
    // A reader with more curves than a logging table holds says so below the curve list.
    void showColumnLimit();
    // The limit, and how many rows to delete to keep within it.
    QString columnLimitText() const;

    LasBase& m_las;
    QDoubleSpinBox* m_start = nullptr;
    QDoubleSpinBox* m_stop = nullptr;
    QDoubleSpinBox* m_step = nullptr;
    std::array<double, 3> m_shownRange {}; // start, stop and step as the boxes showed them
    QLineEdit* m_serviceCompany = nullptr;
    QLineEdit* m_company = nullptr;
    QLineEdit* m_location = nullptr;
    QLineEdit* m_field = nullptr;
    QLineEdit* m_well = nullptr;
    EditableTableView* m_view = nullptr;
    QStandardItemModel* m_model = nullptr;
    MwdParameterDelegate* m_delegate = nullptr;
    QLabel* m_columnLimit = nullptr;
};

} // namespace las
