#pragma once

#include "comm/BiuDevices.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Frames the receiver link sends to the box's units on behalf of its callers.

constexpr uint8_t kBiuLineSpeedCommand = 0xA1;     // to 'N': uint32 LE, baud in bits 1-31
constexpr uint8_t kBiuCounterCommand = 0x25;       // to and from 'M': depth counter
constexpr uint8_t kBiuCounterSettingsCommand = 0x02;
constexpr uint8_t kBiuDisplayTextCommand = 0x06;
constexpr uint8_t kBiuDisplayValueCommand = 0x0C;
constexpr uint32_t kBiuDefaultBaudRate = 38400;

// The remote display's code for a survey parameter id; empty for one it cannot show.
std::optional<uint8_t> biuDisplayCode(int parameterId);

// To '@': a line of text.
std::string buildDisplayTextFrame(std::string_view text);
// To '@': a value under the parameter's display code; empty when it has none.
std::string buildDisplayValueFrame(int parameterId, double value);
// To 'M': set the counter. Units before software 1.2.0 (or of a version not
// known) take only its low 16 bits.
std::string buildIccCounterFrame(uint32_t counter, const BiuDeviceMap& devices);
// The largest counter a load can give the unit: 16 bits, or the 31 of its
// signed count from software 1.2.0 on.
uint32_t iccCounterLimit(const BiuDeviceMap& devices);
// To 'M': count the other way round.
std::string buildIccInverseFrame(bool inverse);
// To 'N': switch the box's line speed; bit 0 of the value is a flag the box
// ignores for the speed (the link sends 38401 to return it to 38400).
std::string buildLineSpeedFrame(uint32_t value);

// The speed a line-speed frame asks for; empty for any other frame.
std::optional<uint32_t> requestedLineSpeed(std::string_view frame);
// A request for the unit's counter.
bool isCounterRequest(std::string_view frame);
// The counter a frame loads into 'M', as the unit takes it (the high 16 bits
// 0 for a unit before 1.2.0); empty for any other frame.
std::optional<uint32_t> loadedIccCounter(std::string_view frame);

// Little-endian numbers in frames; the caller makes sure the bytes are there.
uint16_t readLittleEndian16(std::string_view bytes, size_t offset);
uint32_t readLittleEndian32(std::string_view bytes, size_t offset);
float readLittleEndianFloat(std::string_view bytes, size_t offset);
void appendLittleEndian16(std::string& bytes, uint16_t value);
void appendLittleEndian32(std::string& bytes, uint32_t value);
void appendLittleEndianFloat(std::string& bytes, float value);
