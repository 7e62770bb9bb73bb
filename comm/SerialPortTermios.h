#pragma once

#include "comm/SerialPort.h"

#include <string>
#include <termios.h>

// Puts the line settings (all but the speed) into t: raw mode without flow
// control or character translation, data bits, parity, stop bits.
// Returns an empty text, or why the settings cannot be applied (t is then unchanged).
std::wstring configureTermios(termios& t, const SerialPortSettings& settings);

// The termios speed constant of a standard rate, or B0 when the rate has none.
speed_t standardBaudRate(uint32_t rate);
