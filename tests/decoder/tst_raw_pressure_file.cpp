// The raw pressure file: the header as the recorder writes it, byte for byte,
// and the reader that replays such files and the averaged ones of older
// receivers.
#include "decoder/RawPressureFile.h"
#include "tests/support/TestMain.h"

#include <QBuffer>
#include <QtTest>

#include <cmath>

using Samples = std::vector<float>;
// Registers the float vector as a metatype so QTest data columns and QFETCH can carry whole sample
// lists.
Q_DECLARE_METATYPE(Samples)

namespace {

// Ten million ticks per second gives one tick per seventh decimal of the start time, so 1234567
// ticks past a whole second prints as .1234567.
constexpr int64_t ticksPerSecond = 10'000'000;

// The five header lines with no receiver line. The configuration line comes last and ends the
// header on reading. The header test expects this text byte for byte, and most replay rows put it
// in front of their samples.
const char* const recordedHeader = "Created from: Velmora v4.59\n"
                                   "Data Type: Raw Pressure\n"
                                   "Sample Rate: 50 sps\n"
                                   "Start Time: 2024-03-05T07:08:09.1234567Z\n"
                                   "MWD Configuration: PW:1.5;NSyP:3;\n";

// Everything one replay collects: the configuration from the header, the samples grouped by the
// read that returned them, a break flag for each group, and the reader's line count once the file
// is used up.
struct Replayed {
    std::string configuration;
    std::vector<Samples> ticks; // one entry per readSamples that gave samples
    std::vector<bool> breaks;   // the tick's first sample follows a break
    // Taken from reader.position() after the loop. The rows show it counts each line read after
    // the header, including blank lines, non-numbers, break lines and the lines of an appended
    // header.
    uint64_t position = 0;
    // Joins the ticks in order and drops their boundaries, so replaysFiles can compare the whole
    // stream whatever the read size.
    Samples all() const
    {
        Samples samples;
        for (const Samples& tick : ticks)
            samples.insert(samples.end(), tick.begin(), tick.end());
        return samples;
    }
    // "1 2 / break 3": the ticks, each marked when it follows a break.
    QString text() const
    {
        QStringList parts;
        for (size_t i = 0; i < ticks.size(); ++i) {
            QStringList values;
            // The marker goes before the values because followsBreak describes the first sample of
            // that tick.
            if (breaks[i])
                values << "break";
            for (const float value : ticks[i])
                values << QString::number(value);
            parts << values.join(' ');
        }
        return parts.join(" / ");
    }
};

// Opens the bytes as a read-only buffer, sets the kind from the name, then reads the header. Reads
// repeat, perTick at a time, until atEnd. Reads that return nothing are dropped, so ticks and
// breaks stay parallel.
Replayed replay(QByteArray bytes, const QString& name, size_t perTick = 80)
{
    QBuffer file(&bytes);
    // Text mode makes the buffer turn CR LF into LF on reading. The CR LF row goes through this
    // path.
    file.open(QIODevice::ReadOnly | QIODevice::Text);
    RawPressureReader reader;
    // With a suffix the reader does not know, as in the well.txt row, the header is still read and
    // its configuration kept, but no samples come back.
    reader.takeKindFromName(name);
    reader.readHeader(file);
    // Position starts at zero here and is filled in only after the last read.
    Replayed result{reader.configuration(), {}, {}, 0};
    while (!reader.atEnd()) {
        Samples samples = reader.readSamples(file, perTick);
        // A read can consume lines and still return no samples, for example a trailing break line.
        // Keeping it would add an empty group with a flag to text().
        if (samples.empty())
            continue;
        result.ticks.push_back(std::move(samples));
        // Asked straight after the read, because the flag belongs to the samples that read
        // returned.
        result.breaks.push_back(reader.followsBreak());
    }
    result.position = reader.position();
    return result;
}

// Writes count lines valued first, first+step, and so on, with six decimals. For example,
// sampleLines(3, 1.0, 1.0) gives "1.000000\n2.000000\n3.000000\n".
QByteArray sampleLines(int count, double first, double step)
{
    QByteArray lines;
    for (int i = 0; i < count; ++i)
        lines += QByteArray::number(first + i * step, 'f', 6) + '\n';
    return lines;
}

} // namespace

class RawPressureFileTest : public QObject {
    Q_OBJECT
private slots:
    void startTimeHasSevenDecimals_data();
    void startTimeHasSevenDecimals();
    void headerIsWrittenExactly_data();
    void headerIsWrittenExactly();
    void samplesHaveSixDecimals();
    void replaysFiles_data();
    void replaysFiles();
    void eightySamplesAtMostPerRead();
    void unknownSuffixKeepsThePreviousKind();
    void nextFileStartsAfresh();
    void breaksKeepTheirPlace_data();
    void breaksKeepTheirPlace();
};

// Each row pairs signed ticks since the epoch with the expected text. The -1 row must print as the
// last tick of the second before the epoch, so the split into seconds and fraction has to round
// down, not toward zero.
void RawPressureFileTest::startTimeHasSevenDecimals_data()
{
    QTest::addColumn<qint64>("ticks");
    QTest::addColumn<QString>("text");
    const int64_t march5 = int64_t(1709622489) * ticksPerSecond; // 2024-03-05T07:08:09Z
    QTest::newRow("example") << qint64(march5 + 1234567) << "2024-03-05T07:08:09.1234567Z";
    QTest::newRow("whole second") << qint64(march5) << "2024-03-05T07:08:09.0000000Z";
    // Adding 9999999 ticks fills the fraction to .9999999 and leaves the whole seconds unchanged.
    QTest::newRow("last tick of a second") << qint64(march5 + ticksPerSecond - 1) << "2024-03-05T07:08:09.9999999Z";
    QTest::newRow("epoch") << qint64(0) << "1970-01-01T00:00:00.0000000Z";
    // Five ticks past a whole second must print as .0000005, with the seven digits padded on the
    // left with zeros.
    QTest::newRow("leap day") << qint64(int64_t(1709251199) * ticksPerSecond + 5) << "2024-02-29T23:59:59.0000005Z";
    QTest::newRow("before the epoch") << qint64(-1) << "1969-12-31T23:59:59.9999999Z";
}

void RawPressureFileTest::startTimeHasSevenDecimals()
{
    QFETCH(qint64, ticks);
    QFETCH(QString, text);
    QCOMPARE(QString::fromStdString(utcTimestamp(ticks)), text);
}

// The receiver line goes second, straight after the "Created from" line, and only when a receiver
// version is set. Without one, the output must equal recordedHeader.
void RawPressureFileTest::headerIsWrittenExactly_data()
{
    QTest::addColumn<bool>("withReceiver");
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("receiver known") << true
                                    << QByteArray("Created from: Velmora v4.59\n"
                                                  "Receiver Version: hw:03010A, sw:1020304\n"
                                                  "Data Type: Raw Pressure\n"
                                                  "Sample Rate: 50 sps\n"
                                                  "Start Time: 2024-03-05T07:08:09.1234567Z\n"
                                                  "MWD Configuration: PW:1.5;NSyP:3;\n");
    QTest::newRow("receiver unknown") << false << QByteArray(recordedHeader);
}

void RawPressureFileTest::headerIsWrittenExactly()
{
    QFETCH(bool, withReceiver);
    QFETCH(QByteArray, text);
    // Traced against the expected text: the first two strings become the "Created from" line with
    // a v before the version, 50 becomes "50 sps", the ticks become the start time, and the last
    // string becomes the configuration line.
    RawPressureHeader header{"Velmora", "4.59", std::nullopt, 50, int64_t(1709622489) * ticksPerSecond + 1234567,
                             "PW:1.5;NSyP:3;"};
    // Version 3.1.10; a software number above 24 bits keeps all its digits.
    if (withReceiver)
        header.receiver = BiuVersion{0x03010A, 0x1020304};
    QCOMPARE(QByteArray::fromStdString(rawPressureHeaderText(header)), text);
}

// Each value gets exactly six decimals and never an exponent. 12.3456789 rounds to 12.345679,
// 0.0000004 prints as 0.000000, and 1e6 prints as 1000000.000000.
void RawPressureFileTest::samplesHaveSixDecimals()
{
    const Samples samples{4.0f, 12.3456789f, -0.25f, 0.0000004f, 1e6f};
    QCOMPARE(QByteArray::fromStdString(rawPressureSampleText(samples)),
             QByteArray("4.000000\n12.345679\n-0.250000\n0.000000\n1000000.000000\n"));
    // Samples that do not go on from those before them follow the break line.
    QCOMPARE(QByteArray::fromStdString(rawPressureSampleText(Samples{4.0f}, true)), QByteArray("Signal Break\n4.000000\n"));
}

// The name's suffix picks the reader's kind. The position column is the reader's count of lines
// after the header.
void RawPressureFileTest::replaysFiles_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("configuration");
    QTest::addColumn<Samples>("samples");
    QTest::addColumn<int>("position");

    QTest::newRow("recording: the configuration ends the header")
        << QByteArray(recordedHeader) + "4.000000\n4.500000\n5.250000\n" << "well.vrraw" << QByteArray("PW:1.5;NSyP:3;")
        << Samples{4.0f, 4.5f, 5.25f} << 3;
    // A negative current is written with a minus sign: it is a sample like any
    // other, and skipping it would shift every later sample by one.
    QTest::newRow("negative samples")
        << QByteArray(recordedHeader) + "0.100000\n-0.200000\n-3.5\n0.300000\n" << "well.vrraw"
        << QByteArray("PW:1.5;NSyP:3;") << Samples{0.1f, -0.2f, -3.5f, 0.3f} << 4;
    // Without a configuration line, the first line that parses as a number ends the header and is
    // used up by it. Here 7.0 is lost, and only two lines are counted.
    QTest::newRow("no configuration line: the first sample ends the header")
        << QByteArray("Old receiver\n7.0\n8.0\n9.0\n") << "old.vrraw" << QByteArray() << Samples{8.0f, 9.0f} << 2;
    QTest::newRow("averaged: ten lines give two averages of four")
        << QByteArray("header\n") + sampleLines(10, 1.0, 1.0) << "old.uvraw" << QByteArray()
        << Samples{(2 + 3 + 4 + 5) / 4.0f, (6 + 7 + 8 + 9) / 4.0f} << 9;
    // The suffix matches regardless of case.
    QTest::newRow("suffix in capitals") << QByteArray(recordedHeader) + "1.0\n" << "WELL.VRRAW"
                                        << QByteArray("PW:1.5;NSyP:3;") << Samples{1.0f} << 1;
    QTest::newRow("CR LF line ends") << QByteArray(recordedHeader).replace("\n", "\r\n") + "4.0\r\n-4.0\r\n"
                                     << "well.vrraw" << QByteArray("PW:1.5;NSyP:3;") << Samples{4.0f, -4.0f} << 2;
    // Only the leading number of a line is read. "4.25 mA" gives 4.25, and "7e" gives 7 because
    // the exponent has no digits.
    QTest::newRow("number forms: exponent, bare point, trailing text")
        << QByteArray(recordedHeader) + "1e-3\n2.5E+1\n3.\n4.25 mA\n7e\n" << "well.vrraw"
        << QByteArray("PW:1.5;NSyP:3;") << Samples{0.001f, 25.0f, 3.0f, 4.25f, 7.0f} << 5;
    // Lines that yield no finite float give no sample but still count. 1e999 and -1e300 are
    // outside the float range, so seven lines give one sample.
    QTest::newRow("no numbers: blank, words, lone minus, out of float range")
        << QByteArray(recordedHeader) + "\n" + "pause\n-\n-x\n1e999\n" + "-1e300\n" + "2.0\n" << "well.vrraw"
        << QByteArray("PW:1.5;NSyP:3;") << Samples{2.0f} << 7;
    // The second header of an appended recording is skipped line by line; its
    // long configuration line counts once, and no piece of it passes for a sample.
    const QByteArray secondHeader = QByteArray(recordedHeader).replace(
        "PW:1.5;", "PW:1.0;" + QByteArray("Seq1:") + QByteArray("1234567 ").repeated(40) + ";");
    // Position 8 is the two samples, the five lines of the second header, and the last sample.
    QTest::newRow("appended recording") << QByteArray(recordedHeader) + "1.0\n2.0\n" + secondHeader + "3.0\n"
                                        << "well.vrraw" << QByteArray("PW:1.5;NSyP:3;") << Samples{1.0f, 2.0f, 3.0f}
                                        << 8;
    // Long sequences make a long configuration line; a cut one would become the well's.
    const QByteArray longConfiguration = "PW:1.5;SSq1:\"" + QByteArray("Inc:11:P ").repeated(700) + "\";";
    QTest::newRow("configuration longer than 4 KiB")
        << "Created from: Velmora v4.59\nMWD Configuration: " + longConfiguration + "\n1.0\n" << "well.vrraw"
        << longConfiguration << Samples{1.0f} << 1;
    QTest::newRow("long sample line counts once") << QByteArray(recordedHeader) + "1.5" + QByteArray(60, '0')
                                                         + "9\n2.5\n"
                                                  << "well.vrraw" << QByteArray("PW:1.5;NSyP:3;")
                                                  << Samples{1.5f, 2.5f} << 2;
    QTest::newRow("header only") << QByteArray(recordedHeader) << "well.vrraw" << QByteArray("PW:1.5;NSyP:3;")
                                 << Samples{} << 0;
    // The last line has no newline and is still read as 4.12.
    QTest::newRow("ends inside a line") << QByteArray(recordedHeader) + "4.0\n4.12" << "well.vrraw"
                                        << QByteArray("PW:1.5;NSyP:3;") << Samples{4.0f, 4.12f} << 2;
    QTest::newRow("empty file") << QByteArray() << "well.vrraw" << QByteArray() << Samples{} << 0;
    QTest::newRow("no kind before any known suffix") << QByteArray(recordedHeader) + "4.0\n" << "well.txt"
                                                     << QByteArray("PW:1.5;NSyP:3;") << Samples{} << 0;
}

// The order within the stream is checked here; how it splits into reads is checked by the break
// and eighty-sample tests.
void RawPressureFileTest::replaysFiles()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, name);
    QFETCH(QByteArray, configuration);
    QFETCH(Samples, samples);
    QFETCH(int, position);
    const Replayed replayed = replay(bytes, name);
    QCOMPARE(QByteArray::fromStdString(replayed.configuration), configuration);
    QCOMPARE(replayed.all(), samples);
    QCOMPARE(replayed.position, uint64_t(position));
}

void RawPressureFileTest::eightySamplesAtMostPerRead()
{
    // 200 lines from 0.0 in steps of 0.5 split as 80, 80 and 40. The last value is 199 × 0.5 =
    // 99.5.
    const Replayed replayed = replay(QByteArray(recordedHeader) + sampleLines(200, 0.0, 0.5), "well.vrraw");
    QCOMPARE(replayed.ticks.size(), size_t(3));
    QCOMPARE(replayed.ticks[0].size(), size_t(80));
    QCOMPARE(replayed.ticks[1].size(), size_t(80));
    QCOMPARE(replayed.ticks[2].size(), size_t(40));
    QCOMPARE(replayed.ticks[2].back(), 99.5f);
    // Four lines to one sample: 81 samples need 324 lines after the one the header takes, and two reads.
    const Replayed averaged = replay(QByteArray("h\n") + sampleLines(325, 1.0, 0.0), "old.uvraw");
    QCOMPARE(averaged.ticks.size(), size_t(2));
    QCOMPARE(averaged.ticks[1].size(), size_t(1));
}

namespace {

// One reader, files one after the other, as the tool bar keeps it.
struct ReaderOverFiles {
    // Opens the bytes under that name and reads the header.
    void open(const QString& name, const QByteArray& bytes)
    {
        // Copied into the member so the buffer points at storage that lives as long as the
        // reader's file.
        data = bytes;
        // Closed first, because QBuffer::setBuffer does nothing while the buffer is open.
        file.close();
        file.setBuffer(&data);
        file.open(QIODevice::ReadOnly);
        // The same reader goes from file to file. The tests below show an unknown suffix keeps the
        // previous kind, and readHeader clears the configuration, the position and any half-done
        // average.
        reader.takeKindFromName(name);
        reader.readHeader(file);
    }
    Samples read() { return reader.readSamples(file, 80); }

    // Declared before file, so the buffer is destroyed before the bytes it points at.
    QByteArray data;
    QBuffer file;
    RawPressureReader reader;
};

} // namespace

void RawPressureFileTest::unknownSuffixKeepsThePreviousKind()
{
    ReaderOverFiles files;
    // "h" and the first 2.0 line make up the header. The eight lines left give two averages of
    // 2.0.
    files.open("a.uvraw", QByteArray("h\n") + sampleLines(9, 2.0, 0.0));
    QCOMPARE(files.read(), (Samples{2.0f, 2.0f}));
    files.open("b.dat", QByteArray("h\n") + sampleLines(9, 3.0, 0.0));
    QCOMPARE(files.reader.kind(), RawPressureReader::Averaged);
    QCOMPARE(files.read(), (Samples{3.0f, 3.0f}));
}

// An average left half done by one file does not spill into the next.
void RawPressureFileTest::nextFileStartsAfresh()
{
    ReaderOverFiles files;
    // The configuration line alone is the header. Six lines give one average of 100, and two lines
    // are left half summed, though all six count toward the position.
    files.open("a.uvraw", QByteArray("MWD Configuration: A:1\n") + sampleLines(6, 100.0, 0.0));
    QCOMPARE(files.read(), (Samples{100.0f}));
    QCOMPARE(files.reader.position(), uint64_t(6));
    // After the header takes one line, four lines of 1.0 are left. The single 1.0 result shows the
    // two leftover 100.0 lines were dropped. "h" carries no configuration, so the configuration
    // comes back empty.
    files.open("a.uvraw", QByteArray("h\n") + sampleLines(5, 1.0, 0.0));
    QCOMPARE(files.reader.configuration(), std::string());
    QCOMPARE(files.reader.position(), uint64_t(0));
    QCOMPARE(files.read(), (Samples{1.0f}));
}

void RawPressureFileTest::breaksKeepTheirPlace_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("ticks");
    QTest::addColumn<int>("position");
    // The break line counts toward the position, which is why five lines give 5.
    QTest::newRow("a break between samples")
        << QByteArray(recordedHeader) + "1.0\n2.0\nSignal Break\n3.0\n4.0\n" << "well.vrraw" << "1 2 / break 3 4" << 5;
    QTest::newRow("a break before the first sample")
        << QByteArray(recordedHeader) + "Signal Break\n1.0\n2.0\n" << "well.vrraw" << "break 1 2" << 3;
    // Two breaks in a row mark the next sample only once. A break with no sample after it adds no
    // tick.
    QTest::newRow("two breaks, one at the end")
        << QByteArray(recordedHeader) + "1.0\nSignal Break\nSignal Break\n2.0\nSignal Break\n" << "well.vrraw"
        << "1 / break 2" << 5;
    // The second header acts as a break. Position 8 is the two samples, the five header lines, and
    // the last sample.
    QTest::newRow("a recording appended to the file")
        << QByteArray(recordedHeader) + "1.0\n2.0\n" + recordedHeader + "3.0\n" << "well.vrraw" << "1 2 / break 3" << 8;
    // No average spans a break: the half-summed one before it is dropped.
    QTest::newRow("averaged") << QByteArray("h\n") + sampleLines(6, 1.0, 1.0) + "Signal Break\n" + sampleLines(4, 7.0, 1.0)
                              << "old.uvraw" << "3.5 / break 8.5" << 10;
    // Only a line that is exactly the break text counts as a break. "Signal Breaks" is skipped
    // like any other non-number.
    QTest::newRow("a line that only begins like one is no break")
        << QByteArray(recordedHeader) + "1.0\nSignal Breaks\n2.0\n" << "well.vrraw" << "1 2" << 3;
}

// A break the recording holds stays where it was: the samples after it are
// read apart from those before, their first one marked.
void RawPressureFileTest::breaksKeepTheirPlace()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, name);
    QFETCH(QString, ticks);
    QFETCH(int, position);
    const Replayed replayed = replay(bytes, name);
    QCOMPARE(replayed.text(), ticks);
    QCOMPARE(replayed.position, uint64_t(position));
}

VELMORA_TEST_GUILESS_MAIN(RawPressureFileTest)
#include "tst_raw_pressure_file.moc"
