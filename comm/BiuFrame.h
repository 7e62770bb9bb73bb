#pragma once

#include "comm/SerialPort.h"

#include <cstddef>
#include <cstdint>
#include <string>

// Frames of the receiver box's serial bus. A frame to a unit is: destination,
// source 0x46 (the PC), command, length (low byte, then a high byte only for
// command 0xB3), payload, and an XOR check byte over all before it. A frame
// from a unit starts with 0xC6 and its source instead (see BiuFrameParser).

constexpr uint8_t kBiuPcAddress = 0x46;        // 'F'
constexpr uint8_t kBiuFrameStart = 0xC6;       // first byte of a received frame
constexpr uint8_t kBiuTunnelCommand = 0xB3;    // tool-bus tunnel: two length bytes
constexpr size_t kBiuMaxReceivedLength = 1019;

// The serial line of the receiver box: 38400 baud 8O1, DTR and RTS off,
// writes bounded by 500 ms, reads by 10 ms.
SerialPortSettings biuLineSettings(const std::string& portName);

// XOR of all bytes: the check byte of a frame's bytes, 0 over a whole frame.
uint8_t biuChecksum(const std::string& bytes);

// A received frame, from its 0xC6 through its check byte.
using ZezozeMessage = std::string;

// Registers ZezozeMessage for queued signal connections under that name.
void registerZezozeMessageType();

// A frame without payload (identity request with command 0x00, counter request, ...).
std::string buildBiuRequest(uint8_t destination, uint8_t command);

// A frame with a payload; empty when the payload's length does not fit the
// length field (over 255 bytes, or over 65534 for command 0xB3): such a frame
// would desynchronise the box, so the caller treats it as not sent.
std::string buildBiuFrame(uint8_t destination, uint8_t command, const std::string& payload);

// The length field of a received frame: byte 3, plus byte 4 * 256 for command 0xB3
// (where it counts that byte too). Needs 4 bytes, 5 for command 0xB3.
size_t biuPayloadLength(const std::string& frame);
