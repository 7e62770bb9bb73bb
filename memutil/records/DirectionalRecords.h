#pragma once

#include "memutil/records/MemRecordParserBase.h"

namespace memutil {

// Directional sensor records (dird): eight floats and two register bytes.
class ParserDird : public MemRecordParserBase {
public:
    Columns columns() const override;
    RecordRows parse(QDataStream& stream) override;
};

// Survey records (sud): scaled 16-bit counts on the standard recorder,
// eight floats on the compact one.
class ParserSud : public MemRecordParserBase {
public:
    Columns columns() const override;
    RecordRows parse(QDataStream& stream) override;

    static RecordRows parseStandard(QDataStream& stream);
    static RecordRows parseCompact(QDataStream& stream);
};

// Tool-face angles (atfa): bursts of up to 16 samples on the standard
// recorder; floats on the compact one, with X and Y above version 1.0.
class ParserAtfa : public MemRecordParserBase {
public:
    Columns columns() const override;
    RecordRows parse(QDataStream& stream) override;

    static RecordRows parseStandard(QDataStream& stream);

private:
    bool withAxes() const;
};

// Rotary inclination (rinc): one float on the standard recorder; on the
// compact one also the azimuth and the real angles, as words above 2.015.
class ParserRinc : public MemRecordParserBase {
public:
    Columns columns() const override;
    RecordRows parse(QDataStream& stream) override;

    static RecordRows parseCompact(QDataStream& stream, bool withWords);

private:
    bool withWords() const;
};

// Raw accelerometer and magnetometer records (rssm), little-endian, with
// an epoch stamp in UTC.
class ParserRssm : public MemRecordParserBase {
public:
    Columns columns() const override;
    RecordRows parse(QDataStream& stream) override;
};

} // namespace memutil
