#pragma once

#include "downhole/AbstractTool.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace tool {

// The 38 generic-variable names: "GV0" to "GV31" (decimal), then "GVA" to "GVF".
const std::array<std::string, 38>& genericVarNames();

// The last value of every generic variable seen on the tool bus, and what a tool decodes from them.
class GenericVarTable {
public:
    struct Row {
        VarValue decoded;
        std::string source; // "GV4=35"
    };

    // Takes the values of the items named like a generic variable (any letter
    // case); an item whose value is not a number sets 0. True when any was set.
    bool takeFromQMixText(std::string_view text);

    // Every value the tool appends, generic variable by generic variable.
    std::vector<Row> decodeWith(AbstractTool& tool) const;

private:
    std::array<double, 38> m_values{};
};

} // namespace tool
