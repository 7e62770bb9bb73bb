/*
 * Builds recorder calls: it checks that a file name holds none of the call's separator or control
 * bytes, formats a request for a range of blocks, and moves a read's first block one earlier for
 * the compact recorder.
 */
#include "memutil/RecorderRequest.h"

#include <fmt/format.h>

#include <algorithm>

namespace memutil {

bool isRequestableFileName(std::string_view name)
{
    constexpr std::string_view callBytes = "/();| ";
    return !name.empty() && std::none_of(name.begin(), name.end(), [callBytes](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7F || callBytes.find(c) != std::string_view::npos;
    });
}

std::string blockRequestText(std::string_view name, std::uint32_t firstBlock, std::uint32_t lastBlock)
{
    // Each number is written as eight upper-case hex digits: blocks 10 to 255 give
    // "NAME/D:0000000A:000000FF".
    return fmt::format("{}/D:{:08X}:{:08X}", name, firstBlock, lastBlock);
}

std::uint32_t blockReadStart(std::uint32_t block, bool compactRecorder)
{
    // Block 0 stays 0, so the subtraction never wraps.
    return compactRecorder && block > 0 ? block - 1 : block;
}

} // namespace memutil
