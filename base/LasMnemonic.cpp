#include "base/LasMnemonic.h"

#include <algorithm>

std::string lasMnemonic(std::string_view name)
{
    std::string mnemonic(name);
    std::replace_if(
        mnemonic.begin(), mnemonic.end(), [](char c) { return c == ' ' || c == '\t' || c == '.' || c == ':'; }, '_');
    return mnemonic;
}
