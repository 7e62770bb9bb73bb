#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The interface block's service command: a frame to 'N' with command 0xA0
// whose payload is a parameter number (u16) and, for a write, the value. An
// answer holds a status byte, the parameter number and the data (payload
// bytes 3 on, frame bytes 7 on); every number is little-endian.

constexpr uint8_t kPsbServiceCommand = 0xA0;

enum PsbServiceParameter : uint16_t {
    PsbMeasurement = 0,
    PsbVoltageCoefficients = 1,
    PsbCurrentCoefficients = 2,
    PsbPressureCoefficients = 3,
    PsbCapacityBias = 4,
    PsbSerialNumber = 8,
    PsbToolPower = 10,
    PsbPulseOutput = 11,
};

// The payload of a service request: the parameter number, then the value's bytes.
std::string psbServicePayload(uint16_t parameter, std::string_view value = {});
// With a u16 value (serial number, a switch's 1 or 0) or a float32 value.
std::string psbServicePayload16(uint16_t parameter, uint16_t value);
std::string psbServicePayloadFloat(uint16_t parameter, float value);
// The service frame to 'N' with that payload.
std::string buildPsbServiceFrame(const std::string& payload);

struct PsbServiceAnswer {
    uint16_t parameter = 0;
    std::string_view data;   // what the payload holds after the parameter number
};

// The service answer in a received frame (0xC6, source, command, length,
// payload, check byte); empty for another command or a payload too short for
// the parameter number. The data is bounded by the length field and by the
// frame, and points into it.
std::optional<PsbServiceAnswer> readPsbServiceAnswer(const std::string& frame);

// Raw codes of one measurement: voltage u16, current u16, pressure u32.
struct PsbCodes {
    uint16_t voltage = 0;
    uint16_t current = 0;
    uint32_t pressure = 0;
};

struct PsbCoefficients {
    float slope = 0.0f;
    float offset = 0.0f;
};

// The data of a measurement, coefficient or capacity-bias answer; empty when
// the data is too short for it.
std::optional<PsbCodes> readPsbCodes(std::string_view data);
std::optional<PsbCoefficients> readPsbCoefficients(std::string_view data);
std::optional<float> readPsbCapacityBias(std::string_view data);
