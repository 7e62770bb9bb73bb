// Raw pressure files come from other rigs and other programs: whatever bytes
// they hold, the reader must take them in bounded steps without reading past
// its buffers, and hand the decoder only finite samples.
#include "base/TextLines.h"
#include "decoder/RawPressureFile.h"

#include "fuzz/FuzzCheck.h"

#include <QBuffer>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

constexpr size_t samplesPerTick = 80;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    // The first byte chooses the file's kind and whether it opens in text mode.
    const uint8_t choice = data[0];
    static const QString names[] = {"a.vrraw", "a.uvraw", "a.raw"};
    QByteArray bytes(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    QBuffer file(&bytes);
    file.open(QIODevice::ReadOnly | ((choice & 4) ? QIODevice::Text : QIODevice::NotOpen));

    RawPressureReader reader;
    reader.takeKindFromName(names[(choice & 3) % 3]);
    const RawPressureReader::Header header = reader.readHeader(file);
    fuzzRequire(reader.configuration().size() < RawPressureReader::headerLineLimit);
    // A recording is 8-bit text: one that holds a NUL is refused at its header, or read as any other.
    // Text mode drops every CR before the reader sees the bytes, and the reader passes over a UTF-8 mark.
    const QByteArray dropped = (choice & 4) ? QByteArray(bytes).replace('\r', QByteArray()) : bytes;
    const QByteArrayView seen = withoutByteOrderMark(QByteArrayView(dropped));
    if (header == RawPressureReader::Header::Utf16)
        fuzzRequire(seen.contains('\0') || seen.startsWith("\xFF\xFE") || seen.startsWith("\xFE\xFF"));
    if (header != RawPressureReader::Header::Read) {
        fuzzRequire(reader.samplesRead() == 0);
        return 0;
    }
    // Lines end at LF, CR LF, LF CR or a lone CR: there are no more of them than ends of either kind.
    const qsizetype lines = bytes.count('\n') + bytes.count('\r') + 1;
    uint64_t previous = 0;
    uint64_t samplesSeen = 0;
    while (!reader.atEnd()) {
        const std::vector<float> samples = reader.readSamples(file, samplesPerTick);
        fuzzRequire(samples.size() <= samplesPerTick);
        fuzzRequire(std::all_of(samples.begin(), samples.end(), [](float s) { return std::isfinite(s); }));
        // Each read takes a line at least, and a bounded number of them.
        fuzzRequire(reader.atEnd() || reader.position() > previous);
        fuzzRequire(reader.position() - previous <= RawPressureReader::linesPerRead);
        fuzzRequire(reader.position() <= uint64_t(lines));
        previous = reader.position();
        samplesSeen += samples.size();
    }
    fuzzRequire(samplesSeen == reader.samplesRead());
    return 0;
}
