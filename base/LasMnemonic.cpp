/*
 * Copies the name, turning each byte that would end a LAS mnemonic into "_".
 */
#include "base/LasMnemonic.h"

#include <algorithm>

std::string lasMnemonic(std::string_view name)
{
    std::string mnemonic(name);
    const auto endsMnemonic = [](char c) {
        // Read unsigned, so bytes above 127 of UTF-8 text are kept.
        const auto byte = static_cast<unsigned char>(c);
        return byte <= ' ' || byte == 0x7f || c == '.' || c == ':';
    };
    std::replace_if(mnemonic.begin(), mnemonic.end(), endsMnemonic, '_');
    return mnemonic;
}
