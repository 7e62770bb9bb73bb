/*
 * Binds a combo box to a model cell through the entries' user data. The cell's value selects the
 * entry whose data matches it exactly and case-sensitively, and the chosen entry's data is written
 * back. Any other editor is handled by the base delegate.
 */
#include "project/gui/MyComboEnumDelegate.h"

#include <QComboBox>

void MyComboEnumDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    auto* combo = qobject_cast<QComboBox*>(editor);
    if (!combo) {
        QItemDelegate::setEditorData(editor, index);
        return;
    }
    const QVariant value = index.data(Qt::DisplayRole);
    // When no entry holds the value, findData returns -1, which leaves no entry chosen.
    combo->setCurrentIndex(combo->findData(value, Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

void MyComboEnumDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    auto* combo = qobject_cast<QComboBox*>(editor);
    if (!combo) {
        QItemDelegate::setModelData(editor, model, index);
        return;
    }
    // No entry chosen (a stored value the list does not know): the value stays.
    if (index.isValid() && combo->currentIndex() >= 0)
        model->setData(index, combo->currentData(), Qt::EditRole);
}
