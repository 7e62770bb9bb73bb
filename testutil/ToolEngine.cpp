#include "testutil/ToolEngine.h"

#include "testutil/ToolCalculator.h"

namespace testutil {

namespace {

std::vector<std::string> namesQueriedBy(const QByteArray& request)
{
    std::vector<std::string> names;
    for (std::string_view name : queriedQMixNames(std::string_view(request.data(), request.size())))
        names.emplace_back(name);
    return names;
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
    row.ok = false;
    row.values.assign(std::size_t(columnNames.size()), 0.0);
    const QMixTokenList reply = tokenizeQMixText(std::string_view(row.message.data(), row.message.size()));
    if (!replyHasRequestedNames(reply, requestedNames))
        return MissingName;
    if (!calculator)
        calculator = std::make_unique<ToolCalculator>(columnNames, script, reply);
    else
        calculator->update(reply);
    if (!calculator->compiled())
        return NotCompiled;
    if (!calculator->missingValue().empty())
        return MissingValue;
    if (!calculator->run())
        return NotCompiled;
    row.ok = true;
    row.values = calculator->columnValues();
    return Valid;
}

std::string ToolEngine::errorText() const
{
    return calculator ? calculator->errorText() : std::string();
}

std::string ToolEngine::missingValue() const
{
    return calculator ? calculator->missingValue() : std::string();
}

} // namespace testutil
