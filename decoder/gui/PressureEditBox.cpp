#include "decoder/gui/PressureEditBox.h"

#include <QActionGroup>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>

#include <limits>

PressureEditBox::PressureEditBox(QActionGroup* units, QWidget* parent)
    : QDoubleSpinBox(parent), m_units(units)
{
}

void PressureEditBox::setValue(const PressureValue& value)
{
    setFormat(value);
    QDoubleSpinBox::setValue(value.value());
}

void PressureEditBox::setFormat(const PressureValue& value)
{
    setDecimals(PressureValue::decimals(value.unit()));
    setSuffix(QLatin1Char(' ') + value.toString(0.0, PressureValue::WithSymbol));
    setRange(0.0, std::numeric_limits<double>::max());
}

QMenu* PressureEditBox::createContextMenu()
{
    QMenu* menu = lineEdit()->createStandardContextMenu();
    if (m_units) {
        QAction* first = menu->actions().value(0);
        QMenu* unitMenu = new QMenu(tr("&Unit of measure"), menu);
        unitMenu->setIcon(QIcon(":icons/arrow-resize.png"));
        unitMenu->addActions(m_units->actions());
        menu->insertMenu(first, unitMenu);
        menu->insertSeparator(first);
    }
    return menu;
}

void PressureEditBox::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = createContextMenu();
    menu->exec(event->globalPos());
    delete menu;
    event->accept();
}
