/*
 * Hands the WPR correction to an external calculation library. compute forwards the channel id as
 * the library's calculation number, together with the raw value and the mud resistivity, collar
 * size and hole size loaded from JSON. WprParameters reads and writes those three numbers under
 * the keys "mud", "collarSize" and "holeSize". The variable list puts the status word RTSX ahead
 * of the eight channel variables.
 */
#include "downhole/ResWprTool.h"

#include "downhole/BhcNumber.h"
#include "downhole/MemoryReaders.h"
#include "downhole/ResCalcBinding.h"
#include "downhole/ResWprBhcWidget.h"
#include "downhole/ResistivityTool.h"

#include <QJsonObject>

namespace tool {

namespace {

// The ids are the library's calculation numbers.
const std::vector<CorrectionPair> kPairs = {
    {"PDBHX", "RPCECHX", 4102, 0x000},   {"PDBSHX", "RPCECSHX", 4103, 0x010},
    {"PDBLX", "RPCECLX", 4106, 0x001},   {"PDBSLX", "RPCECSLX", 4107, 0x011},
    {"ATBHX", "RACECHX", 4100, 0x100},   {"ATBSHX", "RACECSHX", 4101, 0x110},
    {"ATBLX", "RACECLX", 4104, 0x101},   {"ATBSLX", "RACECSLX", 4105, 0x111},
};

constexpr VarDescRow kStatusWord{"RTSX", "", "", 0, 0, 0, QT_TRANSLATE_NOOP("VarCatalog", "WPR Status Word")};

constexpr GenericChannel kGenericChannels[] = {{"GV0", "RTSX"}, {"GV1", "PDBSHX"}, {"GV2", "PDBLX"}};

} // namespace

WprParameters WprParameters::fromJson(const QJsonValue& parameters)
{
    // A value that is not a JSON object yields an empty object, so every field takes its default.
    const QJsonObject object = parameters.toObject();
    const WprParameters defaults;
    return {bhcNumber(object, QLatin1String("mud"), defaults.mud),
            bhcNumber(object, QLatin1String("collarSize"), defaults.collarSize),
            bhcNumber(object, QLatin1String("holeSize"), defaults.holeSize)};
}

QJsonValue WprParameters::toJson() const
{
    return QJsonObject{{QStringLiteral("mud"), mud},
                       {QStringLiteral("collarSize"), collarSize},
                       {QStringLiteral("holeSize"), holeSize}};
}

std::vector<CorrectionPair> ResWprTool::Calc::pairs() const
{
    return kPairs;
}

void ResWprTool::Calc::load(const QJsonValue& parameters)
{
    m_parameters = WprParameters::fromJson(parameters);
}

double ResWprTool::Calc::compute(double value, int id) const
{
    // The binding is fetched on each call; until load runs, m_parameters holds the WprParameters
    // defaults.
    return callResCalc(resCalcBinding(), id, value, m_parameters.mud, m_parameters.collarSize,
                       m_parameters.holeSize);
}

AbstractBhcWidget* ResWprTool::Calc::createWidget(const QJsonValue& parameters) const
{
    return new ResWprBhcWidget(parameters);
}

ResWprTool::ResWprTool()
{
    correction = std::make_unique<Calc>();
}

std::vector<VarDesc> ResWprTool::variables() const
{
    // The status word comes first, then the channels in kPairs order; no per-channel texts are
    // passed for them.
    std::vector<VarDesc> variables{VarDesc(kStatusWord)};
    std::vector<VarDesc> channels = resistivityVariables(kPairs, nullptr);
    variables.insert(variables.end(), channels.begin(), channels.end());
    return variables;
}

void ResWprTool::decode(std::vector<VarValue>& values)
{
    // The conversion returns each value unchanged and never returns nullopt.
    decodeGenericChannel(values, kGenericChannels, 4,
                         [](double value, size_t) -> std::optional<double> { return value; });
}

std::unique_ptr<ToolLasMemory> ResWprTool::createMemory()
{
    return std::make_unique<ResWprMemory>(this);
}

} // namespace tool
