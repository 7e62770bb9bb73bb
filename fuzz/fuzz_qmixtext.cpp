// QMix text from tools, peers and configuration files: tokens, typed values,
// printed maps, the merge with the defaults and the tool comparison.
#include "comm/MwdConfigKeys.h"
#include "comm/MwdConfiguration.h"
#include "comm/QMixTextFile.h"
#include "comm/QMixValue.h"

#include <algorithm>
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

    // As a configuration file: read whole, or refused with the number of the line to blame, in a
    // refusal that quotes at most the start of the line.
    const QByteArrayView bytes(text.data(), qsizetype(text.size()));
    QString error;
    const std::optional<QMixValueMap> file = parseQMixFileText(bytes, &error);
    require(file.has_value() == error.isEmpty());
    require(file || (error.startsWith(QLatin1String("Line ")) && error.size() < 300));

    // As a tool configuration: each key of the configuration holds a value of its default's kind,
    // and no value holds a NUL; what is written reads back the same, or is refused when written.
    QString mwdError;
    const std::optional<QMixValueMap> mwd = parseQMixFileText(bytes, &mwdError, {mwdKeyKind, {}});
    require(mwd.has_value() == mwdError.isEmpty());
    require(mwd || (mwdError.startsWith(QLatin1String("Line ")) && mwdError.size() < 300));
    if (mwd) {
        require(!file || file->size() == mwd->size());
        for (const auto& [key, param] : *mwd) {
            if (const std::optional<QMixValueKind> kind = mwdKeyKind(key))
                require(param.value.index() == *kind);
            if (const auto* string = std::get_if<std::string>(&param.value))
                require(string->find('\0') == std::string::npos);
        }
        const std::string written = qmixCommandText(*mwd, "\n");
        const bool writable = std::all_of(mwd->begin(), mwd->end(), [](const auto& entry) {
            const auto* string = std::get_if<std::string>(&entry.second.value);
            return mwdKeyKind(entry.first) && (!string || string->find_first_of(std::string_view("\n\r\"", 3)) == std::string::npos);
        });
        if (writable) {
            const std::optional<QMixValueMap> again =
                parseQMixFileText(QByteArrayView(written.data(), qsizetype(written.size())), nullptr, {mwdKeyKind, {}});
            require(again && sameMwdConfiguration(*again, *mwd));
        }
    }

    const QMixValueMap merged = mergeMwdDefaultConfig(text);
    require(merged.size() == 82);
    compareToolConfigs(map, merged);
    compareToolConfigs(merged, map);
    return 0;
}
