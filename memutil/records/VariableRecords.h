#pragma once

#include "memutil/records/MemRecordParserBase.h"

namespace memutil {

// Generic variables (gvar): one numbered variable a record.
class ParserGVar : public MemRecordParserBase {
public:
    Columns columns() const override;
    RecordRows parse(QDataStream& stream) override;
};

// Generic variables (gv36): up to twelve numbered variables a record, the
// entries ended by a number 0xFF.
class ParserGv36 : public MemRecordParserBase {
public:
    Columns columns() const override;
    RecordRows parse(QDataStream& stream) override;
};

} // namespace memutil
