#include "base/TextLineReader.h"
#include "base/TextLines.h"
#include "tests/support/TestMain.h"

#include <QBuffer>
#include <QStringDecoder>
#include <QtTest>

#include <algorithm>
#include <cstring>

namespace {

// A device that hands out at most `chunk` bytes a read, as a pipe or a slow
// disk may: a line end split between two reads is still one line end.
class TrickleDevice : public QIODevice {
public:
    TrickleDevice(QByteArray bytes, qint64 chunk) : m_bytes(std::move(bytes)), m_chunk(chunk)
    {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override { return m_bytes.size() - m_at + QIODevice::bytesAvailable(); }

protected:
    qint64 readData(char* data, qint64 size) override
    {
        const qint64 count = std::min({size, m_chunk, qint64(m_bytes.size()) - m_at});
        std::memcpy(data, m_bytes.constData() + m_at, size_t(count));
        m_at += count;
        return count;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray m_bytes;
    qint64 m_chunk;
    qint64 m_at = 0;
};

// Every line a device reader hands out, without its line end; a line too long
// is its cut start and "!".
QByteArrayList deviceLines(QIODevice& device, std::size_t maxLineBytes, QList<qint64>* numbers = nullptr)
{
    TextLineReader reader(device, maxLineBytes);
    QByteArrayList lines;
    const auto bytes = [](std::string_view text) { return QByteArray(text.data(), qsizetype(text.size())); };
    std::string_view line;
    for (;;) {
        const TextLineReader::Next next = reader.next(line);
        if (next == TextLineReader::Next::Line) {
            lines << bytes(TextLineReader::withoutLineEnd(line));
        } else if (next == TextLineReader::Next::TooLong) {
            lines << bytes(line) + '!';
            if (!reader.skipLine())
                break;
        } else {
            break;
        }
        if (numbers)
            *numbers << reader.lineNumber();
    }
    return lines;
}

} // namespace

// One reader of the lines of a text, held whole or read from a device, whatever system wrote it.
class TextLinesTest : public QObject {
    Q_OBJECT
private slots:
    void linesOfAnyEnd_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArrayList>("lines");
        QTest::newRow("LF") << QByteArray("a\nb\n") << QByteArrayList{"a", "b"};
        QTest::newRow("CR LF") << QByteArray("a\r\nb\r\n") << QByteArrayList{"a", "b"};
        QTest::newRow("lone CR") << QByteArray("a\rb\r") << QByteArrayList{"a", "b"};
        QTest::newRow("mixed") << QByteArray("a\rb\r\nc\nd") << QByteArrayList{"a", "b", "c", "d"};
        QTest::newRow("no end after the last") << QByteArray("a\nb") << QByteArrayList{"a", "b"};
        QTest::newRow("empty lines kept") << QByteArray("a\n\n\r\rb\r\n\r\n") << QByteArrayList{"a", "", "", "b", ""};
        // As an editor numbers them: a line refused as line 3 is the third it shows.
        QTest::newRow("LF CR is one end") << QByteArray("a\n\rb\n\rc\n\r") << QByteArrayList{"a", "b", "c"};
        QTest::newRow("LF CR LF") << QByteArray("a\n\r\nb") << QByteArrayList{"a", "", "b"};
        QTest::newRow("LF LF CR") << QByteArray("a\n\n\rb") << QByteArrayList{"a", "", "b"};
        QTest::newRow("nothing") << QByteArray() << QByteArrayList{};
        QTest::newRow("one end") << QByteArray("\r") << QByteArrayList{""};
        QTest::newRow("byte order mark, LF") << QByteArray("\xEF\xBB\xBF" "a\nb\n") << QByteArrayList{"a", "b"};
        QTest::newRow("byte order mark, CR LF") << QByteArray("\xEF\xBB\xBF" "a\r\nb") << QByteArrayList{"a", "b"};
        QTest::newRow("byte order mark, CR") << QByteArray("\xEF\xBB\xBF" "a\rb\r") << QByteArrayList{"a", "b"};
        QTest::newRow("byte order mark alone") << QByteArray("\xEF\xBB\xBF") << QByteArrayList{};
        QTest::newRow("byte order mark before an empty line") << QByteArray("\xEF\xBB\xBF\n") << QByteArrayList{""};
        // Only the first is a byte order mark; later it is a character of the line.
        QTest::newRow("byte order mark inside") << QByteArray("a\n\xEF\xBB\xBF" "b") << QByteArrayList{"a", "\xEF\xBB\xBF" "b"};
    }
    // The same lines from bytes, from a string and from a device, read whole or
    // a byte at a time, numbered from 1.
    void linesOfAnyEnd()
    {
        QFETCH(QByteArray, text);
        QFETCH(QByteArrayList, lines);
        QByteArrayList fromBytes;
        QList<qsizetype> numbers;
        forEachNumberedTextLine(QByteArrayView(text), [&](qsizetype number, QByteArrayView line) {
            fromBytes << line.toByteArray();
            numbers << number;
        });
        QCOMPARE(fromBytes, lines);
        for (qsizetype i = 0; i < numbers.size(); ++i)
            QCOMPARE(numbers[i], i + 1);
        // Decoded keeping a byte order mark as the character U+FEFF, which the string reader leaves out.
        QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
        const QString string = decoder(text);
        QByteArrayList fromString;
        forEachTextLine(QStringView(string), [&](QStringView line) { fromString << line.toUtf8(); });
        QCOMPARE(fromString, lines);
        QBuffer whole(&text);
        QVERIFY(whole.open(QIODevice::ReadOnly));
        QCOMPARE(deviceLines(whole, 100), lines);
        TrickleDevice trickle(text, 1);
        QList<qint64> deviceNumbers;
        QCOMPARE(deviceLines(trickle, 100, &deviceNumbers), lines);
        for (qsizetype i = 0; i < deviceNumbers.size(); ++i)
            QCOMPARE(deviceNumbers[i], i + 1);
    }

    // A reader that returns false is given no further line.
    void aReaderStopsTheReading()
    {
        QStringList read;
        forEachTextLine(QByteArrayView("a\rb\r\nc\nd"), [&](QByteArrayView line) {
            read << QString::fromLatin1(line);
            return read.last() != QLatin1String("b");
        });
        QCOMPARE(read, (QStringList{"a", "b"}));
    }

    // A line longer than the reader takes is handed out cut and passed over whole,
    // counted once, its line end split between reads or not; the next line is intact.
    void aLongLineIsCutOnceAndPassedOver_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<qint64>("chunk");
        QTest::addColumn<QByteArrayList>("lines");
        for (const qint64 chunk : {qint64(1), qint64(3), qint64(1 << 20)}) {
            const QByteArray size = QByteArray::number(chunk);
            QTest::newRow("LF, reads of " + size) << QByteArray("0123456789\nab\n") << chunk
                                                  << QByteArrayList{"01234!", "ab"};
            QTest::newRow("CR LF, reads of " + size) << QByteArray("0123456789\r\nab") << chunk
                                                     << QByteArrayList{"01234!", "ab"};
            QTest::newRow("CR, reads of " + size) << QByteArray("0123456789\rab\r") << chunk
                                                  << QByteArrayList{"01234!", "ab"};
            QTest::newRow("LF CR, reads of " + size) << QByteArray("0123456789\n\rab\n\r") << chunk
                                                     << QByteArrayList{"01234!", "ab"};
            QTest::newRow("last line, reads of " + size) << QByteArray("ab\n0123456789") << chunk
                                                         << QByteArrayList{"ab", "01234!"};
            QTest::newRow("byte order mark, reads of " + size)
                << QByteArray("\xEF\xBB\xBF" "0123456789\r\n\r\nab") << chunk << QByteArrayList{"01234!", "", "ab"};
        }
    }
    void aLongLineIsCutOnceAndPassedOver()
    {
        QFETCH(QByteArray, text);
        QFETCH(qint64, chunk);
        QFETCH(QByteArrayList, lines);
        TrickleDevice device(text, chunk);
        QList<qint64> numbers;
        QCOMPARE(deviceLines(device, 5, &numbers), lines);
        for (qsizetype i = 0; i < numbers.size(); ++i)
            QCOMPARE(numbers[i], i + 1);
    }
};

VELMORA_TEST_GUILESS_MAIN(TextLinesTest)
#include "tst_text_lines.moc"
