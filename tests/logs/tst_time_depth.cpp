/*
 * Checks how single time-depth lines are parsed and formatted, how whole texts and files are read
 * and written, how summary text is built and how a TimeDepthMapping assigns depths to rows by
 * time. Time handling depends on the process time zone, so tests call setTimeZone before
 * converting anything, and cleanup puts UTC back after every test function. Many data rows run
 * once under each zone in kZones: a suffixed timestamp has to give the same instant in both zones,
 * and a suffix-less one has to follow the zone. Files are written either by writeTimeDepthFile or
 * as raw bytes into a QTemporaryDir, then read back with readTimeDepthFile.
 */
#include "logs/TimeDepth.h"
#include "logs/TimeDepthMapping.h"
#include "project/MwdRecord.h"
#include "tests/support/TestMain.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <ctime>
#include <optional>
#include <vector>

// Registers the optional pair as a metatype so that QTest::addColumn and QFETCH can carry it as a
// column, including the empty "no pair" value.
Q_DECLARE_METATYPE(std::optional<TimeDepthPair>)

namespace {

// The absent depth value, kept short so that expected vectors such as {7, A, 100.5, 7, 7} stay
// readable.
constexpr double A = MwdNullValue;

// Local-time conversions in both Qt and the C library depend on TZ. Each test sets it here first,
// and cleanup sets it back.
void setTimeZone(const QByteArray& zone)
{
    // The environment variable alone is not enough: tzset makes the C library read TZ again, so
    // the next mktime/localtime call uses the new zone.
    qputenv("TZ", zone);
    tzset();
}

// Gives the epoch seconds of a UTC wall time. For example, 2024-05-01 12:34:56 is the instant that
// every zoned case in lineParsing_data is expected to give.
double utcSeconds(int y, int mo, int d, int h, int mi, int s)
{
    return double(QDateTime(QDate(y, mo, d), QTime(h, mi, s), Qt::UTC).toSecsSinceEpoch());
}

// Reads the wall time in the current TZ, so the result depends on which setTimeZone call came
// before it.
double localSeconds(int y, int mo, int d, int h, int mi, int s)
{
    return double(QDateTime(QDate(y, mo, d), QTime(h, mi, s), Qt::LocalTime).toSecsSinceEpoch());
}

QList<TimeDepthPair> threePairs()
{
    // Depth rises by 1 m every 10 s, so a row at time 5 maps to 100.5 and a row at 15 maps to
    // 101.5.
    return {{0, 100.0}, {10, 101.0}, {20, 102.0}};
}

// The depths the rows at these times end up with.
std::vector<double> mapped(const TimeDepthMapping& mapping, const std::vector<double>& times,
                           std::vector<double> depths, const QList<TimeDepthPair>& source)
{
    // map writes into the depths vector. Because the vector is a by-value copy, the caller's data
    // row is not changed.
    mapping.map(times, depths, source);
    return depths;
}

// POSIX TZ strings: plain UTC, and Central European time with summer time from the last Sunday of
// March to the last Sunday of October at 03:00. Row names use the first three letters, "UTC" or
// "CET".
const QByteArray kZones[] = {"UTC0", "CET-1CEST,M3.5.0,M10.5.0/3"};

} // namespace

// Time-depth text files (the session's daily dumps and the table export) and
// the mapping of rows onto depth by time.
class TimeDepthTest : public QObject {
    Q_OBJECT
private slots:
    // Tests that never set a zone, such as readerSortsAndSkipsWhatIsNoPair, depend on this reset
    // to run in UTC.
    void cleanup() { setTimeZone("UTC0"); }

    void lineParsing_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<std::optional<TimeDepthPair>>("expected");
        const std::optional<TimeDepthPair> none;
        // Every valid case below encodes this one instant, written in different forms.
        const double noon = utcSeconds(2024, 5, 1, 12, 34, 56);
        for (const QByteArray& zone : kZones) {
            // Appending the zone prefix keeps row names unique across the two passes over kZones.
            const auto row = [&](const char* name) -> QTestData& { return QTest::newRow((QByteArray(name) + " " + zone.left(3)).constData()); };
            row("dump line, 7 digits and Z") << zone << QByteArray("2024-05-01T12:34:56.1234567Z;1234.50;17.25;152.3000")
                                             << std::optional<TimeDepthPair>({noon, 1234.5});
            // A fraction just below a whole second rounds the time up, giving noon + 1.
            row("fraction rounding to the next second") << zone << QByteArray("2024-05-01T12:34:56.9999999Z;1.00;0;0")
                                                        << std::optional<TimeDepthPair>({noon + 1, 1.0});
            // An exact half second does not round up, so the time stays at noon.
            row("half a second stays") << zone << QByteArray("2024-05-01T12:34:56.5Z;1;;")
                                       << std::optional<TimeDepthPair>({noon, 1.0});
            // 14:34:56 at +02:00 is 12:34:56 UTC.
            row("offset with colon") << zone << QByteArray("2024-05-01T14:34:56+02:00;5")
                                     << std::optional<TimeDepthPair>({noon, 5.0});
            // 07:34:56 at -05:00 is 12:34:56 UTC. The offset is read the same way without the
            // colon.
            row("offset without colon") << zone << QByteArray("2024-05-01T07:34:56-0500;5")
                                        << std::optional<TimeDepthPair>({noon, 5.0});
            row("blanks around the depth") << zone << QByteArray("2024-05-01T12:34:56Z;  1234.50 ;;")
                                           << std::optional<TimeDepthPair>({noon, 1234.5});
            // A header line is rejected because its first field is not a timestamp, not because of
            // its position in the file.
            row("CSV header") << zone << QByteArray("time;depth;block;pressure") << none;
            row("one field") << zone << QByteArray("2024-05-01T12:34:56Z") << none;
            row("depth no number") << zone << QByteArray("2024-05-01T12:34:56Z;abc") << none;
            row("depth empty") << zone << QByteArray("2024-05-01T12:34:56Z;;") << none;
            // Non-finite depths give no pair. 1e999 overflows a double to infinity and is rejected
            // in the same way.
            row("depth nan") << zone << QByteArray("2024-05-01T12:34:56Z;nan") << none;
            row("depth inf") << zone << QByteArray("2024-05-01T12:34:56Z;inf") << none;
            row("depth huge") << zone << QByteArray("2024-05-01T12:34:56Z;1e999") << none;
            // The date parts must form a real calendar date and time, so month 13, 31 April and
            // hour 24 are all refused.
            row("month 13") << zone << QByteArray("2024-13-01T12:34:56Z;1") << none;
            row("31 April") << zone << QByteArray("2024-04-31T12:34:56Z;1") << none;
            row("hour 24") << zone << QByteArray("2024-05-01T24:00:00Z;1") << none;
            row("space for T") << zone << QByteArray("2024-05-01 12:34:56Z;1") << none;
            row("unknown zone") << zone << QByteArray("2024-05-01T12:34:56UTC;1") << none;
            row("dot without digits") << zone << QByteArray("2024-05-01T12:34:56.Z;1") << none;
            // An empty line gives no pair rather than an error.
            row("empty line") << zone << QByteArray() << none;
        }
    }

    void lineParsing()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QByteArray, line);
        QFETCH(std::optional<TimeDepthPair>, expected);
        // The zone is set before parsing, so a suffixed line has to give the same time under both
        // UTC and CET.
        setTimeZone(zone);
        const std::optional<TimeDepthPair> parsed = parseTimeDepthLine(line);
        QCOMPARE(parsed.has_value(), expected.has_value());
        if (expected) {
            QCOMPARE(parsed->time, expected->time);
            QCOMPARE(parsed->depth, expected->depth);
        }
    }

    // Local time without a suffix: written and read back in the same zone,
    // across a change of daylight saving time.
    void writtenLinesReadBack_data()
    {
        QTest::addColumn<QByteArray>("zone");
        for (const QByteArray& zone : kZones)
            QTest::newRow(zone.left(3).constData()) << zone;
    }

    // Checks the exact output format: a local time without a suffix, the depth with two decimals
    // padded to eight characters, and two empty trailing fields.
    void writtenLinesReadBack()
    {
        QFETCH(QByteArray, zone);
        setTimeZone(zone);
        const TimeDepthPair march{localSeconds(2024, 3, 1, 12, 0, 0), 1234.5};
        QCOMPARE(timeDepthFileLine(march), QByteArray("2024-03-01T12:00:00; 1234.50;;"));
        // A 0.9 s fraction is dropped rather than rounded, so the line still reads 12:00:00. A
        // depth wider than eight characters is written in full.
        QCOMPARE(timeDepthFileLine({march.time + 0.9, 12345678.125}), QByteArray("2024-03-01T12:00:00;12345678.13;;"));

        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("depths.txt"));
        // Both sides of the spring change in Europe, and a fraction that is cut.
        const QList<TimeDepthPair> pairs{march,
                                         {localSeconds(2024, 3, 31, 1, 59, 59), 1300.25},
                                         {localSeconds(2024, 3, 31, 3, 0, 0), 1301.0},
                                         {localSeconds(2024, 10, 27, 12, 0, 0), -5.5}};
        QVERIFY(writeTimeDepthFile(file, pairs));
        // A round trip needs whole-second times, because the writer cuts fractions.
        QCOMPARE(readTimeDepthFile(file), pairs);
    }

    // The autumn change of daylight saving time: the hour before the clocks go back
    // and the hour repeated after it are written with the same local times, and read
    // back the rows of both stand in one of the two hours: two hours of such a file.
    void autumnChangeTakesTwoHoursForOne()
    {
        setTimeZone(kZones[1]);
        // 00:30 UTC is 02:30 in summer time (UTC+2), and 01:30 UTC is 02:30 in winter time
        // (UTC+1), so both are written with the same local text.
        const double firstPass = utcSeconds(2024, 10, 27, 0, 30, 0); // 02:30 summer time
        const double secondPass = utcSeconds(2024, 10, 27, 1, 30, 0); // 02:30 winter time
        QCOMPARE(timeDepthFileLine({firstPass, 1.0}), timeDepthFileLine({secondPass, 1.0}));
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("autumn.txt"));
        // Four pairs one hour apart. Only the middle two fall in the repeated hour.
        QVERIFY(writeTimeDepthFile(file, {{firstPass - 3600, 1.0}, {firstPass, 2.0}, {secondPass, 3.0},
                                          {secondPass + 3600, 4.0}}));
        const QList<TimeDepthPair> read = readTimeDepthFile(file);
        QCOMPARE(read.size(), 4);
        QCOMPARE(read.front(), (TimeDepthPair{firstPass - 3600, 1.0}));
        QCOMPARE(read.back(), (TimeDepthPair{secondPass + 3600, 4.0}));
        // The two middle lines read back as one instant, either the first pass or the second,
        // because the text does not say which.
        QCOMPARE(read[1].time, read[2].time);
        QVERIFY(read[1].time == firstPass || read[1].time == secondPass);
        // Both depths, 2 and 3, are still present. The sum proves neither line was lost, whatever
        // order the reader left them in.
        QCOMPARE(read[1].depth + read[2].depth, 5.0);
    }

    // The repeated hour reads as its first pass, and the hour the clocks skip with the
    // offset of before, whatever local time was read just before (the C library's
    // choice follows the last time it converted).
    void localTimesReadTheSameWhateverCameBefore_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<double>("expected");
        // 02:30 on 27 October occurs twice and is expected to read as its summer-time pass, 00:30
        // UTC.
        QTest::newRow("repeated hour") << QByteArray("2024-10-27T02:30:00;1.00;;") << utcSeconds(2024, 10, 27, 0, 30, 0);
        // 02:30 on 31 March does not exist. It is read with the winter offset in force before the
        // skip: 02:30 − 1 h gives 01:30 UTC.
        QTest::newRow("skipped hour") << QByteArray("2024-03-31T02:30:00;1.00;;") << utcSeconds(2024, 3, 31, 1, 30, 0);
    }
    void localTimesReadTheSameWhateverCameBefore()
    {
        QFETCH(QByteArray, line);
        QFETCH(double, expected);
        setTimeZone(kZones[1]);
        // A July line (summer) and a December line (winter) are parsed first. The ambiguous line
        // has to give the same result after either one.
        for (const char* before : {"2024-07-01T12:00:00;1.00;;", "2024-12-01T12:00:00;1.00;;"}) {
            QVERIFY(parseTimeDepthLine(QByteArray(before)));
            const std::optional<TimeDepthPair> pair = parseTimeDepthLine(line);
            QVERIFY(pair);
            QCOMPARE(pair->time, expected);
        }
    }

    // A line gives back only a date of the years 1 to 9999 its four digits hold: the
    // others are left out of the file and counted, never written as an empty time or
    // a year of eight digits; the absent value's 1969 is a date like any other here.
    void linesHoldTheYearsOneTo9999_data()
    {
        QTest::addColumn<double>("time");
        QTest::addColumn<double>("depth");
        QTest::addColumn<bool>("fits");
        // 1e9 epoch seconds falls in 2001, well inside the range, and is also the time of the
        // first pair the test writes.
        QTest::newRow("2001") << 1e9 << 12.0 << true;
        QTest::newRow("year 1") << utcSeconds(1, 1, 1, 0, 0, 0) << 12.0 << true;
        QTest::newRow("year 9999") << utcSeconds(9999, 12, 31, 23, 59, 59) << 12.0 << true;
        // One second after the last second of 9999 needs a five-digit year, so no line is written
        // for it.
        QTest::newRow("year 10000") << utcSeconds(9999, 12, 31, 23, 59, 59) + 1 << 12.0 << false;
        // One second before 0001-01-01 would be year 0, which four digits cannot give back.
        QTest::newRow("year 0") << utcSeconds(1, 1, 1, 0, 0, 0) - 1 << 12.0 << false;
        QTest::newRow("1e15: year 31690708") << 1e15 << 12.0 << false;
        QTest::newRow("1e17") << 1e17 << 12.0 << false;
        QTest::newRow("-1e17") << -1e17 << 12.0 << false;
        // 9.3e18 is larger than the greatest signed 64-bit integer, about 9.22e18, so it cannot
        // become whole seconds at all.
        QTest::newRow("9.3e18, past 64-bit seconds") << 9.3e18 << 12.0 << false;
        QTest::newRow("no number") << qQNaN() << 12.0 << false;
        QTest::newRow("depth infinite") << 1e9 << qInf() << false;
    }
    void linesHoldTheYearsOneTo9999()
    {
        setTimeZone("UTC0");
        QFETCH(double, time);
        QFETCH(double, depth);
        QFETCH(bool, fits);
        // fitsTimeDepthLine has to predict exactly which pairs the writer keeps.
        QCOMPARE(fitsTimeDepthLine({time, depth}), fits);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("depths.txt"));
        qsizetype written = -1;
        // The first pair always fits, so written counts 2 when the tested pair fits and 1 when it
        // is left out.
        QVERIFY(writeTimeDepthFile(file, {{1e9 + 10, 1.0}, {time, depth}}, nullptr, &written));
        QCOMPARE(written, fits ? 2 : 1);
        QList<TimeDepthPair> expected{{1e9 + 10, 1.0}};
        if (fits)
            expected.insert(time < 1e9 + 10 ? 0 : 1, {std::trunc(time), depth});
        QCOMPARE(readTimeDepthFile(file), expected);
    }

    // A text of any line end reads as written: lines ended by a lone CR were one line.
    // A UTF-8 byte order mark before the first line is skipped: the first pair after
    // it was dropped without a word, whatever the line end or the time's zone.
    void textOfAnyLineEnd_data()
    {
        QTest::addColumn<QByteArray>("start");
        QTest::addColumn<QByteArray>("end");
        QTest::addColumn<QByteArray>("zone");
        // Each case runs without and then with the three bytes of a UTF-8 byte order mark in
        // front.
        for (const char* start : {"", "\xEF\xBB\xBF"}) {
            const char* mark = *start ? "byte order mark, " : "";
            QTest::addRow("%sLF", mark) << QByteArray(start) << QByteArray("\n") << QByteArray("Z");
            QTest::addRow("%sCR LF", mark) << QByteArray(start) << QByteArray("\r\n") << QByteArray("Z");
            QTest::addRow("%slone CR", mark) << QByteArray(start) << QByteArray("\r") << QByteArray("Z");
            QTest::addRow("%sLF, offset", mark) << QByteArray(start) << QByteArray("\n") << QByteArray("+00:00");
            // An empty zone gives suffix-less local times. Under UTC0 these read as the same
            // instants as "Z".
            QTest::addRow("%sLF, local", mark) << QByteArray(start) << QByteArray("\n") << QByteArray();
        }
    }
    void textOfAnyLineEnd()
    {
        QFETCH(QByteArray, start);
        QFETCH(QByteArray, end);
        QFETCH(QByteArray, zone);
        setTimeZone("UTC0");
        const double t0 = utcSeconds(2024, 5, 1, 0, 0, 0);
        // The last line has no line end and only two fields, and it still has to be read.
        const QByteArray body = "2024-05-01T00:00:00" + zone + ";1000.00;;" + end + "2024-05-01T00:00:10" + zone
                                + ";1001.00;;" + end + "2024-05-01T00:00:20" + zone + ";1002.00";
        const QByteArray text = start + body;
        const QList<TimeDepthPair> expected{{t0, 1000.0}, {t0 + 10, 1001.0}, {t0 + 20, 1002.0}};
        QCOMPARE(parseTimeDepthText(text), expected);
        // A header line right after the mark has to be skipped without also losing the first pair.
        QCOMPARE(parseTimeDepthText(start + "time;depth" + end + body), expected);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("depths.txt"));
        // The same bytes are written to disk so that readTimeDepthFile is checked against
        // parseTimeDepthText.
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        QCOMPARE(out.write(text), text.size());
        out.close();
        QCOMPARE(readTimeDepthFile(file), expected);
    }

    void readerSortsAndSkipsWhatIsNoPair()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("depth-2024-05-01.csv"));
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        // Uses CR LF line ends, out-of-order times, a garbage line and a nan depth. Only the two
        // valid pairs remain, sorted 5 s before 10 s.
        out.write("time;depth;block;pressure\r\n"
                  "2024-05-01T00:00:10.0000000Z;1001.00;17.25;152.3000\r\n"
                  "garbage\r\n"
                  "2024-05-01T00:00:05.0000000Z;1000.50;17.25;152.3000\r\n"
                  "2024-05-01T00:00:20.0000000Z;nan;17.25;152.3000");
        out.close();
        const double t0 = utcSeconds(2024, 5, 1, 0, 0, 0);
        QCOMPARE(readTimeDepthFile(file), (QList<TimeDepthPair>{{t0 + 5, 1000.5}, {t0 + 10, 1001.0}}));
        // A missing file reads as an empty list rather than failing.
        QVERIFY(readTimeDepthFile(dir.filePath(QStringLiteral("missing.csv"))).isEmpty());
    }

    // Lines of one second (the reader cuts times to whole seconds) stay in the
    // file's order, however far the sort has to move them.
    void linesOfOneTimeKeepTheirOrder()
    {
        QByteArray text;
        const double t0 = utcSeconds(2024, 5, 1, 0, 0, 0);
        QList<TimeDepthPair> expected;
        // Going from k = 999 down writes the text in descending time order, so sorting has to
        // reverse it entirely.
        for (int k = 999; k >= 0; --k) {
            const QByteArray time = QDateTime::fromSecsSinceEpoch(qint64(t0) + k, Qt::UTC)
                                        .toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"))
                                        .toLatin1();
            text += time + "Z;" + QByteArray::number(2 * k) + ".00;;\n";
            // The .4 s line cuts to the same second as the line before it, so each second holds
            // two equal times in the order 2k, then 2k + 1.
            text += time + ".4Z;" + QByteArray::number(2 * k + 1) + ".00;;\n";
        }
        for (int k = 0; k < 1000; ++k)
            expected << TimeDepthPair{t0 + k, 2.0 * k} << TimeDepthPair{t0 + k, 2.0 * k + 1};
        QCOMPARE(parseTimeDepthText(text), expected);
    }

    void unwritableFileIsReported()
    {
        QTemporaryDir dir;
        // The folder does not exist, so opening fails and the write has to return false.
        QVERIFY(!writeTimeDepthFile(dir.filePath(QStringLiteral("no/such/folder/depths.txt")), threePairs()));
    }

    void statsText()
    {
        setTimeZone("UTC0");
        // The pairs are given latest first. The text still shows the earlier time first and the
        // depth from minimum to maximum.
        const TimeDepthStats stats = timeDepthStats({{utcSeconds(2024, 3, 1, 12, 0, 0), 1001.5},
                                                     {utcSeconds(2024, 3, 2, 8, 30, 0), 1000.0}});
        QCOMPARE(timeDepthStatsText(stats),
                 QStringLiteral("Time: <b>01/03/2024 12:00</b> - <b>02/03/2024 08:30</b><br>Depth: <b>1000.00 - 1001.50</b>"));
        // Without pairs, each range prints as three dashes.
        QCOMPARE(timeDepthStatsText(timeDepthStats({})), QStringLiteral("Time: ---<br>Depth: ---"));
    }

    void mapping_data()
    {
        QTest::addColumn<QList<TimeDepthPair>>("source");
        QTest::addColumn<double>("offset");
        QTest::addColumn<bool>("reset");
        QTest::addColumn<std::vector<double>>("times");
        QTest::addColumn<std::vector<double>>("depths");
        QTest::addColumn<std::vector<double>>("expected");
        // Times −5, 25 and 30 lie outside the source's 0 to 20 s span. Depth 7 marks a row the
        // mapping did not touch.
        const std::vector<double> times{-5, 5, 15, 25, 30};
        const std::vector<double> depths{7, 7, 7, 7, 7};
        // 5 s and 15 s fall halfway between pairs, giving 100.5 and 101.5 by linear interpolation.
        QTest::newRow("interpolated, later rows kept")
            << threePairs() << 0.0 << false << times << depths << std::vector<double>{7, 100.5, 101.5, 7, 7};
        QTest::newRow("reset: rows outside the source's span kept")
            << threePairs() << 0.0 << true << times << depths << std::vector<double>{7, 100.5, 101.5, 7, 7};
        // The 0 to 10 s segment makes no progress (100 to 100). With reset, the row at 5 becomes
        // absent, while 15 interpolates 100 to 101 and gets 100.5.
        QTest::newRow("reset: a row inside the span without a mapped depth absent")
            << QList<TimeDepthPair>{{0, 100}, {10, 100}, {20, 101}} << 0.0 << true << times << depths
            << std::vector<double>{7, A, 100.5, 7, 7};
        // offsetToBit is subtracted from each mapped depth: 100.5 − 10 = 90.5.
        QTest::newRow("offset to bit") << threePairs() << 10.0 << false << times << depths
                                       << std::vector<double>{7, 90.5, 91.5, 7, 7};
        // Rows exactly on source times take the source depths unchanged.
        QTest::newRow("rows on the source's times") << threePairs() << 0.0 << true << std::vector<double>{0, 10, 20}
                                                    << std::vector<double>{7, 7, 7} << std::vector<double>{100, 101, 102};
        // The 100 s gap between 0 and 100 leaves the row at 50 untouched. The row at 105 uses the
        // 100 to 110 segment and gets 101.5.
        QTest::newRow("100 s step maps nothing")
            << QList<TimeDepthPair>{{0, 100}, {100, 101}, {110, 102}} << 0.0 << false
            << std::vector<double>{50, 105, 200} << std::vector<double>{7, 7, 7} << std::vector<double>{7, 101.5, 7};
        // A 3 m rise over 10 s is refused, so with reset the row at 5 becomes absent. 15
        // interpolates 103 to 104.
        QTest::newRow("3 m step maps nothing")
            << QList<TimeDepthPair>{{0, 100}, {10, 103}, {20, 104}} << 0.0 << true
            << std::vector<double>{5, 15} << std::vector<double>{7, 7} << std::vector<double>{A, 103.5};
        // The 10 to 20 s segment goes shallower, so the row at 15 keeps 7. Rows at 5 and 25
        // interpolate to 100.5 and 101.0.
        QTest::newRow("depth going back maps nothing")
            << QList<TimeDepthPair>{{0, 100}, {10, 101}, {20, 100.5}, {30, 101.5}} << 0.0 << false
            << std::vector<double>{5, 15, 25} << std::vector<double>{7, 7, 7} << std::vector<double>{100.5, 7, 101.0};
        // Without reset, a row in a flat segment keeps its old depth of 7.
        QTest::newRow("no progress maps nothing")
            << QList<TimeDepthPair>{{0, 100}, {10, 100}, {20, 101}} << 0.0 << false
            << std::vector<double>{5, 15} << std::vector<double>{7, 7} << std::vector<double>{7, 100.5};
        // 9 s gives 100.9, 9.5 s gives 100.95, and 11 s gives 101.05. Mapped depths rise with each
        // row.
        QTest::newRow("never shallower than a row before")
            << QList<TimeDepthPair>{{0, 100}, {10, 101}, {20, 101.5}} << 0.0 << false
            << std::vector<double>{9, 9.5, 11} << std::vector<double>{7, 7, 7} << std::vector<double>{100.9, 100.95, 101.05};
        // With reset and no source pairs, rows keep their depths instead of being set to absent.
        QTest::newRow("no pairs, reset: nothing changes") << QList<TimeDepthPair>{} << 0.0 << true
                                                          << std::vector<double>{1, 2} << std::vector<double>{7, 7}
                                                          << std::vector<double>{7, 7};
        // Two records of one second: a row at it takes the first one's depth,
        // wherever they stand, and no later row is mapped shallower.
        QTest::newRow("source starting with two lines at one second")
            << QList<TimeDepthPair>{{0, 100}, {0, 100.5}, {10, 101.5}, {20, 101.6}} << 0.0 << true
            << std::vector<double>{0, 5, 10, 15} << std::vector<double>{7, 7, 7, 7}
            << std::vector<double>{100.0, 101.0, 101.5, 101.55};
        // The row at 10 takes the first of the two pairs, 101.0. The row at 15 interpolates from
        // the second pair's 101.5 to 102, giving 101.75.
        QTest::newRow("two lines at one second inside the source")
            << QList<TimeDepthPair>{{0, 100}, {10, 101}, {10, 101.5}, {20, 102}} << 0.0 << false
            << std::vector<double>{5, 10, 15} << std::vector<double>{7, 7, 7}
            << std::vector<double>{100.5, 101.0, 101.75};
        QTest::newRow("no pairs, no reset") << QList<TimeDepthPair>{} << 0.0 << false << std::vector<double>{1, 2}
                                            << std::vector<double>{7, 7} << std::vector<double>{7, 7};
    }

    void mapping()
    {
        QFETCH(QList<TimeDepthPair>, source);
        QFETCH(double, offset);
        QFETCH(bool, reset);
        QFETCH(std::vector<double>, times);
        QFETCH(std::vector<double>, depths);
        QFETCH(std::vector<double>, expected);
        TimeDepthMapping mapping;
        // Both settings have to be set before map runs, because the mapping reads them there.
        mapping.offsetToBit = offset;
        mapping.resetUndefined = reset;
        const std::vector<double> result = mapped(mapping, times, depths, source);
        QCOMPARE(result.size(), expected.size());
        // Each row is compared on its own with a relative tolerance, and a failure message names
        // the row index, the result and the expected value.
        for (size_t i = 0; i < result.size(); ++i)
            QVERIFY2(qFuzzyCompare(result[i], expected[i]), qPrintable(QStringLiteral("row %1: %2, expected %3")
                                                                           .arg(i).arg(result[i]).arg(expected[i])));
    }
};

VELMORA_TEST_GUILESS_MAIN(TimeDepthTest)
#include "tst_time_depth.moc"
