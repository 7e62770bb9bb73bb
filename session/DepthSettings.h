#pragma once

#include "session/DrawworksLayers.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QJsonValue>

namespace depth {

// The user setting "depth" (per computer): the drawworks calibration, the
// slips and re-logging flags, the ROP settings and the time-depth dump.
struct DepthSettings {
    static constexpr double defaultRopDistance = 0.4;
    // What the ROP settings dialog offers; a stored distance outside it is damaged.
    static constexpr double minRopDistance = 0.1;
    static constexpr double maxRopDistance = 100.0;

    bool slipsIn = true;
    bool relog = true;
    DrawworksLayers layers = DrawworksLayers::defaultTable();
    QJsonValue dump; // the dump's own object, read by TimeDepthDump::fromJson
    double ropDistance = defaultRopDistance;
    bool ropSave = true;
};

// The stored compact JSON text; any text that is not such an object, and any
// key that is missing or of the wrong type, gives the defaults.
DepthSettings readDepthSettings(QByteArrayView text);
QByteArray depthSettingsText(const DepthSettings& settings);

} // namespace depth
