#pragma once

#include <QList>
#include <QPair>
#include <QString>

#include <cstdint>
#include <optional>

class QActionGroup;
class QObject;

// A pressure with its unit, and the table of the pressure units.
class PressureValue {
public:
    enum Unit : std::uint32_t { atm = 0, psi = 1, kPa = 2, MPa = 3, bar = 4 };
    static constexpr std::uint32_t unitCount = 5;

    // toString flags
    enum : unsigned { WithNumber = 1, WithSymbol = 2, Untranslated = 4 };

    PressureValue() = default;
    PressureValue(double value, Unit unit) : m_value(value), m_unit(unit) {}
    virtual ~PressureValue() = default;

    double value() const { return m_value; }
    void setValue(double value) { m_value = value; }
    Unit unit() const { return m_unit; }
    // Converts the value into the new unit.
    virtual void setUnit(Unit unit);

    // A value in this object's unit: the number with the unit's decimals
    // (WithNumber), the symbol (WithSymbol, after a blank when there is a
    // number), untranslated on Untranslated.
    QString toString(double value, unsigned flags) const;

    static double kPaPerUnit(Unit unit); // 1.0 for an unknown unit
    static int decimals(Unit unit);
    static double convert(double value, Unit from, Unit to);
    static QString unitSymbol(Unit unit); // translated; "n/a" when unknown
    static std::optional<Unit> unitFromSymbol(const QString& symbol);
    static QList<QPair<Unit, QString>> unitList();
    // An exclusive group of checkable unit actions, the current one checked.
    static QActionGroup* unitActionGroup(QObject* parent, Unit current);
    // Names the group's actions again in the language in use.
    static void retitleUnitActions(QActionGroup& group);

protected:
    double m_value = 0.0;
    Unit m_unit = atm;
};
