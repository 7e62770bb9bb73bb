#pragma once

#include "testutil/ToolConfig.h"
#include "testutil/ToolDataRow.h"

#include <QByteArray>
#include <QList>

#include <optional>

namespace testutil {

// A test script file (".qbs"): one CBOR map of the configuration's six keys
// and "rows", the replies received so far, so that a saved test can be
// reopened and computed again.
struct TestScript {
    ToolConfig config;
    QList<ToolDataRow> rows;
};

// Marked for translation; the window shows it through tr().
inline constexpr char testScriptFilter[] = QT_TRANSLATE_NOOP("testutil::MainWindow", "Quobrin Files (*.qbs);;All Files (*)");

// None when the bytes are no CBOR item, or an item that is no map holding a
// key of a test script (any file reads as some CBOR item, and saving it would
// replace it). Rows come only from a "rows" array.
std::optional<TestScript> readTestScript(const QByteArray& bytes);
QByteArray writeTestScript(const ToolConfig& config, const QList<ToolDataRow>& rows);

} // namespace testutil
