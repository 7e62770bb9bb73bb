// Any script with any replies: the bytes before the first zero byte are the
// script, each further zero byte starts a reply. The engine must neither
// crash, hang (the fuzzer's time-out) nor leave its rows unsized.
#include "fuzz/FuzzCheck.h"
#include "testutil/ToolEngine.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    silenceQtMessages();
    const QList<QByteArray> parts = QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)).split('\0');
    testutil::ToolConfig config;
    config.expr = parts.front();
    config.cols = {QStringLiteral("Xv"), QStringLiteral("Yv"), QStringLiteral("Vc"), QStringLiteral("if")};
    testutil::ToolEngine engine(config);
    for (qsizetype i = 1; i < parts.size(); ++i) {
        testutil::ToolDataRow row(parts[i], {});
        const testutil::ToolEngine::Result result = engine.evaluate(row);
        fuzzRequire(row.values.size() == std::size_t(config.cols.size()));
        fuzzRequire(row.ok == (result == testutil::ToolEngine::Valid));
        fuzzRequire(!engine.errorText().empty());
    }
    return 0;
}
