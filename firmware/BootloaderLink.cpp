#include "firmware/BootloaderLink.h"

#include <algorithm>

namespace firmware {

namespace {

constexpr uint8_t requestMark = 0x80;
constexpr size_t replyHeader = 6;     // 0x80, three bytes, n
constexpr size_t replyFrame = 8;      // header and the closing word
constexpr size_t firstDataWord = 3;
constexpr size_t versionWords = 3;    // bootloader, firmware, device id

// Words for a size in bytes, at least one.
uint16_t countFor(uint32_t size, uint32_t roundUp)
{
    return uint16_t(std::clamp<uint32_t>((size + roundUp) / 2, 1, 0xFFFF));
}

// The answer to a command whose success is `success`.
BootloaderLink::Outcome outcomeOf(uint8_t answer, uint8_t success)
{
    if (answer == success)
        return BootloaderLink::Outcome::Accepted;
    switch (answer) {
    case AnswerRefused: return BootloaderLink::Outcome::Refused;
    case AnswerNone: return BootloaderLink::Outcome::NoAnswer;
    default: return BootloaderLink::Outcome::Unreadable;
    }
}

} // namespace

SerialPortSettings BootloaderLink::lineSettings()
{
    SerialPortSettings settings;
    settings.baudRate = 9600;
    settings.dataBits = 8;
    settings.parity = SerialParityNone;
    settings.stopBits = SerialStopBitsOne;
    settings.dtr = false;
    settings.rts = false;
    settings.writeTimeout = 500;
    settings.readTimeout = 100;
    return settings;
}

BootloaderVersion BootloaderVersion::fromWord(uint16_t word)
{
    return {uint8_t(word >> 12), uint8_t((word >> 6) & 0x3F), uint8_t(word & 0x3F)};
}

BootloaderLink::BootloaderLink(uint16_t eraseGuard, std::shared_ptr<const LinkClock> clock)
    : BootloaderLink(eraseGuard, createSerialPort(lineSettings()), std::move(clock))
{
}

BootloaderLink::BootloaderLink(uint16_t eraseGuard, std::unique_ptr<SerialPort> port,
                               std::shared_ptr<const LinkClock> clock)
    : m_port(std::move(port))
    , m_clock(std::move(clock))
    , m_eraseGuard(eraseGuard)
{
    m_port->settings = lineSettings();
}

bool BootloaderLink::open(const std::string& portName, uint32_t baudRate)
{
    m_port->settings.portName = portName;
    m_port->settings.baudRate = baudRate;
    m_port->settings.parity = SerialParityNone;
    m_cancelled = false;
    return m_port->open();
}

void BootloaderLink::cancel()
{
    m_cancelled = true;
    m_port->cancel();
}

std::wstring BootloaderLink::errorString() const
{
    return m_port->errorString();
}

bool BootloaderLink::lineLost() const
{
    return m_port->lineLost();
}

std::vector<uint16_t> BootloaderLink::request(uint8_t command, uint16_t argument, uint16_t count,
                                              std::span<const uint8_t> data)
{
    std::vector<uint16_t> words{uint16_t(command << 8 | requestMark), argument, count};
    for (size_t i = 0; i < data.size(); i += 2) {
        const uint8_t high = i + 1 < data.size() ? data[i + 1] : 0xFF;
        words.push_back(uint16_t(high << 8 | data[i]));
    }
    uint16_t check = 0xFFFF;
    for (const uint16_t word : words)
        check ^= word;
    words.push_back(check);
    return words;
}

std::vector<uint8_t> BootloaderLink::requestBytes(std::span<const uint16_t> words)
{
    std::vector<uint8_t> bytes;
    bytes.reserve(words.size() * 2);
    for (const uint16_t word : words) {
        bytes.push_back(uint8_t(word & 0xFF));
        bytes.push_back(uint8_t(word >> 8));
    }
    return bytes;
}

int64_t BootloaderLink::answerTimeMs(uint8_t command)
{
    switch (command) {
    case CommandVersion:
    case CommandReset: return 25;
    case CommandBlankCheck: return 100;
    case CommandErase:
    case CommandRead:
    case CommandWrite: return 300;
    default: return 200;
    }
}

int64_t BootloaderLink::replyDeadline(uint8_t command, size_t replySize) const
{
    // The device's own time plus the bytes' time on the line: a long reply at a
    // slow speed takes far longer than the answer time alone.
    return m_clock->nanoseconds() + linkMilliseconds(answerTimeMs(command) + int64_t(m_port->lineTimeMs(replySize)));
}

bool BootloaderLink::readEcho(size_t count, uint8_t command)
{
    // The echo may come as late as one read may wait, or the device's answer,
    // after the request's own time on the line.
    const int64_t marginMs = std::max(int64_t(m_port->settings.readTimeout), answerTimeMs(command));
    const int64_t deadline = m_clock->nanoseconds() + linkMilliseconds(int64_t(m_port->lineTimeMs(count)) + marginMs);
    std::vector<uint8_t> echo;
    readUntil(echo, count, deadline);
    return echo.size() == count;
}

uint8_t BootloaderLink::transact(std::span<const uint16_t> words)
{
    if (words.empty() || m_cancelled)
        return AnswerNone;
    const uint8_t commandByte = uint8_t(words[0] >> 8);
    const std::vector<uint8_t> bytes = requestBytes(words);
    // Nothing the line holds before the request answers it: a late answer or
    // echo of an earlier turn, or a stray byte, would pass for this one's answer.
    m_port->purge(true, false);
    if (m_port->write(bytes.data(), bytes.size()) != bytes.size())
        return AnswerNone;
    if (m_echo && !readEcho(bytes.size(), commandByte))
        return unanswered(commandByte);
    // Without the echo the request may still be on its way to the device.
    const auto deadline = replyDeadline(commandByte, m_echo ? 1 : bytes.size() + 1);
    // Noise where the answer belongs (a line at another speed, whose noise may
    // hold answer codes too) makes the answer unreadable; the rest of its
    // time is read away, so that the next request finds a quiet line.
    bool noise = false;
    while (!m_cancelled && !m_port->lineLost()) {
        uint8_t byte = 0;
        if (m_port->read(&byte, 1) == 1 && !noise) {
            switch (byte) {
            case AnswerNotBlank:
            case AnswerAccepted:
            case AnswerRefused: return aloneOnTheLine(byte, deadline);
            case AnswerDone: {
                const std::vector<uint8_t> frame = readDataFrame(commandByte);
                // On a one-wire line the request's echo reads as a whole data reply: the
                // echo of an earlier turn that came late took its place, and this one,
                // coming now, is no answer.
                if (m_echo && frame == bytes)
                    break;
                if (frame.empty() || aloneOnTheLine(AnswerDone, deadline) != AnswerDone)
                    return AnswerUnreadable;
                keepDataReply(frame);
                return AnswerDone;
            }
            default: noise = true; break;
            }
        }
        if (m_clock->nanoseconds() >= deadline)
            break;
    }
    return noise ? uint8_t(AnswerUnreadable) : unanswered(commandByte);
}

// The board may still answer a request it left unanswered, and then the next
// request would take that answer for its own: every answer after would be
// the one before's, and a read-back of a block the board holds wrong could
// pass on the reply of an equal block before it. Its answer is read away
// until the line stays quiet for the command's answer time.
uint8_t BootloaderLink::unanswered(uint8_t command)
{
    const uint32_t ownTimeout = m_port->settings.readTimeout;
    m_port->settings.readTimeout = uint32_t(answerTimeMs(command)) + m_port->lineTimeMs(1);
    m_port->applyTimeouts();
    // Bounded by bytes too: a line that never falls quiet ends it as well.
    uint8_t byte = 0;
    for (size_t read = 0; read < largestReply && !m_cancelled && !m_port->lineLost(); ++read) {
        if (m_port->read(&byte, 1) == 0)
            break;
    }
    m_port->settings.readTimeout = ownTimeout;
    m_port->applyTimeouts();
    return AnswerNone;
}

void BootloaderLink::readUntil(std::vector<uint8_t>& buffer, size_t count, int64_t deadline)
{
    while (buffer.size() < count && !m_cancelled && !m_port->lineLost()) {
        const size_t had = buffer.size();
        buffer.resize(count);
        buffer.resize(had + m_port->read(buffer.data() + had, count - had));
        if (m_clock->nanoseconds() >= deadline)
            break;
    }
}

std::vector<uint8_t> BootloaderLink::readDataFrame(uint8_t commandByte)
{
    std::vector<uint8_t> bytes{AnswerDone};
    readUntil(bytes, replyHeader, replyDeadline(commandByte, replyHeader));
    if (bytes.size() < replyHeader)
        return {};
    const size_t expected = replyFrame + 2 * size_t(bytes[4] | bytes[5] << 8);
    if (expected >= largestReply)
        return {};
    readUntil(bytes, expected, replyDeadline(commandByte, expected));
    if (bytes.size() != expected)
        return {};
    uint8_t check = 0;
    for (const uint8_t byte : bytes)
        check ^= byte;
    return check == 0 ? bytes : std::vector<uint8_t>();
}

void BootloaderLink::keepDataReply(const std::vector<uint8_t>& frame)
{
    m_reply.clear();
    for (size_t i = 0; i < frame.size(); i += 2)
        m_reply.push_back(uint16_t(frame[i] | frame[i + 1] << 8));
}

uint8_t BootloaderLink::aloneOnTheLine(uint8_t answer, int64_t deadline)
{
    if (lineStaysQuiet())
        return answer;
    // What follows is read away until the line is quiet, so that none of it
    // waits for the next request.
    bool quiet = false;
    while (!quiet && !m_cancelled && m_clock->nanoseconds() < deadline)
        quiet = lineStaysQuiet();
    return AnswerUnreadable;
}

bool BootloaderLink::lineStaysQuiet()
{
    const uint32_t ownTimeout = m_port->settings.readTimeout;
    m_port->settings.readTimeout = m_port->lineTimeMs(1) + quietAfterAnswerMs;
    m_port->applyTimeouts();
    uint8_t byte = 0;
    const bool quiet = m_port->read(&byte, 1) == 0;
    m_port->settings.readTimeout = ownTimeout;
    m_port->applyTimeouts();
    return quiet;
}

uint8_t BootloaderLink::command(uint8_t commandByte, uint16_t argument, uint16_t count)
{
    return transact(request(commandByte, argument, count));
}

uint8_t BootloaderLink::commandWithData(uint8_t commandByte, uint16_t argument, std::span<const uint8_t> data)
{
    return transact(request(commandByte, argument, uint16_t((data.size() + 1) / 2), data));
}

BootloaderLink::Outcome BootloaderLink::version()
{
    const Outcome outcome = outcomeOf(command(CommandVersion, 0, 0), AnswerDone);
    if (outcome != Outcome::Accepted)
        return outcome;
    // A reply of fewer than 12 bytes holds no device id: the device would be
    // taken for the one an earlier reply named, or for none. One of 12 bytes
    // carries two data words: its device id is then read from the closing
    // word, which still lies within the reply.
    if (m_reply.size() < firstDataWord + versionWords)
        return Outcome::Unreadable;
    m_bootloader = BootloaderVersion::fromWord(m_reply[firstDataWord]);
    m_firmware = BootloaderVersion::fromWord(m_reply[firstDataWord + 1]);
    m_deviceId = m_reply[firstDataWord + 2];
    return Outcome::Accepted;
}

BootloaderLink::Outcome BootloaderLink::erase()
{
    return outcomeOf(command(CommandErase, eraseArgument, m_eraseGuard), AnswerAccepted);
}

BootloaderLink::BlankCheck BootloaderLink::blankCheck(uint32_t address, uint32_t size)
{
    const uint8_t answer = command(CommandBlankCheck, uint16_t(address), countFor(size, 0));
    if (answer == AnswerNotBlank)
        return {Outcome::Accepted, false};
    return {outcomeOf(answer, AnswerAccepted), answer == AnswerAccepted};
}

BootloaderLink::Outcome BootloaderLink::probe()
{
    const uint8_t answer = command(CommandBlankCheck, probeAddress, 1);
    return outcomeOf(answer == AnswerNotBlank ? uint8_t(AnswerAccepted) : answer, AnswerAccepted);
}

BootloaderLink::ReadBack BootloaderLink::read(uint32_t address, uint32_t size)
{
    const uint8_t answer = command(CommandRead, uint16_t(address), countFor(size, 1));
    const size_t words = answer == AnswerDone ? m_reply[2] : 0;
    // A data reply without data gives no block either.
    if (words == 0)
        return {answer == AnswerDone ? Outcome::Unreadable : outcomeOf(answer, AnswerDone), {}};
    ReadBack read{Outcome::Accepted, {}};
    for (size_t i = firstDataWord; i < firstDataWord + words; ++i) {
        read.bytes.push_back(uint8_t(m_reply[i] & 0xFF));
        read.bytes.push_back(uint8_t(m_reply[i] >> 8));
    }
    return read;
}

BootloaderLink::Outcome BootloaderLink::write(uint32_t address, std::span<const uint8_t> bytes)
{
    return outcomeOf(commandWithData(CommandWrite, uint16_t(address), bytes), AnswerAccepted);
}

void BootloaderLink::reset()
{
    command(CommandReset, 0, 0);
}

} // namespace firmware
