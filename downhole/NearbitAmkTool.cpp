/*
 * Names the sub's generic values as gamma and inclination readings.
 */
#include "downhole/NearbitAmkTool.h"

#include "downhole/GenericVarValues.h"

#include <string_view>

namespace tool {

void NearbitAmkTool::decode(std::vector<VarValue>& values)
{
    if (values.empty())
        return;
    std::string_view name;
    switch (genericVarId(values.front().name)) {
    case '5': name = "GamUp"; break;
    case '6': name = "GamDn"; break;
    case '7': name = "nbRInc"; break;
    case '8': name = "nbSInc"; break;
    default: return;
    }
    // The first value scaled by a tenth, e.g. 253 gives 25.3; other ids add nothing.
    appendNumber(values, name, values.front().value / 10, 1);
}

} // namespace tool
