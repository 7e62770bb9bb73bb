/*
 * Builds outgoing frames and reads the length field of incoming ones, with biuChecksum's XOR as
 * the check byte. buildBiuFrame lays out header, payload and check byte, adds a second length byte
 * only for the tunnel command, and returns empty for lengths the field cannot hold.
 */
#include "comm/BiuFrame.h"

#include <QMetaType>

SerialPortSettings biuLineSettings(const std::string& portName)
{
    SerialPortSettings s;
    s.portName = portName;
    s.baudRate = 38400;
    s.dataBits = 8;
    s.parity = SerialParityOdd;
    s.stopBits = SerialStopBitsOne;
    s.dtr = false;
    s.rts = false;
    s.writeTimeout = 500;
    s.readTimeout = 10;
    return s;
}

uint8_t biuChecksum(const std::string& bytes)
{
    uint8_t check = 0;
    for (const char byte : bytes)
        check ^= uint8_t(byte);
    return check;
}

void registerZezozeMessageType()
{
    qRegisterMetaType<ZezozeMessage>("ZezozeMessage");
}

std::string buildBiuRequest(uint8_t destination, uint8_t command)
{
    return buildBiuFrame(destination, command, {});
}

std::string buildBiuFrame(uint8_t destination, uint8_t command, const std::string& payload)
{
    const bool tunnel = command == kBiuTunnelCommand;
    // For the tunnel command the length also counts its own high byte. For example, a 10-byte
    // payload gives 11, written as 0x0B 0x00.
    const size_t length = payload.size() + (tunnel ? 1 : 0);
    if (length > (tunnel ? 0xFFFFu : 0xFFu))
        return {};

    std::string frame;
    frame.reserve(payload.size() + (tunnel ? 6 : 5));
    frame += char(destination);
    frame += char(kBiuPcAddress);
    frame += char(command);
    frame += char(length & 0xFF);
    if (tunnel)
        frame += char(length >> 8);
    frame += payload;
    frame += char(biuChecksum(frame));
    return frame;
}

size_t biuPayloadLength(const std::string& frame)
{
    size_t length = uint8_t(frame[3]);
    // Only the tunnel command has a high length byte; for any other command, byte 4 is payload.
    if (uint8_t(frame[2]) == kBiuTunnelCommand)
        length += size_t(uint8_t(frame[4])) * 256;
    return length;
}
