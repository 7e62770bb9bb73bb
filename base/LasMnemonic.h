#pragma once

#include <string>
#include <string_view>

// A name as a LAS curve mnemonic. A blank or any other control character, a
// period or a colon would end the mnemonic early or be lost when the curve line
// is read back ("Temp. Board" would read as the mnemonic "Temp"), so each
// becomes "_".
std::string lasMnemonic(std::string_view name);
