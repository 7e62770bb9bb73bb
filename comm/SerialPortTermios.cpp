#include "comm/SerialPortTermios.h"

#include <array>
#include <utility>

namespace {

// Returns the CSIZE bits for a character size, or nothing for an unsupported one.
bool characterSizeFlag(uint8_t dataBits, tcflag_t& flag)
{
    switch (dataBits) {
    case 5: flag = CS5; return true;
    case 6: flag = CS6; return true;
    case 7: flag = CS7; return true;
    case 8: flag = CS8; return true;
    default: return false;
    }
}

void setParity(termios& t, int parity)
{
    constexpr tcflag_t parityBits = PARENB | PARODD | CMSPAR;
    tcflag_t bits = 0;
    switch (parity) {
    case SerialParityNone: bits = 0; break;
    case SerialParityOdd: bits = PARENB | PARODD; break;
    case SerialParityEven: bits = PARENB; break;
    case SerialParityMark: bits = PARENB | CMSPAR | PARODD; break;
    case SerialParitySpace: bits = PARENB | CMSPAR; break;
    default: return; // unknown value: the line keeps its parity
    }
    t.c_cflag = (t.c_cflag & ~parityBits) | bits;
}

void setRawMode(termios& t)
{
    // Parity errors are not checked on input (no INPCK): bytes arrive as
    // received, and the frame check bytes of the protocols catch them.
    // Breaks are ignored rather than read as zero bytes.
    t.c_iflag &= ~tcflag_t(BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF | IXANY | INPCK | IMAXBEL);
    t.c_iflag |= IGNBRK;
    t.c_oflag &= ~tcflag_t(OPOST);
    t.c_lflag &= ~tcflag_t(ECHO | ECHOE | ECHOK | ECHONL | ICANON | ISIG | IEXTEN);
    t.c_cflag &= ~tcflag_t(CRTSCTS);
    t.c_cflag |= CLOCAL | CREAD;
    // Reads never block in the driver: the port waits with poll.
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
}

} // namespace

std::wstring configureTermios(termios& t, const SerialPortSettings& settings)
{
    tcflag_t size = 0;
    if (!characterSizeFlag(settings.dataBits, size))
        return L"Unsupported number of data bits: " + std::to_wstring(settings.dataBits);
    if (settings.stopBits == SerialStopBitsOneAndHalf)
        return L"One and a half stop bits are not supported";

    setRawMode(t);
    t.c_cflag = (t.c_cflag & ~tcflag_t(CSIZE)) | size;
    setParity(t, settings.parity);
    if (settings.stopBits == SerialStopBitsOne)
        t.c_cflag &= ~tcflag_t(CSTOPB);
    else if (settings.stopBits == SerialStopBitsTwo)
        t.c_cflag |= CSTOPB;
    return {};
}

speed_t standardBaudRate(uint32_t rate)
{
    static constexpr std::array<std::pair<uint32_t, speed_t>, 30> rates{{
        {50, B50}, {75, B75}, {110, B110}, {134, B134}, {150, B150}, {200, B200},
        {300, B300}, {600, B600}, {1200, B1200}, {1800, B1800}, {2400, B2400},
        {4800, B4800}, {9600, B9600}, {19200, B19200}, {38400, B38400},
        {57600, B57600}, {115200, B115200}, {230400, B230400}, {460800, B460800},
        {500000, B500000}, {576000, B576000}, {921600, B921600}, {1000000, B1000000},
        {1152000, B1152000}, {1500000, B1500000}, {2000000, B2000000},
        {2500000, B2500000}, {3000000, B3000000}, {3500000, B3500000}, {4000000, B4000000},
    }};
    for (const auto& [bitsPerSecond, constant] : rates)
        if (bitsPerSecond == rate)
            return constant;
    return B0;
}
