#pragma once

#include "decoder/PressureTransducer.h"

#include <QJsonObject>
#include <QObject>

// A display and threshold range in its own unit. Its transducer copy holds
// the range's unit and the coefficients that turn mA into that unit.
class PressureRange : public QObject {
    Q_OBJECT

public:
    explicit PressureRange(QObject* parent = nullptr);

    double minimum() const { return m_minimum; }
    double maximum() const { return m_maximum; }
    double threshold() const { return m_threshold; }
    bool isVisible() const { return m_visible; }
    bool autoscale() const { return m_autoscale; }
    PressureValue::Unit unit() const { return m_transducer.unit(); }
    const PressureTransducer& transducer() const { return m_transducer; }
    // The threshold as transducer current, through the range's coefficients.
    double thresholdCurrent() const { return m_transducer.toMilliamps(m_threshold); }

    // Takes the numbers as they are, in the given unit.
    void setAll(double a, double b, double threshold, PressureValue::Unit unit);
    void setRange(double a, double b);
    void setThreshold(double threshold);
    // Converts minimum, maximum and threshold into the new unit.
    void setUnit(PressureValue::Unit unit);
    void setVisible(bool visible);
    void setAutoscale(bool autoscale);
    // The copy takes t's range and the coefficients (a, b) in kPa, keeping its
    // own unit and name.
    void setTransducer(const PressureTransducer& t, double a, double b);

    // Emits nothing; the caller blocks the signal while loading.
    bool fromJson(const QJsonObject& json);
    QJsonObject toJson() const;

signals:
    void changed();

private:
    void setOrdered(double a, double b);

    PressureTransducer m_transducer;
    double m_minimum = 0.0;
    double m_maximum = 0.0;
    double m_threshold = 0.0;
    bool m_visible = true;
    bool m_autoscale = false;
};
