/*
 * Edits a pressure as a double spin box whose suffix is the unit symbol of the last value or
 * format given. Its context menu gains a unit submenu built from a shared action group. A language
 * change refreshes the suffix and the titles of those unit actions.
 */
#include "decoder/gui/PressureEditBox.h"

#include "base/ModalWaits.h"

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
    // The format is set first because the spin box rounds a new value to its current decimals and
    // clamps it to its range.
    setFormat(value);
    QDoubleSpinBox::setValue(value.value());
}

void PressureEditBox::setFormat(const PressureValue& value)
{
    m_unit = value.unit();
    setDecimals(PressureValue::decimals(value.unit()));
    showSymbol();
    // The lower bound is zero, so negative pressures cannot be entered.
    setRange(0.0, std::numeric_limits<double>::max());
}

void PressureEditBox::showSymbol()
{
    // Before any unit is known, the suffix is left unchanged.
    if (m_unit)
        setSuffix(QLatin1Char(' ') + PressureValue::unitSymbol(*m_unit));
}

QMenu* PressureEditBox::createContextMenu()
{
    QMenu* menu = lineEdit()->createStandardContextMenu();
    if (m_units) {
        // With an empty menu, first is null and the submenu is appended at the end.
        QAction* first = menu->actions().value(0);
        QMenu* unitMenu = new QMenu(tr("&Unit of measure"), menu);
        unitMenu->setIcon(QIcon(":icons/arrow-resize.png"));
        // The group's actions are added, not copied, so choosing one here acts on the same shared
        // actions.
        unitMenu->addActions(m_units->actions());
        menu->insertMenu(first, unitMenu);
        menu->insertSeparator(first);
    }
    return menu;
}

void PressureEditBox::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        showSymbol();
        if (m_units)
            PressureValue::retitleUnitActions(*m_units);
    }
    QDoubleSpinBox::changeEvent(event);
}

void PressureEditBox::contextMenuEvent(QContextMenuEvent* event)
{
    execMenu(createContextMenu(), event->globalPos());
    event->accept();
}
