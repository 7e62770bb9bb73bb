// QMix text from tools, peers and configuration files: tokens, typed values,
// printed maps, the merge with the defaults and the tool comparison.
#include "comm/MwdConfigKeys.h"
#include "comm/MwdConfiguration.h"
#include "comm/QMixTextFile.h"
#include "comm/QMixValue.h"

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace {

void require(bool condition)
{
    if (!condition)
        std::abort();
}

bool within(std::string_view part, std::string_view whole)
{
    return part.empty() || (part.data() >= whole.data() && part.data() + part.size() <= whole.data() + whole.size());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    const QMixTokenList list = tokenizeQMixText(text);
    require(list.error >= QMixTextOk && list.error <= QMixTextUnclosedQuote);
    for (const QMixToken& token : list.tokens) {
        require(within(token.name, text) && within(token.value, text));
        require(token.name.size() >= 2);
        for (std::string_view element : splitQMixList(token))
            require(within(element, token.value));
        bool ok = false;
        formatQMixValue(qmixTokenValue(token).value, ok);
        mwdParameterDescription(token.name);
    }
    qmixReplyComplete(list, text);

    const QMixValueMap map = parseQMixCommands(text);
    for (const auto& [key, param] : map)
        qmixValueToDouble(param.value, 0.0);
    const std::string printed = qmixCommandText(map, ";");
    parseQMixCommands(printed);

    // As a configuration file: read whole, or refused with the number of the line to blame.
    QString error;
    const std::optional<QMixValueMap> file = parseQMixFileText(QByteArrayView(text.data(), qsizetype(text.size())), &error);
    require(file.has_value() == error.isEmpty());
    require(file || error.startsWith(QLatin1String("Line ")));

    const QMixValueMap merged = mergeMwdDefaultConfig(text);
    require(merged.size() == 82);
    compareToolConfigs(map, merged);
    compareToolConfigs(merged, map);
    return 0;
}
