// Intel HEX text as a firmware file carries it: the reader, then the image
// cut into blocks as the burn thread does. Nothing undefined; a text is
// accepted exactly when a strict reader of its own (below) accepts it, and
// the image then holds what that reader read, byte for byte; blocks lie
// within the image, never overlap and hold at most 512 bytes of even length;
// a text refused names its reason.
#include "FuzzCheck.h"

#include "firmware/FirmwareImage.h"
#include "firmware/IntelHex.h"

#include <algorithm>

#include <cstdint>
#include <map>
#include <optional>
#include <string_view>
#include <vector>

namespace {

using Bytes = std::map<uint64_t, uint8_t>;

// Checked here without the reader's code: a UTF-8 byte order mark before the
// first line is no part of it; a line ends at LF, CR LF or a lone CR; blank
// lines stand anywhere; every other line up to the end-of-file
// record is exactly one record of types 0 to 5 in its standard form, and no
// two data records write one address. The bytes written, by address.
std::optional<Bytes> strictRead(std::string_view text)
{
    const auto hex = [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); };
    const auto value = [](char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; };
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    Bytes written;
    uint64_t base = 0;
    bool ended = false;
    while (!text.empty()) {
        const size_t end = std::min(text.find('\n'), text.find('\r'));
        std::string_view line = text.substr(0, end);
        const size_t next = end == std::string_view::npos ? text.size()
                            : text.substr(end, 2) == "\r\n"  ? end + 2
                                                              : end + 1;
        text.remove_prefix(next);
        if (line.find_first_not_of(" \t\f\v") == std::string_view::npos)
            continue;
        if (ended)
            return std::nullopt;
        while (!line.empty() && (line.back() == ' ' || line.back() == '\t'))
            line.remove_suffix(1);
        if (line.size() < 11 || line[0] != ':' || line.size() % 2 == 0)
            return std::nullopt;
        std::vector<uint8_t> bytes;
        uint8_t sum = 0;
        for (size_t i = 1; i < line.size(); i += 2) {
            if (!hex(line[i]) || !hex(line[i + 1]))
                return std::nullopt;
            bytes.push_back(uint8_t(value(line[i]) * 16 + value(line[i + 1])));
            sum = uint8_t(sum + bytes.back());
        }
        const size_t count = bytes[0];
        if (bytes.size() != 5 + count || sum != 0)
            return std::nullopt;
        const uint64_t address = uint64_t(bytes[1]) << 8 | bytes[2];
        const uint8_t type = bytes[3];
        switch (type) {
        case 0:
            for (size_t i = 0; i < count; ++i)
                if (!written.emplace(base + address + i, bytes[4 + i]).second)
                    return std::nullopt;
            break;
        case 1:
            if (count != 0)
                return std::nullopt;
            ended = true;
            break;
        case 2:
        case 4:
            if (count != 2 || address != 0)
                return std::nullopt;
            base = (uint64_t(bytes[4]) << 8 | bytes[5]) << (type == 2 ? 4 : 16);
            break;
        case 3:
        case 5:
            if (count != 4 || address != 0)
                return std::nullopt;
            break;
        default: return std::nullopt;
        }
    }
    return ended ? std::optional<Bytes>(written) : std::nullopt;
}

// The image holds exactly the bytes read; every other byte of its lines is erased.
bool holdsExactly(const firmware::FirmwareImage& image, const Bytes& bytes)
{
    size_t found = 0;
    for (const auto& [number, line] : image.lines) {
        for (size_t i = 0; i < line.size(); ++i) {
            const auto byte = bytes.find(uint64_t(number) * 16 + i);
            if (byte == bytes.end() ? line[i] != 0xFF : line[i] != byte->second)
                return false;
            found += byte == bytes.end() ? 0 : 1;
        }
    }
    return found == bytes.size();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    silenceQtMessages();
    const QByteArrayView text(reinterpret_cast<const char*>(data), qsizetype(size));
    firmware::FirmwareImage image;
    const bool read = firmware::parseIntelHex(image, text);
    fuzzRequire(read || !image.error.isEmpty());
    const std::optional<Bytes> expected = strictRead(std::string_view(reinterpret_cast<const char*>(data), size));
    fuzzRequire(read == expected.has_value());
    fuzzRequire(!read || holdsExactly(image, *expected));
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
