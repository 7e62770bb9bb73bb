#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace memutil {

// Whether a file name may go into a recorder call. The recorder reads "/",
// "(", ")", ";", "|", blanks and control bytes as parts of the call itself:
// "GAMA/Z" asked for as a status would erase GAMA. Names come from the tool
// and from project files, so both are checked.
bool isRequestableFileName(std::string_view name);

// "GAMA/D:00000000:00000004": the blocks first to last of a file.
std::string blockRequestText(std::string_view name, std::uint32_t firstBlock, std::uint32_t lastBlock);

// Where a read of blocks from `block` on starts: the compact recorder
// starts it one block early.
std::uint32_t blockReadStart(std::uint32_t block, bool compactRecorder);

} // namespace memutil
