/*
 * Reads a tty's output speed through TCGETS2; zero when the ioctl fails.
 */
#include "tests/support/PtyLineSpeed.h"

#include <asm/termbits.h>
#include <sys/ioctl.h>

namespace testsupport {

uint32_t ptyLineSpeed(int fd)
{
    termios2 t{};
    return ioctl(fd, TCGETS2, &t) == 0 ? t.c_ospeed : 0;
}

} // namespace testsupport
