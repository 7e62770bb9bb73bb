/*
 * Runs the plot settings dialog over a working PlotSheet parsed from JSON. A tree mirrors the
 * sheet's columns and curves, and m_items maps each {column, curve} key to its tree item, so that
 * itemKey can turn the selected item back into a key and the editor page for it. Selecting an item
 * first stores the page of the item left, then loads the page of the item entered. Every
 * structural change (insert, remove, move, apply) edits m_sheet and then rebuilds the tree,
 * selecting the key it should land on. OK and Apply store the open page, normalize the sheet
 * through JSON and emit it.
 */
#include "logs/plot/PlotSettingsDlg.h"

#include "base/ModalWaits.h"
#include "base/TableRowActions.h"
#include "base/WindowGeometry.h"
#include "base/myPenEditBox.h"
#include "logs/plot/PlotSettingsPages.h"
#include "project/MwdTables.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QPixmap>
#include <QPushButton>
#include <QSettings>
#include <QSplitter>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <set>

namespace {

// Font weight that marks, in the curve picker, the parameters the sheet already plots.
constexpr QFont::Weight PlottedWeight = QFont::Bold;
const QString SettingsGroup = QStringLiteral("gui/PlotSettingsDlg");

// Name of the track with this id, or "n/a" when there are no tables or no header for it.
QString trackName(int trackId)
{
    const MwdTables* tables = MwdTables::instance();
    const MwdTrackHeader* header = tables ? tables->header(trackId) : nullptr;
    return header ? header->name : PlotSettingsDlg::tr("n/a");
}

// A 16×12 swatch filled with the pen colour, shown as a curve item's icon.
QPixmap penIcon(const QColor& color)
{
    QPixmap pixmap(16, 12);
    pixmap.fill(color);
    return pixmap;
}

} // namespace

PlotSettingsDlg::PlotSettingsDlg(const QJsonValue& sheet, QWidget* parent, const PlotItemKey& current)
    : QDialog(parent), m_sheet(PlotSheet::fromJson(sheet))
{
    // The tree is built before expandAll, so every column starts open; the stored geometry and
    // splitter state come from the same settings group the destructor writes.
    setupUi();
    rebuildTree(current);
    m_tree->expandAll();
    QSettings settings;
    settings.beginGroup(SettingsGroup);
    restoreOrFitGeometry(this, settings.value(QStringLiteral("geometry")).toByteArray(), QSize(680, 500));
    m_splitter->restoreState(settings.value(QStringLiteral("splitter")).toByteArray());
}

// Whatever the result: the next dialog opens where and as large as this one was.
PlotSettingsDlg::~PlotSettingsDlg()
{
    QSettings settings;
    settings.beginGroup(SettingsGroup);
    settings.setValue(QStringLiteral("geometry"), saveGeometry());
    settings.setValue(QStringLiteral("splitter"), m_splitter->saveState());
}

void PlotSettingsDlg::setupUi()
{
    setWindowTitle(tr("Plotter settings"));
    m_tree = new QTreeWidget(this);
    // Items are never edited in place; editing happens on the pages of the stack beside the tree.
    m_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tree->setHeaderHidden(true);
    m_tree->setIndentation(10);
    m_stack = new QStackedWidget(this);
    m_sheetEditor = new SheetWidget(m_stack);
    m_columnEditor = new ColumnWidget(m_stack);
    m_curveEditor = new CurveWidget(m_stack);
    // Page order in the stack does not matter: onCurrentItemChanged picks a page by pointer.
    for (QWidget* page : {static_cast<QWidget*>(m_sheetEditor), static_cast<QWidget*>(m_columnEditor),
                          static_cast<QWidget*>(m_curveEditor)})
        m_stack->addWidget(page);

    m_splitter = new QSplitter(Qt::Horizontal, this);
    m_splitter->setObjectName(QStringLiteral("splitter"));
    m_splitter->setChildrenCollapsible(false);
    m_splitter->addWidget(m_tree);
    m_splitter->addWidget(m_stack);
    m_splitter->setStretchFactor(1, 1);

    m_rowActions = new TableRowActions(this);
    m_buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Apply, this);
    auto* bottom = new QHBoxLayout;
    m_rowActions->createButtons(bottom, this);
    bottom->addStretch();
    bottom->addWidget(m_buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_splitter, 1);
    layout->addLayout(bottom);

    m_tree->setContextMenuPolicy(Qt::ActionsContextMenu);
    m_tree->addActions(m_rowActions->actions());
    // The root stands for the sheet itself; rebuildTree only ever replaces its children.
    m_root = new QTreeWidgetItem(m_tree, {tr("Plot")});

    connect(m_tree, &QTreeWidget::currentItemChanged, this, &PlotSettingsDlg::onCurrentItemChanged);
    // A pen change is stored at once, so that the item's icon colour follows the editor without
    // waiting for the selection to move.
    connect(m_curveEditor->pen, &myPenEditBox::penChanged, this, [this] {
        storeCurrent();
        updateItemTexts();
    });
    connect(m_rowActions->insert, &QAction::triggered, this, &PlotSettingsDlg::insertItem);
    connect(m_rowActions->remove, &QAction::triggered, this, &PlotSettingsDlg::removeItem);
    connect(m_rowActions->up, &QAction::triggered, this, [this] { moveItem(-1); });
    connect(m_rowActions->down, &QAction::triggered, this, [this] { moveItem(+1); });
    connect(m_buttons, &QDialogButtonBox::clicked, this, &PlotSettingsDlg::onButtonClicked);
}

// Finds the item by a linear search of m_items, skipping keys with no column. The root needs no
// entry and maps to the default key with the sheet page. An item that is not found, or null,
// yields no editor, which callers take as nothing to load or store.
std::pair<PlotItemKey, PlotSettingsDlg::BaseWidget*> PlotSettingsDlg::itemKey(QTreeWidgetItem* item) const
{
    if (!item)
        return {{}, nullptr};
    if (item == m_root)
        return {{}, m_sheetEditor};
    for (const auto& [key, mapped] : m_items) {
        if (mapped != item || key.column == PlotItemKey::None)
            continue;
        if (key.curve != PlotItemKey::None)
            return {key, m_curveEditor};
        return {key, m_columnEditor};
    }
    return {{}, nullptr};
}

PlotItemKey PlotSettingsDlg::currentKey() const
{
    return itemKey(m_tree->currentItem()).first;
}

void PlotSettingsDlg::storeCurrent()
{
    const auto [key, editor] = itemKey(m_tree->currentItem());
    if (editor)
        editor->store(m_sheet, key);
}

void PlotSettingsDlg::rebuildTree(const PlotItemKey& key)
{
    // Signals are blocked so that deleting and recreating items does not run onCurrentItemChanged
    // against items being destroyed.
    m_tree->blockSignals(true);
    // Expanded state is kept per column index, so after a move it stays with the position, not
    // with the moved column.
    std::set<std::size_t> expanded;
    for (const auto& [itemKey, item] : m_items) {
        if (itemKey.curve == PlotItemKey::None && item->isExpanded())
            expanded.insert(itemKey.column);
    }
    qDeleteAll(m_root->takeChildren());
    m_items.clear();
    for (std::size_t i = 0; i < m_sheet.columns.size(); ++i) {
        auto* column = new QTreeWidgetItem(m_root, {tr("Column #%1").arg(i + 1)});
        m_items[{i, PlotItemKey::None}] = column;
        for (std::size_t j = 0; j < m_sheet.columns[i].curves.size(); ++j)
            m_items[{i, j}] = new QTreeWidgetItem(column);
        column->setExpanded(expanded.count(i) > 0);
    }
    updateItemTexts();
    // Clearing the selection while signals are blocked makes the following setCurrentItem always
    // emit a change with no previous item. The new page is loaded even when the root was already
    // current, and nothing is stored from an item that no longer exists.
    m_tree->setCurrentItem(nullptr);
    m_tree->blockSignals(false);
    const auto found = m_items.find(key);
    // A key the new tree lacks falls back to the root.
    m_tree->setCurrentItem(found != m_items.end() ? found->second : m_root);
}

void PlotSettingsDlg::updateItemTexts()
{
    // Items the sheet resolves to no curve are skipped and keep the text rebuildTree gave them.
    for (const auto& [key, item] : m_items) {
        const PlotCurve* curve = m_sheet.curveAt(key);
        if (!curve)
            continue;
        item->setIcon(0, penIcon(curve->pen.color));
        item->setText(0, QStringLiteral("\"%1\":%2").arg(curve->item.name, trackName(curve->item.track)));
    }
}

void PlotSettingsDlg::onCurrentItemChanged(QTreeWidgetItem* current, QTreeWidgetItem* previous)
{
    // The page left is written back before the next is loaded, since each of the three pages is
    // shared by every item of its kind.
    if (const auto [key, editor] = itemKey(previous); editor)
        editor->store(m_sheet, key);
    const auto [key, editor] = itemKey(current);
    if (editor) {
        editor->load(m_sheet, key);
        m_stack->setCurrentWidget(editor);
    }
    // All row actions start disabled; up and down then depend on the item's place among its
    // siblings, so the root, which has no parent, never moves.
    m_rowActions->setEnabled(false);
    if (QTreeWidgetItem* parent = current ? current->parent() : nullptr) {
        const int index = parent->indexOfChild(current);
        m_rowActions->up->setEnabled(index >= 1);
        m_rowActions->down->setEnabled(index < parent->childCount() - 1);
    }
    if (editor == m_sheetEditor) {
        m_rowActions->insert->setText(tr("&Add new column"));
        m_rowActions->insert->setEnabled(true);
    } else if (editor) {
        m_rowActions->insert->setText(tr("&Add curves..."));
        m_rowActions->insert->setEnabled(true);
        m_rowActions->remove->setEnabled(true);
    }
}

void PlotSettingsDlg::insertItem()
{
    QTreeWidgetItem* current = m_tree->currentItem();
    if (!current)
        return;
    // On the root, a new column built from an empty JSON value goes at the end and is selected.
    if (current == m_root) {
        m_sheet.columns.push_back(PlotColumn::fromJson(QJsonValue()));
        rebuildTree({m_sheet.columns.size() - 1, PlotItemKey::None});
        return;
    }
    const PlotItemKey key = itemKey(current).first;
    if (key.column >= m_sheet.columns.size())
        return;
    const QList<MwdParam> params = selectCurves();
    if (params.isEmpty())
        return;
    PlotColumn& column = m_sheet.columns[key.column];
    // A curve key puts the new curves right after that curve; a curve index past the end appends
    // them. For example, with three curves and curve 1 selected, two picks go to 2 and 3, index
    // ends at 4, and curve 3, the last one put, is selected.
    std::size_t index = key.curve < column.curves.size() ? key.curve + 1 : column.curves.size();
    for (const MwdParam& param : params) {
        PlotCurve curve;
        curve.item = param;
        column.insertCurve(index++, curve.itemJson());
    }
    column.unifyLogRanges();
    rebuildTree({key.column, index - 1});
}

QList<MwdParam> PlotSettingsDlg::selectCurves()
{
    // Builds a modal picker listing the parameters of Logging tracks, each checkable and carrying
    // its parameter as JSON in Qt::UserRole.
    ModalDialog dialog(new QDialog(this));
    dialog->setWindowTitle(tr("Select curves to append"));
    dialog->resize(480, 480);
    auto* tree = new QTreeWidget(dialog.get());
    tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tree->setHeaderHidden(true);
    tree->setColumnCount(2);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog.get());
    connect(buttons, &QDialogButtonBox::accepted, dialog.get(), &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, dialog.get(), &QDialog::reject);
    auto* layout = new QVBoxLayout(dialog.get());
    layout->addWidget(tree);
    layout->addWidget(buttons);

    if (const MwdTables* tables = MwdTables::instance()) {
        for (const MwdTrackHeader& header : tables->headers()) {
            if (header.kind != MwdTrackHeader::Logging)
                continue;
            auto* track = new QTreeWidgetItem(tree, {header.name});
            track->setExpanded(true);
            for (const MwdParam& param : header.columns) {
                auto* item = new QTreeWidgetItem(track, {param.name, param.desc});
                item->setCheckState(0, Qt::Unchecked);
                item->setData(0, Qt::UserRole, param.toJson());
                // Already plotted parameters are only shown bold; they can still be picked again.
                if (m_sheet.containsCurve(param.track, param.name)) {
                    QFont font = item->font(0);
                    font.setWeight(PlottedWeight);
                    item->setFont(0, font);
                }
            }
        }
    }
    tree->resizeColumnToContents(0);
    QList<MwdParam> chosen;
    // Check states are read only after the picker is accepted; a cancel returns no parameters.
    if (!dialog.accepted())
        return chosen;
    // Picks come back in tree order, track by track.
    for (int t = 0; t < tree->topLevelItemCount(); ++t) {
        const QTreeWidgetItem* track = tree->topLevelItem(t);
        for (int c = 0; c < track->childCount(); ++c) {
            if (track->child(c)->checkState(0) == Qt::Checked)
                chosen.append(MwdParam::fromJson(track->child(c)->data(0, Qt::UserRole).toJsonObject()));
        }
    }
    return chosen;
}

PlotItemKey PlotSettingsDlg::offsetKey(const PlotItemKey& key, int d) const
{
    // A key without a column, such as the root's, is returned unchanged.
    if (key.column == PlotItemKey::None)
        return key;
    if (key.curve == PlotItemKey::None) {
        // Adding d as an unsigned value wraps for negatives: column 0 with d = -1 becomes the
        // largest size_t, fails the range test and gives the default key, that is, the root.
        const std::size_t column = key.column + std::size_t(std::ptrdiff_t(d));
        return column < m_sheet.columns.size() ? PlotItemKey{column, PlotItemKey::None} : PlotItemKey{};
    }
    // The same wrap sends curve 0 with d = -1 out of range, to its column's key {c, None}.
    const std::size_t curve = key.curve + std::size_t(std::ptrdiff_t(d));
    const bool inRange = key.column < m_sheet.columns.size() && curve < m_sheet.columns[key.column].curves.size();
    return inRange ? PlotItemKey{key.column, curve} : PlotItemKey{key.column, PlotItemKey::None};
}

void PlotSettingsDlg::removeItem()
{
    const PlotItemKey key = itemKey(m_tree->currentItem()).first;
    if (key.column >= m_sheet.columns.size())
        return;
    // The key to select afterwards is the previous sibling, or one level up: the first curve falls
    // back to its column, the first column to the root.
    const PlotItemKey next = offsetKey(key, -1);
    m_sheet.remove(key);
    rebuildTree(next);
}

void PlotSettingsDlg::moveItem(int d)
{
    const PlotItemKey key = itemKey(m_tree->currentItem()).first;
    // A target one level up means the item is already first or last among its siblings, so nothing
    // moves.
    const PlotItemKey target = offsetKey(key, d);
    if (key.column >= m_sheet.columns.size())
        return;
    if (key.curve == PlotItemKey::None) {
        if (target.column == PlotItemKey::None)
            return;
        std::swap(m_sheet.columns[key.column], m_sheet.columns[target.column]);
    } else {
        if (target.curve == PlotItemKey::None)
            return;
        std::swap(m_sheet.columns[key.column].curves[key.curve], m_sheet.columns[key.column].curves[target.curve]);
    }
    // Selecting the target keeps the moved item selected at its new place.
    rebuildTree(target);
}

void PlotSettingsDlg::onButtonClicked(QAbstractButton* button)
{
    const QDialogButtonBox::StandardButton which = m_buttons->standardButton(button);
    // Cancel drops the working copy without storing the open page.
    if (which == QDialogButtonBox::Cancel) {
        reject();
        return;
    }
    storeCurrent();
    // What the plot will hold: the values the sheet's reader keeps in range.
    m_sheet = PlotSheet::fromJson(m_sheet.toJson());
    // Rebuilding reloads the open page from the normalized sheet. Because the rebuild stores
    // nothing from the previous item, the page's old values do not overwrite the normalized ones.
    rebuildTree(currentKey());
    // Both OK and Apply emit the sheet; only OK closes the dialog.
    emit settingsChanged(m_sheet.toJson());
    if (which == QDialogButtonBox::Ok)
        accept();
}
