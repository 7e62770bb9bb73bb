/*
 * Keeps a display and threshold range, with its transducer copy, in one unit and converts every
 * stored number when that unit changes. Most setters emit changed only when something differs, but
 * setAll, setRange and setTransducer always emit. fromJson and toJson use the same six keys, with
 * the unit written as its untranslated symbol, so a saved range reads back.
 */
#include "decoder/PressureRange.h"

#include "decoder/NearlyEqual.h"

#include <algorithm>

namespace {

// A missing key, a null, a string or any other non-number leaves target as it was and reports
// false.
bool readNumber(const QJsonObject& json, const char* key, double& target)
{
    const QJsonValue value = json.value(QLatin1String(key));
    if (!value.isDouble())
        return false;
    target = value.toDouble();
    return true;
}

} // namespace

PressureRange::PressureRange(QObject* parent)
    : QObject(parent)
{
}

void PressureRange::setAll(double a, double b, double threshold, PressureValue::Unit unit)
{
    setOrdered(a, b);
    m_threshold = threshold;
    m_transducer.setUnit(unit);
    emit changed();
}

void PressureRange::setRange(double a, double b)
{
    setOrdered(a, b);
    emit changed();
}

void PressureRange::setThreshold(double threshold)
{
    if (nearlyEqual(m_threshold, threshold))
        return;
    m_threshold = threshold;
    emit changed();
}

void PressureRange::setUnit(PressureValue::Unit unit)
{
    const PressureValue::Unit from = m_transducer.unit();
    if (unit == from)
        return;
    // Each number is converted through kPa: a threshold of 10 atm becomes 10 × 101.325 / 1 =
    // 1013.25 in kPa.
    m_minimum = PressureValue::convert(m_minimum, from, unit);
    m_maximum = PressureValue::convert(m_maximum, from, unit);
    m_threshold = PressureValue::convert(m_threshold, from, unit);
    m_transducer.setUnit(unit);
    emit changed();
}

void PressureRange::setVisible(bool visible)
{
    if (visible == m_visible)
        return;
    m_visible = visible;
    emit changed();
}

void PressureRange::setAutoscale(bool autoscale)
{
    if (autoscale == m_autoscale)
        return;
    m_autoscale = autoscale;
    emit changed();
}

void PressureRange::setTransducer(const PressureTransducer& t, double a, double b)
{
    // t's range is converted into this copy's unit, so 40 MPa becomes about 394.8 atm; setMa2Base
    // then derives the per-unit coefficients again.
    m_transducer.setRange(PressureValue::convert(t.range(), t.unit(), m_transducer.unit()));
    m_transducer.setMa2Base(a, b);
    emit changed();
}

bool PressureRange::fromJson(const QJsonObject& json)
{
    // Because of the && complete order, the later reads still run after one fails, so every key
    // that is present is still taken.
    bool complete = readNumber(json, "min", m_minimum);
    complete = readNumber(json, "max", m_maximum) && complete;
    complete = readNumber(json, "thr", m_threshold) && complete;
    const std::optional<PressureValue::Unit> unit = PressureValue::unitFromSymbol(json.value("unit").toString());
    // An unknown or absent unit keeps the current one and makes the result false.
    if (unit)
        m_transducer.setUnit(*unit);
    m_visible = json.value("visible").toBool(true);
    m_autoscale = json.value("autoscale").toBool(false);
    return complete && unit.has_value();
}

QJsonObject PressureRange::toJson() const
{
    return QJsonObject{
        {"min", m_minimum},
        {"max", m_maximum},
        {"thr", m_threshold},
        {"unit", m_transducer.toString(0.0, PressureValue::WithSymbol | PressureValue::Untranslated)},
        {"visible", m_visible},
        {"autoscale", m_autoscale},
    };
}

void PressureRange::setOrdered(double a, double b)
{
    m_minimum = std::min(a, b);
    m_maximum = std::max(a, b);
}
