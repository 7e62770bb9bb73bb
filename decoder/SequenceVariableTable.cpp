/*
 * Holds the known telemetry variables with their default parameter id, encoding, size and range,
 * and finds one by name for the item parser.
 */
#include "decoder/SequenceVariableTable.h"

#include "base/AsciiText.h"
#include "decoder/SequenceItem.h"

#include <array>

namespace {

// Short aliases keep each row on one line, and none is the item's noParameter id.
constexpr uint32_t none = SequenceItem::noParameter;
constexpr uint32_t o = SequenceItem::Offset;
constexpr uint32_t e = SequenceItem::SmallFloat;
constexpr uint32_t u = SequenceItem::Unsigned;

// Fields run name, parameter id, encoding, bits, minimum, maximum, inclusive maximum. Ids repeat
// across rows: Mx and MxS share 16. The rows with a 0 to 0 range are Unsigned or SmallFloat, whose
// scaling does not read the range. Every Offset row has a nonempty range, which
// applySequenceConstraints requires.
constexpr std::array<SequenceVariable, 54> variables{{
    {"Azm", 3, o, 10, 0, 360, false},
    {"TAzm", none, o, 10, 0, 360, false},
    {"aTFA", 7, o, 10, 0, 360, false},
    {"gTFA", 8, o, 10, 0, 360, false},
    {"mTFA", 9, o, 10, 0, 360, false},
    {"gPTF", none, o, 10, 0, 360, false},
    {"Inc", 0, o, 10, 0, 180, true},
    {"Temp", 10, o, 10, -50, 205, true},
    {"MagF", 5, o, 10, 0, 1, true},
    {"DipA", 6, o, 10, -90, 90, true},
    {"Grav", 4, o, 10, 0, 2, true},
    {"BatV", 11, o, 10, 0, 51.1, true},
    {"Gama", 259, o, 10, 0, 255, true},
    {"Mx", 16, e, 16, -1, 1, true},
    {"My", 17, e, 16, -1, 1, true},
    {"Mz", 18, e, 16, -1, 1, true},
    {"Ax", 13, e, 16, -1.666667, 1.666667, true},
    {"Ay", 14, e, 16, -1.666667, 1.666667, true},
    {"Az", 15, e, 16, -1.666667, 1.666667, true},
    {"MxS", 16, o, 12, -0.75, 0.75, true},
    {"MyS", 17, o, 12, -0.75, 0.75, true},
    {"MzS", 18, o, 12, -0.75, 0.75, true},
    {"AxS", 13, o, 12, -1, 1, true},
    {"AyS", 14, o, 12, -1, 1, true},
    {"AzS", 15, o, 12, -1, 1, true},
    {"Bat2", 261, u, 1, 0, 0, true},
    {"BatW", none, u, 1, 0, 0, true},
    {"DipW", none, u, 1, 0, 0, true},
    {"Flow", none, u, 1, 0, 0, true},
    {"TmpW", none, u, 1, 0, 0, true},
    {"MagW", none, u, 1, 0, 0, true},
    {"GrvW", none, u, 1, 0, 0, true},
    {"RotW", none, u, 1, 0, 0, true},
    {"RotF", none, u, 1, 0, 0, true},
    {"RInc", none, o, 12, 0, 180, true},
    {"RAzm", none, o, 10, 0, 360, false},
    {"Vib", none, o, 7, 0, 90, true},
    {"LVib", none, o, 7, 0, 90, true},
    {"ZVib", none, o, 7, 0, 90, true},
    {"Shk", none, o, 7, 0, 90, true},
    {"LShk", none, o, 7, 0, 90, true},
    {"ZShk", none, o, 7, 0, 90, true},
    {"XgLv", none, u, 2, 0, 3, true},
    {"ZgLv", none, u, 2, 0, 3, true},
    {"TgLv", none, u, 2, 0, 3, true},
    {"CCA1", none, e, 16, 0, 0, true},
    {"CCA2", none, e, 16, 0, 0, true},
    {"CCA3", none, e, 16, 0, 0, true},
    {"CCA4", none, e, 16, 0, 0, true},
    {"CCP1", none, e, 12, -45, 315, true},
    {"CCP2", none, e, 12, -45, 315, true},
    {"CCP3", none, e, 12, -45, 315, true},
    {"CCP4", none, e, 12, -45, 315, true},
    {"ReSR", none, u, 16, 0, 65535, false},
}};

} // namespace

// A linear scan ignoring ASCII case, where the first match wins, so "inc" finds Inc. The pointer
// refers to the static table and stays valid for the program's run.
const SequenceVariable* findSequenceVariable(std::string_view name)
{
    for (const SequenceVariable& variable : variables)
        if (equalsIgnoringCase(variable.name, name))
            return &variable;
    return nullptr;
}
