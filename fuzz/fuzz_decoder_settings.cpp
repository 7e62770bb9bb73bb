// The decoder's per-well settings ("filter", "pressure") come from the project
// file as JSON text. Whatever they hold, the filter chain must stay usable and
// the pressure settings must load.
#include "decoder/DecoderFilterChain.h"
#include "decoder/PressureSettings.h"

#include <QJsonDocument>

#include <cmath>
#include <cstdint>
#include <numeric>

namespace {

void check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

// A matched-filter design is never left with taps that do not sum to its gain.
// (In experimental mode the normal filters are not designed at all.)
void checkMatchedFilter(const DecoderFilterChain& chain)
{
    if (chain.settings().value("experimental").toBool())
        return;
    const auto taps = chain.matchedFilter().taps();
    const double sum = std::accumulate(taps.begin(), taps.end(), 0.0);
    check(std::abs(sum - vrdsp::FilterFirMatch::dcGain) < 1e-6);
}

void exerciseChain(const QJsonObject& json)
{
    DecoderFilterChain chain(json);
    check(chain.delay() <= (vrdsp::FilterFirLowpass::designTaps + vrdsp::FilterFIR::maxTaps) / 2);
    checkMatchedFilter(chain);
    for (int i = 0; i < 32; ++i)
        chain.process(4.0 + (i % 8 == 0 ? 0.5 : 0.0));
    chain.setPulseWidth(json.value("pw").toDouble());
    chain.setSettings(json);
    checkMatchedFilter(chain);
    chain.process(4.0);
    check(DecoderFilterSettings::fromJson(chain.settings()).toJson() == chain.settings());
}

void exercisePressure(const QJsonObject& json)
{
    PressureSettings settings;
    settings.fromJson(json);
    PressureSettings reloaded;
    reloaded.fromJson(settings.toJson());
    settings.pumps()->thresholdCurrent();
    settings.pulse()->setUnit(PressureValue::bar);
    settings.pulse()->toJson();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QJsonDocument doc = QJsonDocument::fromJson(
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    const QJsonObject json = doc.object();
    exerciseChain(json.contains("filter") ? json.value("filter").toObject() : json);
    exercisePressure(json.contains("pressure") ? json.value("pressure").toObject() : json);
    return 0;
}
