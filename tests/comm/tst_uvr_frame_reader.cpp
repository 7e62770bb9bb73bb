/*
 * Checks the reader of "<name|length>payload" frames. Each stream is fed in pieces of a given
 * size, complete frames go to a callback, and the bytes still held afterwards are compared. The
 * cases show the reader skipping noise and broken headers up to the next '<', waiting on an
 * incomplete header or payload within set limits, and dropping payloads over 2040 bytes. The last
 * cases check that encodeUvrFrame writes frames the reader reads back and refuses any frame over
 * 2048 bytes.
 */
#include "comm/UvrFrameReader.h"
#include "tests/support/TestMain.h"

#include <QtTest>

#include <string>
#include <vector>

namespace {

// Parallel vectors, so index i pairs a frame's name with its payload.
struct Received {
    std::vector<std::string> names;
    std::vector<std::string> payloads;
};

// Feeds the stream in pieces of the given size, as a socket delivers it.
Received readInPieces(const std::string& stream, std::size_t pieceSize, UvrFrameReader& reader)
{
    Received got;
    // The position advances by the count append reports as taken. Frames are extracted after every
    // append, and any bytes not taken are offered again on the next pass.
    for (std::size_t pos = 0; pos < stream.size();) {
        const std::size_t piece = std::min(pieceSize, stream.size() - pos);
        pos += reader.append(stream.data() + pos, piece);
        // The views are copied into owned strings before the next append.
        reader.extractFrames([&got](std::string_view name, std::string_view payload) {
            got.names.emplace_back(name);
            got.payloads.emplace_back(payload);
        });
    }
    return got;
}

QStringList toList(const std::vector<std::string>& items)
{
    QStringList list;
    for (const auto& item : items)
        list << QString::fromStdString(item);
    return list;
}

} // namespace

class TestUvrFrameReader : public QObject {
    Q_OBJECT
private slots:
    void resynchronises_data();
    void resynchronises();
    void encodesWhatItReads();
    void refusesOversizeFrames();
};

void TestUvrFrameReader::resynchronises_data()
{
    QTest::addColumn<QByteArray>("stream");
    QTest::addColumn<int>("pieceSize");
    QTest::addColumn<QStringList>("payloads");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<int>("heldAfter");

    // Larger than any stream fed whole here, so the whole stream arrives in a single append.
    const int whole = 4096;
    QTest::newRow("leading noise") << QByteArray("xx<a|3>abc") << whole << QStringList{"abc"} << QStringList{"a"} << 0;
    // Nothing is emitted, and all seven bytes stay held until the payload completes.
    QTest::newRow("payload incomplete waits") << QByteArray("<a|3>ab") << whole << QStringList{} << QStringList{} << 7;
    QTest::newRow("split across reads") << QByteArray("<node|5>hello<n2|2>ok") << 1 << QStringList{"hello", "ok"}
                                        << QStringList{"node", "n2"} << 0;
    // Digits before the junk are taken as the length, so "12x" reads as 12.
    QTest::newRow("length with trailing junk") << QByteArray("<a|12x>abcdefghijkl") << whole
                                               << QStringList{"abcdefghijkl"} << QStringList{"a"} << 0;
    // A length with no digits drops that header, and reading resumes at the next '<'.
    QTest::newRow("length without digits") << QByteArray("<a|>abc<b|2>ok") << whole << QStringList{"ok"}
                                           << QStringList{"b"} << 0;
    QTest::newRow("length beyond 64 bits") << QByteArray("<a|99999999999999999999>x<b|1>y") << whole
                                           << QStringList{"y"} << QStringList{"b"} << 0;
    QTest::newRow("empty payload and name") << QByteArray("<|0>") << whole << QStringList{""} << QStringList{""} << 0;
    // A '<' followed by 63 bytes without a '|' (64 in all) is given up. With one byte fewer, as in
    // the next row, it still waits.
    QTest::newRow("64 bytes without bar") << (QByteArray("<") + QByteArray(63, 'n') + "<b|1>y") << 64
                                          << QStringList{"y"} << QStringList{"b"} << 0;
    QTest::newRow("63 bytes without bar waits") << (QByteArray("<") + QByteArray(62, 'n')) << whole << QStringList{}
                                                << QStringList{} << 63;
    // "<a|" plus 15 digits is 18 bytes without a '>', which is given up. With 14 digits (17 bytes)
    // it still waits.
    QTest::newRow("16 bytes without close") << (QByteArray("<a|") + QByteArray(15, '1') + "<b|1>y") << 18
                                            << QStringList{"y"} << QStringList{"b"} << 0;
    QTest::newRow("15 bytes without close waits") << (QByteArray("<a|") + QByteArray(14, '1')) << whole
                                                  << QStringList{} << QStringList{} << 17;
    // The length is over the limit, so that payload is skipped as noise.
    QTest::newRow("3000-byte announcement") << (QByteArray("<a|3000>") + QByteArray(3000, 'p') + "<b|2>ok") << 100
                                            << QStringList{"ok"} << QStringList{"b"} << 0;
    QTest::newRow("largest frame") << (QByteArray("<a|2040>") + QByteArray(2040, 'p')) << 300
                                   << QStringList{QString(2040, 'p')} << QStringList{"a"} << 0;
    // Refused even though all 2041 bytes have arrived.
    QTest::newRow("one byte too large") << (QByteArray("<a|2041>") + QByteArray(2041, 'p') + "<b|2>ok") << whole
                                        << QStringList{"ok"} << QStringList{"b"} << 0;
    // The first '<' starts the header, and a second '<' before the bar becomes part of the name.
    QTest::newRow("name with angle bracket") << QByteArray("<<a|1>z") << whole << QStringList{"z"}
                                             << QStringList{"<a"} << 0;
    // A header that fills the whole buffer can never complete; it must not stall the stream.
    QTest::newRow("header filling the buffer")
        << (QByteArray("<") + QByteArray(2038, 'n') + "|" + QByteArray(8, '1') + "<b|2>ok") << whole
        << QStringList{"ok"} << QStringList{"b"} << 0;
}

void TestUvrFrameReader::resynchronises()
{
    QFETCH(QByteArray, stream);
    QFETCH(int, pieceSize);
    UvrFrameReader reader;
    const Received got = readInPieces(stream.toStdString(), std::size_t(pieceSize), reader);
    QTEST(toList(got.payloads), "payloads");
    QTEST(toList(got.names), "names");
    QTEST(int(reader.heldBytes()), "heldAfter");
}

void TestUvrFrameReader::encodesWhatItReads()
{
    const std::string payload = "COMM_BUS:\x01____2#WCom01/?\x02" "Flow?\x03" "C858";
    const std::string frame = encodeUvrFrame("Velmora", payload);
    // The length counts every payload byte, control characters included: 35 here.
    QCOMPARE(frame.substr(0, 12), std::string("<Velmora|35>"));
    UvrFrameReader reader;
    const Received got = readInPieces(frame + frame, 7, reader);
    QCOMPARE(got.payloads, (std::vector<std::string>{payload, payload}));
    QCOMPARE(got.names, (std::vector<std::string>{"Velmora", "Velmora"}));
}

void TestUvrFrameReader::refusesOversizeFrames()
{
    // "<a|2040>" is 8 bytes, so a 2040-byte payload makes a 2048-byte frame. One byte more, or a
    // longer name, gives an empty string.
    QCOMPARE(encodeUvrFrame("a", std::string(2040, 'p')).size(), std::size_t(2048));
    QVERIFY(encodeUvrFrame("a", std::string(2041, 'p')).empty());
    QVERIFY(encodeUvrFrame(std::string(2042, 'n'), "xyz").empty());
}

VELMORA_TEST_GUILESS_MAIN(TestUvrFrameReader)
#include "tst_uvr_frame_reader.moc"
