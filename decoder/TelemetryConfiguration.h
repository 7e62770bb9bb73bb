#pragma once

#include "comm/QMixValue.h"

#include <array>
#include <cstdint>
#include <string>

// The keys of a tool configuration that the pulse decoder works from.
struct TelemetryConfiguration {
    static constexpr uint32_t maxSyncIntervals = 7; // the pulse history holds 8 centres
    // Pulse widths no tool can use: below, a time slot is shorter than one
    // sample at 50 samples per second; above, one word takes hours.
    static constexpr double minPulseWidth = 0.04;
    static constexpr double maxPulseWidth = 60.0;

    std::string surveyHeaderItem = "SSq:u3";
    std::string toolFaceHeaderItem = "TSq:u3";
    bool resync = false;
    uint32_t syncIntervals = 3;
    double inclinationThreshold = 3.1;
    double pulseWidth = 1.0; // seconds
    double gammaHighLimit = 255.0;
    std::array<std::string, 4> surveySequences;
    std::array<std::string, 4> toolFaceSequences;
};

// Reads the decoder's keys. A sync interval count outside 0 ... 7 (0: never
// sync) and a pulse width outside minPulseWidth ... maxPulseWidth are
// refused: the previous values stay.
TelemetryConfiguration readTelemetryConfiguration(const QMixValueMap& map, const TelemetryConfiguration& previous);

// Key readers with the decoder's conversions and defaults.
int32_t telemetryInt(const QMixValueMap& map, std::string_view key, int32_t fallback);
int32_t telemetryIntValue(const QMixValue& value, int32_t fallback);
bool telemetryBool(const QMixValueMap& map, std::string_view key);
std::string telemetryText(const QMixValueMap& map, std::string_view key);
