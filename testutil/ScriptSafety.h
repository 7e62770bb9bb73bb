#pragma once

#include "testutil/ScriptSyntax.h"
#include "testutil/ScriptTokens.h"

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace testutil {

// The lengths of the lists a script may use besides its own.
using ListLengths = std::map<std::string, std::size_t, std::less<>>;

// Why a script must not run, or an empty text. The expression library runs
// these unsafely: a "switch" without a "default" reads past its cases and
// crashes (and compiling it loses memory, so its words are read before the
// library compiles it); a local list defined "null" holds whatever memory it
// was given; a local list filled from a shorter list reads past that list's
// end. "return" would end a run half way.
std::string unsafeWords(const std::vector<ScriptToken>& tokens);
// The same of a script the library compiled, read into its tree.
std::string unsafeConstruct(const ScriptSyntax& syntax, const ListLengths& lists);

// The library loses the memory of a "[*]" statement in which it finds a
// mistake, and of nothing else it refuses: a script holding one is first
// compiled with each written as a "switch" of the same cases and a default,
// whose mistakes it reports as well and loses nothing of. None when the
// script holds no "[*]".
std::optional<std::string> multiSwitchesAsSwitches(const std::string& script, const std::vector<ScriptToken>& tokens);

// The texts of the refusals, in the operator's language.
std::string notFollowedText();

} // namespace testutil
