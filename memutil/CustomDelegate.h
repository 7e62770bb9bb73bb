#pragma once

#include <QStyledItemDelegate>

namespace memutil {

// Draws a selected cell over a light highlight, so that the state colours of
// the file table stay readable in selected rows.
class CustomDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

} // namespace memutil
