#pragma once

#include "memutil/records/MemRecordParserBase.h"

namespace memutil {

// Hours spent in ranges of maximum shock (mxsk): six little-endian tenths
// of hours, each row labelled with its range.
class ParserMxsk : public MemRecordParserBase {
public:
    Columns columns() const override;
    RecordRows parse(QDataStream& stream) override;
};

// The same histogram for maximum vibration (mxvb).
class ParserMxvb : public ParserMxsk {
public:
    Columns columns() const override;
};

// Hours in temperature ranges (mxtp): ten ranges, twelve above version 3.0.
class ParserMxtp : public MemRecordParserBase {
public:
    Columns columns() const override;
    RecordRows parse(QDataStream& stream) override;
};

// Hours in 10 °C temperature ranges (temp): big-endian longs to the end of
// the content.
class ParserTemp : public MemRecordParserBase {
public:
    Columns columns() const override;
    RecordRows parse(QDataStream& stream) override;
};

} // namespace memutil
