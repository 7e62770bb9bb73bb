/*
 * Item delegate for the memory file table. paint() fills each cell's background itself, then hands
 * the cell to the style without background or selection state. sizeHint() caps each cell's width
 * by the font's average character width.
 */
#include "memutil/CustomDelegate.h"

#include <QApplication>
#include <QPainter>

#include <algorithm>

namespace memutil {

namespace {

QPalette::ColorGroup colorGroup(const QStyleOptionViewItem& option)
{
    if (!(option.state & QStyle::State_Enabled))
        return QPalette::Disabled;
    // Chooses the palette group a style would use: disabled first, then active or inactive window.
    return (option.state & QStyle::State_Active) ? QPalette::Normal : QPalette::Inactive;
}

} // namespace

void CustomDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem cell(option);
    initStyleOption(&cell, index);
    // The model's background brush is painted only for unselected cells; a selected cell gets the
    // highlight at alpha 100 of 255 instead.
    if (const QVariant background = index.data(Qt::BackgroundRole); background.isValid())
        cell.backgroundBrush = qvariant_cast<QBrush>(background);
    if (cell.state & QStyle::State_Selected) {
        QColor highlight = cell.palette.color(colorGroup(cell), QPalette::Highlight);
        highlight.setAlpha(100);
        painter->fillRect(cell.rect, highlight);
        // Drawn as selected, the text would lose its own colour.
        cell.state &= ~QStyle::State_Selected;
    } else {
        painter->fillRect(cell.rect, cell.backgroundBrush);
    }
    // The cell is already filled, so the style must not paint a background over the highlight.
    cell.backgroundBrush = Qt::NoBrush;
    const QStyle* style = cell.widget ? cell.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, cell.widget);
}

QSize CustomDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    size.setWidth(std::min(size.width(), option.fontMetrics.averageCharWidth() * maxCellChars));
    return size;
}

} // namespace memutil
