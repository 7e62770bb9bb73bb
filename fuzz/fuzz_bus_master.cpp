// The programming box's line as the bus engine reads it, in master and in
// slave mode: any bytes from the line, time passing, messages queued by
// clients and a line that goes away, interleaved as the input says. The
// engine never crashes, never queues more than 32 frames, and delivers only
// messages with a full address and a text.
#include "base/PostedEvents.h"
#include "boxserver/QBusMaster.h"
#include "boxserver/ServerEvents.h"
#include "fuzz/FuzzCheck.h"
#include "tests/support/ManualLinkClock.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstring>

namespace {

// A serial port whose line is a string: reads take what the input put there,
// writes go nowhere, the echo is whatever the input holds next.
class MemoryPort final : public SerialPort {
public:
    MemoryPort() : SerialPort(SerialPortSettings{}) {}

    std::string input;
    std::size_t next = 0;
    bool lost = false;

    bool open() override
    {
        opened = true;
        lost = false;
        return true;
    }
    void close() override { opened = false; }
    bool isOpen() const override { return opened; }
    void cancel() override {}
    std::wstring errorString() const override { return L"line lost"; }
    bool purge(bool, bool) override { return true; }
    uint32_t bytesAvailable() override { return uint32_t(input.size() - next); }
    size_t write(const void*, size_t size) override { return lost ? 0 : size; }
    size_t read(void* buffer, size_t size) override
    {
        if (lost)
            return 0;
        const size_t count = std::min(size, input.size() - next);
        std::memcpy(buffer, input.data() + next, count);
        next += count;
        return count;
    }
    bool applySettings() override { return true; }
    bool applyTimeouts() override { return true; }
    bool lineLost() const override { return lost; }

private:
    bool opened = false;
};

class DeliveryCheck : public QObject {
protected:
    void customEvent(QEvent* event) override
    {
        acquirePosted(event);
        if (event->type() != boxserver::QMixMessageEvent::eventType)
            return;
        const QMixMessage& message = static_cast<boxserver::QMixMessageEvent*>(event)->message;
        fuzzRequire(message.address.size() >= 12 && !message.text.empty());
    }
};

QCoreApplication& application()
{
    static int argc = 1;
    static char name[] = "fuzz_bus_master";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    return app;
}

struct Input {
    const uint8_t* data;
    size_t size;
    size_t at = 0;
    bool done() const { return at >= size; }
    uint8_t take() { return done() ? 0 : data[at++]; }
    std::string takeBytes(size_t count)
    {
        count = std::min(count, size - at);
        std::string bytes(reinterpret_cast<const char*>(data + at), count);
        at += count;
        return bytes;
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    silenceQtMessages();
    application();
    if (size == 0)
        return 0;
    Input in{data, size};
    const uint8_t mode = in.take();
    boxserver::QBusSettings settings;
    settings.device = QStringLiteral("memory");
    settings.master = mode & 1;
    auto port = std::make_unique<MemoryPort>();
    MemoryPort& line = *port;
    auto clock = std::make_shared<testsupport::ManualLinkClock>();
    DeliveryCheck receiver;
    {
        boxserver::QBusMaster engine(&receiver, settings, std::move(port), clock);
        engine.setBinaryMode(mode & 2);
        while (!in.done()) {
            switch (in.take() % 5) {
            case 0: line.input += in.takeBytes(in.take() % 48); break;
            case 1: clock->advanceMs(in.take() * 5); break;
            case 2: {
                std::string address = in.takeBytes(in.take() % 16);
                engine.send({address, in.takeBytes(in.take() % 40)});
                break;
            }
            case 3: engine.setBinaryMode(in.take() & 1); break;
            default: line.lost = !line.lost; break;
            }
            engine.step();
            fuzzRequire(engine.queuedFrames() <= boxserver::QBusMaster::maxQueuedFrames);
        }
        // What is left on the line is read to the end.
        for (int turn = 0; turn < 64 && line.next < line.input.size(); ++turn)
            engine.step();
    }
    QCoreApplication::sendPostedEvents(&receiver);
    return 0;
}
