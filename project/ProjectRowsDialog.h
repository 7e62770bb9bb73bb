#pragma once

#include <QDialog>
#include <QPointer>

class QDataWidgetMapper;
class QSqlTableModel;

// A window that edits rows of the open project file through a table model on
// the default connection and a widget mapper. Opening another project file
// removes that connection, so the model and mapper go when the window closes,
// and a window still open across the switch drops them at its next step
// instead of touching the new file.
class ProjectRowsDialog : public QDialog {
    Q_OBJECT
public:
    explicit ProjectRowsDialog(QWidget* parent = nullptr);
    ~ProjectRowsDialog() override;

    void done(int result) override;

protected:
    // Both become children of the dialog.
    void setRowModel(QSqlTableModel* model, QDataWidgetMapper* mapper);
    QSqlTableModel* rowModel() const { return m_model; }
    QDataWidgetMapper* rowMapper() const { return m_mapper; }
    bool rowModelReleased() const { return !m_model; }

    // The model still works on the project file it was made on.
    bool rowModelUsable() const;
    // True while the model is usable. Otherwise the model and mapper go, the
    // window closes, and the answer is false.
    bool onOpenProject();
    void releaseRowModel();

    // Releases the model; a subclass that may refuse to close decides first.
    void closeEvent(QCloseEvent* event) override;

private:
    QPointer<QSqlTableModel> m_model;
    QPointer<QDataWidgetMapper> m_mapper;
};
