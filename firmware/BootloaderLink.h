#pragma once

#include "comm/LinkClock.h"
#include "comm/SerialPort.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace firmware {

// Three parts of a version word: major (bits 12-15), minor (6-11), patch (0-5).
struct BootloaderVersion {
    uint8_t major = 0;
    uint8_t minor = 0;
    uint8_t patch = 0;

    static BootloaderVersion fromWord(uint16_t word);
};

// Answers of the device's bootloader.
enum BootloaderAnswer : uint8_t {
    AnswerNone = 0x00,       // no answer: time-out, bad echo
    AnswerUnreadable = 0x01, // bytes came but no answer: stray bytes, a broken data reply, more after the answer (the link's own)
    AnswerNotBlank = 0x70,
    AnswerDone = 0x80,       // a data reply follows; kept in reply()
    AnswerAccepted = 0x90,
    AnswerRefused = 0xA0,
};

enum BootloaderCommand : uint8_t {
    CommandWrite = 0x12,
    CommandRead = 0x14,
    CommandErase = 0x16,
    CommandReset = 0x1A,
    CommandBlankCheck = 0x1C,
    CommandVersion = 0x1E,
};

// The firmware utility's side of a device bootloader's serial protocol.
// Requests are 16-bit words, low byte first: 0x80 and the command, an
// argument, a count, data words, and a check word (0xFFFF XOR the others).
// The device answers one byte, or 0x80 and a data reply whose bytes XOR to 0,
// and then nothing: anything else in the answer's place (a line at another
// speed reads as noise, which may hold answer codes; a stray answer code
// before the real one) makes the whole answer unreadable. What the line holds
// before a request is no answer to it. One thread works the link; cancel()
// may come from another.
class BootloaderLink {
public:
    static constexpr size_t largestReply = 2048;
    static constexpr uint16_t eraseArgument = 0xFF00;
    static constexpr uint16_t probeAddress = 0xFFF0;
    // An answer is the board's when nothing follows it for this long after its
    // last byte: bytes the board sends back to back reach us within the
    // adapter's latency and the scheduling of both ends.
    static constexpr uint32_t quietAfterAnswerMs = SerialPort::echoMarginMs;

    // The clock times the answers (the steady clock unless a test drives it).
    explicit BootloaderLink(uint16_t eraseGuard, std::shared_ptr<const LinkClock> clock = steadyLinkClock());
    // On a port of the caller's (the line settings are applied to it).
    BootloaderLink(uint16_t eraseGuard, std::unique_ptr<SerialPort> port,
                   std::shared_ptr<const LinkClock> clock = steadyLinkClock());
    // The line settings of a bootloader's port before open().
    static SerialPortSettings lineSettings();

    // Sets the port and line speed (no parity) and opens the port.
    bool open(const std::string& portName, uint32_t baudRate);
    // Ends a waiting read or write at once, and every later transaction, until open().
    void cancel();
    std::wstring errorString() const;
    // The line went away; transactions fail at once until the next open().
    bool lineLost() const;

    void setEcho(bool echo) { m_echo = echo; }
    bool echo() const { return m_echo; }

    // The request's bytes, check word included.
    static std::vector<uint8_t> requestBytes(std::span<const uint16_t> words);
    static std::vector<uint16_t> request(uint8_t command, uint16_t argument, uint16_t count,
                                         std::span<const uint8_t> data = {});

    // One request and its answer; AnswerNone for silence, AnswerUnreadable for
    // bytes that are no answer (the last data reply stays).
    uint8_t transact(std::span<const uint16_t> words);
    uint8_t command(uint8_t command, uint16_t argument, uint16_t count);
    uint8_t commandWithData(uint8_t command, uint16_t argument, std::span<const uint8_t> data);

    // What the board said to a command. A refusal (another erase guard, a
    // block it will not take, check or give) is not silence, and neither is
    // an answer that cannot be read or is not the command's (an answer code
    // of another command, a version reply without the version, a read-back
    // without data).
    enum class Outcome { Accepted, Refused, NoAnswer, Unreadable };

    struct BlankCheck {
        Outcome outcome = Outcome::NoAnswer; // Accepted: answered, blank or not
        bool blank = false;
    };

    struct ReadBack {
        Outcome outcome = Outcome::NoAnswer; // Accepted: the block's bytes came
        std::vector<uint8_t> bytes;
    };

    // Accepted when the reply holds the versions and the device id.
    Outcome version();
    Outcome erase();
    BlankCheck blankCheck(uint32_t address, uint32_t size);
    // Accepted for either answer of a blank check.
    Outcome probe();
    ReadBack read(uint32_t address, uint32_t size);
    Outcome write(uint32_t address, std::span<const uint8_t> bytes);
    void reset();

    BootloaderVersion bootloaderVersion() const { return m_bootloader; }
    BootloaderVersion firmwareVersion() const { return m_firmware; }
    uint16_t deviceId() const { return m_deviceId; }
    // The last data reply as words: 0x80 and a byte, a word, n, n data words, closing word.
    // The three bytes after 0x80 are not examined: the protocol gives them no meaning
    // to check a reply against its command by.
    const std::vector<uint16_t>& reply() const { return m_reply; }

private:
    static int64_t answerTimeMs(uint8_t command);
    // The data reply after its 0x80, whole and checked; empty when it is not.
    std::vector<uint8_t> readDataFrame(uint8_t command);
    void keepDataReply(const std::vector<uint8_t>& frame);
    // The answer when the line stays quiet after it; AnswerUnreadable when a
    // byte follows, once what follows was read away (until the deadline, clock
    // nanoseconds, at most).
    uint8_t aloneOnTheLine(uint8_t answer, int64_t deadline);
    // No byte comes within quietAfterAnswerMs (and a byte's time on the line).
    bool lineStaysQuiet();
    // Reads into buffer until it holds count bytes or the deadline (clock
    // nanoseconds) passes.
    void readUntil(std::vector<uint8_t>& buffer, size_t count, int64_t deadline);
    bool readEcho(size_t count, uint8_t command);
    // AnswerNone, once a late answer to the command had its time to come and was read away.
    uint8_t unanswered(uint8_t command);
    int64_t replyDeadline(uint8_t command, size_t replySize) const;

    std::unique_ptr<SerialPort> m_port;
    std::shared_ptr<const LinkClock> m_clock;
    uint16_t m_eraseGuard;
    bool m_echo = false;
    std::atomic<bool> m_cancelled{false};
    BootloaderVersion m_bootloader;
    BootloaderVersion m_firmware;
    uint16_t m_deviceId = 0;
    std::vector<uint16_t> m_reply;
};

} // namespace firmware
