// What a board sends back, read by the bootloader link: the input is the
// line's received bytes in bursts with a quiet moment after each, served to a
// run of every operation on a port in memory (the first byte sets the echo;
// then each burst is a length byte and its bytes). Nothing undefined; a data
// reply is kept only whole and consistent, and reads give whole words of it.
#include "FuzzCheck.h"

#include "firmware/BootloaderLink.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

// A port whose received bytes are the fuzz input's bursts: a read that finds
// a burst used up finds the line quiet once, then the next burst comes; when
// the last one is used up the line counts as lost, so that no wait lasts.
class InputPort final : public SerialPort {
public:
    InputPort(const uint8_t* data, size_t size)
        : SerialPort(SerialPortSettings{})
        , m_data(data)
        , m_size(size)
    {
        nextBurst();
    }

    bool open() override { return m_open = true; }
    void close() override { m_open = false; }
    bool isOpen() const override { return m_open; }
    void cancel() override {}
    std::wstring errorString() const override { return {}; }
    bool purge(bool, bool) override { return true; }
    uint32_t bytesAvailable() override { return uint32_t(m_burstEnd - m_at); }
    size_t write(const void*, size_t size) override { return size; }
    size_t read(void* buffer, size_t size) override
    {
        if (m_at == m_burstEnd) {
            nextBurst(); // the quiet moment between two bursts
            return 0;
        }
        const size_t count = std::min(size, m_burstEnd - m_at);
        std::memcpy(buffer, m_data + m_at, count);
        m_at += count;
        return count;
    }
    bool applySettings() override { return true; }
    bool applyTimeouts() override { return true; }
    bool lineLost() const override { return m_at == m_burstEnd && m_burstEnd >= m_size; }

private:
    void nextBurst()
    {
        if (m_burstEnd >= m_size)
            return;
        const size_t length = m_data[m_burstEnd];
        m_at = m_burstEnd + 1;
        m_burstEnd = std::min(m_size, m_at + length);
    }

    const uint8_t* m_data;
    size_t m_size;
    size_t m_at = 0;
    size_t m_burstEnd = 0;
    bool m_open = false;
};

void checkReply(const firmware::BootloaderLink& link)
{
    const std::vector<uint16_t>& reply = link.reply();
    if (reply.empty())
        return;
    fuzzRequire(reply.size() >= 4 && reply.size() * 2 < firmware::BootloaderLink::largestReply);
    fuzzRequire(reply.size() == size_t(reply[2]) + 4);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    firmware::BootloaderLink link(0xA55A, std::make_unique<InputPort>(data + 1, size - 1));
    link.setEcho(data[0] & 1);
    link.open("fuzz", 115200);
    const std::vector<uint8_t> block(64, 0x5A);
    for (int round = 0; round < 4 && !link.lineLost(); ++round) {
        link.version();
        checkReply(link);
        link.blankCheck(0x3100, 64);
        link.erase();
        link.write(0x3100, block);
        const firmware::BootloaderLink::ReadBack read = link.read(0x3100, 64);
        fuzzRequire(read.bytes.empty() != (read.outcome == firmware::BootloaderLink::Outcome::Accepted));
        fuzzRequire(read.bytes.size() % 2 == 0 && (read.bytes.empty() || read.bytes.size() == 2 * size_t(link.reply()[2])));
        checkReply(link);
        link.probe();
        link.reset();
    }
    return 0;
}
