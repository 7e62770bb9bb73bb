#pragma once

#include "memutil/records/MemRecordParserBase.h"

namespace memutil {

// Battery voltages (batt): ten low/high pairs in quarter volts, six minutes
// apart, on the standard recorder; one float a record on the compact one.
class ParserBatt : public MemRecordParserBase {
public:
    Columns columns() const override;
    RecordRows parse(QDataStream& stream) override;

    static RecordRows parseStandard(QDataStream& stream);
};

// Battery voltage and temperature (bttp): two little-endian words in tenths.
class ParserBttp : public MemRecordParserBase {
public:
    Columns columns() const override;
    RecordRows parse(QDataStream& stream) override;
};

} // namespace memutil
