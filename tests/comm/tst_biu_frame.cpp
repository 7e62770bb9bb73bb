/*
 * Unit tests for building, checking and parsing BIU frames and for reading the identity answers,
 * unit names and unit versions. Built frames are compared as spaced upper-case hex. Incoming
 * streams are fed to one BiuFrameParser a byte at a time through feedBiuParser. For each feed that
 * reports a whole frame, the test records the parser's current frame and the stream index of the
 * byte that finished it. The expected check bytes are the XOR of the bytes before them, for
 * example 4E^46^00^00 = 08.
 */
#include "comm/BiuDevices.h"
#include "comm/BiuFrame.h"
#include "comm/BiuFrameParser.h"
#include "tests/support/TestMain.h"

#include <QtTest>

namespace {

// Turns hex text into raw bytes, so a case can write "0132" for the two bytes 01 32.
std::string bytes(const QByteArray& hex)
{
    return QByteArray::fromHex(hex).toStdString();
}

// Spaced upper-case hex, the form used for every expected frame below.
QByteArray hexOf(const std::string& frame)
{
    return QByteArray::fromStdString(frame).toHex(' ').toUpper();
}

struct ParseResult {
    QList<QByteArray> frames;   // completed frames, in hex
    QList<int> completedAt;     // index of the byte that completed each
};

// Reads parser.frame right after the feed that reports completion, because the next frame's start
// byte replaces it.
ParseResult parseAll(BiuFrameParser& parser, const std::string& stream)
{
    ParseResult result;
    for (size_t i = 0; i < stream.size(); ++i) {
        if (feedBiuParser(parser, uint8_t(stream[i]))) {
            result.frames << hexOf(parser.frame);
            result.completedAt << int(i);
        }
    }
    return result;
}

} // namespace

class BiuFrameTest : public QObject {
    Q_OBJECT
private slots:
    void buildsFrames_data();
    void buildsFrames();
    void refusesPayloadsTheLengthCannotHold_data();
    void refusesPayloadsTheLengthCannotHold();
    void tunnelFrameCarriesTwoLengthBytes();
    void parsesStreams_data();
    void parsesStreams();
    void frameStaysUntilNextStart();
    void asksForTheRestOfAFrame();
    void decodesIdentityVersions();
    void readsIdentityAnswers_data();
    void readsIdentityAnswers();
    void namesUnits_data();
    void namesUnits();
    void findsUnitVersions();
    void registersMessageType();
};

void BiuFrameTest::buildsFrames_data()
{
    QTest::addColumn<QByteArray>("frame");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("identity request to the interface block") << hexOf(buildBiuRequest(0x4E, 0x00)) << QByteArray("4E 46 00 00 08");
    QTest::newRow("counter request to the depth unit") << hexOf(buildBiuRequest(0x4D, 0x25)) << QByteArray("4D 46 25 00 2E");
    // Normal frames are destination, 46, command, one length byte, payload and check byte: here
    // length 02 for the payload 01 32, and 4E^46^1F^02^01^32 = 26.
    QTest::newRow("sampler configuration") << hexOf(buildBiuFrame(0x4E, 0x1F, bytes("0132"))) << QByteArray("4E 46 1F 02 01 32 26");
    // Command B3 takes a two-byte length, low byte first, that counts the payload plus one: one
    // payload byte gives 02 00.
    QTest::newRow("tunnel with one byte") << hexOf(buildBiuFrame(0x4E, 0xB3, bytes("AA"))) << QByteArray("4E 46 B3 02 00 AA 13");
}

void BiuFrameTest::buildsFrames()
{
    QFETCH(QByteArray, frame);
    QFETCH(QByteArray, expected);
    QCOMPARE(frame, expected);
}

void BiuFrameTest::refusesPayloadsTheLengthCannotHold_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<int>("payloadSize");
    QTest::addColumn<int>("frameSize"); // 0: refused
    // A normal frame adds 5 bytes to its payload, so 255 + 5 = 260. A refused payload yields an
    // empty frame.
    QTest::newRow("255 bytes fit one length byte") << 0xA0 << 255 << 260;
    QTest::newRow("256 bytes would wrap the length byte") << 0xA0 << 256 << 0;
    QTest::newRow("300 bytes to the display") << 0x06 << 300 << 0;
    // The largest tunnel length is 65534 + 1 = 65535, and the frame adds 6 bytes: 65540. One more
    // payload byte would need a length of 65536.
    QTest::newRow("tunnel up to 65534 bytes") << 0xB3 << 65534 << 65540;
    QTest::newRow("tunnel of 65535 bytes would wrap") << 0xB3 << 65535 << 0;
}

void BiuFrameTest::refusesPayloadsTheLengthCannotHold()
{
    QFETCH(int, command);
    QFETCH(int, payloadSize);
    QFETCH(int, frameSize);
    const std::string frame = buildBiuFrame(0x4E, uint8_t(command), std::string(size_t(payloadSize), '\x5A'));
    QCOMPARE(int(frame.size()), frameSize);
}

void BiuFrameTest::tunnelFrameCarriesTwoLengthBytes()
{
    std::string payload;
    for (int i = 0; i < 300; ++i)
        payload += char(i * 7);
    const std::string frame = buildBiuFrame(0x4E, 0xB3, payload);
    QCOMPARE(frame.size(), size_t(306));
    // 300 payload bytes plus the high length byte give 301 = 0x012D, written as 2D 01.
    QCOMPARE(hexOf(frame.substr(0, 5)), QByteArray("4E 46 B3 2D 01"));
    QCOMPARE(frame.substr(5, 300), payload);
    // The XOR over a whole frame, check byte included, comes to zero.
    QCOMPARE(biuChecksum(frame), uint8_t(0));
    QCOMPARE(biuPayloadLength(frame), size_t(301));
}

void BiuFrameTest::parsesStreams_data()
{
    QTest::addColumn<QByteArray>("stream");
    QTest::addColumn<QList<QByteArray>>("frames");
    QTest::addColumn<QList<int>>("completedAt");
    QTest::addColumn<QByteArray>("logLine");

    // Answers start with an FF sync byte. The frame kept begins at C6, and index 5 is its check
    // byte.
    QTest::newRow("one frame") << QByteArray("FFC64E000088") << QList<QByteArray>{"C6 4E 00 00 88"} << QList<int>{5} << QByteArray();
    QTest::newRow("unit 0x01 never answers") << QByteArray("FFC601000037") << QList<QByteArray>{} << QList<int>{} << QByteArray();
    // A C6 only counts as a frame start right after an FF, so the C6 at index 1 is skipped.
    QTest::newRow("noise before the sync") << QByteArray("00C6FF12FFC64E000088") << QList<QByteArray>{"C6 4E 00 00 88"} << QList<int>{9} << QByteArray();
    QTest::newRow("FF FF C6 synchronises") << QByteArray("FFFFC64E000088") << QList<QByteArray>{"C6 4E 00 00 88"} << QList<int>{6} << QByteArray();
    // Inside a frame the length decides where it ends: C6 40 06 has length 04, so FF C6 4D are
    // payload and F0 is the check byte.
    QTest::newRow("sync pair inside a frame is payload")
        << QByteArray("FFC640060400FFC64D" "F0") << QList<QByteArray>{"C6 40 06 04 00 FF C6 4D F0"} << QList<int>{9} << QByteArray();
    // The second C6 frame, at indices 6 to 10, has no FF before it and is dropped. The third frame
    // ends at index 16.
    QTest::newRow("each frame needs its own sync")
        << QByteArray("FFC64E000088" "C64E000088" "FFC64D00008B") << QList<QByteArray>{"C6 4E 00 00 88", "C6 4D 00 00 8B"}
        << QList<int>{5, 16} << QByteArray();
    QTest::newRow("bad check byte") << QByteArray("FFC64E000089") << QList<QByteArray>{} << QList<int>{} << QByteArray("BAD CRC [01]");
    // FC 03 read low byte first is 1020. 1019 is still taken.
    QTest::newRow("tunnel length 1020 is refused")
        << QByteArray("FFC64EB3FC03") << QList<QByteArray>{} << QList<int>{} << QByteArray("BAD MSG SIZE [1020]");
    QTest::newRow("resyncs after a refused length")
        << QByteArray("FFC64EB3FC03" "FFC64E000088") << QList<QByteArray>{"C6 4E 00 00 88"} << QList<int>{11}
        << QByteArray("BAD MSG SIZE [1020]");
    // The frame ends at index 1024: FF, then C6 4E B3 FB 03, then 1018 zero bytes, then the check
    // byte C3.
    QTest::newRow("tunnel length 1019 is taken")
        << QByteArray("FFC64EB3FB03") + QByteArray(1018 * 2, '0') + "C3"
        << QList<QByteArray>{hexOf(bytes("C64EB3FB03") + std::string(1018, '\0') + bytes("C3"))} << QList<int>{1024} << QByteArray();
}

void BiuFrameTest::parsesStreams()
{
    QFETCH(QByteArray, stream);
    QFETCH(QList<QByteArray>, frames);
    QFETCH(QList<int>, completedAt);
    QFETCH(QByteArray, logLine);
    // ignoreMessage makes the case fail if the critical log line does not appear, and stops it
    // reaching the output if it does.
    if (!logLine.isEmpty())
        QTest::ignoreMessage(QtCriticalMsg, logLine.constData());
    BiuFrameParser parser;
    const ParseResult result = parseAll(parser, bytes(stream));
    QCOMPARE(result.frames, frames);
    QCOMPARE(result.completedAt, completedAt);
}

// The completed frame stays readable while bytes without a sync go by. A new FF C6 start then
// begins a fresh frame in parser.frame.
void BiuFrameTest::frameStaysUntilNextStart()
{
    BiuFrameParser parser;
    QCOMPARE(parseAll(parser, bytes("FFC64E000088" "0102")).frames.size(), 1);
    QCOMPARE(hexOf(parser.frame), QByteArray("C6 4E 00 00 88"));
    parseAll(parser, bytes("FFC64D"));
    QCOMPARE(hexOf(parser.frame), QByteArray("C6 4D"));
}

void BiuFrameTest::asksForTheRestOfAFrame()
{
    BiuFrameParser parser;
    // Before any byte arrives the parser asks for a chunk big enough to hold a frame's first
    // bytes.
    QCOMPARE(biuBytesWanted(parser), size_t(9));
    parseAll(parser, bytes("FFC64E1F0A"));
    QCOMPARE(biuBytesWanted(parser), size_t(9)); // a frame's first 5 bytes come in one go
    parseAll(parser, bytes("01"));
    // The length 0A counts payload bytes: after the one payload byte 01, 9 are left plus the check
    // byte.
    QCOMPARE(biuBytesWanted(parser), size_t(10)); // 9 payload bytes and the check byte
    parseAll(parser, bytes("02030405"));
    // Four more payload bytes leave 5 payload bytes and the check byte.
    QCOMPARE(biuBytesWanted(parser), size_t(6));

    BiuFrameParser tunnel;
    parseAll(tunnel, bytes("FFC64EB32D01"));
    QCOMPARE(biuBytesWanted(tunnel), size_t(301)); // the tunnel's length counts its high byte
}

void BiuFrameTest::decodesIdentityVersions()
{
    // The length 0B covers three 3-byte groups and two more bytes. The second group is read as the
    // hardware version and the third as the software version.
    const std::string answer = bytes("C64E000B" "AABBCC" "02030A" "010200" "3132" "00");
    const BiuVersion version = decodeBiuVersion(answer);
    QCOMPARE(version.hardware, 0x02030Au);
    QCOMPARE(version.software, 0x010200u);
    // Each byte of the 24-bit value becomes one decimal field, highest byte first.
    QCOMPARE(biuVersionText(version.hardware), QStringLiteral("2.3.10"));
    QCOMPARE(biuVersionText(0xFFFFFF), QStringLiteral("255.255.255"));
}

void BiuFrameTest::readsIdentityAnswers_data()
{
    // The check byte is added in the test, so each row lists only the bytes it covers.
    QTest::addColumn<QByteArray>("frame");   // hex, without its check byte
    QTest::addColumn<bool>("read");
    QTest::addColumn<bool>("toolBus");
    QTest::addColumn<int>("serial");         // -1: none
    QTest::newRow("whole answer") << QByteArray("C64E000B" "008000" "030100" "02030A" "0700") << true << true << 7;
    // This row differs from the first only in the first group, 00 7F 00 instead of 00 80 00, and
    // in its serial. The serial is read low byte first: 34 12 gives 0x1234.
    QTest::newRow("no tool bus") << QByteArray("C64E000B" "007F00" "030100" "02030A" "3412") << true << false << 0x1234;
    QTest::newRow("versions only") << QByteArray("C64E0009" "008000" "030100" "02030A") << true << true << -1;
    // A single byte cannot hold the serial, so none is reported, but the versions are still read.
    QTest::newRow("half a serial") << QByteArray("C64E000A" "008000" "030100" "02030A" "07") << true << true << -1;
    // Two bytes are cut from the hardware group, so no identity is returned.
    QTest::newRow("versions cut") << QByteArray("C64E0008" "008000" "030100" "02030A").chopped(2) << false << false << -1;
    // Only command 00 is read as an identity answer, so command 05 returns none.
    QTest::newRow("another command") << QByteArray("C64E050B" "008000" "030100" "02030A" "0700") << false << false << -1;
}

void BiuFrameTest::readsIdentityAnswers()
{
    QFETCH(QByteArray, frame);
    QFETCH(bool, read);
    QFETCH(bool, toolBus);
    QFETCH(int, serial);
    std::string bytes = QByteArray::fromHex(frame).toStdString();
    bytes += char(biuChecksum(bytes));
    const std::optional<BiuIdentity> identity = readBiuIdentity(bytes);
    QCOMPARE(identity.has_value(), read);
    if (!read)
        return;
    QCOMPARE(identity->unit, kBiuInterfaceBlock);
    QCOMPARE(identity->version, (BiuVersion{0x030100, 0x02030A}));
    QCOMPARE(identity->toolBus, toolBus);
    QCOMPARE(identity->serial ? int(*identity->serial) : -1, serial);
}

void BiuFrameTest::namesUnits_data()
{
    QTest::addColumn<int>("address");
    QTest::addColumn<QString>("shortName");
    QTest::addColumn<QString>("longName");
    QTest::newRow("interface block") << 0x4E << "PSB" << "Interface block";
    QTest::newRow("directional probe") << 0x01 << "DP" << "Directional Probe";
    QTest::newRow("remote display") << 0x40 << "RDP" << "Remote Display Processor";
    QTest::newRow("depth logging") << 0x4D << "ICC" << "Depth Logging";
    // 0x46 is the source address placed in every frame the PC builds.
    QTest::newRow("the PC") << 0x46 << "PC" << "Personal Computer";
    QTest::newRow("unknown") << 0x7F << "UNK" << "Unknown device";
    QTest::newRow("address 0 is unknown too") << 0x00 << "UNK" << "Unknown device";
}

void BiuFrameTest::namesUnits()
{
    QFETCH(int, address);
    QFETCH(QString, shortName);
    QFETCH(QString, longName);
    QCOMPARE(biuDeviceName(uint8_t(address), true), shortName);
    QCOMPARE(biuDeviceName(uint8_t(address), false), longName);
}

void BiuFrameTest::findsUnitVersions()
{
    // The map is keyed by unit address. Each lookup returns the versions stored for its own
    // address, and nothing when that address has no entry.
    const BiuDeviceMap devices{{0x4E, {0x010000, 0x020304}}, {0x4D, {0x000100, 0x010200}}};
    QCOMPARE(psbVersion(devices), std::optional(BiuVersion{0x010000, 0x020304}));
    QCOMPARE(iccVersion(devices), std::optional(BiuVersion{0x000100, 0x010200}));
    QVERIFY(!dpVersion(devices));
    QVERIFY(!rdpVersion(devices));
}

void BiuFrameTest::registersMessageType()
{
    // After registration the type can also be found by its name, as the queued signal connections
    // of the link need.
    registerZezozeMessageType();
    const QMetaType type = QMetaType::fromName("ZezozeMessage");
    QVERIFY(type.isValid());
    QCOMPARE(type, QMetaType::fromType<ZezozeMessage>());
}

VELMORA_TEST_GUILESS_MAIN(BiuFrameTest)
#include "tst_biu_frame.moc"
