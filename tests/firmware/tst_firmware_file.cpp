// Firmware files: the image and its blocks, Intel HEX, the cipher, and whole
// files written by make_firmware.py.
#include "firmware/FirmwareCipher.h"
#include "firmware/FirmwareFile.h"
#include "firmware/FirmwareImage.h"
#include "firmware/IntelHex.h"
#include "tests/support/FirmwareFiles.h"
#include "tests/support/TestMain.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <QtTest>

using namespace firmware;

namespace {

using Block = std::pair<uint64_t, QByteArray>;

// Copies the block the walk now stands on, from `image.blocks.bytes()`, into a QByteArray so it
// can be compared and printed as hex.
QByteArray blockBytes(const FirmwareImage& image)
{
    return QByteArray(reinterpret_cast<const char*>(image.blocks.bytes().data()), qsizetype(image.blocks.bytes().size()));
}

// Walks every block of the image from the start and collects each block's start address and bytes.
// The default of 512 is the largest block size the rows expect: 600 bytes at 0x3100 come back as
// 512 bytes at 0x3100 and 88 bytes at 0x3300.
std::vector<Block> allBlocks(FirmwareImage& image, uint32_t maximumSize = 512)
{
    std::vector<Block> blocks;
    // The walk goes on from where it stopped until it is reset, so without this an earlier walk on
    // the same image would hide its first blocks.
    image.blocks.reset(0);
    while (image.blocks.next(maximumSize))
        blocks.emplace_back(image.blocks.address(), blockBytes(image));
    return blocks;
}

// Hands the bytes to `FirmwareImage::store` as a span of `uint8_t` over the QByteArray's own
// storage.
void store(FirmwareImage& image, uint64_t address, const QByteArray& bytes)
{
    image.store(address, std::span(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size())));
}

QByteArray imageBytes(const FirmwareImage& image, uint64_t address, int size)
{
    QByteArray bytes;
    for (int i = 0; i < size; ++i) {
        const auto line = image.lines.find(uint32_t((address + i) / 16));
        bytes += line == image.lines.end() ? char(0xFF) : char(line->second[(address + i) % 16]);
    }
    return bytes;
}

// Wraps `parseIntelHex`, which returns the result and leaves its reason in `image.error`.
bool parseHex(FirmwareImage& image, const QByteArray& text)
{
    return parseIntelHex(image, text);
}

// One Intel HEX record with its checksum.
QByteArray record(uint16_t address, uint8_t type, const QByteArray& data)
{
    // Lays out the byte count, the big-endian address, the type and the data, then appends the
    // two's complement of their sum so all bytes add to 0 modulo 256. The count is one byte, so
    // data must stay under 256 bytes. For data 11 AA BB at 0x3100: 03+31+00+00+11+AA+BB is 0x1AA,
    // its low byte is 0xAA, and the checksum is 0x100-0xAA = 0x56, as in the lower-case row.
    QByteArray body;
    body += char(data.size());
    body += char(address >> 8);
    body += char(address & 0xFF);
    body += char(type);
    body += data;
    uint8_t sum = 0;
    for (const char byte : body)
        sum += uint8_t(byte);
    body += char(uint8_t(-sum));
    // The hex is upper-case and the line ends in CR LF; rows that need other spellings build their
    // text by hand or chop the last two characters.
    return ':' + body.toHex().toUpper() + "\r\n";
}

// Bytes cycle through 0 to 250, so a long run holds varied values, never reaches 0xFF, and a block
// that starts at the wrong offset shows.
QByteArray pattern(int size)
{
    QByteArray bytes;
    for (int i = 0; i < size; ++i)
        bytes += char(i % 251);
    return bytes;
}

} // namespace


// QtTest runs each private slot as a test; each `_data` slot fills the table of rows that its
// namesake reads with QFETCH.
class FirmwareFileTest : public QObject {
    Q_OBJECT
private slots:
    void storeSpreadsOverLines();
    void blocks_data();
    void blocks();
    void blockRepeatsUntilReset();
    void intelHex_data();
    void intelHex();
    void intelHexLogsTheLine_data();
    void intelHexLogsTheLine();
    void cipherKnownAnswer();
    void cipherPadding_data();
    void cipherPadding();
    void loadFile();
    void loadRefuses_data();
    void loadRefuses();
    void loadReportsTheLine();
    void burnRefusal_data();
    void burnRefusal();

private:
    // Runs the shared maker into a new file in the temporary directory and returns its path.
    QString makeFile(const QStringList& arguments);
    // One temporary directory for the whole run, removed when the test object goes.
    QTemporaryDir m_dir;
    // Counts the files made so far, so that each one gets its own name.
    int m_files = 0;
};

QString FirmwareFileTest::makeFile(const QStringList& arguments)
{
    // The pre-increment gives fw1.txt, fw2.txt and so on, so no data row overwrites the file of
    // another.
    const QString path = m_dir.filePath(QStringLiteral("fw%1.txt").arg(++m_files));
    QString error;
    // A maker failure is only logged; the path is returned anyway, and the load that follows then
    // fails on its own.
    if (!testsupport::makeFirmwareFile(path, arguments, &error))
        qWarning("%s", qPrintable(error));
    return path;
}

void FirmwareFileTest::storeSpreadsOverLines()
{
    FirmwareImage image;
    store(image, 0x310E, QByteArray::fromHex("0102030405"));
    QCOMPARE(image.lines.size(), size_t(2));
    QCOMPARE(imageBytes(image, 0x3100, 32),
             QByteArray(14, char(0xFF)) + QByteArray::fromHex("0102030405") + QByteArray(13, char(0xFF)));
    // The range covers whole lines with an inclusive end: 0x3100 to 0x311F for the two lines
    // above, and (0, 0) once the image is cleared.
    QCOMPARE(image.range(), (std::pair<uint64_t, uint64_t>(0x3100, 0x311F)));
    image.clear();
    QCOMPARE(image.range(), (std::pair<uint64_t, uint64_t>(0, 0)));
}

// Each row stores the given records in order and lists the blocks a 512-byte walk must give back.
// Block lengths come out even: a lone 03 is padded to 03FF.
void FirmwareFileTest::blocks_data()
{
    QTest::addColumn<std::vector<Block>>("data");
    QTest::addColumn<std::vector<Block>>("expected");

    const QByteArray ff4(4, char(0xFF));
    QTest::newRow("gaps of erased bytes end blocks")
        << std::vector<Block>{{0x3100, QByteArray::fromHex("0102")}, {0x3200, QByteArray::fromHex("03")}}
        << std::vector<Block>{{0x3100, QByteArray::fromHex("0102")}, {0x3200, QByteArray::fromHex("03FF")}};
    QTest::newRow("600 bytes: a full block and the rest")
        << std::vector<Block>{{0x3100, QByteArray(600, char(0x5A))}}
        << std::vector<Block>{{0x3100, QByteArray(512, char(0x5A))}, {0x3300, QByteArray(88, char(0x5A))}};
    // Two erased bytes before the data at 0x3102 are kept, and the block starts at the line's
    // start, 0x3100.
    QTest::newRow("a short lead-in starts at the line")
        << std::vector<Block>{{0x3102, QByteArray::fromHex("AABB")}}
        << std::vector<Block>{{0x3100, QByteArray::fromHex("FFFFAABB")}};
    // Five erased bytes before 0x3105 are not all kept: the start becomes 0x3104, the even address
    // below, and the three bytes are padded to four.
    QTest::newRow("a long lead-in is skipped, start rounded to even")
        << std::vector<Block>{{0x3105, QByteArray::fromHex("AABB")}}
        << std::vector<Block>{{0x3104, QByteArray::fromHex("FFAABB") + char(0xFF)}};
    // Three erased bytes between data stay inside one block of five bytes, padded to six; four
    // erased bytes, in the next row, end the block, and the rest starts again at 0x106.
    QTest::newRow("three erased bytes stay inside")
        << std::vector<Block>{{0x100, QByteArray::fromHex("11FFFFFF22")}}
        << std::vector<Block>{{0x100, QByteArray::fromHex("11FFFFFF22") + char(0xFF)}};
    QTest::newRow("four erased bytes split")
        << std::vector<Block>{{0x100, QByteArray::fromHex("1122") + ff4 + QByteArray::fromHex("3344")}}
        << std::vector<Block>{{0x100, QByteArray::fromHex("1122")}, {0x106, QByteArray::fromHex("3344")}};
    QTest::newRow("erased lines between data")
        << std::vector<Block>{{0x0, QByteArray::fromHex("01")}, {0x8000, QByteArray::fromHex("0203")}}
        << std::vector<Block>{{0x0, QByteArray::fromHex("01FF")}, {0x8000, QByteArray::fromHex("0203")}};
    // Data that is all 0xFF cannot be told from erased memory, so it gives no block at all.
    QTest::newRow("a record of erased bytes only") << std::vector<Block>{{0x200, ff4}} << std::vector<Block>{};
    QTest::newRow("empty image") << std::vector<Block>{} << std::vector<Block>{};
}

// Besides comparing the blocks, checks that a finished walk stays finished: `next` keeps failing,
// and the address and bytes read as 0 and empty.
void FirmwareFileTest::blocks()
{
    QFETCH(std::vector<Block>, data);
    QFETCH(std::vector<Block>, expected);
    FirmwareImage image;
    for (const auto& [address, bytes] : data)
        store(image, address, bytes);
    const std::vector<Block> found = allBlocks(image);
    QCOMPARE(found.size(), expected.size());
    for (size_t i = 0; i < found.size(); ++i) {
        QCOMPARE(found[i].first, expected[i].first);
        // Compares the bytes as hex so a failure prints readable digits.
        QCOMPARE(found[i].second.toHex(), expected[i].second.toHex());
    }
    QVERIFY(!image.blocks.next(512));
    QCOMPARE(image.blocks.address(), uint64_t(0));
    QVERIFY(image.blocks.bytes().empty());
}

// After two `next` calls the walk is on the 88-byte block at 0x3300. `reset(0)` must drop the
// current bytes and start again at 0x3100 with the first 512 pattern bytes.
void FirmwareFileTest::blockRepeatsUntilReset()
{
    FirmwareImage image;
    store(image, 0x3100, pattern(600));
    image.blocks.reset(0);
    QVERIFY(image.blocks.next(512));
    QVERIFY(image.blocks.next(512));
    QCOMPARE(image.blocks.address(), uint64_t(0x3300));
    image.blocks.reset(0);
    QVERIFY(image.blocks.bytes().empty());
    QVERIFY(image.blocks.next(512));
    QCOMPARE(image.blocks.address(), uint64_t(0x3100));
    QCOMPARE(blockBytes(image), pattern(512));
}

// Each row gives the text to read, whether it must be accepted, the address and bytes that must
// then be in the image, and the critical message that must be logged (empty for none).
void FirmwareFileTest::intelHex_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<uint64_t>("address");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("logged");

    // The end-of-file record is type 1 with no data, :00000001FF.
    const QByteArray eof = record(0, 1, {});
    QTest::newRow("data") << record(0x3100, 0, QByteArray::fromHex("112233")) + eof << true << uint64_t(0x3100)
                          << QByteArray::fromHex("112233") << QString();
    // The text is written by hand: lower-case digits, LF line ends, and a last line with no line
    // end at all.
    QTest::newRow("lower-case digits, no line end") << QByteArray(":0331000011aabb56\n:00000001ff") << true
                                                    << uint64_t(0x3100) << QByteArray::fromHex("11aabb") << QString();
    QTest::newRow("blank lines after end of file")
        << record(0x20, 0, QByteArray::fromHex("AB")) + eof + "\r\n \n" << true << uint64_t(0x20)
        << QByteArray::fromHex("AB") << QString();
    // A type 4 record with 0001 sets the upper 16 address bits, so data at 0 lands at 0x10000.
    QTest::newRow("extended linear address")
        << record(0, 4, QByteArray::fromHex("0001")) + record(0, 0, QByteArray::fromHex("C0DE")) + eof << true
        << uint64_t(0x10000) << QByteArray::fromHex("C0DE") << QString();
    // A type 2 record with 0x1000 sets a base of 0x1000 times 16, so data at 0x10 lands at
    // 0x10010.
    QTest::newRow("extended segment address")
        << record(0, 2, QByteArray::fromHex("1000")) + record(0x10, 0, QByteArray::fromHex("77")) + eof << true
        << uint64_t(0x10010) << QByteArray::fromHex("77") << QString();
    // Start address records, types 3 and 5, leave unchanged where the next data goes.
    QTest::newRow("start segment address is passed over")
        << record(0, 3, QByteArray::fromHex("00001000")) + record(0x40, 0, QByteArray::fromHex("55")) + eof << true
        << uint64_t(0x40) << QByteArray::fromHex("55") << QString();
    QTest::newRow("start linear address is passed over")
        << record(0, 5, QByteArray::fromHex("00003100")) + record(0x40, 0, QByteArray::fromHex("55")) + eof << true
        << uint64_t(0x40) << QByteArray::fromHex("55") << QString();
    // A record the reader does not understand refuses the file: skipped, the
    // data after an address record was burnt at another base.
    const QByteArray data = record(0x40, 0, QByteArray::fromHex("55"));
    const QString oddBase = QStringLiteral("line:0001 is an address record that is not standard (2 bytes at address 0000)");
    const QString oddStart = QStringLiteral("line:0001 is a start address record that is not standard (4 bytes at address 0000)");
    // Pairs each address record type with its name and the message its refusal logs.
    const QList<std::tuple<uint8_t, const char*, QString>> addressRecords{
        {2, "extended segment", oddBase}, {4, "extended linear", oddBase},
        {3, "start segment", oddStart}, {5, "start linear", oddStart}};
    for (const auto& [type, name, logged] : addressRecords) {
        // A standard payload is 2 bytes for types 2 and 4 and 4 bytes for types 3 and 5. Each is
        // spoilt three ways below: one byte more, one byte less, or a non-zero address field.
        const QByteArray standard = type == 2 || type == 4 ? QByteArray::fromHex("0001") : QByteArray::fromHex("00010000");
        QTest::addRow("%s address, a byte more", name) << record(0, type, standard + '\0') + data + eof << false
                                                       << uint64_t(0) << QByteArray() << logged;
        QTest::addRow("%s address, a byte less", name) << record(0, type, standard.chopped(1)) + data + eof << false
                                                       << uint64_t(0) << QByteArray() << logged;
        QTest::addRow("%s address, at address 0010", name) << record(0x10, type, standard) + data + eof << false
                                                           << uint64_t(0) << QByteArray() << logged;
    }
    // Types outside 0 to 5 are refused, and the message spells the type as two hex digits.
    for (const auto& [type, digits] : QList<std::pair<uint8_t, const char*>>{{6, "06"}, {0x10, "10"}, {0xFF, "FF"}})
        QTest::addRow("type %s", digits) << record(0x40, type, QByteArray::fromHex("99")) + data + eof << false << uint64_t(0)
                                         << QByteArray() << QStringLiteral("line:0001 unsupported type: 0x%1").arg(digits);
    QTest::newRow("an end-of-file record with data") << data + record(0, 1, QByteArray::fromHex("55")) << false << uint64_t(0)
                                                     << QByteArray() << QStringLiteral("line:0002 is an end-of-file record that holds data");
    // Two data records at one address: whichever wins, one maker's byte is lost.
    QTest::newRow("one address twice")
        << record(0x3100, 0, QByteArray::fromHex("1122")) + record(0x3100, 0, QByteArray::fromHex("3344")) + eof << false
        << uint64_t(0) << QByteArray() << QStringLiteral("line:0002 writes address 03100 again, which line 1 wrote");
    // 16 bytes at 0x3100 cover 0x3100 to 0x310F, so the second record's first byte at 0x310F
    // repeats a written address. Addresses are printed as five lower-case hex digits.
    QTest::newRow("the last byte of a record again")
        << record(0x3100, 0, pattern(16)) + record(0x310F, 0, QByteArray::fromHex("AABB")) + eof << false << uint64_t(0)
        << QByteArray() << QStringLiteral("line:0002 writes address 0310f again, which line 1 wrote");
    QTest::newRow("a record over a later address")
        << record(0x3108, 0, QByteArray::fromHex("AABB")) + record(0x3200, 0, QByteArray::fromHex("CC"))
               + record(0x3100, 0, pattern(16)) + eof
        << false << uint64_t(0) << QByteArray() << QStringLiteral("line:0003 writes address 03108 again, which line 1 wrote");
    QTest::newRow("one address through two bases")
        << record(0, 2, QByteArray::fromHex("1000")) + record(0x10, 0, QByteArray::fromHex("77"))
               + record(0, 4, QByteArray::fromHex("0001")) + record(0x10, 0, QByteArray::fromHex("88")) + eof
        << false << uint64_t(0) << QByteArray() << QStringLiteral("line:0004 writes address 10010 again, which line 2 wrote");
    QTest::newRow("records side by side") << record(0x30FF, 0, QByteArray::fromHex("11")) + record(0x3100, 0, QByteArray::fromHex("22"))
                                                 + record(0x3101, 0, QByteArray::fromHex("33")) + eof
                                          << true << uint64_t(0x30FF) << QByteArray::fromHex("112233") << QString();
    // A record with no data writes no byte, so repeating 0x3100 with it is no overlap.
    QTest::newRow("an empty data record writes nothing")
        << record(0x3100, 0, QByteArray::fromHex("11")) + record(0x3100, 0, {}) + eof << true << uint64_t(0x3100)
        << QByteArray::fromHex("11") << QString();
    // An image cut short, or joined to another, before it was enciphered.
    QTest::newRow("no end-of-file record") << record(0x3100, 0, QByteArray::fromHex("112233")) << false << uint64_t(0)
                                           << QByteArray() << QStringLiteral("no end-of-file record");
    // Empty text fails like a file cut short, with the message that has no line number.
    QTest::newRow("empty text") << QByteArray() << false << uint64_t(0) << QByteArray()
                                << QStringLiteral("no end-of-file record");
    // Anything after the end-of-file record is refused, whether another end-of-file record follows
    // or not.
    QTest::newRow("data after end of file") << eof + record(0x20, 0, QByteArray::fromHex("AB")) << false << uint64_t(0)
                                            << QByteArray() << QStringLiteral("line:0002 follows the end-of-file record");
    QTest::newRow("two images") << eof + record(0x20, 0, QByteArray::fromHex("AB")) + eof << false << uint64_t(0)
                                << QByteArray() << QStringLiteral("line:0002 follows the end-of-file record");
    QTest::newRow("not a record") << QByteArray("hello\r\n") << false << uint64_t(0) << QByteArray()
                                  << QStringLiteral("line:0001 is not intel-hex");
    // A blank line says nothing, wherever it stands; an LF CR line end reads as
    // a line end and a blank line.
    QTest::newRow("a blank line before the end") << data + "\r\n" + eof << true << uint64_t(0x40)
                                                 << QByteArray::fromHex("55") << QString();
    QTest::newRow("blank lines first and between") << " \r\n\t\n" + data + "\n\n" + record(0x41, 0, QByteArray::fromHex("66")) + eof
                                                   << true << uint64_t(0x40) << QByteArray::fromHex("5566") << QString();
    // Every CR LF becomes LF CR, so each CR starts a new line that is blank and skipped.
    QTest::newRow("LF CR line ends") << QByteArray(data + record(0x41, 0, QByteArray::fromHex("66")) + eof).replace("\r\n", "\n\r")
                                     << true << uint64_t(0x40) << QByteArray::fromHex("5566") << QString();
    QTest::newRow("a blank line, then a line that is no record")
        << data + "\n" + "hello\n" + eof << false << uint64_t(0) << QByteArray() << QStringLiteral("line:0003 is not intel-hex");
    // Two records on one line: the checksum of both sums to 0 too, and the
    // second one's bytes were dropped without a word.
    const QByteArray first = record(0x3100, 0, pattern(16)).chopped(2);
    const QByteArray second = record(0x3110, 0, pattern(16)).chopped(2);
    QTest::newRow("two records on a line") << first + second + "\r\n" + eof << false << uint64_t(0) << QByteArray()
                                           << QStringLiteral("line:0001 holds more than one record");
    QTest::newRow("two records on a line, a space between")
        << record(0x40, 0, QByteArray::fromHex("55")) + first + " " + second + "\n" + eof << false << uint64_t(0) << QByteArray()
        << QStringLiteral("line:0002 holds more than one record");
    // The chopped record has no line end, so the end-of-file record shares its line.
    QTest::newRow("two records on the last line") << first + eof << false << uint64_t(0) << QByteArray()
                                                  << QStringLiteral("line:0001 holds more than one record");
    // Two more digits after a complete record are reported as extra length, not as a second
    // record.
    QTest::newRow("a record and a byte more") << first + "00\n" + eof << false << uint64_t(0) << QByteArray()
                                              << QStringLiteral("line:0001 is longer than the one record its byte count makes");
    QTest::newRow("an odd digit more") << first + "0\n" + eof << false << uint64_t(0) << QByteArray()
                                       << QStringLiteral("line:0001 has an odd number of hex digits");
    QTest::newRow("a space inside a record") << QByteArray(":03310000 11aabb56\n") + eof << false << uint64_t(0)
                                             << QByteArray() << QStringLiteral("line:0001 holds a character that is no hex digit");
    // A lone CR ends a line as LF does: both records are read whole.
    QTest::newRow("two records, a lone CR between") << first + "\r" + second + "\r" + eof << true << uint64_t(0x3100)
                                                    << pattern(16) + pattern(16) << QString();
    // Spaces and tabs after a record, before its line end, are allowed.
    QTest::newRow("spaces after a record") << first + " \t\r\n" + eof << true << uint64_t(0x3100) << pattern(16)
                                           << QString();
    // An editor saving UTF-8 may put a byte order mark first: no part of the first record.
    QTest::newRow("byte order mark") << "\xEF\xBB\xBF" + first + "\r" + eof << true << uint64_t(0x3100) << pattern(16)
                                     << QString();
}

// Reads the text into an image that already holds data. On success it also counts every byte in
// all lines that is not 0xFF, so an old byte that stayed or a stray write makes the count differ
// from the expected length.
void FirmwareFileTest::intelHex()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, ok);
    QFETCH(uint64_t, address);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, logged);
    FirmwareImage image;
    store(image, 0x9990, QByteArray::fromHex("01")); // emptied by the reading
    // `ignoreMessage` both hides the expected critical message and makes the test fail if that
    // message never comes.
    if (!logged.isEmpty())
        QTest::ignoreMessage(QtCriticalMsg, qPrintable(logged));
    QCOMPARE(parseHex(image, text), ok);
    if (!ok) {
        // The operator reads the line's number and the reason.
        const QRegularExpressionMatch line = QRegularExpression(QStringLiteral("^line:0*(\\d+) (.*)$")).match(logged);
        // Messages without a line number, such as "no end-of-file record", are only checked in the
        // log.
        if (line.hasMatch())
            QCOMPARE(image.error, QStringLiteral("line %1: %2").arg(line.captured(1), line.captured(2)));
        return;
    }
    QCOMPARE(imageBytes(image, address, int(bytes.size())).toHex(), bytes.toHex());
    size_t written = 0;
    for (const auto& [number, line] : image.lines)
        written += size_t(std::count_if(line.begin(), line.end(), [](uint8_t byte) { return byte != 0xFF; }));
    QCOMPARE(written, size_t(bytes.size()));
}

void FirmwareFileTest::intelHexLogsTheLine_data()
{
    QTest::addColumn<QByteArray>("badLine");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("ok");

    QByteArray badChecksum = record(0x3100, 0, QByteArray::fromHex("112233"));
    // Index size-3 is the checksum's last digit, before CR LF: 0x66 becomes 0x60, so the sum no
    // longer comes to 0.
    badChecksum[badChecksum.size() - 3] = '0';
    QTest::newRow("checksum") << badChecksum << "line:0012 invalid checksum" << false;
    // The count says 5 data bytes, but the line holds only 3 and no checksum.
    QTest::newRow("shorter than its count") << QByteArray(":05310000112233\r\n") << "line:0012 too short" << false;
    // Only two bytes, fewer than count, address and type together need.
    QTest::newRow("fewer than five bytes") << QByteArray(":0331\r\n") << "line:0012 too short" << false;
    QTest::newRow("no colon") << QByteArray("0331000011223363\r\n") << "line:0012 is not intel-hex" << false;
    QTest::newRow("type 6") << record(0, 6, QByteArray::fromHex("00003100")) << "line:0012 unsupported type: 0x06" << false;
    QTest::newRow("type 0xFF") << record(0, 0xFF, {}) << "line:0012 unsupported type: 0xFF" << false;
    QTest::newRow("an address record of 3 bytes") << record(0, 4, QByteArray::fromHex("000100"))
                                                  << "line:0012 is an address record that is not standard (2 bytes at address 0000)"
                                                  << false;
    QTest::newRow("an address line 11 wrote") << record(0x10AF, 0, QByteArray::fromHex("01"))
                                              << "line:0012 writes address 010af again, which line 11 wrote" << false;
}

// Builds 11 good records at 0x1000 + 16·i, then the bad line, then an end-of-file record.
void FirmwareFileTest::intelHexLogsTheLine()
{
    QFETCH(QByteArray, badLine);
    QFETCH(QString, message);
    QFETCH(bool, ok);
    QByteArray text;
    for (int i = 0; i < 11; ++i)
        text += record(uint16_t(0x1000 + 16 * i), 0, pattern(16));
    text += badLine + record(0, 1, {});
    FirmwareImage image;
    QTest::ignoreMessage(QtCriticalMsg, qPrintable(message));
    QCOMPARE(parseHex(image, text), ok);
}

void FirmwareFileTest::cipherKnownAnswer()
{
    // FIPS-197, appendix C.1.
    const FirmwareCipher cipher(QByteArray::fromHex("000102030405060708090a0b0c0d0e0f"));
    const QByteArray plain = QByteArray::fromHex("00112233445566778899aabbccddeeff");
    const QByteArray enciphered = QByteArray::fromHex("69c4e0d86a7b0430d8cdb78070b4c55a");
    // `value_or` turns a refused call into an empty array, so a failure shows as a mismatch. The
    // block functions add and strip no padding: 16 bytes in, 16 bytes out.
    QCOMPARE(cipher.encipherBlocks(plain).value_or(QByteArray()).toHex(), enciphered.toHex());
    QCOMPARE(cipher.decipherBlocks(enciphered).value_or(QByteArray()).toHex(), plain.toHex());
}

// The padding rule the rows check: a 0x80 marker, then zeros to the end of the last 16-byte block,
// and nothing else after the marker.
void FirmwareFileTest::cipherPadding_data()
{
    QTest::addColumn<QByteArray>("padded");
    QTest::addColumn<int>("result");
    QTest::addColumn<QByteArray>("plain");

    QTest::newRow("marker and zeros") << QByteArray("abc\x80", 4) + QByteArray(12, 0) << int(FirmwareCipher::Result::Ok)
                                      << QByteArray("abc");
    // Data of exactly one block needs a whole second block of padding.
    QTest::newRow("a whole block of padding") << QByteArray(16, 'x') + '\x80' + QByteArray(15, 0)
                                              << int(FirmwareCipher::Result::Ok) << QByteArray(16, 'x');
    // With 15 data bytes the marker alone fills the block.
    QTest::newRow("marker last") << QByteArray(15, 'y') + '\x80' << int(FirmwareCipher::Result::Ok) << QByteArray(15, 'y');
    QTest::newRow("zeros without a marker") << QByteArray(16, 0) << int(FirmwareCipher::Result::NoPadding) << QByteArray();
    QTest::newRow("no padding at all") << QByteArray(16, 'z') << int(FirmwareCipher::Result::NoPadding) << QByteArray();
    // A marker in an earlier block, followed by a block of zeros only, is not padding.
    QTest::newRow("marker in the block before") << QByteArray(15, 'z') + '\x80' + QByteArray(16, 0)
                                                << int(FirmwareCipher::Result::NoPadding) << QByteArray();
}

// Enciphers the padded bytes as they are, size kept, then lets `decipher` check and strip the
// padding.
void FirmwareFileTest::cipherPadding()
{
    QFETCH(QByteArray, padded);
    QFETCH(int, result);
    QFETCH(QByteArray, plain);
    const FirmwareCipher cipher(QByteArray(testsupport::firmwareTestKey));
    const QByteArray enciphered = cipher.encipherBlocks(padded).value_or(QByteArray());
    QCOMPARE(enciphered.size(), padded.size());
    QByteArray out;
    QCOMPARE(int(cipher.decipher(enciphered, out)), result);
    // On a refusal the output must be empty, matching the empty plain column.
    QCOMPARE(out, plain);
    // One byte more makes the size 17 or 33, not a multiple of 16, and an empty input is refused
    // the same way.
    QCOMPARE(int(cipher.decipher(enciphered + 'q', out)), int(FirmwareCipher::Result::BadLength));
    QCOMPARE(int(cipher.decipher(QByteArray(), out)), int(FirmwareCipher::Result::BadLength));
}

// The maker writes a file with header keys and two data records. The loader must give the header's
// values and the same blocks as the matching row of `blocks_data`.
void FirmwareFileTest::loadFile()
{
    const QString path = makeFile({"--device", "0x301", "--version", "2.4.1", "--target", "MWD pulser", "--baudrate",
                                   "115200", "--link", "1", "--data", "0x3100:0102", "--data", "0x3200:03"});
    FirmwareImage image;
    QVERIFY2(loadFirmwareFile(image, path, testsupport::firmwareTestKey), qPrintable(image.error));
    QCOMPARE(image.device, uint16_t(0x301));
    QCOMPARE(image.version, QStringLiteral("2.4.1"));
    QCOMPARE(image.target, QStringLiteral("MWD pulser"));
    QCOMPARE(image.baudrate, uint32_t(115200));
    QCOMPARE(image.link, 1);
    const std::vector<Block> blocks = allBlocks(image);
    QCOMPARE(blocks.size(), size_t(2));
    QCOMPARE(blocks[0].second.toHex(), QByteArray("0102"));
    QCOMPARE(blocks[1].second.toHex(), QByteArray("03ff"));

    // The defaults of a header without keys.
    FirmwareImage defaults;
    QVERIFY(loadFirmwareFile(defaults, makeFile({"--data", "0x0:AA"}), testsupport::firmwareTestKey));
    QCOMPARE(defaults.device, uint16_t(0));
    QCOMPARE(defaults.baudrate, uint32_t(57600));
    QCOMPARE(defaults.link, 0);
}

// Each row gives maker arguments for a file the loader must refuse, with the exact error it must
// leave.
void FirmwareFileTest::loadRefuses_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QString>("error");

    const QByteArray key(testsupport::firmwareTestKey);
    const QStringList data{"--data", "0x3100:0102"};
    QTest::newRow("no header") << (data + QStringList{"--no-header"}) << key << "Invalid format";
    // Images of 15 and 17 bytes are not a whole number of 16-byte blocks.
    QTest::newRow("15 bytes") << QStringList{"--image-base64", QString::fromLatin1(QByteArray(15, 'a').toBase64())}
                              << key << "Invalid format";
    QTest::newRow("17 bytes") << QStringList{"--image-base64", QString::fromLatin1(QByteArray(17, 'a').toBase64())}
                              << key << "Invalid format";
    QTest::newRow("not Base64") << QStringList{"--image-base64", "@@@@not base64@@@@@@@@@@"} << key << "Invalid format";
    QTest::newRow("another key") << data << QByteArray("Another-Key-0000")
                                 << "Wrong firmware file: the image does not decipher; the key (setting "
                                    "\"firmware/key\") may differ from the one the file was made with";
    // 0x10300 does not fit the 16-bit device field.
    QTest::newRow("device too large") << (data + QStringList{"--device", "0x10300"}) << key << "Invalid format";
    QTest::newRow("negative device") << (data + QStringList{"--device", "-1"}) << key << "Invalid format";
    QTest::newRow("baudrate 0") << (data + QStringList{"--baudrate", "0"}) << key << "Invalid format";
    QTest::newRow("negative baudrate") << (data + QStringList{"--baudrate", "-9600"}) << key << "Invalid format";
}

// The byte stored first must be gone after a refused load, so a refusal leaves no lines behind.
void FirmwareFileTest::loadRefuses()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, key);
    QFETCH(QString, error);
    FirmwareImage image;
    store(image, 0x3100, QByteArray::fromHex("42"));
    QVERIFY(!loadFirmwareFile(image, makeFile(arguments), key));
    QCOMPARE(image.error, error);
    QVERIFY(image.lines.empty());
}

// Gives the maker a hex file whose twelfth record has a bad checksum. The record's count, address
// and type, 10+FF+FF+00, sum to 0x20E; with zero data and a checksum of 00, the total is 0x0E, not
// 0.
void FirmwareFileTest::loadReportsTheLine()
{
    QByteArray text;
    for (int i = 0; i < 11; ++i)
        text += record(uint16_t(16 * i), 0, pattern(16));
    text += ":10FFFF00" + QByteArray(32, '0') + "00\r\n";
    const QString hexPath = m_dir.filePath(QStringLiteral("bad.hex"));
    QFile hex(hexPath);
    QVERIFY(hex.open(QIODevice::WriteOnly));
    hex.write(text);
    hex.close();
    FirmwareImage image;
    QTest::ignoreMessage(QtCriticalMsg, "line:0012 invalid checksum");
    QVERIFY(!loadFirmwareFile(image, makeFile({"--hex", hexPath}), testsupport::firmwareTestKey));
    QCOMPARE(image.error, QStringLiteral("Wrong firmware file: line 12: invalid checksum"));

    // A missing file and an unfinished JSON text are both refused with a reason; the second must
    // not be the generic "Invalid format".
    QVERIFY(!loadFirmwareFile(image, m_dir.filePath(QStringLiteral("missing.txt")), testsupport::firmwareTestKey));
    QVERIFY(!image.error.isEmpty());
    const QString notJson = m_dir.filePath(QStringLiteral("notjson.txt"));
    QFile file(notJson);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("{\"header\": ");
    file.close();
    QVERIFY(!loadFirmwareFile(image, notJson, testsupport::firmwareTestKey));
    QVERIFY(!image.error.isEmpty());
    QVERIFY(image.error != QStringLiteral("Invalid format"));
}

// An empty refusal means the loaded image may be burnt. Four bytes from 0xFFF0 end at 0xFFF3,
// still within 64 KiB.
void FirmwareFileTest::burnRefusal_data()
{
    QTest::addColumn<QStringList>("data");
    QTest::addColumn<QString>("refusal");

    QTest::newRow("fits") << QStringList{"--data", "0xFFF0:00112233"} << QString();
    QTest::newRow("above 64 KiB") << QStringList{"--data", "0x3100:01", "--data", "0x10000:C0DE"}
                                  << "The image holds data at 10000, beyond the device's 64 KiB";
    QTest::newRow("no data") << QStringList{} << "The image holds no data";
}

// The load itself must succeed in every row; whether the image may be burnt is decided only
// afterwards by `burnRefusal`.
void FirmwareFileTest::burnRefusal()
{
    QFETCH(QStringList, data);
    QFETCH(QString, refusal);
    FirmwareImage image;
    QVERIFY2(loadFirmwareFile(image, makeFile(data), testsupport::firmwareTestKey), qPrintable(image.error));
    QCOMPARE(firmware::burnRefusal(image), refusal);
}

VELMORA_TEST_GUILESS_MAIN(FirmwareFileTest)
#include "tst_firmware_file.moc"
