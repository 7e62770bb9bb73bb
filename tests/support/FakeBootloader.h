#pragma once

// A device board's bootloader on the far end of a pseudo-terminal, speaking
// the real bytes: 64 KiB of flash (erased to 0xFF, written by AND), a device
// id and versions, request check words and the erase guard checked. Bytes
// take their time on the line at the speed the program set (ptyLineSpeed);
// on a one-wire line every byte the program sends comes back as its echo.
// Faults come on cue: a flipped read-back byte, a block that is not blank,
// silence, refusals, noise for an answer, stray bytes before an answer,
// answers later than the program waits for them.
// Every request is recorded.

#include "tests/support/PtyPair.h"

#include <QByteArray>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

namespace testsupport {

// One request the board received.
struct BootloaderRequest {
    uint8_t command = 0;
    uint16_t argument = 0;
    uint16_t count = 0;
    QByteArray data;          // the data words' bytes (write)
    QByteArray bytes;         // the whole request as received
    bool checkOk = false;
    qint64 startUs = 0;       // its first byte went on the line
    qint64 answerEndUs = 0;   // the answer's last byte left the line (the request's end when unanswered)
    int answerSize = 0;       // bytes of the answer
};

class FakeBootloader {
public:
    static constexpr uint32_t memorySize = 0x10000;
    static constexpr uint16_t defaultEraseGuard = 0xA55A;

    FakeBootloader();
    ~FakeBootloader();
    FakeBootloader(const FakeBootloader&) = delete;
    FakeBootloader& operator=(const FakeBootloader&) = delete;

    bool isValid() const { return m_line.isValid(); }
    QString portPath() const { return m_line.portPath(); }

    // A version word: major in bits 12-15, minor 6-11, patch 0-5.
    static uint16_t versionWord(int major, int minor, int patch);
    void setDevice(uint16_t id);
    void setVersions(uint16_t bootloader, uint16_t firmware);
    void setEraseGuard(uint16_t guard);
    // On: every byte the program sends comes back once its time on the line is over.
    void setEcho(bool on);
    // Off: requests are recorded but not answered.
    void setAnswering(bool on);
    // Answering goes off at the first request of this command, which is not answered.
    void silenceFrom(uint8_t command);
    // Every request of this command is refused (0xA0), as a board that will not take it.
    void refuse(uint8_t command);
    // Every request of this command is answered with these bytes, as a board
    // heard at another line speed answers: noise, answer codes among it.
    void garble(uint8_t command, const QByteArray& answer);
    // Reads of this address return the byte with its lowest bit flipped.
    void flipReadBack(uint32_t address);
    // The next blank check whose range holds the address answers "not blank".
    void failNextBlankCheck(uint32_t address);
    // Every answer to this command leaves the board this long after it heard
    // the request, as from a board busy with its flash; what it hears
    // meanwhile waits its turn.
    void answerLate(uint8_t command, int delayMs);
    // Sent before the next answer, or before the next answer to this command;
    // the answer follows them 3 ms later.
    void sendStrayBytes(const QByteArray& bytes, std::optional<uint8_t> beforeCommand = std::nullopt);

    // The board goes away for good: its end of the line closes, as a pulled adapter's does.
    void hangUp();

    void fillMemory(uint32_t address, const QByteArray& bytes);
    QByteArray memory(uint32_t address, uint32_t size) const;

    // Waits until the board has heard every byte the program wrote before the
    // call (none left on the line nor in its time on the wire), so that a
    // request sent just before then is among requests(); false when the line
    // did not go quiet within timeoutMs.
    bool waitUntilHeard(int timeoutMs);

    std::vector<BootloaderRequest> requests() const;
    std::vector<BootloaderRequest> requests(uint8_t command) const;
    void clearRequests();
    // The time one byte takes on the line now, µs.
    qint64 byteTimeUs() const;
    qint64 nowUs() const;

private:
    struct LineByte {
        char byte;
        qint64 startUs;
        qint64 dueUs;   // its time on the line is over
    };

    void serve();
    void endTurn();
    void takeProgramBytes(const QByteArray& bytes);
    void receiveDueBytes();
    void sendDueBytes();
    void waitForWork();
    void feed(char byte, qint64 startUs);
    void handle(BootloaderRequest request);
    QByteArray answerTo(const BootloaderRequest& request);
    bool blank(uint16_t address, uint32_t size);
    QByteArray dataReply(const BootloaderRequest& request, const std::vector<uint16_t>& words) const;
    // Puts bytes on the line after what is there; the end of the last one.
    qint64 schedule(const QByteArray& bytes, qint64 fromUs);

    PtyPair m_line;
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    std::chrono::steady_clock::time_point m_start = std::chrono::steady_clock::now();

    // Line thread only.
    std::deque<LineByte> m_incoming;
    std::deque<LineByte> m_outgoing;
    qint64 m_lineFreeUs = 0;
    QByteArray m_partial;
    qint64 m_partialStartUs = 0;

    std::mutex m_turnMutex;       // the two counts below
    std::condition_variable m_turnEnded;
    quint64 m_turns = 0;          // turns of the line thread ended
    quint64 m_quietTurn = 0;      // the last turn that ended with nothing left to hear

    mutable std::mutex m_mutex;   // everything below
    std::vector<uint8_t> m_memory = std::vector<uint8_t>(memorySize, 0xFF);
    uint16_t m_device = 0x300;
    uint16_t m_bootloaderVersion = versionWord(1, 0, 0);
    uint16_t m_firmwareVersion = versionWord(1, 0, 0);
    uint16_t m_eraseGuard = defaultEraseGuard;
    bool m_echo = false;
    bool m_answering = true;
    std::optional<uint8_t> m_silenceFrom;
    std::optional<uint8_t> m_refused;
    std::optional<std::pair<uint8_t, QByteArray>> m_garbled;
    std::optional<uint32_t> m_flipped;
    std::optional<uint32_t> m_notBlank;
    std::optional<std::pair<uint8_t, qint64>> m_late; // command, delay µs
    QByteArray m_stray;
    std::optional<uint8_t> m_strayBefore;
    std::vector<BootloaderRequest> m_requests;
};

} // namespace testsupport
