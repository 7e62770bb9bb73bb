/*
 * Tests the memory-dump import. MemoryFileReader splits a device into capped lines and delimited
 * fields. Each tool's ToolLasMemory converts a dump read through it into LAS text, and
 * rankMemoryReaders scores the readers of the registered tools against a file. convertWith runs
 * one conversion the way the import does and returns the result flag, the LAS bytes and the
 * reader's message; curvesOf and recordsOf pull the curve mnemonics and data lines out of that
 * text. Times are read in the zone set through TZ, so each test starts in UTC0 and one data row
 * sets its own zone.
 */
#include "downhole/MemoryFileReader.h"
#include "downhole/MemoryLasWriter.h"
#include "downhole/MemoryReaders.h"
#include "downhole/ToolRegistry.h"
#include "tests/support/TestMain.h"
#include "tests/support/TestPaths.h"

#include <QBuffer>
#include <QFile>
#include <QtTest>

#include <ctime>

namespace {

// Returns the registry's tool for a key; callers dereference it without a check.
tool::AbstractTool* toolOf(const QString& key)
{
    return tool::findToolByName(tool::toolRegistryInstance(), key.toStdString());
}

// Latin-1 maps each byte to one character, so no byte of a key is lost in the conversion.
QString latin1(std::string_view text)
{
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

// The C library reads TZ again only on tzset, so both steps are needed before the next local-time
// conversion.
void setTimeZone(const char* zone)
{
    qputenv("TZ", zone);
    tzset();
}

// An unreadable file gives empty bytes, which the golden test rejects before comparing.
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// ok is what convert returned, las the text it wrote, and message what the reader gathered along
// the way.
struct Conversion {
    bool ok = false;
    QByteArray las;
    QString message;
};

// Converts the bytes with the reader of that tool, as the import does: from position 0.
Conversion convertWith(const QString& key, const QByteArray& dump)
{
    // QBuffer needs a non-const array, so the const dump is copied first.
    QByteArray source = dump;
    QBuffer in(&source);
    in.open(QIODevice::ReadOnly);
    tool::MemoryFileReader reader(&in);
    const std::unique_ptr<tool::ToolLasMemory> memory = toolOf(key)->createMemory();
    Conversion result;
    QBuffer out(&result.las);
    out.open(QIODevice::ReadWrite);
    // The conversion starts from position 0, as the import does, even on a freshly made reader.
    reader.seek(0);
    result.ok = memory->convert(reader, out);
    result.message = QString::fromStdString(reader.message);
    return result;
}

// The mnemonics of the curve section, in order.
QStringList curvesOf(const QByteArray& las)
{
    const QList<QByteArray> lines = las.split('\n');
    // Without the section header, indexOf gives -1 and first becomes 0, which the loop's i > 0
    // turns into an empty list.
    const qsizetype first = lines.indexOf("~Curve Information Block") + 1;
    const qsizetype end = lines.indexOf("~Ascii");
    QStringList curves;
    for (qsizetype i = first; i > 0 && i < end; ++i)
        curves << QString::fromLatin1(lines[i].left(lines[i].indexOf('.'))).trimmed();
    return curves;
}

QList<QByteArray> recordsOf(const QByteArray& las)
{
    QList<QByteArray> lines = las.split('\n');
    // Every line after ~Ascii is data; the empty piece after the final newline is dropped.
    lines = lines.mid(lines.indexOf("~Ascii") + 1);
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QByteArray tabLine(const QList<QByteArray>& fields)
{
    return fields.join('\t') + '\n';
}

// A header and one record, which the gamma reader converts without a message.
const QByteArray kGammaDump = "Record#\tDate\tGamma Counts\n1\t01/02/2020 00:00:00\t55\n";

QByteArray wprFile(int markerLine, const QByteArray& marker = "Float - ATBHX; Float - PDBHX;")
{
    QByteArray text;
    for (int line = 1; line < markerLine; ++line)
        text += "WPR export, preamble line " + QByteArray::number(line) + "\r\n";
    text += marker + "\r\n";
    text += "units\r\n";
    // The date 20/01/02 00:00:00 comes out as 1577923200, the same instant as the gamma dump's
    // 01/02/2020.
    text += "7,20/01/02 00:00:00,25.5,3,1.1,2.2,3.3,4.4,5.5,6.6,7.7,8.8\r\n";
    return text;
}

} // namespace

// Memory dumps read line by line and converted to LAS 2.0 text.
class TestDownholeMemory : public QObject {
    Q_OBJECT
private slots:
    // Each test starts in UTC0, and cleanup undoes the zone that the daylight-saving row sets.
    void initTestCase() { setTimeZone("UTC0"); }
    void cleanup() { setTimeZone("UTC0"); }

    // A line longer than the reader's 2047 bytes is one line, cut there: no piece of it
    // passes for a record of its own; lines end at LF, CR LF or a lone CR.
    void aLongLineIsCutOnce()
    {
        // 5000 x bytes ended by a lone CR form one line, followed by a CR LF line and then a last
        // line with no ending.
        QByteArray text = QByteArray(5000, 'x') + "\rshort\r\nlast";
        QBuffer device(&text);
        device.open(QIODevice::ReadOnly);
        tool::MemoryFileReader reader(&device);
        // Only the first 2047 bytes come back; the other 2953 and the CR are discarded with that
        // line, so the next read starts at "short".
        QCOMPARE(reader.readLine(), std::string_view(QByteArray(2047, 'x')));
        QCOMPARE(reader.lineNumber(), 1);
        // The line ending stays part of the returned text.
        QCOMPARE(reader.readLine(), std::string_view("short\r\n"));
        QCOMPARE(reader.lineNumber(), 2);
        QCOMPARE(reader.readLine(), std::string_view("last"));
        QVERIFY(!reader.hasData());
        // Past the end, readLine returns an empty view.
        QVERIFY(reader.readLine().empty());
        // seek(0) rewinds the position and resets the line count.
        reader.seek(0);
        QVERIFY(reader.hasData());
        QCOMPARE(reader.lineNumber(), 0);
        QCOMPARE(reader.readLine().size(), size_t(2047));
    }

    void fieldsOfALine_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<char>("delimiter");
        QTest::addColumn<QStringList>("fields");
        QTest::newRow("tabs") << QByteArray("a\tb c\tc\n") << '\t' << QStringList{"a", "b c", "c"};
        // Trailing blanks and the line ending are cut, so the all-blank last cell disappears; the
        // blank after "a" in the first cell stays.
        QTest::newRow("line end and blanks cut") << QByteArray("a \tb \t \r\n") << '\t' << QStringList{"a ", "b"};
        QTest::newRow("empty cell dropped") << QByteArray("a\t\tc\n") << '\t' << QStringList{"a", "c"};
        QTest::newRow("leading delimiter") << QByteArray(",a,b") << ',' << QStringList{"a", "b"};
        QTest::newRow("leading blanks kept") << QByteArray("  a, b\n") << ',' << QStringList{"  a", " b"};
        // Form feed and vertical tab count as blanks too, so this line gives no fields.
        QTest::newRow("only blanks") << QByteArray(" \t\f\v\r\n") << '\t' << QStringList{};
        QTest::newRow("nothing") << QByteArray() << '\t' << QStringList{};
    }
    void fieldsOfALine()
    {
        QFETCH(QByteArray, line);
        QFETCH(char, delimiter);
        QBuffer device(&line);
        device.open(QIODevice::ReadOnly);
        tool::MemoryFileReader reader(&device);
        QStringList fields;
        for (const std::string_view field : reader.readFields(delimiter))
            fields << QString::fromLatin1(field.data(), qsizetype(field.size()));
        QTEST(fields, "fields");
    }

    // The golden file was written by golden/make_gamma_las.py from the same dump.
    void gammaDumpMatchesTheGoldenLas()
    {
        const QByteArray dump = fileBytes(testsupport::testDataPath("downhole/golden/gamma_dump.txt"));
        QVERIFY(!dump.isEmpty());
        const Conversion result = convertWith("gama_uvk", dump);
        QVERIFY(result.ok);
        QCOMPARE(result.message, QString());
        QCOMPARE(result.las, fileBytes(testsupport::testDataPath("downhole/golden/gamma_dump.las")));
        QCOMPARE(result.las.indexOf("DATE    .SEC"), 206);
    }

    void headerOnlyGivesNoRecords()
    {
        const Conversion result = convertWith("gama_uvk", "Record#\tDate\tGamma Counts\n");
        QVERIFY(result.ok);
        // The gamma reader lists three curves even with no records; GR appears although the dump
        // holds only counts.
        QCOMPARE(curvesOf(result.las), (QStringList{"DATE", "GRCNT", "GR"}));
        // The data section is empty and ends right after its header line.
        QVERIFY(result.las.endsWith("~Ascii\n"));
    }

    void oneColumnIsNoDump()
    {
        const Conversion result = convertWith("gama_uvk", "Gamma Counts\n55\n");
        QVERIFY(!result.ok);
        QCOMPARE(result.message, QStringLiteral("Error: invalid source file."));
        QVERIFY(result.las.isEmpty());
        QVERIFY(!convertWith("res_wpr", QByteArray()).las.isEmpty()); // its columns are fixed
    }

    // An unreadable time is written as NULL and counted: the row would otherwise lose its time unseen.
    void recordTimes_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QStringList>("dates");
        QTest::addColumn<QStringList>("seconds");
        QTest::addColumn<QString>("message");
        QTest::newRow("UTC") << QByteArray("UTC0") << QStringList{"01/02/2020 00:00:00", "12/31/1969 23:59:00"}
                             << QStringList{"1577923200", "-60"} << QString();
        QTest::newRow("month 13") << QByteArray("UTC0") << QStringList{"13/02/2020 00:00:00", "01/02/2020 00:00:00"}
                                  << QStringList{"-999.25", "1577923200"}
                                  << "1 record time was unreadable and written as -999.25, the first at line 2";
        QTest::newRow("month 13, day 45")
            << QByteArray("UTC0") << QStringList{"01/02/2020 00:00:00", "13/45/2020 00:00:00", "yesterday"}
            << QStringList{"1577923200", "-999.25", "-999.25"}
            << "2 record times were unreadable and written as -999.25, the first at line 3";
        QTest::newRow("not a date") << QByteArray("UTC0") << QStringList{"yesterday"} << QStringList{"-999.25"}
                                    << "1 record time was unreadable and written as -999.25, the first at line 2";
        // The daylight-saving flag one record leaves is where the next starts:
        // the first summer record counts as winter time, a winter record after summer as summer time.
        QTest::newRow("daylight saving carried over")
            << QByteArray("CET-1CEST,M3.5.0,M10.5.0/3")
            << QStringList{"07/01/2020 12:00:00", "07/01/2020 12:00:00", "01/15/2020 12:00:00", "01/15/2020 12:00:00"}
            << QStringList{"1593601200", "1593597600", "1579082400", "1579086000"} << QString();
    }
    void recordTimes()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QStringList, dates);
        setTimeZone(zone.constData());
        QByteArray dump = "Record#\tDate\tGamma Counts\n";
        for (const QString& date : dates)
            dump += tabLine({"1", date.toLatin1(), "5"});
        const Conversion result = convertWith("gama_uvk", dump);
        QVERIFY(result.ok);
        QStringList seconds;
        for (const QByteArray& record : recordsOf(result.las))
            seconds << QString::fromLatin1(record.split(' ').first());
        QTEST(seconds, "seconds");
        QTEST(result.message, "message");
    }

    void recordLinesWithOtherFieldCountsAreCounted()
    {
        QByteArray dump = "Record#\tDate\tGamma Counts\n";
        dump += tabLine({"1", "01/02/2020 00:00:00", "5"});
        dump += "2\t\t6\n"; // an empty cell: one field short
        dump += QByteArray(5000, 'x') + "\n"; // cut at 2047 bytes, and left out
        dump += "\n";                         // no record at all
        dump += tabLine({"4", "01/02/2020 00:00:02", "7"});
        // A record led by blanks as long as a line is read: what was read of it is blank, and it was dropped untold.
        dump += QByteArray(2047, ' ') + tabLine({"5", "01/02/2020 00:00:03", "8"});
        const Conversion result = convertWith("gama_uvk", dump);
        QVERIFY(result.ok);
        // Only records 1 and 4 are written; GR is -999.25 in each gamma record.
        QCOMPARE(recordsOf(result.las), (QList<QByteArray>{"1577923200 5 -999.25", "1577923202 7 -999.25"}));
        QCOMPARE(result.message, QStringLiteral("1 of 5 record lines skipped, the first at line 3; 2 record lines longer "
                                                "than 2047 bytes left out, the first at line 4"));

        // A clean dump gives an empty message.
        QVERIFY(convertWith("gama_uvk", kGammaDump).message.isEmpty());
    }

    void mnemonicsAndSkippedColumns()
    {
        // The temperature header holds a single non-ASCII byte and the tool-face header a two-byte
        // sequence; both headers are recognised.
        QByteArray dump = tabLine({"Record#", "Date", "Event", "Temperature (\xB0" "C)", "Magnetic Tool Face Angle (\xC2\xB0)",
                                   "Total Gravity", "Directional Flag Register", "Vibration X"});
        dump += tabLine({"1", "01/02/2020 00:00:00", "0", "25.5", "120", "1.0001", "3", "0.2"});
        const Conversion result = convertWith("dir_std", dump);
        QVERIFY(result.ok);
        // Record#, Event and Directional Flag Register get no curve; the other headers map to
        // DATE, Temp, MHS, Gt and Vibration_X.
        QCOMPARE(curvesOf(result.las), (QStringList{"DATE", "Temp", "MHS", "Gt", "Vibration_X"}));
        // Short mnemonics are padded to eight characters before the period.
        QVERIFY(result.las.contains("\nTemp    .          :\n"));
        QVERIFY(result.las.contains("\nVibration_X.          :\n")); // longer than 8: written whole
        // Values follow the kept curves in order; the dropped fields 1, 0 and 3 do not appear.
        QCOMPARE(recordsOf(result.las), (QList<QByteArray>{"1577923200 25.5 120 1.0001 0.2"}));
    }

    // Blanks (any control character), periods and colons would end a mnemonic early when read back, and two
    // curves of one mnemonic would become one table column.
    void mnemonicsReadBackOnceEach()
    {
        QByteArray dump = tabLine({"Record#", "Date", "Temperature (\xB0" "C)", "Temp", "Temp. Board", "Total Gravity",
                                   "Gravity (G)", "Bus: V", "date", "Ext\vV"});
        dump += tabLine({"1", "01/02/2020 00:00:00", "25.5", "26", "27", "1.0", "1.1", "12", "3", "4"});
        const Conversion result = convertWith("dir_std", dump);
        QVERIFY(result.ok);
        // The repeated Temp and the second header mapping to Gt take _2, and date clashes with
        // DATE despite the case, becoming date_2. A period, blank, colon or vertical tab each
        // become one underscore, so "Temp. Board" gives Temp__Board.
        QCOMPARE(curvesOf(result.las),
                 (QStringList{"DATE", "Temp", "Temp_2", "Temp__Board", "Gt", "Gt_2", "Bus__V", "date_2", "Ext_V"}));
        QCOMPARE(recordsOf(result.las), (QList<QByteArray>{"1577923200 25.5 26 27 1.0 1.1 12 3 4"}));
    }

    // Copied as they were, such fields made the LAS import refuse the whole dump.
    void fieldsThatAreNoNumberAreWrittenAsNull_data()
    {
        QTest::addColumn<QByteArray>("field");
        QTest::addColumn<QByteArray>("written");
        QTest::addColumn<QString>("message");
        const QString once = QStringLiteral("1 value was no number and written as -999.25, the first at line 3");
        QTest::newRow("number") << QByteArray("12.5") << QByteArray("12.5") << "";
        QTest::newRow("exponent") << QByteArray("-1.5e-3") << QByteArray("-1.5e-3") << "";
        // Surrounding blanks are trimmed and the number is kept.
        QTest::newRow("blanks around") << QByteArray("  12 ") << QByteArray("12") << "";
        QTest::newRow("N/A") << QByteArray("N/A") << QByteArray("-999.25") << once;
        // A decimal comma, a second number in the cell and inf are each refused as a whole; no
        // leading part is taken as the value.
        QTest::newRow("decimal comma") << QByteArray("1,5") << QByteArray("-999.25") << once;
        QTest::newRow("two numbers") << QByteArray("1 5") << QByteArray("-999.25") << once;
        QTest::newRow("infinite") << QByteArray("inf") << QByteArray("-999.25") << once;
    }

    void fieldsThatAreNoNumberAreWrittenAsNull()
    {
        QFETCH(QByteArray, field);
        QFETCH(QByteArray, written);
        QFETCH(QString, message);
        QByteArray dump = kGammaDump + tabLine({"2", "01/02/2020 00:00:01", field});
        const Conversion result = convertWith("gama_uvk", dump);
        QVERIFY(result.ok);
        QCOMPARE(recordsOf(result.las),
                 (QList<QByteArray>{"1577923200 55 -999.25", "1577923201 " + written + " -999.25"}));
        QCOMPARE(result.message, message);
    }

    void skippedLinesAndReplacedValuesInOneMessage()
    {
        QByteArray dump = kGammaDump + "2\t01/02/2020 00:00:01\n" + tabLine({"3", "01/02/2020 00:00:02", "N/A"})
                          + tabLine({"4", "01/02/2020 00:00:03", "-"});
        const Conversion result = convertWith("gama_uvk", dump);
        QVERIFY(result.ok);
        // Both counts share one message, joined by a semicolon, with the skipped lines first.
        QCOMPARE(result.message, QStringLiteral("1 of 4 record lines skipped, the first at line 3; "
                                                "2 values were no number and written as -999.25, the first at line 4"));
    }

    void eachReaderWritesItsCurves_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QByteArray>("dump");
        QTest::addColumn<QStringList>("curves");
        QTest::addColumn<QByteArray>("record");
        // Korvet's TIME is read day first: 02/01/2020 gives the same 1577923200 as the gamma
        // reader's 01/02/2020.
        QTest::newRow("Korvet")
            << "res_korvet"
            << tabLine({"TIME", "PH06H", "PH06L", "PH10H", "PH10L", "ATT06H", "ATT06L", "ATT10H", "ATT10L", "TEMPR1",
                        "TEMPR4"})
                   + tabLine({"02/01/2020 00:00:00", "1", "2", "3", "4", "5", "6", "7", "8", "40", "41"})
            << QStringList{"DATE",  "PH06H", "PH06L", "PH10H", "PH10L", "ATT06H", "ATT06L", "ATT10H", "ATT10L",
                           "RP06H", "RP06L", "RP10H", "RP10L", "RA06H", "RA06L",  "RA10H",  "RA10L"}
            << QByteArray("1577923200 1 2 3 4 5 6 7 8" + QByteArray(" -999.25").repeated(8));
        QTest::newRow("VERER")
            << "res_verer"
            << tabLine({"Record#", "Date", "AL", "AH", "ALd", "AHd", "ALe", "AHe", "PL", "PH", "PLd", "PHd", "PLe",
                        "PHe"})
                   + tabLine({"1", "01/02/2020 00:00:00", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"})
            << QStringList{"DATE", "AL",   "AH",   "ALd",   "AHd",   "ALe",   "AHe",   "PL",   "PH",
                           "PLd",  "PHd",  "PLe",  "PHe",   "ROPL",  "ROPH",  "ROPLD", "ROPHD", "ROPLE",
                           "ROPHE", "ROAL", "ROAH", "ROALD", "ROAHD", "ROALE", "ROAHE"}
            << QByteArray("1577923200 1 2 3 4 5 6 7 8 9 10 11 12" + QByteArray(" -999.25").repeated(12));
        // WPR records leave out the first and fourth fields (7 and 3); 25.5 becomes TRX.
        QTest::newRow("WPR, marker on line 9")
            << "res_wpr" << wprFile(9)
            << QStringList{"DATE",    "TRX",      "ATBHX",   "PDBHX",    "ATBSHX",  "PDBSHX",   "ATBLX",
                           "PDBLX",   "ATBSLX",   "PDBSLX",  "RPCECHX",  "RPCECSHX", "RPCECLX", "RPCECSLX",
                           "RACECHX", "RACECSHX", "RACECLX", "RACECSLX"}
            << QByteArray("1577923200 25.5 1.1 2.2 3.3 4.4 5.5 6.6 7.7 8.8" + QByteArray(" -999.25").repeated(8));
    }
    void eachReaderWritesItsCurves()
    {
        QFETCH(QString, key);
        QFETCH(QByteArray, dump);
        const Conversion result = convertWith(key, dump);
        QVERIFY(result.ok);
        QCOMPARE(result.message, QString());
        QTEST(curvesOf(result.las), "curves");
        QFETCH(QByteArray, record);
        QCOMPARE(recordsOf(result.las), QList<QByteArray>{record});
    }

    // Beyond the ninth line the marker is not looked for: it becomes a record line.
    void wprMarkerOnTheTenthLine()
    {
        const QByteArray marker = "Float - ATBHX;,20/01/02 00:00:01,1,2,3,4,5,6,7,8,9,10";
        const Conversion result = convertWith("res_wpr", wprFile(10, marker));
        QVERIFY(result.ok);
        const QList<QByteArray> records = recordsOf(result.las);
        QCOMPARE(records.size(), 2); // the marker line and the record; "units" is skipped
        // Field 2 sits in the fourth place, which is left out, so the record reads 1, 3, 4.
        QVERIFY(records[0].startsWith("1577923201 1 3 4 "));
        QCOMPARE(result.message, QStringLiteral("1 of 3 record lines skipped, the first at line 11"));
    }

    void readersScoreTheFile_data()
    {
        QTest::addColumn<QByteArray>("dump");
        QTest::addColumn<QStringList>("ranking"); // "key score" of every reader scoring above 0, best first
        // A dump with the Record#/Date layout also gives dir_std 0.95, so a more specific reader
        // must score higher to come first.
        QTest::newRow("gamma beats the probe's reader") << kGammaDump << QStringList{"gama_uvk 1", "dir_std 0.95"};
        QTest::newRow("probe") << QByteArray("Record#\tDate\tInclination (\xB0)\n")
                               << QStringList{"dir_std 0.95"};
        QTest::newRow("Korvet") << tabLine({"TIME", "PH06H", "PH06L", "PH10H", "PH10L", "ATT06H", "ATT06L", "ATT10H",
                                            "ATT10L"})
                                << QStringList{"res_korvet 1"};
        // Without ATT10L, the Korvet reader no longer scores above 0.
        QTest::newRow("Korvet lacking a channel")
            << tabLine({"TIME", "PH06H", "PH06L", "PH10H", "PH10L", "ATT06H", "ATT06L", "ATT10H"}) << QStringList{};
        QTest::newRow("Centerfire") << tabLine({"Record#", "Date", "Gamma", "CCP1", "CCP2", "CCP3", "CCP4", "CCA1",
                                                "CCA2", "CCA3", "CCA4"})
                                    << QStringList{"res_ctf 1", "dir_std 0.95"};
        QTest::newRow("VERER") << tabLine({"Date", "AL", "AH", "ALd", "AHd", "ALe", "AHe", "PL", "PH", "PLd", "PHd",
                                           "PLe", "PHe"})
                               << QStringList{"res_verer 1"};
        QTest::newRow("WPR, marker on line 9") << wprFile(9) << QStringList{"res_wpr 1"};
        QTest::newRow("WPR, marker on line 10") << wprFile(10) << QStringList{};
        // Without its PDBHX part the marker is not recognised.
        QTest::newRow("WPR, marker cut short") << wprFile(1, "Float - ATBHX") << QStringList{};
        QTest::newRow("empty") << QByteArray() << QStringList{};
    }
    void readersScoreTheFile()
    {
        QFETCH(QByteArray, dump);
        QBuffer in(&dump);
        in.open(QIODevice::ReadOnly);
        tool::MemoryFileReader reader(&in);
        const std::vector<tool::RankedMemoryReader> ranked =
            tool::rankMemoryReaders(reader, tool::allToolInstances(tool::toolRegistryInstance()));
        QCOMPARE(ranked.size(), size_t(6)); // every tool with a reader
        QStringList ranking;
        for (const tool::RankedMemoryReader& entry : ranked) {
            // Only scores above 0 are listed, in the order rankMemoryReaders returns.
            if (entry.score > 0)
                ranking << QStringLiteral("%1 %2").arg(latin1(entry.tool->info().key)).arg(double(entry.score));
        }
        QTEST(ranking, "ranking");
    }
};

VELMORA_TEST_GUILESS_MAIN(TestDownholeMemory)
#include "tst_downhole_memory.moc"
