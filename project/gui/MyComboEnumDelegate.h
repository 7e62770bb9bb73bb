#pragma once

#include <QItemDelegate>

// Maps a combo box to the item data of its entries instead of its text: the
// model's value selects the entry holding that value, and the chosen entry's
// value goes back. Other editors as the base delegate.
class MyComboEnumDelegate : public QItemDelegate {
    Q_OBJECT
public:
    using QItemDelegate::QItemDelegate;

    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
};
