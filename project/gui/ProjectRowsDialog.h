#pragma once

#include "base/LeavingWindows.h"

#include <QDialog>
#include <QPointer>
#include <QVariantList>

#include <initializer_list>

class QDataWidgetMapper;
class QSqlTableModel;
class QTableView;
class QToolButton;

// A window that edits rows of the open project file through a table model on
// the default connection and a widget mapper. Opening another project file
// removes that connection, so the model and mapper go when the window closes,
// and a window still open across the switch drops them at its next step
// instead of touching the new file.
//
// An edit the file does not have yet (a row the model holds unsaved, or an editor
// changed since the edit began) is one change it holds: closing asks whether to save
// it, and leaving counts it.
class ProjectRowsDialog : public QDialog, public HeldChanges {
    Q_OBJECT
public:
    explicit ProjectRowsDialog(QWidget* parent = nullptr);
    ~ProjectRowsDialog() override;

    void done(int result) override;

    int heldChanges() const override;
    bool keepsRefusedSave() const override;

protected:
    // Both become children of the dialog.
    void setRowModel(QSqlTableModel* model, QDataWidgetMapper* mapper);
    // The list shows the model, and the mapper follows its current row.
    void attachRowList(QTableView* list);
    QSqlTableModel* rowModel() const { return m_model; }
    QDataWidgetMapper* rowMapper() const { return m_mapper; }
    bool rowModelReleased() const { return !m_model; }

    // The model still works on the project file it was made on.
    bool rowModelUsable() const;
    // True while the model is usable. Otherwise the model and mapper go, the
    // window closes, and the answer is false.
    bool onOpenProject();
    void releaseRowModel();

    // Rows of the attached list; nothing without a model.
    void selectRow(int row);
    int currentRow() const;
    // The model holds every row, not only the first batch of the query.
    void fetchAllRows();
    // False when the window went while the message waited: the step ends there.
    bool showDatabaseError(const QString& text);
    // Why the model's last statement failed, as the operator reads it.
    QString rowModelError() const;

    // The editors show what the edit begins from; an edit with nothing changed holds nothing.
    void beginEdit();
    // No edit goes on: what the editors show is the row's own.
    void endEdit();
    // Saves the edit as the window closes; true when the file took it. A refusal keeps
    // the edit, in the model and the editors, for the step that closed the window.
    virtual bool saveHeldEdit() = 0;

    // Asks about the edit held (see heldOnClose), then releases the model.
    void closeEvent(QCloseEvent* event) override;

    // A read-only list of whole rows, one selected at a time.
    static QTableView* rowListView(QWidget* parent);
    static QToolButton* rowActionButton(const char* icon, const QString& toolTip, QWidget* parent);
    // The list above its row action buttons.
    static void layOutRowList(QWidget* group, QTableView* list, std::initializer_list<QToolButton*> buttons);

private:
    bool mayClose();
    // What the mapped editors would store, in the order of the model's columns.
    QVariantList editorValues() const;

    QPointer<QSqlTableModel> m_model;
    QPointer<QDataWidgetMapper> m_mapper;
    QTableView* m_list = nullptr;
    // What the editors showed as the edit began; empty while none goes on.
    QVariantList m_editBegan;
    bool m_saveRefused = false;
};
