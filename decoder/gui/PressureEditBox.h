#pragma once

#include "decoder/PressureValue.h"

#include <QDoubleSpinBox>
#include <QPointer>

#include <optional>

class QActionGroup;
class QMenu;

// A spin box for a pressure: it shows the unit's decimals and symbol and, while
// its group of unit actions exists, offers them as a unit menu.
class PressureEditBox : public QDoubleSpinBox {
    Q_OBJECT
public:
    // units may be null: no unit menu.
    explicit PressureEditBox(QActionGroup* units, QWidget* parent = nullptr);

    using QDoubleSpinBox::setValue;
    // The unit's format, then the value.
    void setValue(const PressureValue& value);
    // Decimals and symbol of the value's unit; the number stays.
    void setFormat(const PressureValue& value);

    // The line edit's menu with "Unit of measure" on top while the group exists.
    QMenu* createContextMenu();

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    // The symbol, and the names of the units offered, are in the language in use.
    void changeEvent(QEvent* event) override;

private:
    void showSymbol();

    QPointer<QActionGroup> m_units;
    std::optional<PressureValue::Unit> m_unit; // of the format set, none before
};
