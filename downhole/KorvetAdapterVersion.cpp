#include "downhole/KorvetAdapterVersion.h"

#include "base/AsciiText.h"

#include <fmt/format.h>

namespace tool {

namespace {

// The low byte of the number the text begins with; 0 when it begins with none.
uint32_t versionByte(std::string_view text)
{
    return uint32_t(integerPrefix<int32_t>(text).value_or(0)) & 0xFF;
}

} // namespace

uint32_t korvetAdapterVersion(std::string_view text)
{
    constexpr std::string_view marker = "V1.";
    const size_t at = text.find(marker);
    // At the very start the marker is taken for no version at all.
    if (at == std::string_view::npos || at == 0)
        return kKorvetVersion1;
    std::string_view rest = text.substr(at + marker.size());
    rest = rest.substr(0, rest.find('"'));
    const size_t dot = rest.find('.');
    if (dot == std::string_view::npos)
        return kKorvetVersion1 + versionByte(rest) * 256;
    return kKorvetVersion1 + versionByte(rest.substr(0, dot)) * 256 + versionByte(rest.substr(dot + 1));
}

std::string korvetVersionText(uint32_t version)
{
    return fmt::format("{}.{}.{}", version >> 16, (version >> 8) & 0xFF, version & 0xFF);
}

KorvetRequests korvetRequests(uint32_t version)
{
    if (version < kKorvetVersionTwoSerials)
        return {"GV0?;GV1?;GV2?;GV3?", "ResSN?;Time?;AcqRes!"};
    return {"GV0?;GV1?;GV2?;GV3?;GV4?;GV5?;GV6?;GV7?", "ResSN?;ResTSn?;Time?;AcqRes!"};
}

std::string korvetSerialText(int serial)
{
    return fmt::format("#{:04}", serial);
}

} // namespace tool
