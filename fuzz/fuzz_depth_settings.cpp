// Any bytes as a drawworks calibration file and as the stored "depth" setting.
#include "FuzzCheck.h"

#include "session/DepthSettings.h"
#include "session/DrawworksLayers.h"

#include <QByteArray>
#include <QString>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

namespace {

// Counters a unit or a damaged frame may report, as the signed count they are read as.
constexpr uint32_t kEdgeCounters[] = {0u, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu};
constexpr double kEdgeHeights[] = {1e300, -1e300, 0.0, std::numeric_limits<double>::quiet_NaN()};

void convertEverywhere(const depth::DrawworksLayers& table)
{
    for (const uint32_t counter : kEdgeCounters)
        (void)table.height(int32_t(counter));
    for (const double height : kEdgeHeights)
        fuzzRequire(table.counter(height) >= 0);
    for (const depth::DrawworksLayer& layer : table.layers())
        fuzzRequire(table.counter(table.height(layer.counter)) >= 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    silenceQtMessages();
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));

    // The file: read whole or refused with the line to blame; its rows write back and read again unchanged.
    QString error;
    const std::optional<QList<depth::DrawworksLayer>> rows = depth::readDrawworksLayersFile(bytes, &error);
    fuzzRequire(rows.has_value() == error.isEmpty());
    fuzzRequire(rows || error.startsWith(QLatin1String("Line ")));
    // A refusal quotes at most the start of the line, however long it is.
    fuzzRequire(error.size() < 200);
    if (rows) {
        fuzzRequire(depth::readDrawworksLayersFile(depth::drawworksLayersFileText(*rows)) == rows);
        convertEverywhere(depth::DrawworksLayers(*rows));
    }

    // The setting: always a valid table and a usable ROP distance; what is
    // written reads back the same.
    const depth::DepthSettings settings = depth::readDepthSettings(bytes);
    fuzzRequire(settings.layers.isValid());
    fuzzRequire(settings.ropDistance >= depth::DepthSettings::minRopDistance
                && settings.ropDistance <= depth::DepthSettings::maxRopDistance);
    const depth::DepthSettings again = depth::readDepthSettings(depth::depthSettingsText(settings));
    fuzzRequire(again.layers == settings.layers && again.slipsIn == settings.slipsIn && again.relog == settings.relog
                && again.ropDistance == settings.ropDistance && again.ropSave == settings.ropSave
                && again.dump == settings.dump);
    convertEverywhere(settings.layers);
    return 0;
}
