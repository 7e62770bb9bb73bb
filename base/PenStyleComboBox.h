#pragma once

#include <QColor>
#include <QComboBox>
#include <QItemDelegate>
#include <QPen>

// A combo box of the five line styles, each drawn with the current colour
// and width instead of a text.
class PenStyleComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit PenStyleComboBox(QWidget* parent = nullptr);
    ~PenStyleComboBox() override;

    QColor color = Qt::black;
    double width = 1.0;

    // The current item's pen; a black solid cosmetic pen without a current item.
    QPen currentPen() const;

    // Takes colour and width, redraws the items and selects the style
    // (the solid line when no item has it).
    void setPen(const QColor& color, double width, Qt::PenStyle style);

    // Makes the five items, then gives each its pen of colour and width.
    void fillItems();

protected:
    void paintEvent(QPaintEvent* event) override;
};

// Draws an item of PenStyleComboBox as a line in its pen.
class PenStyleDelegate : public QItemDelegate {
    Q_OBJECT
public:
    using QItemDelegate::QItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
