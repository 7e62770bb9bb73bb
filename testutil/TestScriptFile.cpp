#include "testutil/TestScriptFile.h"

#include <QCborArray>

namespace testutil {

std::optional<TestScript> readTestScript(const QByteArray& bytes)
{
    QCborParserError error;
    const QCborValue file = QCborValue::fromCbor(bytes, &error);
    if (error.error != QCborError::NoError)
        return std::nullopt;
    TestScript script{ToolConfig::fromCbor(file), {}};
    const QCborArray rows = file.toMap().value(QLatin1StringView("rows")).toArray();
    script.rows.reserve(rows.size());
    for (const QCborValue& row : rows)
        script.rows.append(ToolDataRow::fromCbor(row));
    return script;
}

QByteArray writeTestScript(const ToolConfig& config, const QList<ToolDataRow>& rows)
{
    QCborArray stored;
    for (const ToolDataRow& row : rows)
        stored.append(row.toCbor());
    QCborMap file = config.toCbor();
    file.insert(QLatin1StringView("rows"), stored);
    return file.toCborValue().toCbor();
}

} // namespace testutil
