// Any bytes as one LAS header line: the parser takes it apart or refuses it,
// and what it takes apart has the shape of a header line.
#include "fuzz/FuzzCheck.h"
#include "logs/las/LasHeaderLine.h"

#include <QString>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString line = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    las::HeaderLine header;
    if (!las::parseHeaderLine(line, header))
        return 0;
    fuzzRequire(!header.unit.contains(u' ') && !header.unit.contains(u'\t'));
    fuzzRequire(header.mnemonic == header.mnemonic.trimmed());
    fuzzRequire(header.description == header.description.trimmed() && !header.description.contains(u':'));
    fuzzRequire(header.data == header.data.trimmed());
    fuzzRequire(header.mnemonic.size() + header.unit.size() + header.data.size() + header.description.size()
                <= line.size());
    return 0;
}
