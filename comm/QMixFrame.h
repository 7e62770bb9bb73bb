#pragma once

#include "comm/QMixMessage.h"

#include <cstdint>
#include <string>
#include <string_view>

// Frame codes reported by QMixFrameParser::error.
enum QMixFrameError : int {
    QMixFrameOk = 0,
    QMixFrameBadHeader = 1,
    QMixFrameBadText = 2,
    QMixFrameBadChecksumDigit = 3,
    QMixFrameChecksumMismatch = 4,
    QMixFrameIncomplete = 5,
};

// CRC-16/ARC (reflected 0xA001, initial 0, no final XOR); chained through crc.
std::uint16_t qmixCrc16(std::string_view bytes, std::uint16_t crc = 0);

// SOH address STX text ETX crc; the DLE-stuffed form when allowBinary and the
// text holds a control byte.
std::string encodeQMixFrame(const QMixMessage& message, bool allowBinary);

// The text of a QMixFrameError code; empty for an unknown code.
std::string_view qmixFrameErrorText(int code);

// Byte-wise decoder of one frame. A transport keeps one and either calls
// parse() with a whole buffer, or reset() and then feed() byte by byte.
struct QMixFrameParser {
    enum State : std::uint32_t {
        Done = 0,
        WaitStart = 1,
        Header = 2,
        Text = 3,
        Checksum = 4,
        RawText = 5,
    };

    int error = QMixFrameOk;
    std::string address;
    std::string text;
    std::uint32_t value = 0;
    bool escapePending = false;
    bool rawMode = false;
    bool binary = false;
    std::uint32_t state = WaitStart;

    // Prepares for a new frame; address and text are cleared by the next SOH.
    void reset(bool raw);
    // Advances by one byte; true when the frame is complete (state Done).
    bool feed(unsigned char byte);
    // Decodes the first frame of the buffer; true when it completed without error.
    bool parse(std::string_view bytes, bool raw);

    QMixMessage message() const { return {address, text}; }

private:
    void feedHeader(unsigned char byte);
    void feedText(unsigned char byte);
    void feedChecksum(unsigned char byte);
    void feedRawText(unsigned char byte);
    bool checksumMatches(std::uint16_t received) const;
};
