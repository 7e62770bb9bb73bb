// What a board sends back, read by the bootloader link: the input is the
// line's received bytes, served to a run of every operation on a port in
// memory (the first byte sets the echo). Nothing undefined; a data reply is
// kept only whole and consistent, and reads give whole words of it.
#include "FuzzCheck.h"

#include "firmware/BootloaderLink.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

// A port whose received bytes are the fuzz input; when they run out the line
// counts as lost, so that no wait lasts.
class InputPort final : public SerialPort {
public:
    InputPort(const uint8_t* data, size_t size)
        : SerialPort(SerialPortSettings{})
        , m_data(data)
        , m_size(size)
    {
    }

    bool open() override { return m_open = true; }
    void close() override { m_open = false; }
    bool isOpen() const override { return m_open; }
    void cancel() override {}
    std::wstring errorString() const override { return {}; }
    bool purge(bool, bool) override { return true; }
    uint32_t bytesAvailable() override { return uint32_t(m_size - m_at); }
    size_t write(const void*, size_t size) override { return size; }
    size_t read(void* buffer, size_t size) override
    {
        const size_t count = std::min(size, m_size - m_at);
        if (count > 0)
            std::memcpy(buffer, m_data + m_at, count);
        m_at += count;
        return count;
    }
    bool applySettings() override { return true; }
    bool applyTimeouts() override { return true; }
    bool lineLost() const override { return m_at >= m_size; }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_at = 0;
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
