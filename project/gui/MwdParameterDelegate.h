#pragma once

#include "project/MwdParam.h"

#include <QList>
#include <QMap>
#include <QStyledItemDelegate>

class QCompleter;
class QStandardItem;
class QStandardItemModel;

// Delegate for item models that hold one column descriptor per row. The name
// editor completes over the variable catalogue, and a known name fills the
// row's alias, unit, decimals and description from it. A description is shown
// in the language in use and kept as stored, unless the operator types another.
class MwdParameterDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    // Fields of a descriptor as they are laid out over model columns.
    enum Field { NameField = 0, AliasField = 1, UnitField = 2, DecimalsField = 3, DescriptionField = 4 };
    // Roles of the name item: the whole descriptor as JSON, and its index in the source list (-1 new).
    static constexpr int ParamRole = Qt::UserRole + 1;
    static constexpr int SourceIndexRole = Qt::UserRole + 2;
    // Role of the description item: the description as stored, which the item shows translated.
    static constexpr int StoredDescriptionRole = Qt::UserRole + 3;

    explicit MwdParameterDelegate(QObject* parent = nullptr);
    ~MwdParameterDelegate() override;

    // Field id to model column; set by the owner. Empty: a plain delegate on write-back.
    QMap<int, int> fieldColumns;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

    // A new model row of columnCount items for the descriptor.
    QList<QStandardItem*> insertRow(const MwdParam& param, int sourceIndex, int columnCount) const;
    MwdParam paramAt(QStandardItemModel* model, int row) const;
    int sourceIndexAt(QStandardItemModel* model, int row) const;

private:
    int columnOf(Field field) const { return fieldColumns.value(field, -1); }
    QStandardItem* fieldItem(QStandardItemModel* model, int row, Field field) const;

    QCompleter* completer;
};
