#pragma once

#include <QMetaObject>
#include <QTableView>

#include <cstdint>
#include <limits>

class QAction;
class QBoxLayout;
class TableRowActions;

// A table view for editing a small QStandardItemModel row by row with the
// insert, delete and move actions, which it offers as its context menu and
// enables only where they make sense.
class EditableTableView : public QTableView {
    Q_OBJECT
public:
    explicit EditableTableView(QWidget* parent = nullptr);
    ~EditableTableView() override;

    // Leading rows that can be neither removed nor moved, and the row count
    // at which insertion stops; owners set them after construction.
    std::uint64_t fixedRows = 0;
    std::uint64_t maxRows = std::numeric_limits<std::uint64_t>::max();

    TableRowActions* rowActions() const { return actionSet; }

    // The editor open on the current cell, whose value is not in the model yet; null
    // when no cell is being edited.
    QWidget* openEditor() const;

    void createButtons(QBoxLayout* layout, QWidget* parent) const;

    // Stops the view's own insertion so that the owner can connect its own;
    // the action keeps being enabled and disabled by the view.
    QAction* takeInsertAction();

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
    struct Allowed {
        bool insert, remove, up, down;
    };
    Allowed allowedAt(const QModelIndex& current) const;
    void updateActions();

    void insertRowAfterCurrent();
    void removeCurrentRow();
    void moveCurrentRow(int offset);
    void makeCurrentRow(int row, int column);

    TableRowActions* actionSet;
    QMetaObject::Connection insertConnection;
};
