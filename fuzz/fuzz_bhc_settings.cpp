// The well's "BHC" text as stored in a project file, read by every tool's correction.
#include "FuzzCheck.h"

#include "downhole/GammaTool.h"
#include "downhole/ToolRegistry.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    silenceQtMessages();
    const QJsonDocument document =
        QJsonDocument::fromJson(QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)));
    const QJsonValue bhc = document.isObject() ? QJsonValue(document.object()) : QJsonValue(document.array());

    for (tool::AbstractTool* tool : tool::allToolInstances(tool::toolRegistryInstance())) {
        if (!tool->correction)
            continue;
        const std::string_view key = tool->info().key;
        tool->correction->load(bhc.toObject().value(QLatin1String(key.data(), qsizetype(key.size()))));
        for (const tool::CorrectionPair& pair : tool->correction->pairs()) {
            tool->correction->compute(110.0, pair.id);
            tool->correction->compute(-999.25, pair.id);
        }
    }

    // A member of any shape gives numbers: the stored ones or the defaults.
    const tool::GammaParameters gamma = tool::GammaParameters::fromJson(bhc.toObject().value(QLatin1String("gama_uvk")));
    fuzzRequire(!std::isnan(gamma.scale) && !std::isnan(gamma.mud_add));
    return 0;
}
