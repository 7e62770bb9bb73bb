/*
 * Builds the interface block's service requests and takes apart its answers. A request payload is
 * the little-endian parameter number followed by the value's bytes, wrapped into a frame by
 * buildBiuFrame. readPsbServiceAnswer finds the answer's payload inside a received frame and
 * splits off the parameter number, and the typed readers then decode the data that remains.
 */
#include "comm/PsbService.h"

#include "comm/BiuDevices.h"
#include "comm/BiuFrame.h"
#include "comm/BiuUnitCommands.h"

#include <algorithm>

namespace {

constexpr size_t kHeader = 4;          // 0xC6, source, command, length
constexpr size_t kAnswerHead = 3;      // status, parameter number
constexpr size_t kCodesSize = 8;
constexpr size_t kCoefficientsSize = 8;
constexpr size_t kBiasSize = 4;

} // namespace

std::string psbServicePayload(uint16_t parameter, std::string_view value)
{
    std::string payload;
    appendLittleEndian16(payload, parameter);
    payload += value;
    return payload;
}

std::string psbServicePayload16(uint16_t parameter, uint16_t value)
{
    std::string payload = psbServicePayload(parameter);
    appendLittleEndian16(payload, value);
    return payload;
}

std::string psbServicePayloadFloat(uint16_t parameter, float value)
{
    std::string payload = psbServicePayload(parameter);
    appendLittleEndianFloat(payload, value);
    return payload;
}

std::string buildPsbServiceFrame(const std::string& payload)
{
    return buildBiuFrame(kBiuInterfaceBlock, kPsbServiceCommand, payload);
}

std::optional<PsbServiceAnswer> readPsbServiceAnswer(const std::string& frame)
{
    // Requiring more than the four header bytes keeps frame.size() - kHeader - 1 below from
    // wrapping, and the frame's third byte is the command. The length used is the smaller of the
    // length field and what the frame holds before its check byte: a 12-byte frame whose field
    // says 10 gives 7.
    if (frame.size() <= kHeader || uint8_t(frame[2]) != kPsbServiceCommand)
        return std::nullopt;
    // The last byte of a frame is its check byte.
    const size_t length = std::min(biuPayloadLength(frame), frame.size() - kHeader - 1);
    if (length < kAnswerHead)
        return std::nullopt;
    const std::string_view payload = std::string_view(frame).substr(kHeader, length);
    // Payload byte 0, the status, is neither checked nor returned, and the data view points into
    // frame, so the frame must outlive the answer.
    return PsbServiceAnswer{readLittleEndian16(payload, 1), payload.substr(kAnswerHead)};
}

std::optional<PsbCodes> readPsbCodes(std::string_view data)
{
    if (data.size() < kCodesSize)
        return std::nullopt;
    return PsbCodes{readLittleEndian16(data, 0), readLittleEndian16(data, 2), readLittleEndian32(data, 4)};
}

std::optional<PsbCoefficients> readPsbCoefficients(std::string_view data)
{
    if (data.size() < kCoefficientsSize)
        return std::nullopt;
    return PsbCoefficients{readLittleEndianFloat(data, 0), readLittleEndianFloat(data, 4)};
}

std::optional<float> readPsbCapacityBias(std::string_view data)
{
    if (data.size() < kBiasSize)
        return std::nullopt;
    return readLittleEndianFloat(data, 0);
}
