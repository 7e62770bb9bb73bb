#pragma once

#include "memutil/records/MemRecordParserBase.h"

namespace memutil {

// Resistivity records (resv): little-endian groups of the file's record
// size (at most 64 bytes) with an epoch stamp in UTC; "Ic" when the record
// size is 32.
class ParserResv : public MemRecordParserBase {
public:
    Columns columns() const override;
    RecordRows parse(QDataStream& stream) override;
};

// Channel records (pcd): groups of the file's record size (at most 256
// bytes), a date and time in six bytes, then nine singles.
class ParserPCD : public MemRecordParserBase {
public:
    Columns columns() const override;
    RecordRows parse(QDataStream& stream) override;
};

} // namespace memutil
