// Intel HEX text as a firmware file carries it: the reader, then the image
// cut into blocks as the burn thread does. Nothing undefined; every line of
// an accepted text up to the end-of-file record is exactly one record (as
// many digit pairs as its count makes) and only blank lines follow it;
// blocks lie within the image, never overlap and hold at most 512 bytes of
// even length; a text refused names its reason.
#include "FuzzCheck.h"

#include "firmware/FirmwareImage.h"
#include "firmware/IntelHex.h"

#include <algorithm>

#include <cstdint>
#include <string_view>

namespace {

// Checked here without the reader's code: a line ends at LF, CR LF or a lone CR.
bool everyLineIsOneRecord(std::string_view text)
{
    const auto hex = [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); };
    const auto value = [](char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; };
    bool ended = false;
    while (!text.empty()) {
        const size_t end = std::min(text.find('\n'), text.find('\r'));
        std::string_view line = text.substr(0, end);
        const size_t next = end == std::string_view::npos ? text.size()
                            : text.substr(end, 2) == "\r\n"  ? end + 2
                                                              : end + 1;
        text.remove_prefix(next);
        while (!line.empty() && (line.back() == ' ' || line.back() == '\t'))
            line.remove_suffix(1);
        if (ended) {
            if (line.find_first_not_of(" \t\f\v") != std::string_view::npos)
                return false;
            continue;
        }
        if (line.size() < 11 || line[0] != ':' || line.size() % 2 == 0)
            return false;
        for (size_t i = 1; i < line.size(); ++i)
            if (!hex(line[i]))
                return false;
        const size_t count = size_t(value(line[1]) * 16 + value(line[2]));
        if (line.size() != 1 + 2 * (5 + count))
            return false;
        ended = value(line[7]) * 16 + value(line[8]) == 1;
    }
    return ended;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    silenceQtMessages();
    const QByteArrayView text(reinterpret_cast<const char*>(data), qsizetype(size));
    firmware::FirmwareImage image;
    const bool read = firmware::parseIntelHex(image, text);
    fuzzRequire(read || !image.error.isEmpty());
    fuzzRequire(!read || everyLineIsOneRecord(std::string_view(reinterpret_cast<const char*>(data), size)));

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
