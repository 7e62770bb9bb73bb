/*
 * Checks the QMix frame layer: the qmixCrc16 checksum, encodeQMixFrame, QMixFrameParser used both
 * on a whole buffer and byte by byte, the error texts, and the id and address matching helpers. A
 * frame is a start byte, the address, STX, the text, ETX and four upper-case hex checksum digits.
 * With binary allowed, a DLE in the text adds DLE escapes. The parse tests check that feeding the
 * same bytes one at a time reaches the same error and text as parse. Raw mode, chosen through
 * reset or parse, changes how an ETX inside the payload and a checksum mismatch are treated.
 */
#include "comm/QMixFrame.h"

#include "tests/support/TestMain.h"
#include "tests/support/TestPrinters.h"

#include <QtTest>

#include <string>

using namespace std::string_literals;

namespace {

// Frames written out byte by byte; checksums computed apart from the code under test.
const std::string kFlowFrame = "\x01____2#WCom01/?\x02" "Flow?\x03" "C858"s;

// Resets the parser into the given mode, feeds bytes until feed reports a finished frame, and
// returns the untouched bytes that follow it, so a second frame in the same buffer can be fed
// later.
std::string feedOneByOne(QMixFrameParser& parser, const std::string& bytes, bool raw)
{
    parser.reset(raw);
    std::string afterFrame;
    bool done = false;
    for (char c : bytes) {
        if (done)
            afterFrame += c;
        else
            done = parser.feed(static_cast<unsigned char>(c));
    }
    return afterFrame;
}

} // namespace

class TestQMixFrame : public QObject {
    Q_OBJECT
private slots:
    void crcCheckValue()
    {
        // The nine-digit string pins down the checksum itself; an empty input must give 0.
        QCOMPARE(qmixCrc16("123456789"), std::uint16_t(0xBB3D));
        QCOMPARE(qmixCrc16(""), std::uint16_t(0));
    }

    void encode_data()
    {
        QTest::addColumn<std::string>("address");
        QTest::addColumn<std::string>("text");
        QTest::addColumn<bool>("allowBinary");
        QTest::addColumn<std::string>("frame");

        // allowBinary only matters when the text holds a DLE.
        QTest::newRow("request") << "____2#WCom01/?"s << "Flow?"s << true << kFlowFrame;
        QTest::newRow("empty text, crc of address alone")
            << "WCom01MWDx20"s << ""s << true << "\x01WCom01MWDx20\x02\x03" "C974"s;
        // In binary form, STX and ETX are each preceded by a DLE and the DLE in the text is
        // doubled.
        QTest::newRow("only DLE goes binary, doubled")
            << "AB"s << "\x10"s << true
            << "\x01" "AB\x10\x02\x10\x10\x10\x03"s + "0000";
        // Bytes above 0x7F do not switch the frame to binary form.
        QTest::newRow("high bytes stay text form")
            << "AB"s << "\x80\xff"s << true << "\x01" "AB\x02\x80\xff\x03"s + "0000";
        // Without binary form, control bytes are copied as they are, even an ETX inside the text.
        QTest::newRow("control byte without binary")
            << "WCom01MWDx20"s << "\x10\x03" "AB"s << false << "\x01WCom01MWDx20\x02\x10\x03" "AB\x03" "6F8F"s;
    }

    void encode()
    {
        QFETCH(std::string, address);
        QFETCH(std::string, text);
        QFETCH(bool, allowBinary);
        QFETCH(std::string, frame);
        std::string encoded = encodeQMixFrame({address, text}, allowBinary);
        // Rows whose checksum is not written out take the computed one.
        if (frame.ends_with("0000"))
            frame.replace(frame.size() - 4, 4, encoded.substr(encoded.size() - 4));
        QCOMPARE(encoded, frame);
    }

    void roundTrip_data()
    {
        QTest::addColumn<std::string>("text");
        QTest::newRow("plain") << "RxDT:30;TxDT:45"s;
        QTest::newRow("empty") << ""s;
        QTest::newRow("dle and etx") << "\x10\x03\x10\x10\x02"s;
        QTest::newRow("etx and hex digits inside") << "ab\x03" "ABCDxy"s;
        // All 256 byte values, DLE and ETX included, must survive being encoded in binary form and
        // parsed back.
        QTest::newRow("every byte") << [] {
            std::string all;
            for (int i = 0; i < 256; ++i)
                all += static_cast<char>(i);
            return all;
        }();
    }

    void roundTrip()
    {
        QFETCH(std::string, text);
        const QMixMessage message{"WCom01MWDx20/?", text};
        const std::string frame = encodeQMixFrame(message, true);

        QMixFrameParser whole;
        // The false argument selects non-raw mode.
        QVERIFY(whole.parse(frame, false));
        QCOMPARE(whole.message(), message);

        QMixFrameParser bytewise;
        feedOneByOne(bytewise, frame, false);
        // state and error are public fields; Done together with QMixFrameOk means a complete,
        // valid frame.
        QCOMPARE(bytewise.state, std::uint32_t(QMixFrameParser::Done));
        QCOMPARE(bytewise.error, int(QMixFrameOk));
        QCOMPARE(bytewise.message(), message);
    }

    void parseOutcome_data()
    {
        QTest::addColumn<std::string>("bytes");
        QTest::addColumn<bool>("raw");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("error");
        QTest::addColumn<std::string>("text");

        // error holds the numeric code named in errorTexts: 0 none, 2 text, 3 checksum character,
        // 4 checksum mismatch, 5 incomplete.
        QTest::newRow("good") << kFlowFrame << false << true << 0 << "Flow?"s;
        // Noise before the start byte, even an ETX, is skipped.
        QTest::newRow("noise before start") << "xyz\x03"s + kFlowFrame << false << true << 0 << "Flow?"s;
        QTest::newRow("empty buffer") << ""s << false << false << 5 << ""s;
        QTest::newRow("stops in header") << "\x01____2#"s << false << false << 5 << ""s;
        QTest::newRow("stops in text") << "\x01____2#WCom01/?\x02" "Fl"s << false << false << 5 << "Fl"s;
        // An ETX with no checksum digits, or with only two of the four, still parses as good.
        QTest::newRow("stops after etx") << "\x01____2#WCom01/?\x02" "Flow?\x03"s << false << true << 0 << "Flow?"s;
        QTest::newRow("two of four digits") << "\x01____2#WCom01/?\x02" "Flow?\x03" "C8"s << false << true << 0 << "Flow?"s;
        // A control byte in the header is forgiven once STX arrives; one in the text fails with
        // code 2, and the text is kept without that byte.
        QTest::newRow("control in header, forgiven at stx")
            << "\x01____2#WCom01/?\x05\x02" "Flow?\x03" "C858"s << false << true << 0 << "Flow?"s;
        QTest::newRow("control in text") << "\x01____2#WCom01/?\x02" "Fl\x05ow?\x03" "C858"s << false << false << 2 << "Flow?"s;
        // Characters outside upper-case hex give code 3 for cafe and xFFFFF but code 4 for c858
        // and x1, so the code kept depends on the bytes that follow.
        QTest::newRow("lower-case digits") << "\x01____2#WCom01/?\x02" "Flow?\x03" "cafe"s << false << false << 3 << "Flow?"s;
        QTest::newRow("lower-case digit, then upper ends with 4")
            << "\x01____2#WCom01/?\x02" "Flow?\x03" "c858"s << false << false << 4 << "Flow?"s;
        QTest::newRow("bad digit then F keeps 3")
            << "\x01____2#WCom01/?\x02" "Flow?\x03" "xFFFFF"s << false << false << 3 << "Flow?"s;
        QTest::newRow("bad digit then other ends with 4")
            << "\x01____2#WCom01/?\x02" "Flow?\x03" "x1"s << false << false << 4 << "Flow?"s;
        QTest::newRow("wrong checksum") << "\x01____2#WCom01/?\x02" "Flow?\x03" "C859"s << false << false << 4 << "Flow?"s;
        // After the first complete frame, the rest of the buffer is ignored.
        QTest::newRow("two frames, first wins")
            << kFlowFrame + "\x01WCom01MWDx20\x02\x03" "C974"s << false << true << 0 << "Flow?"s;
        // In raw mode, an ETX followed by digits ends the text, and the tail after the digits is
        // not read.
        QTest::newRow("raw: etx and digits end the text")
            << "\x01____2#WCom01/?\x02" "Flow?\x03" "C858tail"s << true << true << 0 << "Flow?"s;
        QTest::newRow("raw: mismatch fails a printable text")
            << "\x01____2#WCom01/?\x02" "Flow?\x03" "1234"s << true << false << 4 << "Flow?"s;
        // In raw mode, a checksum mismatch fails only a printable text; a text with control bytes
        // is accepted.
        QTest::newRow("raw: mismatch ignored in binary payload")
            << "\x01____2#WCom01/?\x02" "F\x7fl\x01ow\x03" "1234"s << true << true << 0 << "F\x7fl\x01ow"s;
        // Lower-case digits after an ETX do not end a raw text, so the ETX and digits join the
        // payload and the frame stays incomplete.
        QTest::newRow("raw: lower-case digits are payload")
            << "\x01____2#WCom01/?\x02" "ab\x03" "c858"s << true << false << 5 << "ab\x03" "c858"s;
    }

    void parseOutcome()
    {
        QFETCH(std::string, bytes);
        QFETCH(bool, raw);
        QFETCH(bool, ok);
        QFETCH(int, error);
        QFETCH(std::string, text);

        QMixFrameParser parser;
        QCOMPARE(parser.parse(bytes, raw), ok);
        QCOMPARE(parser.error, error);
        QCOMPARE(parser.text, text);
        QCOMPARE(parser.rawMode, raw);

        // Bytes arriving one at a time end in the same place.
        QMixFrameParser bytewise;
        feedOneByOne(bytewise, bytes, raw);
        const bool complete = bytewise.state == QMixFrameParser::Done;
        // An incomplete frame must never reach Done when fed byte by byte; a complete one must
        // carry the same code, and the text gathered so far must match either way.
        if (error == QMixFrameIncomplete)
            QVERIFY(!complete);
        else if (complete)
            QCOMPARE(bytewise.error, error);
        QCOMPARE(bytewise.text, text);
    }

    void binaryFlagComesFromHeader()
    {
        QMixFrameParser parser;
        // binary is read from the frame's header; a text with a DLE sets it, and the next plain
        // frame on the same parser clears it.
        QVERIFY(parser.parse(encodeQMixFrame({"WCom01MWDx20", "a\x10" "b"s}, true), false));
        QVERIFY(parser.binary);
        QVERIFY(parser.parse(kFlowFrame, false));
        QVERIFY(!parser.binary);
    }

    void resetStartsNextFrame()
    {
        QMixFrameParser parser;
        // With two frames back to back, the parser stops after the first and the second comes back
        // untouched.
        const std::string rest = feedOneByOne(parser, kFlowFrame + kFlowFrame, false);
        QCOMPARE(rest, kFlowFrame);
        QVERIFY(parser.feed('x')); // stays done until reset
        // feedOneByOne resets the parser first, so the leftover frame parses cleanly.
        feedOneByOne(parser, rest, false);
        QCOMPARE(parser.error, int(QMixFrameOk));
        QCOMPARE(parser.text, "Flow?"s);
    }

    void errorTexts_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << 0 << "No error";
        QTest::newRow("1") << 1 << "Invalid character in header";
        QTest::newRow("2") << 2 << "Invalid character in text";
        QTest::newRow("3") << 3 << "Invalid character in CRC";
        QTest::newRow("4") << 4 << "Checksum not match";
        QTest::newRow("5") << 5 << "Incomplete data";
        // Codes outside 0 to 5 give an empty text.
        QTest::newRow("6") << 6 << "";
        QTest::newRow("-1") << -1 << "";
    }

    void errorTexts()
    {
        QFETCH(int, code);
        QFETCH(QString, text);
        const std::string_view got = qmixFrameErrorText(code);
        // The view carries its own length, so its size is passed instead of relying on a
        // terminator.
        QCOMPARE(QString::fromLatin1(got.data(), qsizetype(got.size())), text);
    }

    void idMatching_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<bool>("matches");
        // An id is four type characters and two number characters; _ matches any type character
        // and # any number character, on either side, and case must match.
        QTest::newRow("wildcards left") << "____2#" << "rssa22" << true;
        QTest::newRow("wildcards right") << "rssa22" << "____2#" << true;
        QTest::newRow("number wildcard") << "txrx01" << "txrx##" << true;
        QTest::newRow("other number") << "txrx01" << "txrx02" << false;
        QTest::newRow("other type") << "txrx01" << "txry01" << false;
        QTest::newRow("# is no type wildcard") << "#xrx01" << "txrx01" << false;
        QTest::newRow("_ is no number wildcard") << "txrx_1" << "txrx01" << false;
        QTest::newRow("case counts") << "TXRX01" << "txrx01" << false;
        // Five characters are too short even when equal.
        QTest::newRow("too short") << "txrx0" << "txrx0" << false;
    }

    void idMatching()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(bool, matches);
        QCOMPARE(qmixIdMatches(a.toStdString(), b.toStdString()), matches);
    }

    void addressMatching()
    {
        // An address is the destination followed by the source, six characters each, with anything
        // after them treated as a suffix; each helper checks one half.
        QVERIFY(qmixDestinationMatches("MWDx20WCom01/?", "____20"));
        QVERIFY(!qmixDestinationMatches("MWDx20WCom01/?", "WCom01"));
        QVERIFY(qmixSourceMatches("WCom01MWDx20", "____2#"));
        QVERIFY(!qmixSourceMatches("WCom01MWDx20", "WCom01"));
        QVERIFY(!qmixDestinationMatches("MWDx20WCom0", "MWDx20"));
        // A five-character second half fails even against all wildcards.
        QVERIFY(!qmixSourceMatches("MWDx20WCom0", "______"));
    }

    void localMessages_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("local");
        // Per these rows, a message is local when both halves end in 01, and a suffix after twelve
        // characters is ignored.
        QTest::newRow("both 01") << "BIUx01WCom01" << true;
        QTest::newRow("with suffix") << "BIUx01WCom01/?" << true;
        QTest::newRow("tool destination") << "MWDx20WCom01" << false;
        QTest::newRow("remote source") << "BIUx01WCom02" << false;
        QTest::newRow("short") << "BIUx01WCo01" << false;
    }

    void localMessages()
    {
        QFETCH(QString, address);
        QFETCH(bool, local);
        QCOMPARE(isLocalQMixMessage({address.toStdString(), "x"}), local);
    }

    void debugOutput()
    {
        // The streaming operator quotes the address and text without escaping the quotes inside
        // the text.
        QTest::ignoreMessage(QtDebugMsg, "QMixMessage(\"MWDx20WCom01/?\", \"Flow? \"x\"\")");
        qDebug() << QMixMessage{"MWDx20WCom01/?", "Flow? \"x\""};
    }
};

VELMORA_TEST_GUILESS_MAIN(TestQMixFrame)
#include "tst_qmixframe.moc"
