#pragma once

#include "project/RowValues.h"

#include <QList>
#include <QTableView>

class MwdTable;
class RowNumberHeaderView;
class QAction;
class QActionGroup;
class QDrag;

// Table widget of a logging table shown through an MwdTableModel: cut, copy and
// paste of rows between tables, deletion, relocation in depth, row flags,
// sorting by a header click and dragging a column out by its header.
// Derived views fill in newRecord and editRecord and build menus from the actions.
class MwdTableView : public QTableView {
    Q_OBJECT
public:
    explicit MwdTableView(QWidget* parent = nullptr);
    ~MwdTableView() override;

    void setModel(QAbstractItemModel* model) override;
    void reset() override;
    void doItemsLayout() override;

    // Drag type of one column: its descriptor as compact JSON.
    static constexpr char ColumnMimeType[] = "velmora/MwdParam";

    MwdTable* table() const;
    QList<int> selectedRows() const;
    bool hasSelection() const { return !selectedRows().isEmpty(); }

    // The drag of one column's descriptor with its picture, not yet started; null
    // when the column is not one of the table's.
    QDrag* columnDrag(int logicalIndex);

    QActionGroup* selectionModeGroup;
    QAction* insertAction;
    QAction* deleteAction;
    QAction* editAction;
    QAction* cutAction;
    QAction* copyAction;
    QAction* pasteAction;

public slots:
    void cutSelection();
    void copySelection();
    void pasteRows();
    void deleteSelection();
    // Removes the selected rows without asking, run by run from the bottom; false, at the
    // first run the file refused, when it kept some of them.
    bool removeSelectedRows();
    void clearSelectedItems(const QModelIndexList& indexes);
    void relocateSelection();
    void setSelectionFlags(uint set, uint clear);
    void selectionModeTriggered(QAction* action);
    void startColumnDrag(int logicalIndex);
    void sortByColumn(int logicalIndex);
    virtual void newRecord();
    virtual void editRecord(const QModelIndex& index);

protected:
    // Tells the operator that the rows an action named were deleted while it waited
    // (a dialog, a question), so nothing was changed.
    void warnRowsGone(const QString& title);
    // After a wait that began with rows selected: the selection follows rows that arrive
    // meanwhile, but a table read again drops it. Then the operator is told, and false.
    bool selectionKeptAfterWait(const QString& title);
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;
    void rowsInserted(const QModelIndex& parent, int start, int end) override;

private:
    // What the view's next layout must redo: nothing, the scroll range only
    // (rows added below the last row on screen), or everything.
    enum class PendingLayout { None, ScrollRange, Full };

    void owePendingLayout(PendingLayout layout);
    QList<RowValues> selectedRowValues(const QModelIndexList& indexes) const;
    void reportRefusedDelete();

    PendingLayout m_pendingLayout = PendingLayout::Full;
    RowNumberHeaderView* m_rowNumbers = nullptr;
};
