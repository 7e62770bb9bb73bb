#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

class LinkClock;

// Values of SerialPortSettings::parity.
enum SerialParity : int { SerialParityNone = 0, SerialParityOdd = 1, SerialParityEven = 2, SerialParityMark = 3, SerialParitySpace = 4 };

// Values of SerialPortSettings::stopBits.
enum SerialStopBits : int { SerialStopBitsOne = 0, SerialStopBitsOneAndHalf = 1, SerialStopBitsTwo = 2 };

// Line settings of a serial port. A change takes effect at the port's next
// open, applySettings or applyTimeouts.
struct SerialPortSettings {
    std::string portName;   // a device path ("/dev/ttyUSB0") or a name under /dev ("ttyUSB0")
    uint32_t baudRate = 9600;
    uint8_t dataBits = 8;
    int parity = SerialParityNone;      // SerialParity; other values keep the line's parity
    int stopBits = SerialStopBitsOne;   // SerialStopBits; other values keep the line's stop bits
    bool dtr = false;                   // DTR held on while open
    bool rts = false;                   // RTS held on while open
    uint32_t writeTimeout = 1000;       // total time of one write, ms
    uint32_t readTimeout = 1000;        // total time of one read, ms
};

// A serial port with blocking reads and writes. One thread works the port;
// cancel() is the one call meant for another thread: it ends a blocked read or
// write at once, and every later wait too, until the next open().
class SerialPort {
public:
    explicit SerialPort(const SerialPortSettings& portSettings) : settings(portSettings) {}
    virtual ~SerialPort() = default;

    SerialPort(const SerialPort&) = delete;
    SerialPort& operator=(const SerialPort&) = delete;

    // Closes the port first when it is open, then opens it with the current settings.
    virtual bool open() = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    virtual void cancel() = 0;
    // The text of the last error.
    virtual std::wstring errorString() const = 0;
    virtual bool purge(bool rx, bool tx) = 0;
    virtual uint32_t bytesAvailable() = 0;
    // Returns when all bytes are written or writeTimeout ms have passed; the count written.
    virtual size_t write(const void* data, size_t size) = 0;
    // Returns when size bytes have arrived or readTimeout ms have passed, with what arrived.
    virtual size_t read(void* buffer, size_t size) = 0;
    // Lets what is written go out on the line before the new settings apply,
    // so that a speed change never cuts the tail of the last frame.
    virtual bool applySettings() = 0;
    virtual bool applyTimeouts() = 0;
    // The open line went away (hang-up, a pulled adapter, an I/O error):
    // reads and writes fail at once until the next open(). A time-out or a
    // cancel is no loss.
    virtual bool lineLost() const = 0;

    // Reads back and drops the echo of `count` bytes just written on a line
    // that hears itself (a one-wire bus). Reads until all have come or their
    // time on the line plus a margin (ms) has passed on the link's clock; the
    // count read. The default margin: the adapter's latency and the
    // scheduling of both ends.
    static constexpr uint32_t echoMarginMs = 30;
    size_t readEcho(size_t count, const LinkClock& clock, uint32_t marginMs = echoMarginMs);
    // Time on the line of `count` characters at the current settings, ms rounded up.
    uint32_t lineTimeMs(size_t count) const;

    SerialPortSettings settings;
};

// A new port of this system with these settings, not open.
std::unique_ptr<SerialPort> createSerialPort(const SerialPortSettings& settings);
