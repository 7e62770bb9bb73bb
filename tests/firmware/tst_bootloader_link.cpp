// The bootloader link on a real pseudo-terminal: the request bytes, the
// answers and data replies as a scripted far end sends them, the echo of a
// one-wire line, and long blocks through FakeBootloader at several speeds.
#include "firmware/BootloaderLink.h"
#include "tests/support/FakeBootloader.h"
#include "tests/support/ManualLinkClock.h"
#include "tests/support/PtyPair.h"
#include "tests/support/TestMain.h"

#include <QtTest>

#include <chrono>
#include <future>
#include <thread>

using namespace firmware;
using testsupport::FakeBootloader;
using testsupport::ManualLinkClock;
using testsupport::PtyPair;

Q_DECLARE_METATYPE(firmware::BootloaderLink::Outcome)

namespace {

constexpr uint16_t kGuard = 0xA55A;
constexpr int kLong = 5000;

QByteArray hex(const char* text)
{
    return QByteArray::fromHex(text);
}

// A data reply as a board sends it: 0x80, the command, the argument, n, the words, a closing word.
QByteArray dataReply(uint8_t command, const std::vector<uint16_t>& words)
{
    std::vector<uint16_t> all{uint16_t(command << 8 | 0x80), 0, uint16_t(words.size())};
    all.insert(all.end(), words.begin(), words.end());
    uint16_t closing = 0;
    for (const uint16_t word : all)
        closing ^= word;
    all.push_back(closing);
    QByteArray bytes;
    for (const uint16_t word : all) {
        bytes += char(word & 0xFF);
        bytes += char(word >> 8);
    }
    return bytes;
}

QByteArray toBytes(const std::vector<uint8_t>& bytes)
{
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
}

std::vector<uint8_t> fromBytes(const QByteArray& bytes)
{
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

QByteArray pattern(int size, int seed)
{
    QByteArray bytes;
    for (int i = 0; i < size; ++i)
        bytes += char((i * 7 + seed) % 256);
    return bytes;
}

// A link on the near end of a pty whose far end the test plays.
struct ScriptedLine {
    PtyPair line;
    BootloaderLink link;

    explicit ScriptedLine(uint32_t baud = 57600, std::shared_ptr<const LinkClock> clock = steadyLinkClock())
        : link(kGuard, std::move(clock))
    {
        QVERIFY(line.isValid());
        QVERIFY(link.open(line.portPath().toStdString(), baud));
    }

    // The far end reads the next request whole, then sends the parts of its
    // answer, each 3 ms after the link took the one before (a board's bytes
    // after a glitch, well within the moment the link listens on after an
    // answer); the request as it came.
    std::future<QByteArray> answerNext(qsizetype requestSize, const QList<QByteArray>& parts)
    {
        return std::async(std::launch::async, [this, requestSize, parts] {
            const QByteArray request = line.readFar(requestSize, kLong);
            for (qsizetype i = 0; i < parts.size(); ++i) {
                const auto giveUp = std::chrono::steady_clock::now() + std::chrono::milliseconds(kLong);
                while (i > 0 && line.bytesInFlight() > 0 && std::chrono::steady_clock::now() < giveUp)
                    std::this_thread::sleep_for(std::chrono::microseconds(50));
                if (i > 0)
                    std::this_thread::sleep_for(std::chrono::milliseconds(3));
                line.writeFar(parts[i]);
            }
            return request;
        });
    }
};

} // namespace

class BootloaderLinkTest : public QObject {
    Q_OBJECT
private slots:
    void requestBytes_data();
    void requestBytes();
    void answers_data();
    void answers();
    void versionReply_data();
    void versionReply();
    void echoOfARequest_data();
    void echoOfARequest();
    void lateEchoIsNoAnswer();
    void longBlocksAtEverySpeed_data();
    void longBlocksAtEverySpeed();
    void boardOperations();
    void silenceAndCancel();
};

void BootloaderLinkTest::requestBytes_data()
{
    QTest::addColumn<int>("operation");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("version") << 0 << hex("801E000000007FE1");
    QTest::newRow("write 11 22 33 at 0x3100") << 1 << hex("801200310200112233FF5F01");
    QTest::newRow("erase with the guard") << 2 << hex("801600FF5AA525B3");
    QTest::newRow("blank check of 512 bytes") << 3 << hex("801C003100017FD3");
    QTest::newRow("read of 512 bytes") << 4 << hex("8014003100017FDB");
    QTest::newRow("reset") << 5 << hex("801A000000007FE5");
    QTest::newRow("probe") << 6 << hex("801CF0FF01008E1C");
}

void BootloaderLinkTest::requestBytes()
{
    QFETCH(int, operation);
    QFETCH(QByteArray, expected);
    ScriptedLine scripted;
    BootloaderLink& link = scripted.link;
    auto far = scripted.answerNext(expected.size(), {hex("90")});
    const std::vector<uint8_t> data{0x11, 0x22, 0x33};
    switch (operation) {
    case 0: link.version(); break;
    case 1: link.write(0x3100, data); break;
    case 2: link.erase(); break;
    case 3: link.blankCheck(0x3100, 512); break;
    case 4: link.read(0x3100, 512); break;
    case 5: link.reset(); break;
    case 6: link.probe(); break;
    }
    QCOMPARE(far.get().toHex(' '), expected.toHex(' '));
    QCOMPARE(scripted.line.readFar(1, 50), QByteArray());
}

void BootloaderLinkTest::answers_data()
{
    QTest::addColumn<QByteArray>("waiting");           // on the line before the request
    QTest::addColumn<QList<QByteArray>>("parts");     // the answer, in parts that come one after the other
    QTest::addColumn<int>("expected");
    QTest::addColumn<std::vector<uint16_t>>("reply");

    const std::vector<uint16_t> previous{0x1480, 0, 2, 0x1111, 0x2222, 0x1480 ^ 2 ^ 0x1111 ^ 0x2222};
    const std::vector<uint16_t> fresh{0x1480, 0, 1, 0xBEEF, 0x1480 ^ 1 ^ 0xBEEF};
    using Parts = QList<QByteArray>;
    QTest::newRow("accepted") << QByteArray() << Parts{hex("90")} << 0x90 << previous;
    QTest::newRow("not blank") << QByteArray() << Parts{hex("70")} << 0x70 << previous;
    QTest::newRow("refused") << QByteArray() << Parts{hex("A0")} << 0xA0 << previous;
    QTest::newRow("data reply") << QByteArray() << Parts{dataReply(0x14, {0xBEEF})} << 0x80 << fresh;
    // Bytes where the answer belongs that are no answer: a line at another
    // speed, whose noise holds answer codes too, is not read for one.
    const int unreadable = AnswerUnreadable;
    QTest::newRow("a stray byte first") << QByteArray() << Parts{hex("5590")} << unreadable << previous;
    QTest::newRow("noise, then a data reply") << QByteArray() << Parts{hex("0102") + dataReply(0x14, {0xBEEF})}
                                              << unreadable << previous;
    QTest::newRow("an answer and a byte more") << QByteArray() << Parts{hex("9013")} << unreadable << previous;
    QTest::newRow("two answers") << QByteArray() << Parts{hex("90A0")} << unreadable << previous;
    QTest::newRow("a data reply and a byte more") << QByteArray() << Parts{dataReply(0x14, {0xBEEF}) + hex("90")}
                                                  << unreadable << previous;
    // A stray answer code before the real answer, which comes a moment later:
    // neither is this request's answer, nor is the real one left for the next.
    QTest::newRow("a stray code, then the refusal") << QByteArray() << Parts{hex("90"), hex("A0")} << unreadable << previous;
    QTest::newRow("a stray code, then the acceptance") << QByteArray() << Parts{hex("A0"), hex("90")} << unreadable << previous;
    QTest::newRow("a stray code, then not blank") << QByteArray() << Parts{hex("90"), hex("70")} << unreadable << previous;
    QTest::newRow("a stray code, then a data reply") << QByteArray() << Parts{hex("90"), dataReply(0x14, {0xBEEF})}
                                                     << unreadable << previous;
    QTest::newRow("a data reply, then a stray code") << QByteArray() << Parts{dataReply(0x14, {0xBEEF}), hex("90")}
                                                     << unreadable << previous;
    QTest::newRow("a stray code, then the refusal, then another") << QByteArray() << Parts{hex("90"), hex("A0"), hex("90")}
                                                                   << unreadable << previous;
    // What waits on the line before the request is sent answers nothing.
    QTest::newRow("a stray code waiting") << hex("90") << Parts{hex("A0")} << 0xA0 << previous;
    QTest::newRow("a late data reply waiting") << dataReply(0x14, {0xDEAD}) << Parts{dataReply(0x14, {0xBEEF})} << 0x80
                                               << fresh;
    QTest::newRow("a stray code waiting, then silence") << hex("90") << Parts{} << 0 << previous;
    QByteArray flipped = dataReply(0x14, {0xBEEF});
    flipped[flipped.size() - 1] = char(flipped.back() ^ 0x01);
    QTest::newRow("a flipped closing byte") << QByteArray() << Parts{flipped} << unreadable << previous;
    QByteArray flippedData = dataReply(0x14, {0xBEEF});
    flippedData[6] = char(flippedData[6] ^ 0x40);
    QTest::newRow("a flipped data byte") << QByteArray() << Parts{flippedData} << unreadable << previous;
    QTest::newRow("n = 1020 is too long") << QByteArray() << Parts{dataReply(0x14, std::vector<uint16_t>(1020, 0x5A5A))}
                                          << unreadable << previous;
    QTest::newRow("n = 1019 fits") << QByteArray() << Parts{dataReply(0x14, std::vector<uint16_t>(1019, 0x5A5A))} << 0x80
                                   << [] {
                                          std::vector<uint16_t> words{0x1480, 0, 1019};
                                          words.insert(words.end(), 1019, 0x5A5A);
                                          words.push_back(0x1480 ^ 1019 ^ 0x5A5A);
                                          return words;
                                      }();
    QTest::newRow("a reply cut short") << QByteArray() << Parts{dataReply(0x14, {0xBEEF}).left(7)} << unreadable << previous;
    QTest::newRow("a header cut short") << QByteArray() << Parts{hex("801400")} << unreadable << previous;
    QTest::newRow("silence") << QByteArray() << Parts{} << 0 << previous;
}

void BootloaderLinkTest::answers()
{
    QFETCH(QByteArray, waiting);
    QFETCH(QList<QByteArray>, parts);
    QFETCH(int, expected);
    QFETCH(std::vector<uint16_t>, reply);
    ScriptedLine scripted;
    BootloaderLink& link = scripted.link;
    const std::vector<uint16_t> request = BootloaderLink::request(CommandRead, 0, 2);
    const QByteArray requestBytes = toBytes(BootloaderLink::requestBytes(request));

    auto far = scripted.answerNext(requestBytes.size(), {dataReply(0x14, {0x1111, 0x2222})});
    QCOMPARE(link.transact(request), uint8_t(0x80));
    QCOMPARE(far.get(), requestBytes);
    scripted.line.writeFar(waiting);
    QTRY_COMPARE_WITH_TIMEOUT(scripted.line.bytesInFlight(), qsizetype(waiting.size()), kLong);
    far = scripted.answerNext(requestBytes.size(), parts);
    QCOMPARE(int(link.transact(request)), expected);
    QCOMPARE(far.get(), requestBytes);
    QCOMPARE(link.reply(), reply);

    // The next request is answered by its own answer, whatever came before.
    far = scripted.answerNext(requestBytes.size(), {hex("70")});
    QCOMPARE(int(link.transact(request)), 0x70);
    QCOMPARE(far.get(), requestBytes);
}

void BootloaderLinkTest::versionReply_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<BootloaderLink::Outcome>("outcome");
    QTest::addColumn<QString>("bootloader");
    QTest::addColumn<QString>("firmware");
    QTest::addColumn<int>("device");

    const auto found = BootloaderLink::Outcome::Accepted;
    QTest::newRow("three words") << dataReply(0x1E, {0x1083, 0x2FFF, 0x0300}) << found << "1.2.3" << "2.63.63" << 0x300;
    // A reply without the device id finds no device: it would pass for the one named before, or for id 0.
    QTest::newRow("10 bytes hold no device id") << dataReply(0x1E, {0x1083}) << BootloaderLink::Outcome::Unreadable
                                                << "0.0.0" << "0.0.0" << 0;
    QTest::newRow("no words") << dataReply(0x1E, {}) << BootloaderLink::Outcome::Unreadable << "0.0.0" << "0.0.0" << 0;
    // 12 bytes are enough: the device id is then read from the reply's closing word.
    QTest::newRow("two words, 12 bytes") << dataReply(0x1E, {0x1083, 0x1083}) << found << "1.2.3" << "1.2.3" << 0x1E82;
    QTest::newRow("a fourth word is more") << dataReply(0x1E, {0xF000, 0x0001, 0x0301, 0x7777}) << found << "15.0.0"
                                           << "0.0.1" << 0x301;
    QTest::newRow("refused") << hex("A0") << BootloaderLink::Outcome::Refused << "0.0.0" << "0.0.0" << 0;
    QTest::newRow("an answer code of another command") << hex("90") << BootloaderLink::Outcome::Unreadable << "0.0.0"
                                                       << "0.0.0" << 0;
}

void BootloaderLinkTest::versionReply()
{
    QFETCH(QByteArray, reply);
    QFETCH(BootloaderLink::Outcome, outcome);
    QFETCH(QString, bootloader);
    QFETCH(QString, firmware);
    QFETCH(int, device);
    ScriptedLine scripted;
    BootloaderLink& link = scripted.link;
    auto far = scripted.answerNext(8, {reply});
    QCOMPARE(link.version(), outcome);
    QCOMPARE(far.get(), hex("801E000000007FE1"));
    const auto text = [](BootloaderVersion v) { return QStringLiteral("%1.%2.%3").arg(v.major).arg(v.minor).arg(v.patch); };
    QCOMPARE(text(link.bootloaderVersion()), bootloader);
    QCOMPARE(text(link.firmwareVersion()), firmware);
    QCOMPARE(int(link.deviceId()), device);
}

void BootloaderLinkTest::echoOfARequest_data()
{
    QTest::addColumn<int>("echoed");
    QTest::addColumn<int>("expected");

    QTest::newRow("whole echo") << 40 << 0x90;
    QTest::newRow("half the echo") << 20 << 0;
    QTest::newRow("no echo") << 0 << 0;
}

void BootloaderLinkTest::echoOfARequest()
{
    QFETCH(int, echoed);
    QFETCH(int, expected);
    ScriptedLine scripted;
    BootloaderLink& link = scripted.link;
    link.setEcho(true);
    const QByteArray data = pattern(32, 3);
    const QByteArray request = toBytes(BootloaderLink::requestBytes(BootloaderLink::request(CommandWrite, 0x100, 16, fromBytes(data))));
    QCOMPARE(request.size(), 40);
    auto far = scripted.answerNext(request.size(), {request.left(echoed) + (echoed == request.size() ? hex("90") : QByteArray())});
    QCOMPARE(link.write(0x100, fromBytes(data)) == BootloaderLink::Outcome::Accepted ? 0x90 : 0, expected);
    QCOMPARE(far.get(), request);
}

void BootloaderLinkTest::lateEchoIsNoAnswer()
{
    // The answers' time passes only when the test says so.
    const auto clock = std::make_shared<ManualLinkClock>();
    ScriptedLine scripted(57600, clock);
    BootloaderLink& link = scripted.link;
    link.setEcho(true);
    // The echo of a version request is 0x80 and n = 0 with a closing word
    // that makes its bytes XOR to 0: a whole data reply.
    auto unanswered = std::async(std::launch::async, [&] { return link.version(); });
    const QByteArray request = scripted.line.readFar(8, kLong);
    QCOMPARE(request, hex("801E000000007FE1"));
    // The link reads the clock for its deadline only once the request is out,
    // maybe after the test has read it: the clock moves on until the call gives up.
    while (unanswered.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready)
        clock->advanceMs(1000);
    QCOMPARE(unanswered.get(), BootloaderLink::Outcome::NoAnswer);
    scripted.line.writeFar(request);

    auto done = std::async(std::launch::async, [&] { return link.version(); });
    QCOMPARE(scripted.line.readFar(8, kLong), request);
    scripted.line.writeFar(request + dataReply(0x1E, {0x1083, 0x1083, 0x0300}));
    QCOMPARE(done.get(), BootloaderLink::Outcome::Accepted);
    QCOMPARE(link.deviceId(), uint16_t(0x300));

    // The late echo may come only once the request is sent again: it passes for the
    // new request's echo, and that echo, following it, is no answer either.
    auto unansweredAgain = std::async(std::launch::async, [&] { return link.version(); });
    QCOMPARE(scripted.line.readFar(8, kLong), request);
    while (unansweredAgain.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready)
        clock->advanceMs(1000);
    QCOMPARE(unansweredAgain.get(), BootloaderLink::Outcome::NoAnswer);
    auto late = std::async(std::launch::async, [&] { return link.version(); });
    QCOMPARE(scripted.line.readFar(8, kLong), request);
    scripted.line.writeFar(request + request + dataReply(0x1E, {0x1083, 0x1083, 0x0301}));
    QCOMPARE(late.get(), BootloaderLink::Outcome::Accepted);
    QCOMPARE(link.deviceId(), uint16_t(0x301));
}

void BootloaderLinkTest::longBlocksAtEverySpeed_data()
{
    QTest::addColumn<uint32_t>("baud");
    QTest::addColumn<bool>("echo");

    for (const uint32_t baud : {9600u, 19200u, 57600u, 115200u}) {
        QTest::addRow("%u baud", baud) << baud << false;
        QTest::addRow("%u baud, one wire", baud) << baud << true;
    }
}

void BootloaderLinkTest::longBlocksAtEverySpeed()
{
    QFETCH(uint32_t, baud);
    QFETCH(bool, echo);
    FakeBootloader board;
    QVERIFY(board.isValid());
    board.setEcho(echo);
    // The board always answers: its answers are awaited, never timed out.
    BootloaderLink link(FakeBootloader::defaultEraseGuard, std::make_shared<ManualLinkClock>());
    link.setEcho(echo);
    QVERIFY(link.open(board.portPath().toStdString(), baud));

    // A full block is a 520-byte request and a 520-byte reply: longer than
    // one read time-out below 57600 baud, and than the echo's first reads.
    const QByteArray block = pattern(512, int(baud % 97));
    QCOMPARE(link.write(0x3100, fromBytes(block)), BootloaderLink::Outcome::Accepted);
    QCOMPARE(board.memory(0x3100, 512).toHex(), block.toHex());
    QCOMPARE(toBytes(link.read(0x3100, 512).bytes).toHex(), block.toHex());
    QCOMPARE(board.requests().size(), size_t(2));
}

void BootloaderLinkTest::boardOperations()
{
    FakeBootloader board;
    QVERIFY(board.isValid());
    board.setDevice(0x0301);
    board.setVersions(FakeBootloader::versionWord(2, 5, 1), FakeBootloader::versionWord(1, 9, 12));
    board.fillMemory(0x4000, hex("0011"));
    BootloaderLink link(0x1234);
    QVERIFY(link.open(board.portPath().toStdString(), 115200));

    QCOMPARE(link.version(), BootloaderLink::Outcome::Accepted);
    QCOMPARE(link.deviceId(), uint16_t(0x301));
    QCOMPARE(link.bootloaderVersion().minor, uint8_t(5));
    QCOMPARE(link.firmwareVersion().patch, uint8_t(12));

    const auto notBlank = link.blankCheck(0x4000, 2);
    QCOMPARE(notBlank.outcome, BootloaderLink::Outcome::Accepted);
    QVERIFY(!notBlank.blank);
    // The board wants another guard: no erase.
    QCOMPARE(link.erase(), BootloaderLink::Outcome::Refused);
    QCOMPARE(board.memory(0x4000, 2), hex("0011"));
    board.setEraseGuard(0x1234);
    QCOMPARE(link.erase(), BootloaderLink::Outcome::Accepted);
    QCOMPARE(board.memory(0x4000, 2), hex("FFFF"));
    const auto blank = link.blankCheck(0x4000, 2);
    QCOMPARE(blank.outcome, BootloaderLink::Outcome::Accepted);
    QVERIFY(blank.blank);

    // An odd block is completed with 0xFF; the read gives whole words.
    QCOMPARE(link.write(0x4000, fromBytes(hex("C0FFEE"))), BootloaderLink::Outcome::Accepted);
    QCOMPARE(toBytes(link.read(0x4000, 3).bytes).toHex(), QByteArray("c0ffeeff"));
    board.flipReadBack(0x4001);
    QCOMPARE(toBytes(link.read(0x4000, 2).bytes).toHex(), QByteArray("c0fe"));

    // A board that will not check or give a block says so: a refusal, not silence.
    for (const uint8_t command : {CommandBlankCheck, CommandRead}) {
        board.refuse(command);
        QCOMPARE(link.blankCheck(0x4000, 2).outcome,
                 command == CommandBlankCheck ? BootloaderLink::Outcome::Refused : BootloaderLink::Outcome::Accepted);
        const BootloaderLink::ReadBack read = link.read(0x4000, 2);
        QCOMPARE(read.outcome, command == CommandRead ? BootloaderLink::Outcome::Refused : BootloaderLink::Outcome::Accepted);
        QCOMPARE(read.bytes.empty(), command == CommandRead);
    }

    // Stray bytes before an answer make it unreadable; the next request is answered again.
    board.sendStrayBytes(hex("5513"));
    QCOMPARE(link.version(), BootloaderLink::Outcome::Unreadable);
    QCOMPARE(link.version(), BootloaderLink::Outcome::Accepted);
    // A stray acceptance before the board's refusal of an erase, the two
    // bytes paced as the line sends them: no erase passes for done, and the
    // refusal is not read as the blank check's answer.
    board.fillMemory(0x4000, hex("00"));
    board.setEraseGuard(0x4321);
    board.sendStrayBytes(hex("90"), CommandErase);
    QCOMPARE(link.erase(), BootloaderLink::Outcome::Unreadable);
    const auto stillWritten = link.blankCheck(0x4000, 2);
    QCOMPARE(stillWritten.outcome, BootloaderLink::Outcome::Accepted);
    QVERIFY(!stillWritten.blank);
    link.reset();
    QCOMPARE(board.requests(CommandReset).size(), size_t(1));
    for (const auto& request : board.requests())
        QVERIFY(request.checkOk);
}

void BootloaderLinkTest::silenceAndCancel()
{
    FakeBootloader board;
    QVERIFY(board.isValid());
    BootloaderLink link(kGuard);
    QVERIFY(link.open(board.portPath().toStdString(), 57600));
    board.setAnswering(false);
    QCOMPARE(link.version(), BootloaderLink::Outcome::NoAnswer);
    QCOMPARE(link.blankCheck(0, 2).outcome, BootloaderLink::Outcome::NoAnswer);
    const BootloaderLink::ReadBack read = link.read(0, 2);
    QCOMPARE(read.outcome, BootloaderLink::Outcome::NoAnswer);
    QVERIFY(read.bytes.empty());
    QTRY_COMPARE_WITH_TIMEOUT(board.requests().size(), size_t(3), kLong);

    // A cancel ends the waiting transaction and every later one, until the port opens again.
    auto waiting = std::async(std::launch::async, [&] { return link.erase(); });
    QTRY_COMPARE_WITH_TIMEOUT(board.requests().size(), size_t(4), kLong);
    link.cancel();
    QCOMPARE(waiting.wait_for(std::chrono::milliseconds(kLong)), std::future_status::ready);
    QCOMPARE(waiting.get(), BootloaderLink::Outcome::NoAnswer);
    board.setAnswering(true);
    QCOMPARE(link.version(), BootloaderLink::Outcome::NoAnswer);
    QTest::qWait(50);
    QCOMPARE(board.requests().size(), size_t(4));
    QVERIFY(link.open(board.portPath().toStdString(), 57600));
    QCOMPARE(link.version(), BootloaderLink::Outcome::Accepted);
}

VELMORA_TEST_GUILESS_MAIN(BootloaderLinkTest)
#include "tst_bootloader_link.moc"
