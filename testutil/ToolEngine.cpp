/*
 * Evaluates replies against one configuration. It takes the names that the request queries and
 * checks each reply against them. It creates the calculator from the first reply that passes and
 * only updates it afterwards. It then maps the calculator's outcome to a Result. The last result
 * and the marked column are kept so that missingValue can name what caused a failure.
 */
#include "testutil/ToolEngine.h"

#include "testutil/ToolCalculator.h"

#include <limits>

namespace testutil {

namespace {

std::vector<std::string> namesQueriedBy(const QByteArray& request)
{
    std::vector<std::string> names;
    // Each view is copied into a string so that the engine keeps no view into the configuration's
    // bytes.
    for (std::string_view name : queriedQMixNames(std::string_view(request.data(), request.size())))
        names.emplace_back(name);
    return names;
}

ToolEngine::Result resultOf(const ToolCalculator::Mark& mark)
{
    switch (mark.why) {
    case ToolCalculator::Mark::None: return ToolEngine::Valid;
    case ToolCalculator::Mark::NotComputed: return ToolEngine::NotComputed;
    case ToolCalculator::Mark::NoNumber: return ToolEngine::NoNumber;
    case ToolCalculator::Mark::NoVariable: return ToolEngine::NoVariable;
    case ToolCalculator::Mark::NotFollowed: break;
    }
    // Reached for NotFollowed and for any value outside the enum.
    return ToolEngine::NotFollowed;
}

} // namespace

bool replyHasRequestedNames(const QMixTokenList& reply, const std::vector<std::string>& names)
{
    for (const std::string& name : names)
        if (!findQMixToken(reply, name))
            return false;
    return true;
}

ToolEngine::ToolEngine(const ToolConfig& config)
    : requestedNames(namesQueriedBy(config.request))
    , columnNames(config.cols)
    , script(config.expr.toStdString())
{
}

ToolEngine::~ToolEngine() = default;

ToolEngine::Result ToolEngine::evaluate(ToolDataRow& row)
{
    // Reset before any early return, so a rejected reply leaves a row that is not ok and holds NaN
    // for every column.
    row.ok = false;
    last = MissingName;
    row.values.assign(std::size_t(columnNames.size()), std::numeric_limits<double>::quiet_NaN());
    const QMixTokenList reply = tokenizeQMixText(std::string_view(row.message.data(), row.message.size()));
    // This check comes before the calculator is created, so the first reply that passes it is the
    // one that binds the variables.
    if (!replyHasRequestedNames(reply, requestedNames))
        return MissingName;
    if (!calculator)
        calculator = std::make_unique<ToolCalculator>(columnNames, script, reply);
    else
        calculator->update(reply);
    markedColumn.clear();
    Result result = NotCompiled;
    // A value the reply leaves out skips the run entirely; when the script is not compiled, or run
    // reports failure, the result stays NotCompiled.
    if (calculator->compiled() && !calculator->missingValue().empty()) {
        result = MissingValue;
    } else if (calculator->compiled() && calculator->run()) {
        result = resultOf(calculator->mark());
        markedColumn = calculator->mark().column;
    }
    last = result;
    row.ok = result == Valid;
    // A marked row still takes the held values, so the values its reply gave stay visible.
    row.values = row.ok ? calculator->columnValues() : calculator->heldValues();
    return result;
}

std::string ToolEngine::errorText() const
{
    return calculator ? calculator->errorText() : std::string();
}

std::string ToolEngine::missingValue() const
{
    if (!calculator)
        return {};
    return last == MissingValue ? calculator->missingValue() : markedColumn;
}

} // namespace testutil
