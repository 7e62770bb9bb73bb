#pragma once

#include "memutil/records/MemRecordParserBase.h"

namespace memutil {

// Gamma counts (gama): 16 coded-step entries a record on the standard
// recorder; on the compact one 27 count bytes a fixed interval apart, or,
// above version 1.0, 13 little-endian values in fiftieths.
class ParserGama : public MemRecordParserBase {
public:
    Columns columns() const override;
    RecordRows parse(QDataStream& stream) override;

    static RecordRows parseStandard(QDataStream& stream);
    static RecordRows parseCompact(QDataStream& stream);
    static RecordRows parseCompactWords(QDataStream& stream);
};

} // namespace memutil
