#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

// Receive state of the receiver-box line. A frame starts after the pair
// 0xFF 0xC6 when the next byte is the source of a unit that may answer
// ('M', 'N' or '@'); inside a frame no sync is looked for.
struct BiuFrameParser {
    bool inFrame = false;
    std::array<uint8_t, 3> history{};   // last three bytes seen outside a frame
    std::string frame;                  // the frame being gathered, from 0xC6
};

// Takes one byte; true when it completed a frame with a correct check byte,
// which then stays in parser.frame until the next frame starts. A frame of an
// impossible length or with a wrong check byte is dropped with a line in the
// Qt message log ("BAD MSG SIZE [n]", "BAD CRC [xx]").
bool feedBiuParser(BiuFrameParser& parser, uint8_t byte);

// A frame cut short (its bytes stopped coming): what came of it is dropped,
// and the next bytes are looked at afresh for a start.
void dropBiuFrame(BiuFrameParser& parser);

// How many bytes to ask the port for next.
size_t biuBytesWanted(const BiuFrameParser& parser);
