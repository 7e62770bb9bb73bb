/*
 * Holds the transducer's range and its mA-to-kPa line, and updates the mA-to-unit line derived
 * from it whenever the unit or the coefficients change.
 */
#include "decoder/PressureTransducer.h"

#include <cmath>

namespace {

constexpr double defaultRange = 40.0;
constexpr double defaultMa2Base0 = 2500.0;
constexpr double defaultMa2Base1 = -10000.0;
constexpr double smallest = 1e-12;

} // namespace

PressureTransducer::PressureTransducer()
    : PressureValue(defaultRange, MPa)
{
}

void PressureTransducer::setUnit(Unit unit)
{
    // The base class converts the range into the new unit before the coefficients are derived
    // again.
    PressureValue::setUnit(unit);
    updateMa2Unit();
}

void PressureTransducer::setMa2Base(double a, double b)
{
    m_ma2base0 = a;
    m_ma2base1 = b;
    updateMa2Unit();
}

void PressureTransducer::setDefault(const QString& name)
{
    m_name = name;
    m_value = defaultRange;
    m_unit = MPa;
    setMa2Base(defaultMa2Base0, defaultMa2Base1);
}

bool PressureTransducer::fromJson(const QJsonObject& json)
{
    const std::optional<Unit> unit = unitFromSymbol(json.value("unit").toString());
    if (!unit)
        return false;
    m_unit = *unit;
    m_value = json.value("range").toDouble(0.0);
    m_name = json.value("name").toString();
    setMa2Base(json.value("ma2base_0").toDouble(0.0), json.value("ma2base_1").toDouble(0.0));
    // The values read stay even when this returns false; a missing range or ma2base_0 reads as 0
    // and fails the test.
    return m_value > smallest && std::abs(m_ma2base0) > smallest;
}

QJsonObject PressureTransducer::toJson() const
{
    return QJsonObject{
        {"name", m_name},
        {"range", m_value},
        {"unit", toString(0.0, WithSymbol | Untranslated)},
        {"ma2base_0", m_ma2base0},
        {"ma2base_1", m_ma2base1},
    };
}

void PressureTransducer::updateMa2Unit()
{
    const double perUnit = kPaPerUnit(m_unit);
    // Dividing by kPa per unit gives unit per mA: the defaults in MPa give 2500 / 1000 = 2.5 and
    // −10000 / 1000 = −10.
    m_ma2unit0 = m_ma2base0 / perUnit;
    m_ma2unit1 = m_ma2base1 / perUnit;
}
