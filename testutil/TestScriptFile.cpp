/*
 * Reads and writes a test script as one CBOR map: the configuration's keys as ToolConfig::toCbor
 * writes them, plus a "rows" array of ToolDataRow items. readTestScript accepts a map only if it
 * holds "rows" or any key that a default ToolConfig writes. writeTestScript builds the map from
 * the configuration and adds the rows.
 */
#include "testutil/TestScriptFile.h"

#include <QCborArray>
#include <QCborMap>

namespace testutil {

namespace {

bool isTestScriptMap(const QCborValue& item)
{
    if (!item.isMap())
        return false;
    const QCborMap map = item.toMap();
    if (map.contains(QLatin1StringView("rows")))
        return true;
    // The keys come from a default configuration's CBOR, so this check follows whatever toCbor
    // writes.
    const QCborMap scriptKeys = ToolConfig().toCbor();
    for (auto key = scriptKeys.cbegin(); key != scriptKeys.cend(); ++key)
        if (map.contains(key.key()))
            return true;
    return false;
}

} // namespace

std::optional<TestScript> readTestScript(const QByteArray& bytes)
{
    QCborParserError error;
    const QCborValue file = QCborValue::fromCbor(bytes, &error);
    if (error.error != QCborError::NoError || !isTestScriptMap(file))
        return std::nullopt;
    TestScript script{ToolConfig::fromCbor(file), {}};
    // A missing or non-array "rows" converts to an empty array, so the script then has no rows.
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
    // Written after the configuration's keys; a "rows" key from the configuration would be
    // replaced.
    file.insert(QLatin1StringView("rows"), stored);
    return file.toCborValue().toCbor();
}

} // namespace testutil
