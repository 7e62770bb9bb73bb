/*
 * Keeps the 38 generic variable values in a fixed array indexed like genericVarNames.
 * takeFromQMixText tokenizes a bus text and stores each token whose name matches, ignoring case.
 * decodeWith then hands each stored value in turn to a tool and collects what the tool appends,
 * tagged with the variable it came from.
 */
#include "downhole/GenericVarTable.h"

#include "base/AsciiText.h"
#include "comm/QMixToken.h"

#include <fmt/format.h>

#include <algorithm>

namespace tool {

namespace {

std::array<std::string, 38> makeGenericVarNames()
{
    std::array<std::string, 38> names;
    for (int i = 0; i < 32; ++i)
        names[size_t(i)] = fmt::format("GV{}", i);
    // 'A' lands at index 32 and 'F' at 37, so "GVA" follows "GV31", and "GV10" is a separate
    // decimal name.
    for (char letter = 'A'; letter <= 'F'; ++letter)
        names[size_t(32 + letter - 'A')] = fmt::format("GV{}", letter);
    return names;
}

// Index in genericVarNames of the name, ignoring case; -1 when none.
int genericVarIndex(std::string_view name)
{
    const auto& names = genericVarNames();
    const auto it = std::find_if(names.begin(), names.end(),
                                 [&](const std::string& known) { return equalsIgnoringCase(known, name); });
    return it == names.end() ? -1 : int(it - names.begin());
}

} // namespace

const std::array<std::string, 38>& genericVarNames()
{
    // Built once, on the first call; later calls return the same array.
    static const std::array<std::string, 38> names = makeGenericVarNames();
    return names;
}

bool GenericVarTable::takeFromQMixText(std::string_view text)
{
    bool changed = false;
    for (const QMixToken& token : tokenizeQMixText(text).tokens) {
        const int index = genericVarIndex(token.name);
        if (index < 0)
            continue;
        // A name seen twice in one text keeps the later value, and changed turns true even when
        // the value stays the same.
        m_values[size_t(index)] = qmixTokenDoubleValue(token); // 0 when the value is not a number
        changed = true;
    }
    return changed;
}

std::vector<GenericVarTable::Row> GenericVarTable::decodeWith(AbstractTool& tool) const
{
    std::vector<Row> rows;
    const auto& names = genericVarNames();
    for (size_t i = 0; i < names.size(); ++i) {
        const double v = m_values[i];
        // The tool receives the generic value alone, with its text rounded to a whole number, e.g.
        // 35.4 gives "35".
        std::vector<VarValue> values{{names[i], v, fmt::format("{:.0f}", v)}};
        tool.decode(values);
        const std::string source = fmt::format("{}={}", names[i], v);
        // Starts past the seeded input, so only the values the tool appended become rows.
        for (auto it = values.begin() + 1; it != values.end(); ++it)
            rows.push_back({std::move(*it), source});
    }
    return rows;
}

} // namespace tool
