#pragma once

#include <cstdint>

namespace testsupport {

// The output speed of a tty in bits per second, also for rates set with BOTHER
// (the kernel's termios2 header cannot share a file with <termios.h>).
uint32_t ptyLineSpeed(int fd);

} // namespace testsupport
