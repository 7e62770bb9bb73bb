#pragma once

#include "decoder/PressureRange.h"
#include "decoder/PressureTransducer.h"

#include <QJsonObject>
#include <QObject>

// The standpipe transducer with the pumps and the pulse range, stored per well
// under "pressure". The pumps range gets the transducer's full line, so its
// threshold becomes an absolute current; the pulse range gets no offset, so
// its threshold becomes a current difference.
class PressureSettings : public QObject {
    Q_OBJECT

public:
    explicit PressureSettings(QObject* parent = nullptr);

    const PressureTransducer& transducer() const { return m_transducer; }
    PressureRange* pumps() const { return m_pumps; }
    PressureRange* pulse() const { return m_pulse; }

    // Loads each part, falling back to its defaults; then hands the transducer
    // to both ranges, which emit changed (pulse first). True only when all
    // three parts loaded.
    bool fromJson(const QJsonObject& json);
    QJsonObject toJson() const;

    void setDefaults();
    // The model name of the default transducer, translated.
    static QString defaultTransducerName();
    void setMa2Base(double a, double b);
    void setTransducer(const PressureTransducer& transducer);

signals:
    void requestToSave();

private:
    void updateRangeTransducers();

    PressureTransducer m_transducer;
    PressureRange* m_pumps;
    PressureRange* m_pulse;
};
