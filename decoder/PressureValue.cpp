/*
 * Maps each pressure unit to its kPa factor, display decimals and symbols, and builds unit
 * conversion, formatting, symbol parsing and checkable unit menus on that table. A row's index is
 * its Unit value, so every lookup and every cast back from an index depends on the rows following
 * the enum's order.
 */
#include "decoder/PressureValue.h"

#include <QActionGroup>
#include <QCoreApplication>

#include <array>

namespace {

struct UnitInfo {
    double kPaPerUnit;
    int decimals;
    const char* symbol;
    const char* longName;
};

// QT_TRANSLATE_NOOP only marks these texts for translation; they are translated when shown,
// through translated().
constexpr std::array<UnitInfo, PressureValue::unitCount> units{{
    {101.325, 1, QT_TRANSLATE_NOOP("PressureValue", "atm"), QT_TRANSLATE_NOOP("PressureValue", "atmosphere")},
    {6.89476, 0, QT_TRANSLATE_NOOP("PressureValue", "psi"), QT_TRANSLATE_NOOP("PressureValue", "pounds per square inch")},
    {1.0, 0, QT_TRANSLATE_NOOP("PressureValue", "kPa"), QT_TRANSLATE_NOOP("PressureValue", "kilopascal")},
    {1000.0, 2, QT_TRANSLATE_NOOP("PressureValue", "MPa"), QT_TRANSLATE_NOOP("PressureValue", "megapascal")},
    {100.0, 1, QT_TRANSLATE_NOOP("PressureValue", "bar"), QT_TRANSLATE_NOOP("PressureValue", "bar")},
}};

constexpr UnitInfo unknownUnit{1.0, 2, QT_TRANSLATE_NOOP("PressureValue", "n/a"), ""};

const UnitInfo& info(PressureValue::Unit unit)
{
    // A Unit beyond the table falls back to a factor of 1, two decimals and the symbol n/a.
    return unit < units.size() ? units[unit] : unknownUnit;
}

QString translated(const char* text)
{
    return QCoreApplication::translate("PressureValue", text);
}

} // namespace

void PressureValue::setUnit(Unit unit)
{
    m_value = convert(m_value, m_unit, unit);
    m_unit = unit;
}

QString PressureValue::toString(double value, unsigned flags) const
{
    QString text;
    // The number is rounded to the unit's decimals, so 1.234 MPa with a number and a symbol gives
    // "1.23 MPa"; the space is added only when a number comes before the symbol.
    if (flags & WithNumber)
        text = QString::number(value, 'f', decimals(m_unit));
    if (flags & WithSymbol) {
        if (!text.isEmpty())
            text += QLatin1Char(' ');
        text += (flags & Untranslated) ? QString::fromLatin1(info(m_unit).symbol) : unitSymbol(m_unit);
    }
    return text;
}

double PressureValue::kPaPerUnit(Unit unit)
{
    return info(unit).kPaPerUnit;
}

int PressureValue::decimals(Unit unit)
{
    return info(unit).decimals;
}

double PressureValue::convert(double value, Unit from, Unit to)
{
    // Conversion passes through kPa: 10 atm to psi is 10 × 101.325 / 6.89476 ≈ 146.96.
    return value * kPaPerUnit(from) / kPaPerUnit(to);
}

QString PressureValue::unitSymbol(Unit unit)
{
    return translated(info(unit).symbol);
}

std::optional<PressureValue::Unit> PressureValue::unitFromSymbol(const QString& symbol)
{
    for (std::uint32_t u = 0; u < units.size(); ++u) {
        // Only the untranslated symbols match, ignoring case, so stored JSON reads the same in
        // every language; n/a never matches.
        if (symbol.compare(QLatin1String(units[u].symbol), Qt::CaseInsensitive) == 0)
            return static_cast<Unit>(u);
    }
    return std::nullopt;
}

QList<QPair<PressureValue::Unit, QString>> PressureValue::unitList()
{
    QList<QPair<Unit, QString>> list;
    for (std::uint32_t u = 0; u < units.size(); ++u) {
        const auto unit = static_cast<Unit>(u);
        list.append({unit, translated(units[u].longName) + QStringLiteral(" (") + unitSymbol(unit) + QLatin1Char(')')});
    }
    return list;
}

void PressureValue::retitleUnitActions(QActionGroup& group)
{
    const QList<QPair<Unit, QString>> list = unitList();
    for (QAction* action : group.actions()) {
        // Each action's data holds its Unit, which is also its index in unitList; an action whose
        // data is out of range keeps its text.
        const uint unit = action->data().toUInt();
        if (unit < uint(list.size()))
            action->setText(list.at(unit).second);
    }
}

QActionGroup* PressureValue::unitActionGroup(QObject* parent, Unit current)
{
    auto* group = new QActionGroup(parent);
    group->setExclusive(true);
    for (const auto& [unit, text] : unitList()) {
        QAction* action = group->addAction(text);
        action->setCheckable(true);
        action->setData(static_cast<uint>(unit));
        action->setChecked(unit == current);
    }
    return group;
}
