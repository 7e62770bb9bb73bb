#pragma once

#include <cstdint>

// Sets a line speed that has no termios constant (termios2 with BOTHER).
// Kept apart because the kernel's termios2 header clashes with <termios.h>.
// Returns 0, or the errno of the failure.
int setCustomBaudRate(int fd, uint32_t rate);
