#pragma once

#include "memutil/records/MemRecordParserBase.h"

#include <memory>
#include <string_view>

namespace memutil {

// The generic layout: a time stamp and one float per further column
// (gamr, grav, udir, cdir, gvd4, gvd8, avar, dvar, tmpr).
class ParserSimple : public MemRecordParserBase {
public:
    explicit ParserSimple(Columns columns);
    Columns columns() const override;
    RecordRows parse(QDataStream& stream) override;

private:
    Columns list;
};

// The parser of one of the generic file types (lower-case key), or null.
std::unique_ptr<MemRecordParserBase> createSimpleParser(std::string_view key);

} // namespace memutil
