/*
 * Loads, stores and sets defaults for the standpipe transducer and the two ranges. After a
 * transducer change it copies the transducer's coefficients into both ranges, whose changed
 * signals then fire, pulse before pumps.
 */
#include "decoder/PressureSettings.h"

#include <QSignalBlocker>

namespace {

void setPumpsDefaults(PressureRange& pumps)
{
    pumps.setAll(30.0, 100.0, 10.0, PressureValue::atm);
}

void setPulseDefaults(PressureRange& pulse)
{
    pulse.setAll(0.0, 150.0, 30.0, PressureValue::psi);
}

bool loadRange(PressureRange& range, const QJsonObject& json, bool visibleByDefault,
               void (*setDefaults)(PressureRange&))
{
    // The blocker stops fromJson and the fallback defaults from emitting changed; the ranges emit
    // only later, in updateRangeTransducers.
    const QSignalBlocker blocker(range);
    if (range.fromJson(json))
        return true;
    // A range that loaded only in part is wholly reset to its defaults; pumps start hidden and
    // pulse starts visible.
    setDefaults(range);
    range.setVisible(visibleByDefault);
    range.setAutoscale(false);
    return false;
}

} // namespace

PressureSettings::PressureSettings(QObject* parent)
    : QObject(parent)
    , m_pumps(new PressureRange(this))
    , m_pulse(new PressureRange(this))
{
}

bool PressureSettings::fromJson(const QJsonObject& json)
{
    bool complete = loadRange(*m_pumps, json.value("pumps").toObject(), false, setPumpsDefaults);
    complete = loadRange(*m_pulse, json.value("pulse").toObject(), true, setPulseDefaults) && complete;
    if (!m_transducer.fromJson(json.value("transducer").toObject())) {
        m_transducer.setDefault(defaultTransducerName());
        complete = false;
    }
    updateRangeTransducers();
    return complete;
}

QJsonObject PressureSettings::toJson() const
{
    return QJsonObject{
        {"transducer", m_transducer.toJson()},
        {"pumps", m_pumps->toJson()},
        {"pulse", m_pulse->toJson()},
    };
}

void PressureSettings::setDefaults()
{
    setPulseDefaults(*m_pulse);
    setPumpsDefaults(*m_pumps);
}

void PressureSettings::setMa2Base(double a, double b)
{
    m_transducer.setMa2Base(a, b);
    updateRangeTransducers();
}

void PressureSettings::setTransducer(const PressureTransducer& transducer)
{
    m_transducer = transducer;
    updateRangeTransducers();
}

void PressureSettings::updateRangeTransducers()
{
    // With the default coefficients, a pulse threshold of 30 psi becomes 30 / (2500 / 6.89476) ≈
    // 0.083 mA, and a pumps threshold of 10 atm becomes (10 + 98.69) / 24.67 ≈ 4.41 mA.
    m_pulse->setTransducer(m_transducer, m_transducer.ma2base0(), 0.0);
    m_pumps->setTransducer(m_transducer, m_transducer.ma2base0(), m_transducer.ma2base1());
}

QString PressureSettings::defaultTransducerName()
{
    return tr("MIDA-DI-13P-Ex-01");
}
