/*
 * Converts the filter settings to and from their per-well JSON form, checking each key's type and,
 * for pw and fs, also its value. Also ties the pulse width to the low-pass cut-off and the matched
 * filter's width.
 */
#include "decoder/DecoderFilterSettings.h"

#include <cmath>

namespace {

bool readBool(const QJsonObject& json, const char* key, bool fallback)
{
    const QJsonValue value = json.value(QLatin1String(key));
    return value.isBool() ? value.toBool() : fallback;
}

double readDouble(const QJsonObject& json, const char* key, double fallback)
{
    const QJsonValue value = json.value(QLatin1String(key));
    return value.isDouble() ? value.toDouble() : fallback;
}

// Pulse widths and sample rates are divided by: only a positive, finite value
// with a finite reciprocal keeps every design finite.
bool isUsablePositive(double value)
{
    // E.g. 1e-310 is positive and finite, but 1.0 / 1e-310 overflows to infinity, so it is
    // refused.
    return value > 0.0 && std::isfinite(value) && std::isfinite(1.0 / value);
}

double readPositive(const QJsonObject& json, const char* key, double fallback)
{
    const double value = readDouble(json, key, fallback);
    return isUsablePositive(value) ? value : fallback;
}

} // namespace

DecoderFilterSettings DecoderFilterSettings::fromJson(const QJsonObject& json)
{
    // A default-built record supplies each fallback, so the defaults live only in the struct's
    // initialisers.
    const DecoderFilterSettings d;
    DecoderFilterSettings s;
    s.experimental = readBool(json, "experimental", d.experimental);
    s.pw = readPositive(json, "pw", d.pw);
    s.fs = readPositive(json, "fs", d.fs);
    s.dcEnable = readBool(json, "dc_enable", d.dcEnable);
    // These four are only type-checked: a negative or zero value passes on to the filter designs.
    s.dcFeedback = readDouble(json, "dc_feedback", d.dcFeedback);
    s.lpEnable = readBool(json, "lp_enable", d.lpEnable);
    s.lpCutoff = readDouble(json, "lp_cutoff", d.lpCutoff);
    s.matchEnable = readBool(json, "match_enable", d.matchEnable);
    s.matchMu = readDouble(json, "match_mu", d.matchMu);
    s.matchWidth = readDouble(json, "match_width", d.matchWidth);
    return s;
}

QJsonObject DecoderFilterSettings::toJson() const
{
    return QJsonObject{
        {"experimental", experimental},
        {"pw", pw},
        {"fs", fs},
        {"dc_enable", dcEnable},
        {"dc_feedback", dcFeedback},
        {"lp_enable", lpEnable},
        {"lp_cutoff", lpCutoff},
        {"match_enable", matchEnable},
        {"match_mu", matchMu},
        {"match_width", matchWidth},
    };
}

bool DecoderFilterSettings::setPulseWidth(double pulseWidth)
{
    if (!isUsablePositive(pulseWidth))
        return false;
    pw = pulseWidth;
    // E.g. pw = 0.5 s gives a 2 Hz cut-off and a 1 s matched width.
    lpCutoff = 1.0 / pulseWidth;
    matchWidth = 2.0 * pulseWidth;
    return true;
}
