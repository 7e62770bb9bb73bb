/*
 * Turns a key map into the decoder's TelemetryConfiguration. The readers convert each value kind
 * to an int, a truth value or text. readTelemetryConfiguration builds the two header items, checks
 * the sync count and pulse width against the previous configuration, and copies the four survey
 * and four tool face sequences.
 */
#include "decoder/TelemetryConfiguration.h"

#include "base/AsciiText.h"

#include <cmath>

namespace {

int32_t doubleToInt(double value, int32_t fallback)
{
    // NaN and magnitudes of 2^31 or more take the fallback. Other values truncate toward zero, so
    // 3.9 becomes 3.
    if (!(std::fabs(value) < 2147483648.0))
        return fallback;
    return static_cast<int32_t>(value);
}

std::string headerItem(const char* name, int32_t bits, const std::string& check)
{
    // Bits 3 with check "parity" give "SSq:u3:p". Any other check text adds no field, which leaves
    // the item unchecked.
    std::string item = std::string(name) + ":u" + std::to_string(bits);
    if (equalsIgnoringCase(check, "Parity"))
        item += ":p";
    else if (equalsIgnoringCase(check, "ECC"))
        item += ":e";
    return item;
}

} // namespace

int32_t telemetryInt(const QMixValueMap& map, std::string_view key, int32_t fallback)
{
    return telemetryIntValue(qmixValue(map, key), fallback);
}

int32_t telemetryIntValue(const QMixValue& value, int32_t fallback)
{
    switch (value.index()) {
    case QMixInt:
        return std::get<int>(value);
    case QMixDouble:
        return doubleToInt(std::get<double>(value), fallback);
    case QMixString:
        return integerPrefix<int32_t>(std::get<std::string>(value)).value_or(fallback); // what follows the digits is ignored
    case QMixIntList: {
        const auto& list = std::get<std::vector<int>>(value);
        // An empty list reads 0, not the fallback.
        return list.empty() ? 0 : list.front();
    }
    case QMixDoubleList: {
        const auto& list = std::get<std::vector<double>>(value);
        return list.empty() ? 0 : doubleToInt(list.front(), fallback);
    }
    default:
        return fallback;
    }
}

bool telemetryBool(const QMixValueMap& map, std::string_view key)
{
    return qmixValueTruth(qmixValue(map, key));
}

std::string telemetryText(const QMixValueMap& map, std::string_view key)
{
    const QMixValue& value = qmixValue(map, key);
    if (const auto* text = std::get_if<std::string>(&value))
        return *text;
    // Values that are not text are formatted, and the formatter's success flag is not consulted.
    bool ok = false;
    return formatQMixValue(value, ok);
}

TelemetryConfiguration readTelemetryConfiguration(const QMixValueMap& map, const TelemetryConfiguration& previous)
{
    TelemetryConfiguration config;
    const std::string check = telemetryText(map, "HdCk");
    config.surveyHeaderItem = headerItem("SSq", telemetryInt(map, "SHSz", 3), check);
    config.toolFaceHeaderItem = headerItem("TSq", telemetryInt(map, "THSz", 3), check);
    config.resync = telemetryBool(map, "Resy");

    const int32_t syncIntervals = telemetryInt(map, "NSyP", 3);
    // Counts outside 0 to 7, such as -1 or 8, keep the previous value.
    config.syncIntervals = syncIntervals >= 0 && syncIntervals <= int32_t(TelemetryConfiguration::maxSyncIntervals)
        ? static_cast<uint32_t>(syncIntervals)
        : previous.syncIntervals;

    config.inclinationThreshold = qmixValueToDouble(qmixValue(map, "IncT"), 3.1);
    // The width is read from the key chosen by the mode number, so ModN 2 reads PW2.
    const std::string pulseWidthKey = "PW" + std::to_string(telemetryInt(map, "ModN", 1));
    const double pulseWidth = qmixValueToDouble(qmixValue(map, pulseWidthKey), 1.0);
    config.pulseWidth = pulseWidth >= TelemetryConfiguration::minPulseWidth && pulseWidth <= TelemetryConfiguration::maxPulseWidth
        ? pulseWidth
        : previous.pulseWidth;
    // The inclination threshold and the gamma limit are taken without a range check.
    config.gammaHighLimit = qmixValueToDouble(qmixValue(map, "GaHL"), 255.0);

    for (size_t n = 0; n < 4; ++n) {
        // Sequence n + 1 lands at index n, so SSq1 goes to index 0.
        config.surveySequences[n] = telemetryText(map, "SSq" + std::to_string(n + 1));
        config.toolFaceSequences[n] = telemetryText(map, "TSq" + std::to_string(n + 1));
    }
    return config;
}
