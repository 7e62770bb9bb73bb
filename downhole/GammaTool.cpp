/*
 * Defines the gamma module: two channels sharing one colour, the JSON form of its correction
 * parameters, and the correction Calc each tool owns. Calc::load reads the parameters, compute
 * turns each GR_CPS value into GR_API, and createWidget opens the editor on the same JSON.
 */
#include "downhole/GammaTool.h"

#include "downhole/BhcNumber.h"
#include "downhole/GammaBhcWidget.h"
#include "downhole/MemoryReaders.h"

#include <QJsonObject>

namespace tool {

namespace {

constexpr uint32_t kGammaColor = 0xFF004000;

constexpr VarDescRow kVariables[] = {
    {"GR_API", "GR", "API", 2, kGammaColor, 824, QT_TRANSLATE_NOOP("VarCatalog", "Gamma Ray 1 reading")},
    {"GR_CPS", "GRCNT", "CPS", 2, kGammaColor, 0, QT_TRANSLATE_NOOP("VarCatalog", "Gamma Ray 1 reading")},
};

} // namespace

GammaParameters GammaParameters::fromJson(const QJsonValue& parameters)
{
    const QJsonObject object = parameters.toObject();
    // Defaults are the struct's own values (scale 1.1, mud_add 0), not the 1.0 that Calc starts
    // with before its first load.
    const GammaParameters defaults;
    return {bhcNumber(object, QLatin1String("scale"), defaults.scale),
            bhcNumber(object, QLatin1String("mud_add"), defaults.mud_add)};
}

QJsonValue GammaParameters::toJson() const
{
    return QJsonObject{{QStringLiteral("scale"), scale}, {QStringLiteral("mud_add"), mud_add}};
}

std::vector<CorrectionPair> GammaTool::Calc::pairs() const
{
    // One pair: GR_CPS is the input and GR_API receives the corrected value.
    return {{"GR_CPS", "GR_API", 0, 0}};
}

void GammaTool::Calc::load(const QJsonValue& parameters)
{
    m_parameters = GammaParameters::fromJson(parameters);
}

double GammaTool::Calc::compute(double value, int id) const
{
    (void)id;
    // With scale 1.1 and mud_add 0, 110 counts give 100; before any load, scale 1.0 leaves the
    // value unchanged.
    return value / m_parameters.scale + m_parameters.mud_add;
}

AbstractBhcWidget* GammaTool::Calc::createWidget(const QJsonValue& parameters) const
{
    return new GammaBhcWidget(GammaParameters::fromJson(parameters));
}

GammaTool::GammaTool()
{
    // Set here, so each GammaTool has its own Calc and its own loaded parameters.
    correction = std::make_unique<Calc>();
}

std::vector<VarDesc> GammaTool::variables() const
{
    return varDescsFromRows(kVariables);
}

std::unique_ptr<ToolLasMemory> GammaTool::createMemory()
{
    return std::make_unique<GammaTensorMemory>(this);
}

} // namespace tool
