// Any byte stream through the bus frame reader, delivered in pieces whose
// size the first byte chooses, as a socket would.
#include "comm/UvrFrameReader.h"

#include <cstdint>
#include <cstdlib>

namespace {
void require(bool condition)
{
    if (!condition)
        std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const std::size_t pieceSize = std::size_t(data[0]) * 8 + 1;
    const char* stream = reinterpret_cast<const char*>(data + 1);
    const std::size_t streamSize = size - 1;

    UvrFrameReader reader;
    std::size_t frameBytes = 0;
    for (std::size_t pos = 0; pos < streamSize;) {
        pos += reader.append(stream + pos, std::min(pieceSize, streamSize - pos));
        reader.extractFrames([&frameBytes](std::string_view name, std::string_view payload) {
            require(name.find('|') == std::string_view::npos);
            const std::size_t frameSize = name.size() + payload.size() + 4;
            require(frameSize <= uvrMaxFrameSize);
            frameBytes += frameSize;
        });
        // The reader must always leave room for more bytes, or the stream stalls.
        require(reader.freeSpace() > 0);
    }
    require(frameBytes <= streamSize);
    return 0;
}
