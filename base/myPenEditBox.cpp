/*
 * Edits one pen through three child widgets whose state lives in the style combo. The combo's
 * color and width fields are the pen, the spin box mirrors the width and the button's icon shows
 * the colour. Operator changes write into the combo, refill its items and emit penChanged, while
 * setPen writes all three with signals blocked. The colour comes from the replaceable static
 * colorPicker.
 */
#include "base/myPenEditBox.h"

#include "base/ModalWaits.h"
#include "base/PenStyleComboBox.h"

#include <QColorDialog>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QPainter>
#include <QSignalBlocker>
#include <QToolButton>

// The default picker runs a colour dialog modally. An empty answer, as when the dialog is
// cancelled, becomes an invalid QColor, which chooseColor ignores.
myPenEditBox::ColorPicker myPenEditBox::colorPicker = [](const QColor& initial, QWidget* parent) {
    return modalAnswer(new QColorDialog(initial, parent), [](const QColorDialog& dialog) { return dialog.selectedColor(); })
        .value_or(QColor());
};

myPenEditBox::myPenEditBox(QWidget* parent)
    : QWidget(parent)
    , styleCombo(new PenStyleComboBox(this))
    , widthSpin(new QDoubleSpinBox(this))
    , colorButton(new QToolButton(this))
{
    styleCombo->setItemDelegate(new PenStyleDelegate(styleCombo));
    styleCombo->fillItems();
    styleCombo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    styleCombo->setToolTip(tr("Line style"));
    // Picking another style emits penChanged at once, since the combo's current item already is
    // the new style.
    connect(styleCombo, &QComboBox::currentIndexChanged, this, &myPenEditBox::penChanged);

    widthSpin->setToolTip(tr("Line width"));
    // Widths run from 0 to 8 in half steps, so 1.0 goes to 1.5 and then 2.0.
    widthSpin->setRange(0.0, 8.0);
    widthSpin->setSingleStep(0.5);
    widthSpin->setDecimals(1);
    // This is set before the spin's signal is connected, so construction emits nothing.
    widthSpin->setValue(styleCombo->width);
    widthSpin->setMinimumWidth(widthSpin->sizeHint().width() + 12);
    connect(widthSpin, &QDoubleSpinBox::valueChanged, this, &myPenEditBox::onWidthChanged);

    colorButton->setToolTip(tr("Line color"));
    connect(colorButton, &QToolButton::clicked, this, &myPenEditBox::chooseColor);
    updateColorIcon();

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(styleCombo, 1);
    layout->addWidget(widthSpin);
    layout->addWidget(colorButton);
}

myPenEditBox::~myPenEditBox() = default;

QColor myPenEditBox::color() const
{
    return styleCombo->color;
}

double myPenEditBox::width() const
{
    return styleCombo->width;
}

Qt::PenStyle myPenEditBox::style() const
{
    return styleCombo->currentPen().style();
}

void myPenEditBox::setPen(const QColor& color, double width, Qt::PenStyle style)
{
    {
        const QSignalBlocker blockCombo(styleCombo);
        styleCombo->setPen(color, width, style);
    }
    {
        const QSignalBlocker blockSpin(widthSpin);
        widthSpin->setValue(width);
    }
    updateColorIcon();
}

void myPenEditBox::onWidthChanged(double value)
{
    // A value equal to the stored width leaves the combo untouched and emits nothing.
    if (qFuzzyCompare(value, styleCombo->width))
        return;
    styleCombo->width = value;
    styleCombo->fillItems();
    emit penChanged();
}

void myPenEditBox::chooseColor()
{
    const QColor chosen = colorPicker(styleCombo->color, this);
    // Cancelling, or picking the colour already held, changes nothing and emits nothing.
    if (!chosen.isValid() || chosen == styleCombo->color)
        return;
    styleCombo->color = chosen;
    styleCombo->fillItems();
    updateColorIcon();
    emit penChanged();
}

void myPenEditBox::updateColorIcon()
{
    QPixmap pixmap(colorButton->iconSize());
    pixmap.fill(palette().color(QPalette::Base));
    QPainter painter(&pixmap);
    painter.setPen(palette().color(QPalette::ButtonText));
    painter.setBrush(styleCombo->color);
    // A 16×16 icon gets a 14×13 swatch from (1,1), outlined in the button text colour on the base
    // colour.
    painter.drawRect(pixmap.rect().adjusted(1, 1, -1, -2));
    painter.end();
    colorButton->setIcon(QIcon(pixmap));
}
