/*
 * Simulates a bootloader on the far end of a pseudo-terminal, run by one line thread that serve
 * loops in turns. Each turn takes the program's bytes and gives each a start and end time at the
 * port's speed. Bytes whose time is over are fed to the request parser, answer bytes whose time
 * has come are written, and the thread sleeps until the next due byte. Parsed requests are
 * answered from memory and the fault settings under m_mutex. The answers are then scheduled on the
 * same m_lineFreeUs timeline as incoming bytes, so nothing overlaps on the line. Tests change
 * settings through the locked setters and wait for quiet turns through m_turnMutex and
 * m_turnEnded.
 */
#include "tests/support/FakeBootloader.h"

#include <algorithm>
#include <utility>

namespace testsupport {

namespace {

constexpr uint8_t requestMark = 0x80;
constexpr uint8_t accepted = 0x90;
constexpr uint8_t notBlank = 0x70;
constexpr uint8_t refused = 0xA0;
constexpr uint8_t commandWrite = 0x12;
constexpr uint8_t commandRead = 0x14;
constexpr uint8_t commandErase = 0x16;
constexpr uint8_t commandReset = 0x1A;
constexpr uint8_t commandBlankCheck = 0x1C;
constexpr uint8_t commandVersion = 0x1E;
constexpr uint16_t eraseArgument = 0xFF00;
constexpr qint64 bitsPerByte = 10;   // start, eight data bits, stop
// Caps each sleep and each wait for a read, so that m_stop and newly written bytes are seen within
// about 2 ms.
constexpr qint64 longestWaitUs = 2000;
constexpr qint64 strayGapUs = 3000;

// Reads the index-th 16-bit word low byte first: bytes 0x34, 0x12 give 0x1234; the caller makes
// sure byte 2 * index + 1 exists.
uint16_t wordAt(const QByteArray& bytes, qsizetype index)
{
    return uint16_t(uint8_t(bytes[2 * index]) | uint8_t(bytes[2 * index + 1]) << 8);
}

void appendWord(QByteArray& bytes, uint16_t word)
{
    bytes += char(word & 0xFF);
    bytes += char(word >> 8);
}

} // namespace

// The line thread starts only when the pseudo-terminal opened; otherwise nothing answers, and
// isValid reports it.
FakeBootloader::FakeBootloader()
{
    if (m_line.isValid())
        m_thread = std::thread([this] { serve(); });
}

// serve checks m_stop at the top of each turn, and a turn waits at most about longestWaitUs, so
// join returns soon after.
FakeBootloader::~FakeBootloader()
{
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
}

// Joins the line thread before closing the far end, so the thread never touches a closed end;
// nothing restarts it.
void FakeBootloader::hangUp()
{
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
    m_line.closeFar();
}

// Each field is masked to its width, so too-large parts wrap: (1, 2, 3) gives 0x1000 | 0x80 | 0x3
// = 0x1083, and a minor of 64 becomes 0.
uint16_t FakeBootloader::versionWord(int major, int minor, int patch)
{
    return uint16_t((major & 0xF) << 12 | (minor & 0x3F) << 6 | (patch & 0x3F));
}

// Every setter locks m_mutex because the line thread reads these fields in handle and answerTo.
void FakeBootloader::setDevice(uint16_t id)
{
    std::lock_guard lock(m_mutex);
    m_device = id;
}

void FakeBootloader::setVersions(uint16_t bootloader, uint16_t firmware)
{
    std::lock_guard lock(m_mutex);
    m_bootloaderVersion = bootloader;
    m_firmwareVersion = firmware;
}

void FakeBootloader::setEraseGuard(uint16_t guard)
{
    std::lock_guard lock(m_mutex);
    m_eraseGuard = guard;
}

void FakeBootloader::setEcho(bool on)
{
    std::lock_guard lock(m_mutex);
    m_echo = on;
}

void FakeBootloader::setAnswering(bool on)
{
    std::lock_guard lock(m_mutex);
    m_answering = on;
}

// Never cleared, so after setAnswering(true) the next request of this command turns answering off
// again.
void FakeBootloader::silenceFrom(uint8_t command)
{
    std::lock_guard lock(m_mutex);
    m_silenceFrom = command;
}

// One command at a time: a later call replaces the earlier one, as it does for garble and
// answerLate.
void FakeBootloader::refuse(uint8_t command)
{
    std::lock_guard lock(m_mutex);
    m_refused = command;
}

void FakeBootloader::garble(uint8_t command, const QByteArray& answer)
{
    std::lock_guard lock(m_mutex);
    m_garbled.emplace(command, answer);
}

// Never cleared, so every read covering that address is flipped; the address wraps, 0x10005
// becoming 0x0005.
void FakeBootloader::flipReadBack(uint32_t address)
{
    std::lock_guard lock(m_mutex);
    m_flipped = address % memorySize;
}

// One-shot: blank clears it when a check covers it.
void FakeBootloader::failNextBlankCheck(uint32_t address)
{
    std::lock_guard lock(m_mutex);
    m_notBlank = address % memorySize;
}

void FakeBootloader::answerLate(uint8_t command, int delayMs)
{
    std::lock_guard lock(m_mutex);
    m_late.emplace(command, qint64(delayMs) * 1000);
}

// The bytes add up across calls, but beforeCommand is replaced by the latest call's.
void FakeBootloader::sendStrayBytes(const QByteArray& bytes, std::optional<uint8_t> beforeCommand)
{
    std::lock_guard lock(m_mutex);
    m_stray += bytes;
    m_strayBefore = beforeCommand;
}

// Sets bytes directly rather than ANDing as a write request does, wrapping at memorySize: two
// bytes at 0xFFFF land at 0xFFFF and 0x0000.
void FakeBootloader::fillMemory(uint32_t address, const QByteArray& bytes)
{
    std::lock_guard lock(m_mutex);
    for (qsizetype i = 0; i < bytes.size(); ++i)
        m_memory[(address + i) % memorySize] = uint8_t(bytes[i]);
}

QByteArray FakeBootloader::memory(uint32_t address, uint32_t size) const
{
    std::lock_guard lock(m_mutex);
    QByteArray bytes;
    for (uint32_t i = 0; i < size; ++i)
        bytes += char(m_memory[(address + i) % memorySize]);
    return bytes;
}

std::vector<BootloaderRequest> FakeBootloader::requests() const
{
    std::lock_guard lock(m_mutex);
    return m_requests;
}

// Filters a copy from requests(), so the lock is held only for the copy.
std::vector<BootloaderRequest> FakeBootloader::requests(uint8_t command) const
{
    std::vector<BootloaderRequest> chosen;
    for (const BootloaderRequest& request : requests())
        if (request.command == command)
            chosen.push_back(request);
    return chosen;
}

void FakeBootloader::clearRequests()
{
    std::lock_guard lock(m_mutex);
    m_requests.clear();
}

qint64 FakeBootloader::nowUs() const
{
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - m_start).count();
}

// Ten bits per byte: at 115200 baud 10,000,000 / 115200 gives 86 µs, and with no speed reported
// 9600 is taken, giving 1041 µs; the floor of 1 keeps very high speeds from giving zero.
qint64 FakeBootloader::byteTimeUs() const
{
    const uint32_t speed = m_line.portBaudRate();
    return std::max<qint64>(1, bitsPerByte * 1'000'000 / (speed > 0 ? speed : 9600));
}

// endTurn comes after waitForWork because waitForWork may itself read bytes, and the quiet check
// must see them.
void FakeBootloader::serve()
{
    while (!m_stop) {
        takeProgramBytes(m_line.readFar(4096, 0));
        receiveDueBytes();
        sendDueBytes();
        waitForWork();
        endTurn();
    }
}

// Looked at after the turn's reads: a byte the program wrote before now is
// either still on the line or among the bytes not yet heard.
void FakeBootloader::endTurn()
{
    // Only the program's bytes count: answer bytes still waiting in m_outgoing do not keep a turn
    // from being quiet.
    const bool quiet = m_incoming.empty() && m_line.bytesForFar() == 0;
    {
        std::lock_guard lock(m_turnMutex);
        ++m_turns;
        if (quiet)
            m_quietTurn = m_turns;
    }
    m_turnEnded.notify_all();
}

bool FakeBootloader::waitUntilHeard(int timeoutMs)
{
    std::unique_lock lock(m_turnMutex);
    // The turn going on may have looked at the line before the call; the one
    // after it begins after the call, and every turn from there on.
    const quint64 after = m_turns + 2;
    // False on timeout, which a program that writes without pause can cause, since a quiet turn
    // needs nothing left on the line.
    return m_turnEnded.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return m_quietTurn >= after; });
}

// A byte starts when the line is free or now, whichever is later: three bytes at now 1000 with the
// line free at 0 and 86 µs a byte start at 1000, 1086 and 1172. m_lineFreeUs is shared with
// schedule, so program bytes and answers never overlap in time.
void FakeBootloader::takeProgramBytes(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return;
    const qint64 now = nowUs();
    const qint64 byteUs = byteTimeUs();
    for (const char byte : bytes) {
        const qint64 start = std::max(m_lineFreeUs, now);
        m_lineFreeUs = start + byteUs;
        m_incoming.push_back({byte, start, m_lineFreeUs});
    }
}

// The echo of a byte goes out at once, when its time on the line is over, and does not go through
// m_outgoing.
void FakeBootloader::receiveDueBytes()
{
    bool echo = false;
    {
        std::lock_guard lock(m_mutex);
        echo = m_echo;
    }
    QByteArray heard;
    const qint64 now = nowUs();
    // Due times grow along the queue, since each start is at least m_lineFreeUs, so stopping at
    // the first byte not due misses nothing.
    while (!m_incoming.empty() && m_incoming.front().dueUs <= now) {
        const LineByte byte = m_incoming.front();
        m_incoming.pop_front();
        heard += byte.byte;
        feed(byte.byte, byte.startUs);
    }
    if (echo && !heard.isEmpty())
        m_line.writeFar(heard);
}

void FakeBootloader::sendDueBytes()
{
    QByteArray due;
    const qint64 now = nowUs();
    while (!m_outgoing.empty() && m_outgoing.front().dueUs <= now) {
        due += m_outgoing.front().byte;
        m_outgoing.pop_front();
    }
    if (!due.isEmpty())
        m_line.writeFar(due);
}

// next is the earlier of the two queue heads' due times, or -1 when both queues are empty.
void FakeBootloader::waitForWork()
{
    qint64 next = -1;
    if (!m_incoming.empty())
        next = m_incoming.front().dueUs;
    if (!m_outgoing.empty())
        next = next < 0 ? m_outgoing.front().dueUs : std::min(next, m_outgoing.front().dueUs);
    if (next < 0) {
        // Nothing on the line: wait for the program's next byte.
        takeProgramBytes(m_line.readFar(1, int(longestWaitUs / 1000)));
        return;
    }
    // Bytes the program writes during this sleep are read only in the next turn, at their arrival
    // time.
    std::this_thread::sleep_until(m_start + std::chrono::microseconds(std::min(next, nowUs() + longestWaitUs)));
}

// Bytes before a requestMark are dropped. After six bytes (mark and command, argument, count) the
// length is known: four words, plus count data words for a write, the last word being the check. A
// write with count 2 is 12 bytes, with data in bytes 6 to 9.
void FakeBootloader::feed(char byte, qint64 startUs)
{
    if (m_partial.isEmpty()) {
        if (uint8_t(byte) != requestMark)
            return; // not the start of a request
        m_partialStartUs = startUs;
    }
    m_partial += byte;
    if (m_partial.size() < 6)
        return;
    const uint8_t command = uint8_t(m_partial[1]);
    // Commands other than write are four words whatever their count.
    const qsizetype words = 4 + (command == commandWrite ? wordAt(m_partial, 2) : 0);
    if (m_partial.size() < 2 * words)
        return;
    BootloaderRequest request;
    request.command = command;
    request.argument = wordAt(m_partial, 1);
    request.count = wordAt(m_partial, 2);
    request.data = m_partial.mid(6, 2 * (words - 4));
    request.bytes = m_partial;
    uint16_t check = 0;
    for (qsizetype i = 0; i < words; ++i)
        check ^= wordAt(m_partial, i);
    // A request with a bad check is still recorded, with checkOk false, and answerTo refuses it.
    request.checkOk = check == 0xFFFF;
    request.startUs = m_partialStartUs;
    m_partial.clear();
    handle(std::move(request));
}

// Settings are read and the answer is built under m_mutex; scheduling happens outside it because
// m_outgoing and m_lineFreeUs belong to the line thread. Unanswered, stray bytes stay pending and
// answerSize is 0.
void FakeBootloader::handle(BootloaderRequest request)
{
    QByteArray stray;
    QByteArray answer;
    qint64 delayUs = 0;
    {
        std::lock_guard lock(m_mutex);
        // Silencing comes before the answering check, so the request that triggers it goes
        // unanswered.
        if (m_silenceFrom == request.command)
            m_answering = false;
        if (m_answering) {
            // std::exchange empties the stray bytes, so they are sent once, before the first
            // answer that matches.
            if (!m_strayBefore || m_strayBefore == request.command)
                stray = std::exchange(m_stray, QByteArray());
            answer = answerTo(request);
        }
        if (m_late && m_late->first == request.command)
            delayUs = m_late->second;
    }
    request.answerSize = int(stray.size() + answer.size());
    // The answer comes a moment after the stray bytes, as a board's does after a
    // glitch: a reader that takes the first byte alone for the answer is fooled.
    const qint64 fromUs = m_lineFreeUs + delayUs;
    // m_lineFreeUs is the end of everything already on the line, so no answer starts while earlier
    // bytes are still passing.
    const qint64 answerFromUs = stray.isEmpty() ? fromUs : schedule(stray, fromUs) + strayGapUs;
    // An unanswered request records the line-free time as its end.
    request.answerEndUs = answer.isEmpty() ? m_lineFreeUs : schedule(answer, answerFromUs);
    std::lock_guard lock(m_mutex);
    m_requests.push_back(std::move(request));
}

// Uses the same start rule as takeProgramBytes: bytes follow what is already on the line or start
// at fromUs, whichever is later.
qint64 FakeBootloader::schedule(const QByteArray& bytes, qint64 fromUs)
{
    const qint64 byteUs = byteTimeUs();
    for (const char byte : bytes) {
        const qint64 start = std::max(m_lineFreeUs, fromUs);
        m_lineFreeUs = start + byteUs;
        m_outgoing.push_back({byte, start, m_lineFreeUs});
    }
    return m_lineFreeUs;
}

bool FakeBootloader::blank(uint16_t address, uint32_t size)
{
    bool allErased = true;
    for (uint32_t i = 0; i < size; ++i)
        allErased = allErased && m_memory[(address + i) % memorySize] == 0xFF;
    // The modular distance tests whether the address lies in the range, even across the wrap:
    // m_notBlank 2, address 0xFFFE and size 8 give 4, which is less than 8, so the check fails
    // once.
    if (m_notBlank && (*m_notBlank - address) % memorySize < size) {
        m_notBlank.reset();
        return false;
    }
    return allErased;
}

// A bad check or a refused command comes before garbling, and garbling before the normal answer;
// the caller holds m_mutex.
QByteArray FakeBootloader::answerTo(const BootloaderRequest& request)
{
    if (!request.checkOk || m_refused == request.command)
        return QByteArray(1, char(refused));
    if (m_garbled && m_garbled->first == request.command)
        return m_garbled->second;
    switch (request.command) {
    case commandVersion: return dataReply(request, {m_bootloaderVersion, m_firmwareVersion, m_device});
    case commandErase:
        // The whole memory is erased whatever the argument, and only when the argument is
        // eraseArgument and the count equals the guard.
        if (request.argument != eraseArgument || request.count != m_eraseGuard)
            return QByteArray(1, char(refused));
        std::fill(m_memory.begin(), m_memory.end(), uint8_t(0xFF));
        return QByteArray(1, char(accepted));
    case commandBlankCheck:
        // count is in words, so count 4 checks 8 bytes.
        return QByteArray(1, char(blank(request.argument, 2u * request.count) ? accepted : notBlank));
    case commandRead: {
        std::vector<uint16_t> words;
        // count words are read low byte first from argument, wrapping at memorySize; the flip
        // changes only the lowest bit of that one byte.
        for (uint32_t i = 0; i < request.count; ++i) {
            uint8_t pair[2];
            for (uint32_t j = 0; j < 2; ++j) {
                const uint32_t address = (request.argument + 2 * i + j) % memorySize;
                pair[j] = uint8_t(m_memory[address] ^ (m_flipped == address ? 1 : 0));
            }
            words.push_back(uint16_t(pair[0] | pair[1] << 8));
        }
        return dataReply(request, words);
    }
    // ANDing 0x0F into 0xF0 leaves 0x00, so only an erase sets bits back to 1.
    case commandWrite:
        // Flash: a write only clears bits.
        for (qsizetype i = 0; i < request.data.size(); ++i)
            m_memory[(request.argument + i) % memorySize] &= uint8_t(request.data[i]);
        return QByteArray(1, char(accepted));
    case commandReset: return QByteArray(1, char(accepted));
    default: return QByteArray(1, char(refused));
    }
}

QByteArray FakeBootloader::dataReply(const BootloaderRequest& request, const std::vector<uint16_t>& words) const
{
    // The reply repeats the mark and command, the argument and the word count, then adds the words
    // and a closing word. The closing word makes the XOR of the whole reply 0, where a request's
    // check word makes it 0xFFFF. A version reply is 7 words, 14 bytes.
    std::vector<uint16_t> all{uint16_t(request.command << 8 | requestMark), request.argument, uint16_t(words.size())};
    all.insert(all.end(), words.begin(), words.end());
    uint16_t closing = 0;
    for (const uint16_t word : all)
        closing ^= word;
    all.push_back(closing);
    QByteArray bytes;
    for (const uint16_t word : all)
        appendWord(bytes, word);
    return bytes;
}

} // namespace testsupport
