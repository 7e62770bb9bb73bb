#pragma once

#include <QStyledItemDelegate>

namespace memutil {

// Draws a selected cell over a light highlight, so that the state colours of
// the file table stay readable in selected rows. No cell asks for more than
// maxCellChars characters' width: a file name the tool made long is shown
// elided (the view's elide mode) instead of pushing the other columns away.
class CustomDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int maxCellChars = 40;

    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

} // namespace memutil
