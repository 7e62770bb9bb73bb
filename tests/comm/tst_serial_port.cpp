/*
 * Tests the POSIX serial port against a pseudo-terminal pair. init makes a fresh PtyPair and a
 * port set to its path, and cleanup destroys the port before the pair. Each test opens the port
 * itself, talks to it through the far end with readFar, writeFar and closeFar, and checks the
 * termios state and baud rate the port set. Timing tests measure how long reads and writes block,
 * allowing kLateMs on a loaded machine. Cancel tests run the blocking call on a second thread
 * while the main thread cancels it.
 */
#include "comm/BiuFrame.h"
#include "comm/SerialPortPosix.h"
#include "comm/SerialPortTermios.h"
#include "tests/support/PtyPair.h"
#include "tests/support/TestMain.h"

#include <QtTest>

#include <atomic>
#include <chrono>
#include <thread>

using testsupport::PtyPair;

namespace {

using Clock = std::chrono::steady_clock;

// How late a wait may end on a loaded machine: far less than the 5 s
// time-outs that would end it otherwise, so a late end still shows its cause.
constexpr qint64 kLateMs = 1000;

qint64 msSince(Clock::time_point start)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

// The receiver box's line, with reads long enough to see bytes come.
SerialPortSettings lineSettings(const QString& path)
{
    SerialPortSettings s = biuLineSettings(path.toStdString());
    // Only the read timeout is changed, to 100 ms, so bytes written just before a read still
    // arrive within it.
    s.readTimeout = 100;
    return s;
}

QByteArray readPort(SerialPort& port, size_t count)
{
    // The buffer is sized for count and then cut to what read returned, so a short or empty read
    // gives a shorter array.
    QByteArray buffer(qsizetype(count), '\0');
    buffer.resize(qsizetype(port.read(buffer.data(), count)));
    return buffer;
}

QByteArray everyByteValue()
{
    QByteArray all;
    // 512 bytes, each of the 256 values twice, so any byte the line changed or dropped would show
    // in the compare.
    for (int i = 0; i < 512; ++i)
        all += char(i & 0xFF);
    return all;
}

QString errorOf(const SerialPort& port)
{
    return QString::fromStdWString(port.errorString());
}

} // namespace

class SerialPortTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void bytesArriveUnchangedBothWays();
    void setsUpARawLine();
    void lineFlags_data();
    void lineFlags();
    void baudRates_data();
    void baudRates();
    void readWithNothingTimesOut();
    void partialReadReturnsWhatArrived();
    void readReturnsOnceTheCountArrives();
    void cancelEndsABlockedReadAndLaterWaits();
    void cancelEndsABlockedWrite();
    void writeIsBoundedByItsTimeout();
    void reopenAppliesTheCurrentSettings();
    void openFailures_data();
    void openFailures();
    void secondOpenOfAPortIsRefused();
    void closedPortDoesNothing();
    void countsAndPurgesWaitingBytes();
    void hangUpEndsARead();
    void emptyReadKeepsTheLastError();
    void portNamesUnderDev();

private:
    std::unique_ptr<PtyPair> m_line;
    std::unique_ptr<SerialPort> m_port;
};

void SerialPortTest::init()
{
    m_line = std::make_unique<PtyPair>();
    QVERIFY(m_line->isValid());
    // The port is created but not opened; each test changes the settings it needs and then opens
    // it.
    m_port = createSerialPort(lineSettings(m_line->portPath()));
}

void SerialPortTest::cleanup()
{
    // The port is reset before the pair, so it is closed while the pseudo-terminal still exists.
    m_port.reset();
    m_line.reset();
}

void SerialPortTest::bytesArriveUnchangedBothWays()
{
    QVERIFY2(m_port->open(), qPrintable(errorOf(*m_port)));
    const QByteArray all = everyByteValue();
    QCOMPARE(m_port->write(all.constData(), size_t(all.size())), size_t(all.size()));
    QCOMPARE(m_line->readFar(all.size()), all);

    QVERIFY(m_line->writeFar(all));
    // The timeout is raised after open, so applyTimeouts must push it to the open port for all 512
    // bytes to come in one read.
    m_port->settings.readTimeout = 1000;
    QVERIFY(m_port->applyTimeouts());
    QCOMPARE(readPort(*m_port, size_t(all.size())), all);
    QCOMPARE(m_line->readFar(1, 50), QByteArray()); // nothing echoed back
}

void SerialPortTest::setsUpARawLine()
{
    QVERIFY(m_port->open());
    // A raw line has no line editing, echo or signals, and no input translation or software flow
    // control. It also has no output processing, 8 data bits, the receiver on with modem lines
    // ignored, and no hardware flow control. The default rate is 38400.
    const termios t = m_line->portTermios();
    QCOMPARE(t.c_lflag & (ICANON | ECHO | ECHONL | ISIG | IEXTEN), tcflag_t(0));
    QCOMPARE(t.c_iflag & (ICRNL | INLCR | IGNCR | ISTRIP | IXON | IXOFF | INPCK), tcflag_t(0));
    QCOMPARE(t.c_oflag & OPOST, tcflag_t(0));
    QCOMPARE(t.c_cflag & CSIZE, tcflag_t(CS8));
    QCOMPARE(t.c_cflag & (CLOCAL | CREAD), tcflag_t(CLOCAL | CREAD));
    QCOMPARE(t.c_cflag & CRTSCTS, tcflag_t(0));
    QCOMPARE(m_line->portBaudRate(), 38400u);
}

// Pseudo-terminals drop parity bits, so the mapping is checked on termios itself.
void SerialPortTest::lineFlags_data()
{
    QTest::addColumn<int>("dataBits");
    QTest::addColumn<int>("parity");
    QTest::addColumn<int>("stopBits");
    QTest::addColumn<uint>("cflagBits"); // CSIZE, parity and stop bits after configuring
    QTest::addColumn<QString>("refusal");

    // The line starts at 7 data bits, even parity, two stop bits.
    const uint sized8 = CS8;
    // Parity values 0 to 4 give none, odd, even, mark and space, and stop bits 0 and 2 give one
    // and two. Parity 5 and stop bits 3 leave those bits as the line had them. 1.5 stop bits and 9
    // data bits are refused with all checked flags untouched.
    QTest::newRow("8N1") << 8 << 0 << 0 << sized8 << QString();
    QTest::newRow("8O1") << 8 << 1 << 0 << uint(CS8 | PARENB | PARODD) << QString();
    QTest::newRow("7E2") << 7 << 2 << 2 << uint(CS7 | PARENB | CSTOPB) << QString();
    QTest::newRow("mark") << 8 << 3 << 0 << uint(CS8 | PARENB | PARODD | CMSPAR) << QString();
    QTest::newRow("space") << 5 << 4 << 0 << uint(CS5 | PARENB | CMSPAR) << QString();
    QTest::newRow("parity 5 keeps the line's parity") << 6 << 5 << 0 << uint(CS6 | PARENB) << QString();
    QTest::newRow("stop bits 3 keep the line's") << 8 << 0 << 3 << uint(CS8 | CSTOPB) << QString();
    QTest::newRow("one and a half stop bits") << 8 << 0 << 1 << uint(CS7 | PARENB | CSTOPB)
                                             << QStringLiteral("One and a half stop bits are not supported");
    QTest::newRow("nine data bits") << 9 << 0 << 0 << uint(CS7 | PARENB | CSTOPB)
                                    << QStringLiteral("Unsupported number of data bits: 9");
}

void SerialPortTest::lineFlags()
{
    QFETCH(int, dataBits);
    QFETCH(int, parity);
    QFETCH(int, stopBits);
    QFETCH(uint, cflagBits);
    QFETCH(QString, refusal);
    // termios starts zeroed with the starting flags set directly, so configureTermios is checked
    // without a device.
    termios t{};
    t.c_cflag = CS7 | PARENB | CSTOPB;
    SerialPortSettings s;
    s.dataBits = uint8_t(dataBits);
    s.parity = parity;
    s.stopBits = stopBits;
    // An empty string means the settings were applied; otherwise the refusal text comes back.
    QCOMPARE(QString::fromStdWString(configureTermios(t, s)), refusal);
    QCOMPARE(uint(t.c_cflag & (CSIZE | PARENB | PARODD | CMSPAR | CSTOPB)), cflagBits);
}

void SerialPortTest::baudRates_data()
{
    QTest::addColumn<uint>("rate");
    QTest::newRow("9600") << 9600u;
    QTest::newRow("115200") << 115200u;
    // Rates without a termios speed constant must still be set exactly, as portBaudRate reads
    // back.
    QTest::newRow("250000, no termios constant") << 250000u;
    QTest::newRow("31250, no termios constant") << 31250u;
}

void SerialPortTest::baudRates()
{
    QFETCH(uint, rate);
    m_port->settings.baudRate = rate;
    QVERIFY2(m_port->open(), qPrintable(errorOf(*m_port)));
    QCOMPARE(m_line->portBaudRate(), rate);
    // Bytes must still pass at the new rate.
    QVERIFY(m_line->writeFar("ok"));
    QCOMPARE(readPort(*m_port, 2), QByteArray("ok"));
}

void SerialPortTest::readWithNothingTimesOut()
{
    m_port->settings.readTimeout = 60;
    QVERIFY(m_port->open());
    char byte = 0;
    const auto start = Clock::now();
    QCOMPARE(m_port->read(&byte, 1), size_t(0));
    const qint64 elapsed = msSince(start);
    // The read must last at least its timeout and end within kLateMs after it.
    QVERIFY2(elapsed >= 60 && elapsed < 60 + kLateMs, qPrintable(QString::number(elapsed)));
    QVERIFY(!m_port->lineLost());   // a time-out is no loss
}

void SerialPortTest::partialReadReturnsWhatArrived()
{
    // Long enough for the bytes to come within it on a loaded machine.
    m_port->settings.readTimeout = 1000;
    QVERIFY(m_port->open());
    std::thread box([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        m_line->writeFar("abc");
    });
    const auto start = Clock::now();
    const QByteArray got = readPort(*m_port, 10);
    const qint64 elapsed = msSince(start);
    box.join();
    QCOMPARE(got, QByteArray("abc"));
    // The read waits out its whole timeout rather than returning at the first bytes: three bytes
    // come after 20 ms, yet a read of ten lasts the full 1000 ms.
    QVERIFY2(elapsed >= 1000 && elapsed < 1000 + kLateMs, qPrintable(QString::number(elapsed)));
}

void SerialPortTest::readReturnsOnceTheCountArrives()
{
    m_port->settings.readTimeout = 5000;
    QVERIFY(m_port->open());
    std::thread box([this] {
        m_line->writeFar("12345");
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        m_line->writeFar("67890");
    });
    const auto start = Clock::now();
    const QByteArray got = readPort(*m_port, 10);
    const qint64 elapsed = msSince(start);
    box.join();
    QCOMPARE(got, QByteArray("1234567890"));
    // Once all ten bytes are in, the read returns at once, long before its 5 s timeout, though
    // they came in two pieces 20 ms apart.
    QVERIFY2(elapsed < kLateMs, qPrintable(QString::number(elapsed)));
}

void SerialPortTest::cancelEndsABlockedReadAndLaterWaits()
{
    m_port->settings.readTimeout = 5000;
    QVERIFY(m_port->open());
    // afterCancel starts at -1 and count at 1, so a read that ended without the cancel fails the
    // checks; -2 marks a read that ended before the cancel.
    std::atomic<qint64> afterCancel{-1};
    std::atomic<bool> cancelled{false};
    std::atomic<size_t> count{1};
    Clock::time_point cancelTime;
    std::thread reader([&] {
        char byte = 0;
        count = m_port->read(&byte, 1);
        afterCancel = cancelled ? msSince(cancelTime) : -2;
    });
    // The sleep gives the reader time to block in read before the cancel.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // cancelTime is written before cancelled becomes true, and the reader loads cancelTime only
    // after seeing cancelled.
    cancelTime = Clock::now();
    cancelled = true;
    m_port->cancel();
    reader.join();
    QCOMPARE(size_t(count), size_t(0));
    QVERIFY2(afterCancel >= 0 && afterCancel < kLateMs, qPrintable(QString::number(afterCancel)));

    // Every later wait ends at once, until the port is opened again.
    for (int i = 0; i < 3; ++i) {
        const auto start = Clock::now();
        QCOMPARE(readPort(*m_port, 1), QByteArray());
        QVERIFY(msSince(start) < kLateMs);
    }
    QVERIFY(!m_port->lineLost());   // a cancel is no loss
    // Reopening clears the cancel, so a 40 ms timeout is waited in full again.
    m_port->settings.readTimeout = 40;
    QVERIFY(m_port->open());
    const auto start = Clock::now();
    QCOMPARE(readPort(*m_port, 1), QByteArray());
    QVERIFY(msSince(start) >= 40);
}

void SerialPortTest::cancelEndsABlockedWrite()
{
    m_port->settings.writeTimeout = 5000;
    QVERIFY(m_port->open());
    const QByteArray block(1 << 20, 'x'); // more than the line buffers; nobody reads the far end
    std::atomic<size_t> written{0};
    std::thread writer([&] { written = m_port->write(block.constData(), size_t(block.size())); });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const auto cancelTime = Clock::now();
    m_port->cancel();
    writer.join();
    QVERIFY(msSince(cancelTime) < kLateMs);
    // The cancel ends the write early, leaving part of the block unsent.
    QVERIFY(written < size_t(block.size()));
}

void SerialPortTest::writeIsBoundedByItsTimeout()
{
    m_port->settings.writeTimeout = 60;
    QVERIFY(m_port->open());
    const QByteArray block(1 << 20, 'x');
    const auto start = Clock::now();
    const size_t written = m_port->write(block.constData(), size_t(block.size()));
    const qint64 elapsed = msSince(start);
    // Some bytes fit in the line's buffer; the rest wait until the 60 ms timeout ends the call
    // with a partial count.
    QVERIFY(written > 0);
    QVERIFY(written < size_t(block.size()));
    QVERIFY2(elapsed >= 60 && elapsed < 60 + kLateMs, qPrintable(QString::number(elapsed)));
    // What was written arrives.
    QCOMPARE(m_line->readFar(qsizetype(written)), block.left(qsizetype(written)));
}

void SerialPortTest::reopenAppliesTheCurrentSettings()
{
    QVERIFY(m_port->open());
    // The cancel comes before the second open, which must drop it and apply 115200 and the 5 s
    // timeout.
    m_port->cancel();
    m_port->settings.baudRate = 115200;
    m_port->settings.readTimeout = 5000;
    QVERIFY(m_port->open());
    QVERIFY(m_port->isOpen());
    QCOMPARE(m_line->portBaudRate(), 115200u);
    std::thread box([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        m_line->writeFar("z");
    });
    QCOMPARE(readPort(*m_port, 1), QByteArray("z")); // the cancel of the earlier opening is gone
    box.join();
}

void SerialPortTest::openFailures_data()
{
    QTest::addColumn<QString>("portName");
    QTest::addColumn<int>("stopBits");
    QTest::addColumn<QString>("error");

    // Short names are looked up under /dev, so both spellings fail with the ENOENT text. A plain
    // file fails the terminal setup with ENOTTY. 1.5 stop bits fail even on a real
    // pseudo-terminal.
    QTest::newRow("no such device path") << "/dev/velmora-no-such-port" << 0 << "No such file or directory";
    QTest::newRow("no such name under /dev") << "velmora-no-such-port" << 0 << "No such file or directory";
    QTest::newRow("not a terminal") << "<file>" << 0 << "Inappropriate ioctl for device";
    QTest::newRow("no name") << "" << 0 << "No serial port name given";
    QTest::newRow("one and a half stop bits") << "<pty>" << 1 << "One and a half stop bits are not supported";
}

void SerialPortTest::openFailures()
{
    QFETCH(QString, portName);
    QFETCH(int, stopBits);
    QFETCH(QString, error);
    QTemporaryFile plainFile;
    QVERIFY(plainFile.open());
    if (portName == "<pty>")
        portName = m_line->portPath();
    else if (portName == "<file>")
        portName = plainFile.fileName();
    m_port->settings.portName = portName.toStdString();
    m_port->settings.stopBits = stopBits;
    QVERIFY(!m_port->open());
    QVERIFY(!m_port->isOpen());
    QCOMPARE(errorOf(*m_port), error);
}

void SerialPortTest::secondOpenOfAPortIsRefused()
{
    QVERIFY(m_port->open());
    // A second port on the same path is refused with EBUSY while the first is open, and opens once
    // the first is closed.
    const auto other = createSerialPort(m_port->settings);
    QVERIFY(!other->open());
    QCOMPARE(errorOf(*other), QStringLiteral("Device or resource busy"));
    m_port->close();
    QVERIFY2(other->open(), qPrintable(errorOf(*other)));
}

void SerialPortTest::closedPortDoesNothing()
{
    // The port was never opened: read and write return 0 with EBADF as the error text, and purge
    // still reports success. Nothing is waiting, applying timeouts or settings fails, and close
    // does nothing.
    char byte = 0;
    QCOMPARE(m_port->read(&byte, 1), size_t(0));
    QCOMPARE(errorOf(*m_port), QStringLiteral("Bad file descriptor"));
    QCOMPARE(m_port->write("x", 1), size_t(0));
    QVERIFY(m_port->purge(true, true));
    QCOMPARE(m_port->bytesAvailable(), 0u);
    QVERIFY(!m_port->applyTimeouts());
    QVERIFY(!m_port->applySettings());
    m_port->close();
    QVERIFY(!m_port->isOpen());
}

void SerialPortTest::countsAndPurgesWaitingBytes()
{
    QVERIFY(m_port->open());
    QVERIFY(m_line->writeFar("12345"));
    // QTRY_COMPARE polls, because the bytes reach the port side some time after writeFar.
    QTRY_COMPARE(m_port->bytesAvailable(), 5u);
    QVERIFY(m_port->purge(true, false));
    QCOMPARE(m_port->bytesAvailable(), 0u);
    // A purge of neither direction still succeeds.
    QVERIFY(m_port->purge(false, false));
}

void SerialPortTest::hangUpEndsARead()
{
    m_port->settings.readTimeout = 5000;
    QVERIFY(m_port->open());
    QVERIFY(!m_port->lineLost());
    // Closing the far end hangs up the line. A read then returns empty at once with EIO and marks
    // the line lost, and a later write keeps it marked.
    m_line->closeFar();
    const auto start = Clock::now();
    QCOMPARE(readPort(*m_port, 10), QByteArray());
    QVERIFY(msSince(start) < kLateMs);
    QCOMPARE(errorOf(*m_port), QStringLiteral("Input/output error"));
    QVERIFY(m_port->lineLost());
    QCOMPARE(m_port->write("x", 1), size_t(0));
    QVERIFY(m_port->lineLost());

    // A new line is a new start.
    PtyPair other;
    // Opening on a new pseudo-terminal clears the lost mark.
    m_port->settings.portName = other.portPath().toStdString();
    QVERIFY(m_port->open());
    QVERIFY(!m_port->lineLost());
}

void SerialPortTest::emptyReadKeepsTheLastError()
{
    m_port->settings.portName = "/dev/velmora-no-such-port";
    QVERIFY(!m_port->open());
    // A null buffer or a zero count returns 0 without replacing the error from the failed open.
    QCOMPARE(m_port->read(nullptr, 1), size_t(0));
    char byte = 0;
    QCOMPARE(m_port->read(&byte, 0), size_t(0));
    QCOMPARE(errorOf(*m_port), QStringLiteral("No such file or directory"));
}

void SerialPortTest::portNamesUnderDev()
{
    // Bare names get /dev/ put in front; a full path is kept as given.
    QCOMPARE(SerialPortPosix::devicePath("ttyUSB0"), std::string("/dev/ttyUSB0"));
    QCOMPARE(SerialPortPosix::devicePath("/dev/pts/3"), std::string("/dev/pts/3"));
}

VELMORA_TEST_GUILESS_MAIN(SerialPortTest)
#include "tst_serial_port.moc"
