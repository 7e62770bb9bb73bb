// Intel HEX text as a firmware file carries it: the reader, then the image
// cut into blocks as the burn thread does. Nothing undefined; blocks lie
// within the image, never overlap and hold at most 512 bytes of even length;
// a text refused names its reason.
#include "FuzzCheck.h"

#include "firmware/FirmwareImage.h"
#include "firmware/IntelHex.h"

#include <QBuffer>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    silenceQtMessages();
    QByteArray text(reinterpret_cast<const char*>(data), qsizetype(size));
    QBuffer buffer(&text);
    buffer.open(QIODevice::ReadOnly);
    firmware::FirmwareImage image;
    const bool read = firmware::parseIntelHex(image, buffer);
    fuzzRequire(read || !image.error.isEmpty());

    const auto [first, last] = image.range();
    uint64_t end = 0;
    image.blocks.reset(0);
    while (image.blocks.next(512)) {
        const uint64_t address = image.blocks.address();
        const size_t length = image.blocks.bytes().size();
        fuzzRequire(length > 0 && length <= 512 && length % 2 == 0);
        fuzzRequire(address >= end && address % 2 == 0);
        fuzzRequire(address >= (first & ~uint64_t(1)) && address <= last);
        end = address + length;
    }
    const QString refusal = firmware::burnRefusal(image);
    fuzzRequire(refusal.isEmpty() == (!image.lines.empty() && last < firmware::deviceMemorySize));
    return 0;
}
