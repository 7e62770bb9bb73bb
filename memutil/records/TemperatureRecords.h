#pragma once

#include "memutil/records/MemRecordParserBase.h"

namespace memutil {

// Tool temperature (ttmp): ten bytes of degrees + 50, six minutes apart, on
// the standard recorder; one float a record on the compact one.
class ParserTtmp : public MemRecordParserBase {
public:
    Columns columns() const override;
    RecordRows parse(QDataStream& stream) override;

    static RecordRows parseStandard(QDataStream& stream);
};

} // namespace memutil
