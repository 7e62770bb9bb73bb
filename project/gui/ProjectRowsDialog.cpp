/*
 * Holds what row-editing windows share: a table model and widget mapper owned as children, a list
 * whose current row drives the mapper, and a snapshot of the editors taken when an edit begins.
 * heldChanges counts one change when the model is dirty or the editors differ from that snapshot.
 * Closing runs through mayClose, which may ask the operator and, on Save, calls the subclass's
 * saveHeldEdit. closeEvent, done and a failed onOpenProject each delete the model and mapper,
 * after which the QPointer members read null.
 */
#include "project/gui/ProjectRowsDialog.h"

#include "base/MessageBoxes.h"
#include "project/ProjectFileCause.h"

#include <QCloseEvent>
#include <QDataWidgetMapper>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QItemSelectionModel>
#include <QMetaProperty>
#include <QMessageBox>
#include <QPointer>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlTableModel>
#include <QStandardItemModel>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

// The editors' icons live in this library's resources; a static library needs them named.
static void initProjectIcons()
{
    Q_INIT_RESOURCE(project_icons);
}

ProjectRowsDialog::ProjectRowsDialog(QWidget* parent) : QDialog(parent)
{
    initProjectIcons();
}

ProjectRowsDialog::~ProjectRowsDialog() = default;

// Parenting makes the dialog delete both at its own destruction if releaseRowModel has not already
// done so.
void ProjectRowsDialog::setRowModel(QSqlTableModel* model, QDataWidgetMapper* mapper)
{
    model->setParent(this);
    mapper->setParent(this);
    m_model = model;
    m_mapper = mapper;
}

// Must follow setRowModel, since the list shows m_model. The selection model connected here is the
// one setModel made, and each row change moves the mapper to that row.
void ProjectRowsDialog::attachRowList(QTableView* list)
{
    m_list = list;
    list->setModel(m_model);
    connect(list->selectionModel(), &QItemSelectionModel::currentRowChanged, m_mapper,
            &QDataWidgetMapper::setCurrentModelIndex);
}

bool ProjectRowsDialog::rowModelUsable() const
{
    // A removed connection leaves the model's copy without a driver: closed.
    return m_model && m_model->database().isOpen();
}

bool ProjectRowsDialog::onOpenProject()
{
    if (rowModelUsable())
        return true;
    // close() runs closeEvent, where heldChanges now reads 0 because the connection is closed, so
    // no question is asked.
    releaseRowModel();
    close();
    return false;
}

void ProjectRowsDialog::releaseRowModel()
{
    // Both QPointers read null afterwards, so a second call deletes nothing.
    delete m_mapper;
    delete m_model;
}

void ProjectRowsDialog::done(int result)
{
    // A receiver of finished() may delete the dialog.
    const QPointer<ProjectRowsDialog> alive(this);
    QDialog::done(result);
    if (alive)
        releaseRowModel();
}

int ProjectRowsDialog::heldChanges() const
{
    if (!rowModelUsable())
        return 0;
    // At most one change is counted. An empty snapshot means no edit is running, so only the
    // model's unsaved rows count.
    return m_model->isDirty() || (!m_editBegan.isEmpty() && editorValues() != m_editBegan) ? 1 : 0;
}

bool ProjectRowsDialog::keepsRefusedSave() const
{
    // mayClose resets the flag on every close attempt, so this answers only for the last attempt.
    return m_saveRefused && heldChanges() > 0;
}

void ProjectRowsDialog::beginEdit()
{
    m_editBegan = editorValues();
}

void ProjectRowsDialog::endEdit()
{
    m_editBegan.clear();
}

QVariantList ProjectRowsDialog::editorValues() const
{
    QVariantList values;
    if (!m_model || !m_mapper)
        return values;
    // What the mapper's delegate stores of each editor (the editors are mapped
    // without a property of their own): a choice's value, never its shown
    // text, which a language switch changes. Written into a cell of its own.
    QStandardItemModel written(1, 1);
    const QModelIndex cell = written.index(0, 0);
    for (int column = 0; column < m_model->columnCount(); ++column) {
        // Columns without an editor are skipped, so the list holds one value per mapped editor, in
        // column order.
        QWidget* editor = m_mapper->mappedWidgetAt(column);
        if (!editor)
            continue;
        // Cleared first, so a delegate that writes nothing leaves an invalid value rather than the
        // previous column's.
        written.clearItemData(cell);
        m_mapper->itemDelegate()->setModelData(editor, &written, cell);
        values << written.data(cell, Qt::EditRole);
    }
    return values;
}

void ProjectRowsDialog::closeEvent(QCloseEvent* event)
{
    if (!mayClose()) {
        event->ignore();
        return;
    }
    releaseRowModel();
    event->accept();
}

bool ProjectRowsDialog::mayClose()
{
    m_saveRefused = false;
    if (heldChanges() == 0)
        return true;
    // Keep refuses the close and Drop allows it without a prompt; Ask falls through to the
    // message.
    switch (heldOnClose()) {
    case HeldOnClose::Keep:
        return false;
    case HeldOnClose::Drop:
        return true;
    case HeldOnClose::Ask:
        break;
    }
    switch (showWarning(this, tr("Warning"),
                        tr("The document has been modified.\nDo you want to save your changes?"),
                        QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel)) {
    case QMessageBox::Save: {
        // Refused by the file, the edit stays here, and the window open: the step that
        // closed it (Quit, another project) asks whether to lose it. The refusal's
        // message may wait while the window goes.
        const QPointer<ProjectRowsDialog> alive(this);
        const bool saved = saveHeldEdit();
        if (!alive)
            return false;
        // A failed save that leaves nothing held still lets the window close.
        m_saveRefused = !saved && heldChanges() > 0;
        return !m_saveRefused;
    }
    case QMessageBox::Discard:
        return true;
    // Cancel, or a message closed without a button, keeps the window open.
    default:
        return false;
    }
}

void ProjectRowsDialog::selectRow(int row)
{
    // Rows outside 0 to rowCount-1, such as -1 from a failed lookup, are ignored.
    if (m_model && m_list && row >= 0 && row < m_model->rowCount())
        m_list->selectRow(row);
}

int ProjectRowsDialog::currentRow() const
{
    // Also -1 when the list has no current index.
    return m_model && m_list ? m_list->currentIndex().row() : -1;
}

void ProjectRowsDialog::fetchAllRows()
{
    // QSqlTableModel loads query results in batches. Looping until canFetchMore is false makes
    // rowCount the full count.
    while (m_model && m_model->canFetchMore())
        m_model->fetchMore();
}

bool ProjectRowsDialog::showDatabaseError(const QString& text)
{
    return showCritical(this, tr("Database error"), text) != QMessageBox::NoButton;
}

QString ProjectRowsDialog::rowModelError() const
{
    // Empty when no model exists.
    return m_model ? projectFailureCause(m_model->lastError().text()) : QString();
}

QTableView* ProjectRowsDialog::rowListView(QWidget* parent)
{
    auto* list = new QTableView(parent);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->horizontalHeader()->setStretchLastSection(true);
    return list;
}

QToolButton* ProjectRowsDialog::rowActionButton(const char* icon, const QString& toolTip, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setIcon(QIcon(QString::fromLatin1(icon)));
    button->setToolTip(toolTip);
    return button;
}

// The buttons sit left-aligned in one row with a stretch after them, below the list; the group
// takes the vertical layout.
void ProjectRowsDialog::layOutRowList(QWidget* group, QTableView* list, std::initializer_list<QToolButton*> buttons)
{
    auto* row = new QHBoxLayout;
    for (QToolButton* button : buttons)
        row->addWidget(button);
    row->addStretch();
    auto* layout = new QVBoxLayout(group);
    layout->addWidget(list);
    layout->addLayout(row);
}
