#pragma once

#include "testutil/ScriptSyntax.h"

#include <bit>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace testutil {

// Whether the values a name holds are its reply's own: given by the reply,
// or computed by the script for it from such values only. One flag for a
// number, one per element for a list.
struct NameValidity {
    bool vector = false;
    std::vector<bool> valid;
};
using ValidityByName = std::map<std::string, NameValidity, std::less<>>;

// What a part that a run did not reach holds in its record: a quiet NaN of
// a payload of its own, which no computation makes.
inline constexpr double notRecorded = std::bit_cast<double>(std::uint64_t(0x7FF8'0000'7175'6F62));

inline bool isRecorded(double value)
{
    return std::bit_cast<std::uint64_t>(value) != std::bit_cast<std::uint64_t>(notRecorded);
}

// Follows a run of the script through its tree, the way the run went (the
// outcome of each condition is in `decisions`, by decision number), and
// updates which names hold values of this reply only:
// - an assignment gives its target the validity of its value, which is
//   valid when every value it was computed from is;
// - a condition chooses: a value chosen by a valid condition is as valid as
//   the branch that made it, and what a condition passed by keeps its own
//   validity; a condition computed from a value that is not valid leaves
//   every name assigned anywhere under it not valid, whichever way it went;
// - a swap swaps the validity of its two sides;
// - a short circuit the library folded to a constant is that constant, and
//   neither of its operands ran.
// False when the record does not match the tree (the run did not reach a
// condition this reading expects it to): nothing then says which values
// are valid.
bool followRun(const ScriptSyntax& syntax, const std::vector<double>& decisions, ValidityByName& names);

} // namespace testutil
