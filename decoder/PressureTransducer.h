#pragma once

#include "decoder/PressureValue.h"

#include <QJsonObject>
#include <QString>

// The standpipe transducer. Its value is the range (pressure at full scale) in
// its unit; ma2base turns mA into kPa, ma2unit into the unit.
class PressureTransducer : public PressureValue {
public:
    PressureTransducer();

    void setUnit(Unit unit) override;
    void setMa2Base(double a, double b);
    void setDefault(const QString& name);

    double range() const { return m_value; }
    void setRange(double range) { m_value = range; }
    const QString& name() const { return m_name; }
    void setName(const QString& name) { m_name = name; }
    double ma2base0() const { return m_ma2base0; } // kPa per mA
    double ma2base1() const { return m_ma2base1; } // kPa at 0 mA
    double ma2unit0() const { return m_ma2unit0; }
    double ma2unit1() const { return m_ma2unit1; }

    double toUnit(double milliamps) const { return m_ma2unit0 * milliamps + m_ma2unit1; }
    double toMilliamps(double pressure) const { return (pressure - m_ma2unit1) / m_ma2unit0; }

    // False without a known "unit" (then nothing is read), or when the range
    // or the scale factor read is not above 1e-12.
    bool fromJson(const QJsonObject& json);
    QJsonObject toJson() const;

private:
    void updateMa2Unit();

    QString m_name;
    double m_ma2base0 = 2500.0;
    double m_ma2base1 = -10000.0;
    double m_ma2unit0 = 2.5;
    double m_ma2unit1 = -10.0;
};
