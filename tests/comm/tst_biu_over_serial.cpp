/*
 * Checks the BIU link over a pseudo-terminal pair. A serial port opened with the BIU line settings
 * sends an identity request, and the far end must see exactly those bytes. A second thread then
 * plays the box and writes a checked identity answer in small pieces after some noise. Meanwhile
 * receiveFrames reads through a BiuFrameParser, and exactly one frame must come out, equal to the
 * answer and decoding to the stated versions.
 */
#include "comm/BiuDevices.h"
#include "comm/BiuFrame.h"
#include "comm/BiuFrameParser.h"
#include "tests/support/PtyPair.h"
#include "tests/support/TestMain.h"

#include <QtTest>

#include <chrono>
#include <thread>

using testsupport::PtyPair;

namespace {

// Appends the byte that biuChecksum computes over every byte of the frame.
QByteArray withCheckByte(const QByteArray& frame)
{
    return frame + char(biuChecksum(frame.toStdString()));
}

// Reads as the link does: what the parser wants, at most 256 bytes a read.
std::vector<std::string> receiveFrames(SerialPort& port, int forMs)
{
    BiuFrameParser parser;
    std::vector<std::string> frames;
    QDeadlineTimer deadline(forMs);
    char buffer[256];
    while (!deadline.hasExpired()) {
        // Asks for no more than the parser wants next, capped at the buffer size. The loop runs
        // for the whole window, so a stray extra frame would still be collected and counted.
        const size_t got = port.read(buffer, std::min<size_t>(biuBytesWanted(parser), sizeof buffer));
        for (size_t i = 0; i < got; ++i)
            if (feedBiuParser(parser, uint8_t(buffer[i])))
                frames.push_back(parser.frame);
    }
    return frames;
}

} // namespace

class BiuOverSerialTest : public QObject {
    Q_OBJECT
private slots:
    void identityExchangeWithABox();
};

void BiuOverSerialTest::identityExchangeWithABox()
{
    PtyPair line;
    QVERIFY(line.isValid());
    const auto port = createSerialPort(biuLineSettings(line.portPath().toStdString()));
    QVERIFY2(port->open(), qPrintable(QString::fromStdWString(port->errorString())));
    // The far end must report 38400 baud, the rate the port was opened with.
    QCOMPARE(line.portBaudRate(), 38400u);

    const std::string request = "\xFF\xFF\xFF" + buildBiuRequest(0x4E, 0x00);
    QCOMPARE(port->write(request.data(), request.size()), request.size());
    QCOMPARE(line.readFar(8).toHex(' ').toUpper(), QByteArray("FF FF FF 4E 46 00 00 08"));

    // Identity answer: 3 bytes, hardware 2.3.10, software 1.2.0, serial number.
    const QByteArray answer = withCheckByte(QByteArray::fromHex("C64E000C" "000102" "02030A" "010200" "123456"));
    // The 17-byte answer (16 bytes plus the check byte) is cut into pieces of 1, 2, 1, 7, 5 and 1
    // bytes, so its fields reach the parser across separate writes.
    const QList<QByteArray> pieces{
        QByteArray::fromHex("13FF"),  // noise, then the sync byte alone
        answer.left(1),               // 0xC6
        answer.mid(1, 2),             // source and command
        answer.mid(3, 1),             // the length alone
        answer.mid(4, 7),             // payload split inside the hardware version
        answer.mid(11, 5),
        answer.mid(16),               // the check byte alone
    };
    std::thread box([&] {
        for (const QByteArray& piece : pieces) {
            line.writeFar(piece);
            // The 15 ms gap keeps the pieces apart in time. Seven pieces take about 105 ms, well
            // inside the 400 ms receive window.
            std::this_thread::sleep_for(std::chrono::milliseconds(15));
        }
    });
    const std::vector<std::string> frames = receiveFrames(*port, 400);
    box.join();

    QCOMPARE(frames.size(), size_t(1));
    QCOMPARE(QByteArray::fromStdString(frames[0]), answer);
    const BiuVersion version = decodeBiuVersion(frames[0]);
    QCOMPARE(biuVersionText(version.hardware), QStringLiteral("2.3.10"));
    QCOMPARE(biuVersionText(version.software), QStringLiteral("1.2.0"));
}

VELMORA_TEST_GUILESS_MAIN(BiuOverSerialTest)
#include "tst_biu_over_serial.moc"
