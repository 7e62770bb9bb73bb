#pragma once

#include "base/UniqueNames.h"

#include <string>
#include <string_view>

// A name as a LAS curve mnemonic. A blank or any other control character, a
// period or a colon would end the mnemonic early or be lost when the curve line
// is read back ("Temp. Board" would read as the mnemonic "Temp"), so each
// becomes "_".
std::string lasMnemonic(std::string_view name);

// The mnemonics of one file's curves, each once: the LAS import makes a table
// column of every curve, and two columns of one name would be one. A name whose
// mnemonic an earlier curve has (the case of A to Z ignored, as columns are
// found) is made unique as the import makes names unique: "GR", then "GR_2".
class LasMnemonics {
public:
    std::string add(std::string_view name) { return m_names.add(lasMnemonic(name)); }

private:
    UniqueNames m_names;
};
