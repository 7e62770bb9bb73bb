#pragma once

#include "memutil/records/MemRecordParserBase.h"

namespace memutil {

// Shock and vibration severity (kssi): six scaled bytes a record, zeroed
// when three or more are out of range; every record gives a row.
class ParserKssi : public MemRecordParserBase {
public:
    Columns columns() const override;
    RecordRows parse(QDataStream& stream) override;
};

// Vibration, shock and rotation (vsrr): nine entries a coded step apart;
// the rotation is doubled by compact recorders above version 2.0.
class ParserVsrr : public MemRecordParserBase {
public:
    Columns columns() const override;
    RecordRows parse(QDataStream& stream) override;
};

// Shock and vibration peaks and levels (shvb), one row a record.
class ParserShVb : public MemRecordParserBase {
public:
    Columns columns() const override;
    RecordRows parse(QDataStream& stream) override;
};

// Rotation rate low and high (rpm): ten pairs six minutes apart.
class ParserRpm : public MemRecordParserBase {
public:
    Columns columns() const override;
    RecordRows parse(QDataStream& stream) override;
};

} // namespace memutil
