#pragma once

#include "memutil/DownholeMemory.h"
#include "memutil/records/MemRecordParserBase.h"

#include <memory>
#include <string>
#include <string_view>

namespace memutil {

// The file type a name stands for: trimmed of white space, lower case.
std::string recordParserKey(std::string_view fileName);

// The parser of the file's type, not yet bound to it; null when the type has none.
std::unique_ptr<MemRecordParserBase> createRecordParser(std::string_view fileName);
std::unique_ptr<MemRecordParserBase> createRecordParser(const DownholeMemory::Item& item);

} // namespace memutil
