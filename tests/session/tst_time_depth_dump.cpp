/*
 * Tests a dump that takes depth records stamped by a manual session clock, keeps at most one per 5
 * s and appends them as semicolon-separated lines ending in CR LF to a per-day file named
 * depth-YYYY-MM-DD.csv. DumpFixture ties a dump to a temporary folder, a manual clock and a
 * recording logger, and appendAfter moves the clock forward before appending one record. Records
 * are buffered and written when the buffer reaches eleven, on flush, or when the dump is disabled.
 * The tests cover exact line text, thinning, a batch that crosses midnight, appending to existing
 * files, a clock set back, failed writes that keep their records and log one error per run of
 * failures, the bound on kept records, the fallback for unusable folders and the JSON settings.
 */
#include "session/TimeDepthDump.h"

#include "tests/support/FileSizeLimit.h"
#include "tests/support/RecordingLogger.h"
#include "tests/support/ManualSessionClock.h"
#include "tests/support/TestMain.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <chrono>
#include <cstring>

using depth::TimeDepthDump;
using depth::TimeDepthRecord;
using namespace std::chrono_literals;
using testsupport::ManualSessionClock;

namespace {

// Builds a UTC timestamp so that expected file names and times do not depend on the local zone.
QDateTime utc(int year, int month, int day, int hour, int minute, int second)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second), QTimeZone::utc());
}

QByteArray fileText(const QString& path)
{
    QFile file(path);
    // A file that is missing or cannot be opened reads as empty, so fileLines gives no lines for
    // it.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QList<QByteArray> fileLines(const QString& path)
{
    // Splitting on '\n' leaves an empty piece after the final newline; dropping it makes the count
    // equal the number of lines. Each line keeps its '\r', which startsWith checks ignore.
    QList<QByteArray> lines = fileText(path).split('\n');
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();
    return lines;
}

// A dump into a temporary folder on a manual clock at 2024-05-01 12:00:00 UTC.
struct DumpFixture {
    QTemporaryDir folder;
    std::shared_ptr<ManualSessionClock> clock = testsupport::manualSessionClock();
    std::shared_ptr<RecordingLogger> logger = std::make_shared<RecordingLogger>();
    TimeDepthDump dump{clock, logger};

    DumpFixture() { dump.setDirectory(folder.path()); }
    // file("2024-05-01") gives the folder path plus "depth-2024-05-01.csv".
    QString file(const char* date) const { return folder.filePath(QStringLiteral("depth-%1.csv").arg(QLatin1String(date))); }
    // One record a given time after the previous one.
    void appendAfter(std::chrono::nanoseconds step, double bitDepth = 100.0)
    {
        clock->advance(step);
        // The record is stamped with the clock's monotonic nanoseconds after the advance; the
        // other two fields are fixed at 16.0 and 0.0.
        dump.append(bitDepth, 16.0, 0.0, clock->monotonicNanoseconds());
    }
};

} // namespace

class TimeDepthDumpTest : public QObject {
    Q_OBJECT
private slots:
    void linesAreWrittenExactly_data();
    void linesAreWrittenExactly();
    void oneRecordPerFiveSeconds();
    void eleventhRecordWritesTheBatch();
    void batchAcrossMidnightGoesToTheLaterDay();
    void disablingWritesTheBuffer();
    void filesAreAppendedTo();
    void clockSetBackKeepsRecording();
    void unwritableFileKeepsItsRecords_data();
    void unwritableFileKeepsItsRecords();
    void aWriteCutShortIsCutOff();
    void keptRecordsAreBounded();
    void directories_data();
    void directories();
    void settingsJson();
};

void TimeDepthDumpTest::linesAreWrittenExactly_data()
{
    QTest::addColumn<qint64>("ticks");
    QTest::addColumn<double>("bitDepth");
    QTest::addColumn<double>("blockPos");
    QTest::addColumn<double>("pressure");
    QTest::addColumn<QByteArray>("line");
    // Ticks are 100 ns units since the epoch, so milliseconds times 10,000; adding 1234567 ticks
    // gives .1234567 s, printed to seven decimals.
    const qint64 at = utc(2024, 5, 1, 12, 34, 56).toMSecsSinceEpoch() * 10'000;
    QTest::newRow("all seven decimals") << at + 1234567 << 1234.5 << 17.25 << 152.3
                                        << QByteArray("2024-05-01T12:34:56.1234567Z;1234.50;17.25;152.3000\r\n");
    // Bit depth and block position get two decimals and pressure four, so 0.004 prints as 0.00.
    QTest::newRow("whole second") << at << 0.004 << 0.0 << -3.5
                                  << QByteArray("2024-05-01T12:34:56.0000000Z;0.00;0.00;-3.5000\r\n");
    // 864,000,000,000 ticks are 86,400 s, one day; one tick less is 23:59:59.9999999 of
    // 2023-12-31. 99.999 rounds up to 100.00, and 0.00005 to 0.0001.
    QTest::newRow("last tick of a day") << utc(2023, 12, 31, 0, 0, 0).toMSecsSinceEpoch() * 10'000 + 864'000'000'000 - 1
                                        << 99.999 << -4.0 << 0.00005
                                        << QByteArray("2023-12-31T23:59:59.9999999Z;100.00;-4.00;0.0001\r\n");
}

void TimeDepthDumpTest::linesAreWrittenExactly()
{
    QFETCH(qint64, ticks);
    QFETCH(double, bitDepth);
    QFETCH(double, blockPos);
    QFETCH(double, pressure);
    QFETCH(QByteArray, line);
    QCOMPARE(QByteArray::fromStdString(depth::timeDepthLine({ticks, bitDepth, blockPos, pressure})), line);
}

void TimeDepthDumpTest::oneRecordPerFiveSeconds()
{
    DumpFixture f;
    // Records come at 0, 1, 4.9 and 5.0 s; the middle two are under 5 s after the last kept record
    // and are dropped, leaving the 0 s and 5.0 s records.
    f.appendAfter(0s, 100.0);
    f.appendAfter(1s, 101.0);
    f.appendAfter(3900ms, 102.0);
    f.appendAfter(100ms, 103.0); // 5.0 s after the first
    f.dump.flush();
    const QList<QByteArray> lines = fileLines(f.file("2024-05-01"));
    QCOMPARE(lines.size(), 2);
    QVERIFY(lines[0].startsWith("2024-05-01T12:00:00.0000000Z;100.00;"));
    QVERIFY(lines[1].startsWith("2024-05-01T12:00:05.0000000Z;103.00;"));
}

void TimeDepthDumpTest::eleventhRecordWritesTheBatch()
{
    DumpFixture f;
    for (int i = 0; i < 10; ++i)
        f.appendAfter(5s);
    QVERIFY(!QFile::exists(f.file("2024-05-01")));
    f.appendAfter(5s);
    // The eleventh record writes all eleven at once.
    QCOMPARE(fileLines(f.file("2024-05-01")).size(), 11);
    // Nothing is left to write twice.
    f.dump.flush();
    QCOMPARE(fileLines(f.file("2024-05-01")).size(), 11);
}

void TimeDepthDumpTest::batchAcrossMidnightGoesToTheLaterDay()
{
    DumpFixture f;
    f.clock->setUtc(utc(2024, 5, 1, 23, 59, 58));
    f.appendAfter(0s);
    // 23:59:58 plus 5 s is 00:00:03 on 2 May; both records go to the later day's file, and no file
    // for 1 May is made.
    f.appendAfter(5s);
    f.dump.flush();
    QVERIFY(!QFile::exists(f.file("2024-05-01")));
    const QList<QByteArray> lines = fileLines(f.file("2024-05-02"));
    QCOMPARE(lines.size(), 2);
    QVERIFY(lines[0].startsWith("2024-05-01T23:59:58"));
    QVERIFY(lines[1].startsWith("2024-05-02T00:00:03"));
}

void TimeDepthDumpTest::disablingWritesTheBuffer()
{
    DumpFixture f;
    f.dump.setEnabled(true);
    for (int i = 0; i < 4; ++i)
        f.appendAfter(5s);
    QVERIFY(!QFile::exists(f.file("2024-05-01")));
    // Disabling writes the four buffered records at once, without a flush.
    f.dump.setEnabled(false);
    QCOMPARE(fileLines(f.file("2024-05-01")).size(), 4);
}

void TimeDepthDumpTest::filesAreAppendedTo()
{
    DumpFixture f;
    {
        QFile earlier(f.file("2024-05-01"));
        QVERIFY(earlier.open(QIODevice::WriteOnly));
        earlier.write("an earlier run\r\n");
    }
    f.appendAfter(0s, 1.0);
    f.dump.flush();
    f.appendAfter(5s, 2.0);
    f.dump.flush();
    const QByteArray text = fileText(f.file("2024-05-01"));
    // The earlier run's line stays first and each flush appends its record after it.
    QVERIFY(text.startsWith("an earlier run\r\n2024-05-01T12:00:00.0000000Z;1.00;16.00;0.0000\r\n"));
    QVERIFY(text.endsWith("2024-05-01T12:00:05.0000000Z;2.00;16.00;0.0000\r\n"));
}

// The computer's time corrected backwards must not hold records back until it
// passes the last one again.
void TimeDepthDumpTest::clockSetBackKeepsRecording()
{
    DumpFixture f;
    f.appendAfter(0s, 1.0);
    f.clock->setUtc(utc(2024, 5, 1, 11, 0, 0));
    f.appendAfter(0s, 2.0);
    // After the clock is set back, the 11:00:00 record counts as the last one, so 11:00:01 is too
    // close, while 11:00:06 is kept.
    f.appendAfter(1s, 3.0); // within 5 s of the new last record
    f.appendAfter(5s, 4.0);
    f.dump.flush();
    const QList<QByteArray> lines = fileLines(f.file("2024-05-01"));
    QCOMPARE(lines.size(), 3);
    QVERIFY(lines[1].startsWith("2024-05-01T11:00:00.0000000Z;2.00;"));
    QVERIFY(lines[2].startsWith("2024-05-01T11:00:06.0000000Z;4.00;"));
}

void TimeDepthDumpTest::unwritableFileKeepsItsRecords_data()
{
    QTest::addColumn<bool>("fullDisk");
    // A folder where the day's file belongs cannot be opened, even by root.
    QTest::newRow("file cannot be opened") << false;
    QTest::newRow("disk full") << true;
}

void TimeDepthDumpTest::unwritableFileKeepsItsRecords()
{
    QFETCH(bool, fullDisk);
    DumpFixture f;
    const QString path = f.file("2024-05-01");
    const auto block = [&](const QString& file) {
        // In the full-disk case the day's file is a link to /dev/full, so writes fail for lack of
        // space; otherwise a folder takes the file's name.
        return fullDisk ? QFile::link(QStringLiteral("/dev/full"), file) : QDir().mkdir(file);
    };
    const auto unblock = [&](const QString& file) { return fullDisk ? QFile::remove(file) : QDir().rmdir(file); };
    QVERIFY(block(path));
    for (int i = 0; i < 11; ++i)
        f.appendAfter(5s, 100.0 + i);
    f.dump.flush();
    f.appendAfter(5s, 111.0);
    QCOMPARE(f.logger->errors().size(), 1);
    QVERIFY(f.logger->errors().first().contains(QStringLiteral("depth-2024-05-01.csv")));

    // With the block gone, flush writes all twelve kept records in order, from 100.00 to 111.00.
    QVERIFY(unblock(path));
    f.dump.flush();
    const QList<QByteArray> lines = fileLines(path);
    QCOMPARE(lines.size(), 12);
    QVERIFY(lines.first().contains(";100.00;"));
    QVERIFY(lines.last().contains(";111.00;"));

    // A new run of failures is told again.
    f.clock->setUtc(utc(2024, 5, 2, 0, 0, 0));
    QVERIFY(block(f.file("2024-05-02")));
    f.appendAfter(0s);
    f.dump.flush();
    QCOMPARE(f.logger->errors().size(), 2);
}

// A write the disk cuts short is cut off again: the day's file keeps whole
// lines only, the reason told is the system's, and the next try writes the
// records whole.
void TimeDepthDumpTest::aWriteCutShortIsCutOff()
{
    DumpFixture f;
    const QString path = f.file("2024-05-01");
    // 3,999 '#' characters and a newline make the file 4,000 bytes before the dump writes.
    const QByteArray before = QByteArray(3999, '#') + '\n';
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(before) == before.size());
    }
    {
        // While limit is alive, the file cannot pass 4,096 bytes, so the roughly 50-byte lines fit
        // only partly and the write fails with EFBIG.
        const testsupport::FileSizeLimit limit(4096);
        for (int i = 0; i < 11; ++i)
            f.appendAfter(5s, 100.0 + i);
        f.dump.flush();
    }
    // The partial write is removed, so the file is back to its first 4,000 bytes.
    QCOMPARE(fileText(path), before);
    QCOMPARE(f.logger->errors().size(), 1);
    QVERIFY2(f.logger->errors().first().contains(QString::fromLocal8Bit(std::strerror(EFBIG))),
             qPrintable(f.logger->errors().first()));

    // With the limit gone, the kept records are written whole: the '#' line plus eleven records,
    // timed 12:00:05 to 12:00:55 (11 × 5 s).
    f.dump.flush();
    const QList<QByteArray> lines = fileLines(path);
    QCOMPARE(lines.size(), 12);
    QVERIFY(lines[1].startsWith("2024-05-01T12:00:05.0000000Z;100.00;"));
    QVERIFY(lines.last().startsWith("2024-05-01T12:00:55.0000000Z;110.00;"));
}

// At most 12 hours of records at one per 5 s wait for a folder that cannot be written.
void TimeDepthDumpTest::keptRecordsAreBounded()
{
    DumpFixture f;
    const QString blocked = f.folder.filePath(QStringLiteral("blocked"));
    // A folder in place of the day's file makes every write in the blocked directory fail.
    QVERIFY(QDir().mkpath(blocked + QStringLiteral("/depth-2024-05-01.csv")));
    f.dump.setDirectory(blocked);
    // From midnight, so that 12 hours and more stay within the day of the blocked file.
    f.clock->setUtc(utc(2024, 5, 1, 0, 0, 0));
    // Five more records than can be kept, so the five oldest must be dropped.
    const int total = int(TimeDepthDump::maxKeptRecords) + 5;
    for (int i = 0; i < total; ++i)
        f.appendAfter(5s, double(i));
    QVERIFY(QDir(blocked).rmdir(QStringLiteral("depth-2024-05-01.csv")));
    f.dump.flush();
    // Only the day's file is there; no other file was created for the records.
    QCOMPARE(QDir(blocked).entryList(QDir::Files), QStringList{QStringLiteral("depth-2024-05-01.csv")});
    const QList<QByteArray> lines = fileLines(blocked + QStringLiteral("/depth-2024-05-01.csv"));
    QCOMPARE(lines.size(), qsizetype(TimeDepthDump::maxKeptRecords));
    // Values 0 to 4 were dropped, so the oldest record left is 5.00.
    QVERIFY(lines.first().contains(";5.00;"));
    QCOMPARE(f.logger->errors().size(), 1);
}

void TimeDepthDumpTest::directories_data()
{
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("used");
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // A folder that does not exist, or a path to a file, falls back to the documents location;
    // empty and relative paths resolve to the current folder; an existing folder is kept as given.
    QTest::newRow("missing folder") << QStringLiteral("/nonexistent/depth") << documents;
    QTest::newRow("a file") << QStringLiteral("/etc/hostname") << documents;
    QTest::newRow("empty: the current folder") << QString() << QDir::currentPath();
    QTest::newRow("relative") << QStringLiteral(".") << QDir::currentPath();
    QTest::newRow("existing") << QStringLiteral("/tmp") << QStringLiteral("/tmp");
}

void TimeDepthDumpTest::directories()
{
    QFETCH(QString, given);
    QFETCH(QString, used);
    DumpFixture f;
    f.dump.setDirectory(given);
    QCOMPARE(f.dump.directory(), used);
}

void TimeDepthDumpTest::settingsJson()
{
    DumpFixture f;
    f.dump.fromJson(QJsonObject{{"enable", true}, {"directory", f.folder.path()}});
    QVERIFY(f.dump.enabled());
    // The compact JSON lists "directory" before "enable" because QJsonObject keeps its keys
    // sorted.
    QCOMPARE(QJsonDocument(f.dump.toJson().toObject()).toJson(QJsonDocument::Compact),
             QStringLiteral(R"({"directory":"%1","enable":true})").arg(f.folder.path()).toUtf8());
    // Switching off through the settings writes what is buffered.
    f.appendAfter(0s);
    // A directory given as a number and no "enable" key leave the dump disabled and point it at
    // the current folder.
    f.dump.fromJson(QJsonObject{{"directory", 7}});
    QVERIFY(!f.dump.enabled());
    QCOMPARE(f.dump.directory(), QDir::currentPath());
    // The buffered record lands in the earlier folder's file, not in the current folder.
    QCOMPARE(fileLines(f.file("2024-05-01")).size(), 1);
}

VELMORA_TEST_GUILESS_MAIN(TimeDepthDumpTest)
#include "tst_time_depth_dump.moc"
