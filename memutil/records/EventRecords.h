#pragma once

#include "memutil/records/MemRecordParserBase.h"

namespace memutil {

// The tool's event log (evnt): events of variable length that carry the
// date only now and then on the standard recorder; eight-byte events with a
// full stamp on the compact one. Each event gives a row with an English text.
class ParserEvnt : public MemRecordParserBase {
public:
    Columns columns() const override;
    RecordRows parse(QDataStream& stream) override;

    static RecordRows parseStandard(QDataStream& stream);
    static RecordRows parseCompact(QDataStream& stream);
};

} // namespace memutil
