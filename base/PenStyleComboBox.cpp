/*
 * A combo box holds one item per style of a fixed list, and each item carries as user data a pen
 * of the box's colour and width. The box and its delegate both draw that pen as a horizontal line
 * instead of text. setPen stores the colour and width, rebuilds the item pens and selects the
 * index of the style.
 */
#include "base/PenStyleComboBox.h"

#include <QPainter>
#include <QPixmap>
#include <QStyleOptionComboBox>
#include <QStylePainter>

#include <array>

namespace {

// The order here is the item order: an item's index is the index of its style.
constexpr std::array<Qt::PenStyle, 5> penStyles = {Qt::SolidLine, Qt::DashLine, Qt::DotLine, Qt::DashDotLine,
                                                   Qt::DashDotDotLine};

QPen makePen(const QColor& color, double width, Qt::PenStyle style)
{
    return QPen(QBrush(color, Qt::SolidPattern), width, style, Qt::SquareCap, Qt::BevelJoin);
}

QIcon blankIcon()
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    return QIcon(pixmap);
}

// A horizontal line through the middle of the rectangle, 5 pixels in from either side.
void drawPenLine(QPainter& painter, QRect rect, const QPen& pen)
{
    rect.adjust(5, 0, -5, 0);
    // Example: a rectangle from top 10 to bottom 29 puts the line at y 19.
    const int middle = (rect.top() + rect.bottom()) / 2;
    painter.setPen(pen);
    painter.drawLine(rect.left(), middle, rect.right(), middle);
}

} // namespace

PenStyleComboBox::PenStyleComboBox(QWidget* parent)
    : QComboBox(parent)
{
}

PenStyleComboBox::~PenStyleComboBox() = default;

QPen PenStyleComboBox::currentPen() const
{
    const QVariant data = currentData(Qt::UserRole);
    // With no current item, or with data that is not a pen, the result is a black solid pen of
    // width 0.
    if (currentIndex() < 0 || !data.canConvert<QPen>())
        return makePen(Qt::black, 0, Qt::SolidLine);
    return data.value<QPen>();
}

void PenStyleComboBox::setPen(const QColor& newColor, double newWidth, Qt::PenStyle style)
{
    color = newColor;
    width = newWidth;
    fillItems();
    const auto found = std::find(penStyles.begin(), penStyles.end(), style);
    setCurrentIndex(found == penStyles.end() ? 0 : int(found - penStyles.begin()));
}

void PenStyleComboBox::fillItems()
{
    // Items are added only when the count differs from the number of styles; later calls just
    // replace their pens.
    if (count() != int(penStyles.size())) {
        const QIcon icon = blankIcon();
        for (std::size_t i = 0; i < penStyles.size(); ++i)
            addItem(icon, QString());
        setMaxCount(int(penStyles.size()));
    }
    for (std::size_t i = 0; i < penStyles.size(); ++i)
        setItemData(int(i), makePen(color, width, penStyles[i]), Qt::UserRole);
}

void PenStyleComboBox::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The line is drawn in the field's focus rectangle, which is first filled with the base colour
    // over what the style drew there.
    const QRect field = style()->subElementRect(QStyle::SE_ComboBoxFocusRect, &option, this);
    painter.fillRect(field, palette().base());
    drawPenLine(painter, field, currentPen());
}

void PenStyleDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QVariant data = index.data(Qt::UserRole);
    if (!data.canConvert<QPen>())
        return;
    painter->save();
    if (option.state & QStyle::State_Selected)
        painter->fillRect(option.rect, option.palette.highlight());
    drawPenLine(*painter, option.rect, data.value<QPen>());
    painter->restore();
}
