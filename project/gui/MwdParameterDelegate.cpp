/*
 * Moves column descriptors between MwdParam and rows of a QStandardItemModel, with fieldColumns
 * placing each field in a model column and any unmapped field skipped throughout. insertRow builds
 * a row, paramAt reads one back, and sourceIndexAt gives the list position it came from. The name
 * editor completes over the catalogue names, and setModelData fills the rest of the row when the
 * typed name is in the catalogue. Descriptions are shown translated while the stored text sits in
 * StoredDescriptionRole, so an untouched one is written back as stored.
 */
#include "project/gui/MwdParameterDelegate.h"

#include "downhole/VarCatalog.h"
#include "downhole/VarDescription.h"

#include <QCompleter>
#include <QLineEdit>
#include <QStandardItemModel>

#include <algorithm>

namespace {

// Catalogue names are taken with their explicit size, so they need no terminating zero.
QStringList catalogNames()
{
    QStringList names;
    for (const VarDesc& desc : varCatalog())
        names.append(QString::fromLatin1(desc.name.data(), qsizetype(desc.name.size())));
    return names;
}

void showDescription(QStandardItem* item, const QString& stored)
{
    item->setText(translatedVarDescription(stored));
    item->setData(stored, MwdParameterDelegate::StoredDescriptionRole);
}

// If the item still shows the translation of what is stored, the operator left it alone and the
// stored text is returned. For example, stored "Depth" shown as "Tiefe" gives "Depth", but a typed
// "Tiefe neu" gives "Tiefe neu".
QString storedDescription(const QStandardItem* item)
{
    const QString stored = item->data(MwdParameterDelegate::StoredDescriptionRole).toString();
    return item->text() == translatedVarDescription(stored) ? stored : item->text();
}

} // namespace

MwdParameterDelegate::MwdParameterDelegate(QObject* parent)
    : QStyledItemDelegate(parent)
    , completer(new QCompleter(catalogNames(), this))
{
    // Names are matched regardless of case, as "gr" offers "GR".
    completer->setCaseSensitivity(Qt::CaseInsensitive);
}

MwdParameterDelegate::~MwdParameterDelegate() = default;

QWidget* MwdParameterDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                            const QModelIndex& index) const
{
    // Only line editors get the completer; other editor types are returned as the base delegate
    // made them.
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    if (auto* line = qobject_cast<QLineEdit*>(editor))
        line->setCompleter(completer);
    return editor;
}

QStandardItem* MwdParameterDelegate::fieldItem(QStandardItemModel* model, int row, Field field) const
{
    const int column = columnOf(field);
    return column >= 0 ? model->item(row, column) : nullptr;
}

void MwdParameterDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    auto* line = qobject_cast<QLineEdit*>(editor);
    auto* items = qobject_cast<QStandardItemModel*>(model);
    // Without a field map, a line editor or a QStandardItemModel, only the base write-back runs.
    if (!fieldColumns.isEmpty() && line && items && index.row() >= 0) {
        const QString text = line->text();
        const int row = index.row();
        const auto setText = [&](Field field, const QString& value) {
            if (QStandardItem* item = fieldItem(items, row, field))
                item->setText(value);
        };
        // A catalogue name overwrites alias, unit, decimals and description. An unknown name only
        // fills an empty alias, so an alias already typed is kept.
        if (const std::optional<MwdParam> known = MwdParam::fromCatalog(text)) {
            setText(AliasField, known->las_name);
            setText(UnitField, known->las_unit);
            if (QStandardItem* item = fieldItem(items, row, DecimalsField))
                item->setData(known->decimals, Qt::EditRole);
            if (QStandardItem* item = fieldItem(items, row, DescriptionField))
                showDescription(item, known->desc);
        } else if (QStandardItem* alias = fieldItem(items, row, AliasField); alias && alias->text().isEmpty()) {
            alias->setText(text);
        }
    }
    // The edited cell itself is always written by the base delegate, after the other cells.
    QStyledItemDelegate::setModelData(editor, model, index);
}

// The items are newly allocated and handed to the caller, which passes them on when inserting the
// row.
QList<QStandardItem*> MwdParameterDelegate::insertRow(const MwdParam& param, int sourceIndex, int columnCount) const
{
    QList<QStandardItem*> items;
    for (int c = 0; c < columnCount; ++c)
        items.append(new QStandardItem);
    const auto item = [&](Field field) -> QStandardItem* {
        const int column = columnOf(field);
        return column >= 0 && column < columnCount ? items[column] : nullptr;
    };
    if (QStandardItem* name = item(NameField)) {
        name->setText(param.name);
        // The whole descriptor is kept as JSON so that fields with no column survive the round
        // trip through paramAt.
        name->setData(param.toJson(), ParamRole);
        name->setData(sourceIndex, SourceIndexRole);
    }
    if (QStandardItem* alias = item(AliasField))
        alias->setText(param.las_name);
    if (QStandardItem* unit = item(UnitField))
        unit->setText(param.las_unit);
    if (QStandardItem* decimals = item(DecimalsField))
        decimals->setData(param.decimals, Qt::EditRole);
    if (QStandardItem* description = item(DescriptionField))
        showDescription(description, param.desc);
    return items;
}

MwdParam MwdParameterDelegate::paramAt(QStandardItemModel* model, int row) const
{
    MwdParam param;
    if (const QStandardItem* name = fieldItem(model, row, NameField)) {
        // Starts from the JSON copy and lays the visible cells over it.
        param = MwdParam::fromJson(name->data(ParamRole).toJsonObject());
        if (!name->text().isEmpty())
            param.name = name->text();
    }
    // A column always has a name.
    if (param.name.isEmpty())
        param.name = QStringLiteral("Item %1").arg(row);
    if (const QStandardItem* alias = fieldItem(model, row, AliasField))
        param.las_name = alias->text();
    if (const QStandardItem* unit = fieldItem(model, row, UnitField))
        param.las_unit = unit->text();
    if (const QStandardItem* decimals = fieldItem(model, row, DecimalsField))
        param.decimals = std::clamp(decimals->data(Qt::DisplayRole).toInt(), 0, MwdParam::MaxDecimals);
    if (const QStandardItem* description = fieldItem(model, row, DescriptionField))
        param.desc = storedDescription(description);
    // An empty alias falls back to the name.
    if (param.las_name.isEmpty())
        param.las_name = param.name;
    return param;
}

int MwdParameterDelegate::sourceIndexAt(QStandardItemModel* model, int row) const
{
    const QStandardItem* name = fieldItem(model, row, NameField);
    if (!name)
        return -1;
    bool ok = false;
    const int index = name->data(SourceIndexRole).toInt(&ok);
    // Gives -1 when the role holds no integer, as on an item not built by insertRow.
    return ok ? index : -1;
}
