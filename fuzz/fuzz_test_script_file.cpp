// Any bytes as a test script file: read, written back and read again. What
// was read must survive its own write unchanged.
#include "fuzz/FuzzCheck.h"
#include "testutil/TestScriptFile.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    silenceQtMessages();
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const std::optional<testutil::TestScript> script = testutil::readTestScript(bytes);
    if (!script)
        return 0;
    const QByteArray written = testutil::writeTestScript(script->config, script->rows);
    const std::optional<testutil::TestScript> again = testutil::readTestScript(written);
    fuzzRequire(again && again->config == script->config && again->rows.size() == script->rows.size());
    for (qsizetype i = 0; i < again->rows.size(); ++i)
        fuzzRequire(again->rows[i].message == script->rows[i].message);
    return 0;
}
