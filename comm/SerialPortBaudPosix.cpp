/*
 * Sets an arbitrary line speed through termios2: the output and input speed fields of c_cflag are
 * both cleared and marked BOTHER, and the rate goes into c_ispeed and c_ospeed.
 */
#include "comm/SerialPortBaudPosix.h"

#include <asm/termbits.h>
#include <cerrno>
#include <sys/ioctl.h>

int setCustomBaudRate(int fd, uint32_t rate)
{
    termios2 t{};
    if (ioctl(fd, TCGETS2, &t) != 0)
        return errno;
    t.c_cflag = (t.c_cflag & ~tcflag_t(CBAUD)) | BOTHER;
    t.c_cflag = (t.c_cflag & ~tcflag_t(CBAUD << IBSHIFT)) | (BOTHER << IBSHIFT);
    t.c_ispeed = rate;
    t.c_ospeed = rate;
    if (ioctl(fd, TCSETS2, &t) != 0)
        return errno;
    return 0;
}
