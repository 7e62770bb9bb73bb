// The calls the serial port makes on its line, seen at the C library's
// boundary: this test program defines tcdrain and tcsetattr itself, so that
// the port's calls come here; each is recorded and passed on to the library.
#include "comm/BiuFrame.h"
#include "comm/BiuUnitCommands.h"
#include "comm/SerialPort.h"
#include "tests/support/PtyPair.h"
#include "tests/support/TestMain.h"

#include <QtTest>

#include <dlfcn.h>
#include <mutex>
#include <termios.h>

namespace {

std::mutex g_callsMutex;
QStringList g_calls;

void record(const QString& call)
{
    std::lock_guard lock(g_callsMutex);
    g_calls << call;
}

QStringList takeCalls()
{
    std::lock_guard lock(g_callsMutex);
    return std::exchange(g_calls, {});
}

template <typename Function>
Function* next(const char* name)
{
    return reinterpret_cast<Function*>(dlsym(RTLD_NEXT, name));
}

} // namespace

extern "C" int tcdrain(int fd)
{
    static auto* const real = next<int(int)>("tcdrain");
    record("drain");
    return real(fd);
}

extern "C" int tcsetattr(int fd, int actions, const termios* t)
{
    static auto* const real = next<int(int, int, const termios*)>("tcsetattr");
    record(actions == TCSANOW ? "set now" : "set after drain");
    return real(fd, actions, t);
}

class SerialPortDrainTest : public QObject {
    Q_OBJECT
private slots:
    void speedChangeWaitsForTheLine_data();
    void speedChangeWaitsForTheLine();
};

void SerialPortDrainTest::speedChangeWaitsForTheLine_data()
{
    QTest::addColumn<uint>("rate");
    QTest::newRow("standard rate") << 57600u;
    QTest::newRow("rate without a constant") << 250000u;
}

// A frame written just before a speed change must leave at the old speed:
// the line is drained before the new settings are set.
void SerialPortDrainTest::speedChangeWaitsForTheLine()
{
    QFETCH(uint, rate);
    testsupport::PtyPair line;
    QVERIFY(line.isValid());
    const std::unique_ptr<SerialPort> port = createSerialPort(biuLineSettings(line.portPath().toStdString()));
    QVERIFY(port->open());
    const std::string frame = buildLineSpeedFrame(rate | 1);
    QCOMPARE(port->write(frame.data(), frame.size()), frame.size());
    takeCalls();

    port->settings.baudRate = rate;
    QVERIFY(port->applySettings());
    const QStringList calls = takeCalls();
    QVERIFY2(!calls.isEmpty() && (calls.first() == "drain" || calls.first() == "set after drain"),
             qPrintable(calls.join(", ")));
    QCOMPARE(line.portBaudRate(), rate);
    QCOMPARE(line.readFar(qsizetype(frame.size())), QByteArray::fromStdString(frame));
}

VELMORA_TEST_GUILESS_MAIN(SerialPortDrainTest)
#include "tst_serial_port_drain.moc"
