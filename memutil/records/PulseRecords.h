#pragma once

#include "memutil/records/MemRecordParserBase.h"

namespace memutil {

// Pulse counts (plsi): 60 count bytes a minute apart.
class ParserPlsi : public MemRecordParserBase {
public:
    Columns columns() const override;
    RecordRows parse(QDataStream& stream) override;
};

// The lifetime total of pulses (plsr): one 32-bit number, one row.
class ParserPlsr : public MemRecordParserBase {
public:
    Columns columns() const override;
    RecordRows parse(QDataStream& stream) override;
};

// The lifetime circulation time (circ): one 32-bit number of seconds, one row in hours.
class ParserCirc : public MemRecordParserBase {
public:
    Columns columns() const override;
    RecordRows parse(QDataStream& stream) override;
};

} // namespace memutil
