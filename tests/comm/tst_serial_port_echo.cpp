// The echo of a one-wire line read back whole: the programming box's bus and
// a device bootloader's one-wire link hear every byte the PC writes.
#include "comm/SerialPort.h"
#include "comm/LinkClock.h"
#include "tests/support/FakeToolBus.h"
#include "tests/support/ManualLinkClock.h"
#include "tests/support/TestMain.h"

#include <QtTest>

#include <chrono>
#include <thread>

using testsupport::FakeToolBus;

namespace {

using Clock = std::chrono::steady_clock;

std::unique_ptr<SerialPort> openLine(const QString& path, uint32_t baud)
{
    SerialPortSettings settings;
    settings.portName = path.toStdString();
    settings.baudRate = baud;
    settings.readTimeout = 5;
    settings.writeTimeout = 500;
    auto port = createSerialPort(settings);
    return port->open() ? std::move(port) : nullptr;
}

QByteArray pattern(int size)
{
    QByteArray bytes;
    for (int i = 0; i < size; ++i)
        bytes += char(i * 7 + 1);
    return bytes;
}

qint64 msSince(Clock::time_point start)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

// A line that does not hear itself, with 48 bytes just written on it at 9600 baud.
struct SilentLine {
    FakeToolBus line;
    std::unique_ptr<SerialPort> port;

    SilentLine()
    {
        line.setEcho(false);
        port = openLine(line.portPath(), 9600);
        if (port)
            port->write(pattern(48).constData(), 48);
    }
};

} // namespace

class SerialPortEchoTest : public QObject {
    Q_OBJECT
private slots:
    void echoIsReadWhole_data();
    void echoIsReadWhole();
    void missingEchoEndsAfterItsLineTime();
    void echoWaitsOnTheLinksClock_data();
    void echoWaitsOnTheLinksClock();
    void lineTimeFollowsTheFrameBits_data();
    void lineTimeFollowsTheFrameBits();
};

void SerialPortEchoTest::echoIsReadWhole_data()
{
    QTest::addColumn<uint32_t>("baud");
    QTest::addColumn<int>("size");
    QTest::newRow("one byte at 9600") << 9600u << 1;
    QTest::newRow("a bus frame of 120 bytes at 9600") << 9600u << 120;
    QTest::newRow("a bootloader block of 520 bytes at 57600") << 57600u << 520;
}

// Every echo byte is taken, none is left for the reader of answers, and the
// port's own read time-out is back afterwards.
void SerialPortEchoTest::echoIsReadWhole()
{
    QFETCH(uint32_t, baud);
    QFETCH(int, size);
    FakeToolBus line;
    QVERIFY(line.isValid());
    auto port = openLine(line.portPath(), baud);
    QVERIFY(port);
    const QByteArray bytes = pattern(size);
    const auto start = Clock::now();
    QCOMPARE(port->write(bytes.constData(), size_t(size)), size_t(size));
    // Time runs only while the line is quiet: a loaded machine may hold the fake line up.
    QCOMPARE(port->readEcho(size_t(size), *line.quietLineClock()), size_t(size));
    // Paced at the line speed: it cannot have come sooner than its time on the line.
    QVERIFY(msSince(start) >= qint64(size) * 10 * 1000 / baud - 2);
    QCOMPARE(port->settings.readTimeout, 5u);
    QCOMPARE(line.programBytes(), bytes);
    char left = 0;
    QCOMPARE(port->read(&left, 1), size_t(0));
}

void SerialPortEchoTest::missingEchoEndsAfterItsLineTime()
{
    SilentLine silent;
    QVERIFY(silent.port);
    const auto start = Clock::now();
    QCOMPARE(silent.port->readEcho(48, *steadyLinkClock()), size_t(0));
    const qint64 waited = msSince(start);
    QVERIFY2(waited >= 40 && waited < 1000, qPrintable(QString::number(waited)));
}

// The echo's time passes on the link's clock, not the wall's: a clock that
// stands still keeps the wait going until it moves on, or the port is cancelled.
void SerialPortEchoTest::echoWaitsOnTheLinksClock_data()
{
    QTest::addColumn<bool>("cancel");
    QTest::newRow("the clock moves past the echo's time") << false;
    QTest::newRow("the port is cancelled") << true;
}

void SerialPortEchoTest::echoWaitsOnTheLinksClock()
{
    QFETCH(bool, cancel);
    SilentLine silent;
    QVERIFY(silent.port);
    testsupport::ManualLinkClock clock;
    constexpr int heldMs = 300; // far past the 80 ms the echo may take on a steady clock
    // Timed from before the mover starts its sleep, which the wait cannot outrun.
    const auto start = Clock::now();
    std::thread mover([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(heldMs));
        if (cancel)
            silent.port->cancel();
        else
            clock.advanceMs(1000);
    });
    const size_t read = silent.port->readEcho(48, clock);
    const qint64 waited = msSince(start);
    mover.join();
    QCOMPARE(read, size_t(0));
    QVERIFY2(waited >= heldMs && waited < heldMs + 1000, qPrintable(QString::number(waited)));
}

void SerialPortEchoTest::lineTimeFollowsTheFrameBits_data()
{
    QTest::addColumn<uint32_t>("baud");
    QTest::addColumn<int>("parity");
    QTest::addColumn<int>("stopBits");
    QTest::addColumn<int>("count");
    QTest::addColumn<uint32_t>("ms");
    QTest::newRow("8N1, 96 bytes at 9600") << 9600u << int(SerialParityNone) << int(SerialStopBitsOne) << 96 << 100u;
    QTest::newRow("8E1 adds a bit") << 9600u << int(SerialParityEven) << int(SerialStopBitsOne) << 96 << 110u;
    QTest::newRow("8N2 adds a bit") << 9600u << int(SerialParityNone) << int(SerialStopBitsTwo) << 96 << 110u;
    QTest::newRow("rounded up") << 115200u << int(SerialParityNone) << int(SerialStopBitsOne) << 1 << 1u;
    QTest::newRow("nothing") << 9600u << int(SerialParityNone) << int(SerialStopBitsOne) << 0 << 0u;
}

void SerialPortEchoTest::lineTimeFollowsTheFrameBits()
{
    QFETCH(uint32_t, baud);
    QFETCH(int, parity);
    QFETCH(int, stopBits);
    QFETCH(int, count);
    QFETCH(uint32_t, ms);
    SerialPortSettings settings;
    settings.baudRate = baud;
    settings.parity = parity;
    settings.stopBits = stopBits;
    QCOMPARE(createSerialPort(settings)->lineTimeMs(size_t(count)), ms);
}

VELMORA_TEST_GUILESS_MAIN(SerialPortEchoTest)
#include "tst_serial_port_echo.moc"
