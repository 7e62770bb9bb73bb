/*
 * Table widget over an MwdTableModel that ties the edit actions to slots. It installs its own
 * header, where a click sorts the table and a drag carries a column's descriptor out, plus a
 * row-number header and its own scroll bar. Model signals record the strongest layout owed, and
 * doItemsLayout redoes only that. Rows appended below the last row on screen therefore cost a
 * scroll-range update, not a repaint. Copy serialises each selected row's time, depth and named
 * cells to the clipboard, and paste merges them into the shown table. Every edit writes changed
 * records back through setRecord, saves once, and passes the save's result to warnIfUnsaved.
 */
#include "project/gui/MwdTableView.h"

#include "base/InputDialogs.h"
#include "base/MessageBoxes.h"
#include "project/MwdTable.h"
#include "project/gui/MwdTableHeaderView.h"
#include "project/gui/MwdTableModel.h"
#include "project/gui/RowNumberHeaderView.h"
#include "project/gui/SteadyScrollBar.h"
#include "project/gui/UnsavedRowsWarning.h"

#include <QAction>
#include <QActionGroup>
#include <QClipboard>
#include <QDrag>
#include <QGuiApplication>
#include <QHeaderView>
#include <QJsonDocument>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

namespace {

constexpr int kColumnWidth = 70;
// Bounds of the offset the relocation dialog accepts, in either direction.
constexpr double kMaxRelocation = 10000.0;
// The drag label is drawn centred on a square of this size and then cropped to the text, so a
// longer label is cut at the canvas edge.
constexpr int kDragCanvas = 500;
// Date, MD and TVD travel as every row's time and depth, not as cells.
constexpr int kFirstCellColumn = 3;

// Owned by the view and added to its actions, so the shortcut works in the view's window.
QAction* makeAction(QTableView* view, const QString& text, const QIcon& icon)
{
    auto* action = new QAction(icon, text, view);
    view->addAction(action);
    return action;
}

// Decides whether Paste is enabled: only data under the row-values type can be pasted.
bool clipboardHasRows()
{
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
    return mime && mime->hasFormat(QLatin1String(RowValuesMimeType));
}

} // namespace

MwdTableView::MwdTableView(QWidget* parent) : QTableView(parent)
{
    cutAction = makeAction(this, tr("Cu&t"), QIcon::fromTheme(QStringLiteral("edit-cut")));
    cutAction->setShortcuts(QKeySequence::Cut);
    connect(cutAction, &QAction::triggered, this, &MwdTableView::cutSelection);
    copyAction = makeAction(this, tr("&Copy"), QIcon::fromTheme(QStringLiteral("edit-copy")));
    copyAction->setShortcuts(QKeySequence::Copy);
    connect(copyAction, &QAction::triggered, this, &MwdTableView::copySelection);
    pasteAction = makeAction(this, tr("&Paste"), QIcon::fromTheme(QStringLiteral("edit-paste")));
    pasteAction->setShortcuts(QKeySequence::Paste);
    connect(pasteAction, &QAction::triggered, this, &MwdTableView::pasteRows);
    insertAction = makeAction(this, tr("&Insert"), QIcon(QStringLiteral(":/icons/tbl-record-add.png")));
    insertAction->setShortcut(Qt::Key_Insert);
    connect(insertAction, &QAction::triggered, this, &MwdTableView::newRecord);
    deleteAction = makeAction(this, tr("&Delete"), QIcon(QStringLiteral(":/icons/tbl-record-del.png")));
    deleteAction->setShortcut(Qt::Key_Delete);
    connect(deleteAction, &QAction::triggered, this, &MwdTableView::deleteSelection);
    editAction = makeAction(this, tr("&Edit"), QIcon(QStringLiteral(":/icons/tbl-record-edit.png")));
    connect(editAction, &QAction::triggered, this, [this] { editRecord(currentIndex()); });
    connect(this, &QAbstractItemView::doubleClicked, this, &MwdTableView::editRecord);

    // Exclusive pair that switches between selecting rows and selecting cells. Each action's data
    // holds the SelectionBehavior value that selectionModeTriggered applies.
    selectionModeGroup = new QActionGroup(this);
    selectionModeGroup->setExclusive(true);
    QAction* rows = selectionModeGroup->addAction(tr("&Rows"));
    rows->setCheckable(true);
    rows->setData(int(QAbstractItemView::SelectRows));
    // Checked to match the SelectRows behaviour set below.
    rows->setChecked(true);
    QAction* items = selectionModeGroup->addAction(tr("&Items"));
    items->setCheckable(true);
    items->setData(int(QAbstractItemView::SelectItems));
    connect(selectionModeGroup, &QActionGroup::triggered, this, &MwdTableView::selectionModeTriggered);

    auto* header = new MwdTableHeaderView(this);
    setHorizontalHeader(header);
    connect(header, &MwdTableHeaderView::sectionAboutToDrag, this, &MwdTableView::startColumnDrag);
    connect(header, &MwdTableHeaderView::sectionClickedToSort, this, &MwdTableView::sortByColumn);

    m_rowNumbers = new RowNumberHeaderView(this);
    setVerticalHeader(m_rowNumbers);
    setVerticalScrollBar(new SteadyScrollBar(Qt::Vertical, this));
    setWordWrap(false);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    // Rows are fixed at the header's minimum height, so every row has the same height.
    verticalHeader()->setDefaultSectionSize(verticalHeader()->minimumSectionSize());
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setDefaultSectionSize(kColumnWidth);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setSectionsClickable(true);
    setMinimumSize(200, 200);
}

MwdTableView::~MwdTableView() = default;

void MwdTableView::setModel(QAbstractItemModel* model)
{
    // A new model invalidates everything laid out for the old one.
    owePendingLayout(PendingLayout::Full);
    QTableView::setModel(model);
    if (!model)
        return;
    // Changes that move the rows on screen: the next layout repaints them all.
    const auto full = [this] { owePendingLayout(PendingLayout::Full); };
    // rowsInserted is left out because the override decides for each insertion whether a full
    // layout is needed.
    connect(model, &QAbstractItemModel::rowsRemoved, this, full);
    connect(model, &QAbstractItemModel::rowsMoved, this, full);
    connect(model, &QAbstractItemModel::columnsInserted, this, full);
    connect(model, &QAbstractItemModel::columnsRemoved, this, full);
    connect(model, &QAbstractItemModel::columnsMoved, this, full);
    connect(model, &QAbstractItemModel::layoutChanged, this, full);
}

void MwdTableView::reset()
{
    owePendingLayout(PendingLayout::Full);
    QTableView::reset();
}

void MwdTableView::owePendingLayout(PendingLayout layout)
{
    // The enum is ordered None, ScrollRange, Full, so the stronger debt wins. ScrollRange after
    // Full stays Full, and Full after ScrollRange becomes Full.
    m_pendingLayout = std::max(m_pendingLayout, layout);
}

// A row a logging table gets every few seconds mostly lands below the rows
// on screen: it moves the scroll range and nothing shown, so the rows shown
// are not painted again for it.
void MwdTableView::rowsInserted(const QModelIndex& parent, int start, int end)
{
    // The header still has the rows before the insertion.
    const int lastShown = m_rowNumbers->lastSectionShown();
    // With rows 0 to 39 on screen, an insertion at row 1000 owes only the scroll range, while one
    // at row 20 owes a full layout. A negative lastShown, as with no row on screen, also owes a
    // full layout.
    owePendingLayout(lastShown >= 0 && start > lastShown ? PendingLayout::ScrollRange : PendingLayout::Full);
    QTableView::rowsInserted(parent, start, end);
}

void MwdTableView::doItemsLayout()
{
    // The debt is cleared here, so each owed layout is done once. ScrollRange refreshes only the
    // scroll bars and headers and leaves the shown items alone.
    const PendingLayout pending = std::exchange(m_pendingLayout, PendingLayout::None);
    if (pending == PendingLayout::ScrollRange)
        updateGeometries();
    else
        QTableView::doItemsLayout();
}

MwdTable* MwdTableView::table() const
{
    // Null when the view has no model or its model is not an MwdTableModel.
    const auto* tableModel = qobject_cast<const MwdTableModel*>(model());
    return tableModel ? tableModel->table() : nullptr;
}

QList<int> MwdTableView::selectedRows() const
{
    QList<int> rows;
    if (!selectionModel())
        return rows;
    // selectedRows counts a row only when all its columns are selected, so in item mode a partly
    // selected row is not listed.
    for (const QModelIndex& index : selectionModel()->selectedRows(0))
        rows.append(index.row());
    return rows;
}

void MwdTableView::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
    const bool any = !selected.isEmpty();
    // Cut removes whole rows, so it is offered only in row mode. Paste is re-checked against the
    // clipboard at each selection change.
    cutAction->setEnabled(any && selectionBehavior() == QAbstractItemView::SelectRows);
    copyAction->setEnabled(any);
    deleteAction->setEnabled(any);
    editAction->setEnabled(any);
    pasteAction->setEnabled(clipboardHasRows());
    QTableView::selectionChanged(selected, deselected);
}

void MwdTableView::selectionModeTriggered(QAction* action)
{
    if (!action)
        return;
    // Checking the action again keeps the group's check mark in step when the action is triggered
    // from code.
    action->setChecked(true);
    setSelectionBehavior(QAbstractItemView::SelectionBehavior(action->data().toInt()));
}

QList<RowValues> MwdTableView::selectedRowValues(const QModelIndexList& indexes) const
{
    const MwdTable* shown = table();
    if (!shown)
        return {};
    // Collects the cells by row and hands the rows back in ascending order.
    std::map<int, RowValues> byRow; // ascending row order
    for (const QModelIndex& index : indexes) {
        const int row = index.row();
        const int column = index.column();
        // Skips indexes beyond the table's current rows or columns.
        if (!index.isValid() || row >= shown->rowCount() || column >= shown->header().columns.size())
            continue;
        const MwdRecord& record = shown->record(row);
        const double value = record.values[size_t(column)];
        // A null cell adds nothing. A row whose selected cells are all null is left out, but a row
        // with only a non-null Date selected still travels with its time and depth and no cells.
        if (value == MwdNullValue)
            continue;
        auto [entry, added] = byRow.try_emplace(row);
        if (added) {
            entry->second.time = record.values[0];
            entry->second.depth = record.values[1];
        }
        // Columns 0 to 2 only fill in the row's time and depth, which were set when the row's
        // entry was made.
        if (column >= kFirstCellColumn)
            entry->second.cells.append({shown->header().columnName(column), value});
    }
    QList<RowValues> rows;
    rows.reserve(qsizetype(byRow.size()));
    for (auto& [row, entry] : byRow)
        rows.append(std::move(entry));
    return rows;
}

void MwdTableView::copySelection()
{
    auto* mime = new QMimeData;
    // The clipboard takes ownership of the mime data.
    mime->setData(QLatin1String(RowValuesMimeType), writeRowValues(selectedRowValues(selectedIndexes())));
    QGuiApplication::clipboard()->setMimeData(mime, QClipboard::Clipboard);
}

void MwdTableView::pasteRows()
{
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
    if (!mime || !mime->hasFormat(QLatin1String(RowValuesMimeType)))
        return;
    // Any program may put bytes under this type: a payload that does not read whole pastes nothing.
    const QList<RowValues> rows = readRowValues(mime->data(QLatin1String(RowValuesMimeType)));
    // The merge's result goes to warnIfUnsaved, which warns when the rows reached memory but not
    // the file.
    if (MwdTable* target = table(); target && !rows.isEmpty())
        warnIfUnsaved(this, mergeRowValues(*target, rows));
}

void MwdTableView::cutSelection()
{
    // Copies before removing, so a cut the file refuses still leaves the rows on the clipboard.
    copySelection();
    if (selectionBehavior() == QAbstractItemView::SelectRows) {
        if (!removeSelectedRows())
            reportRefusedDelete();
    } else {
        clearSelectedItems(selectedIndexes());
    }
}

void MwdTableView::deleteSelection()
{
    const bool items = selectionBehavior() == QAbstractItemView::SelectItems;
    // Stops when nothing is selected, when the answer is not Yes, or when the selection was lost
    // while the question was open. Row mode counts only fully selected rows.
    if ((items ? selectedIndexes().isEmpty() : selectedRows().isEmpty())
        || askQuestion(this, tr("Delete"),
                        items ? tr("Are you sure to clear the selected items?")
                              : tr("Are you sure to delete the selected rows?"),
                        QMessageBox::Yes | QMessageBox::No)
            != QMessageBox::Yes
        || !selectionKeptAfterWait(tr("Delete")))
        return;
    // Read after the question: rows that arrived meanwhile may have sorted in among those asked about.
    if (items)
        clearSelectedItems(selectedIndexes());
    else if (!removeSelectedRows())
        reportRefusedDelete();
}

void MwdTableView::warnRowsGone(const QString& title)
{
    showWarning(this, title, tr("The rows are no longer in the table: nothing was changed."));
}

bool MwdTableView::selectionKeptAfterWait(const QString& title)
{
    if (!selectedIndexes().isEmpty())
        return true;
    showWarning(this, title, tr("The selection was lost meanwhile: nothing was changed."));
    return false;
}

void MwdTableView::reportRefusedDelete()
{
    warnRefused(this, tr("Delete"), tr("The rows could not be deleted from the project file."));
}

bool MwdTableView::removeSelectedRows()
{
    QList<int> rows = selectedRows();
    if (!model() || rows.isEmpty())
        return true;
    // Sorted ascending so that consecutive rows form runs. For rows 2, 3, 4, 8 and 9 this calls
    // removeRows(8, 2) and then removeRows(2, 3).
    std::sort(rows.begin(), rows.end());
    bool allRemoved = true;
    // Runs of consecutive rows from the bottom up, so that the rows still to go keep their numbers;
    // the first the file refuses ends it, and its reason is the one told.
    qsizetype end = rows.size();
    while (end > 0 && allRemoved) {
        qsizetype first = end - 1;
        while (first > 0 && rows[first - 1] == rows[first] - 1)
            --first;
        allRemoved = model()->removeRows(rows[first], int(end - first), QModelIndex());
        end = first;
    }
    // Emitted even when a run was refused, so whatever listens to the table reads it again.
    if (MwdTable* shown = table())
        emit shown->dataChanged();
    return allRemoved;
}

void MwdTableView::clearSelectedItems(const QModelIndexList& indexes)
{
    MwdTable* shown = table();
    if (!shown)
        return;
    for (const QModelIndex& index : indexes) {
        const int row = index.row();
        const int column = index.column();
        if (!index.isValid() || row >= shown->rowCount() || column >= shown->header().columns.size())
            continue;
        // Works on a copy that is written back. Cells that are already null are skipped, so their
        // records are not marked Modified. The file is saved once, after the loop.
        MwdRecord record = shown->record(row);
        if (record.values[size_t(column)] == MwdNullValue)
            continue;
        record.values[size_t(column)] = MwdNullValue;
        record.flags |= MwdRecord::Modified;
        shown->setRecord(row, record);
    }
    warnIfUnsaved(this, shown->save());
}

void MwdTableView::relocateSelection()
{
    MwdTable* shown = table();
    if (!shown)
        return;
    const bool selected = hasSelection();
    bool ok = false;
    const double offset = askDouble(this, tr("Relocate Section"), tr("Offset By:"), 0.0, -kMaxRelocation, kMaxRelocation, 2, &ok);
    // Offsets within 1e-12 of zero change nothing. The selection is checked only if there was one
    // before the question.
    if (!ok || std::abs(offset) <= 1e-12 || (selected && !selectionKeptAfterWait(tr("Relocate Section"))))
        return;
    for (const int row : selectedRows()) {
        MwdRecord record = shown->record(row);
        // A record without a depth is left where it is.
        if (record.values[1] == MwdNullValue)
            continue;
        record.values[1] += offset;
        record.flags |= MwdRecord::Modified;
        shown->setRecord(row, record);
    }
    warnIfUnsaved(this, shown->save());
}

void MwdTableView::setSelectionFlags(uint set, uint clear)
{
    MwdTable* shown = table();
    if (!shown)
        return;
    for (const int row : selectedRows()) {
        MwdRecord record = shown->record(row);
        // For flags 0101 with set 0010 and clear 0100 the result is 0011. A record whose flags
        // come out unchanged is skipped and does not gain Modified.
        const uint32_t flags = (record.flags | set) & ~clear;
        if (flags == record.flags)
            continue;
        record.flags = flags | MwdRecord::Modified;
        shown->setRecord(row, record);
    }
    warnIfUnsaved(this, shown->save());
}

void MwdTableView::sortByColumn(int logicalIndex)
{
    MwdTable* shown = table();
    // Warns only when storing the order failed and the clicked column is not already the sort
    // column.
    if (shown && !shown->setSortColumn(logicalIndex) && shown->header().sortColumn != logicalIndex)
        warnRefused(this, tr("Sort"),
                    tr("The sort order could not be stored in the project file; the table keeps its order."));
}

QDrag* MwdTableView::columnDrag(int logicalIndex)
{
    const MwdTable* shown = table();
    if (!shown || logicalIndex < 0 || logicalIndex >= shown->header().columns.size())
        return nullptr;
    const MwdParam& param = shown->header().columns.at(logicalIndex);

    auto* mime = new QMimeData;
    mime->setData(QLatin1String(ColumnMimeType), QJsonDocument(param.toJson()).toJson(QJsonDocument::Compact));

    // Label in the form "table":name.unit, from the table name and the column's LAS name and unit.
    const QString label = QStringLiteral("\"%1\":%2.%3").arg(shown->header().name, param.las_name, param.las_unit);
    QPixmap canvas(kDragCanvas, kDragCanvas);
    canvas.fill(Qt::white);
    QRect bounds;
    {
        QPainter painter(&canvas);
        painter.setRenderHint(QPainter::TextAntialiasing);
        QFont bold = font();
        bold.setWeight(QFont::Bold);
        painter.setFont(bold);
        // bounds receives the rectangle the text occupies. It then grows by half the text height
        // on each side, so text 100 by 16 becomes 116 by 32, and the column's colour is drawn as a
        // line along its bottom.
        painter.drawText(canvas.rect(), Qt::AlignCenter | Qt::TextSingleLine | Qt::TextDontClip, label, &bounds);
        const int margin = bounds.height() / 2;
        bounds.adjust(-margin, -margin, margin, margin);
        painter.setPen(QPen(QColor(QRgb(param.color)), 1.5, Qt::SolidLine));
        painter.drawLine(bounds.bottomLeft(), bounds.bottomRight());
    }

    auto* drag = new QDrag(this);
    drag->setMimeData(mime);
    drag->setPixmap(canvas.copy(bounds));
    // The hot spot at the bottom centre keeps the label just above the cursor.
    drag->setHotSpot(QPoint(bounds.width() / 2, bounds.height()));
    return drag;
}

void MwdTableView::startColumnDrag(int logicalIndex)
{
    // exec blocks until the drop ends, and the drag offers only a copy.
    if (QDrag* drag = columnDrag(logicalIndex))
        drag->exec(Qt::CopyAction);
}

void MwdTableView::newRecord() {}

void MwdTableView::editRecord(const QModelIndex&) {}
