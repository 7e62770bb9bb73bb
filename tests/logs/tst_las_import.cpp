/*
 * Exercises las::LasImport. read() takes LAS 1.2 or 2.0 text from a QIODevice and fills
 * importCurves, each with a catalogue parameter and its file column (-1 when the file has none, as
 * for Date and TVD). It also fills a flat values array of valuesPerRow doubles per depth step, in
 * file order. A refused read sets errorCode and errorText. After a read, moveCurve and setCurves
 * may reorder or edit the curves, and store() writes them as a logging table into the project that
 * TempProject opens. The store tests watch MwdTables and MwdDatabase signals, then clear MwdTables
 * so the table is reloaded from the project file.
 */
#include "base/NullValue.h"
#include "downhole/MemoryFileReader.h"
#include "downhole/ToolLasMemory.h"
#include "downhole/ToolRegistry.h"
#include "logs/las/LasImport.h"
#include "project/MwdDatabase.h"
#include "project/MwdTable.h"
#include "project/MwdTables.h"
#include "tests/support/ProjectFixture.h"
#include "tests/support/SmallFilesystem.h"
#include "tests/support/TestMain.h"
#include "tests/support/TestPaths.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>
#include <memory>

using testsupport::committedValue;
using testsupport::sqlExec;
using testsupport::sqlValue;
using testsupport::TempProject;

namespace {

QString dataFile(const QString& name)
{
    // Data files live under logs/data in the test data tree.
    return testsupport::testDataPath(QStringLiteral("logs/data/") + name);
}

// Reads the bytes through a buffer, as the memory import hands its text over.
bool readBytes(las::LasImport& import, QByteArray bytes)
{
    // QBuffer keeps a pointer to the array, so the bytes are taken by value and the buffer reads
    // the helper's own copy, which lives until read returns.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    return import.read(buffer);
}

bool readFile(las::LasImport& import, const QString& name)
{
    QFile file(dataFile(name));
    // A file that cannot be opened gives false without read being called.
    return file.open(QIODevice::ReadOnly) && import.read(file);
}

QStringList curveNames(const las::LasImport& import)
{
    QStringList names;
    for (const las::LasImport::Curve& curve : import.importCurves)
        names << curve.param.name;
    return names;
}

QList<int> curveColumns(const las::LasImport& import)
{
    // Curves the file does not supply, such as Date or TVD, report column -1.
    QList<int> columns;
    for (const las::LasImport::Curve& curve : import.importCurves)
        columns << curve.column;
    return columns;
}

QList<double> allValues(const las::LasImport& import)
{
    // The values form one flat array: in row r, file column c is values[r * valuesPerRow + c].
    return QList<double>(import.values.begin(), import.values.end());
}

QByteArray header(int curves, bool wrapped)
{
    QByteArray text = "~V\nVERS. 2.0 :\nWRAP. " + QByteArray(wrapped ? "YES" : "NO") + " :\n~C\n";
    for (int i = 0; i < curves; ++i)
        text += "C" + QByteArray::number(i) + ".U :\n";
    return text + "~A\n";
}

} // namespace

// LAS 1.2 and 2.0 texts read into curves and values, and stored as a logging table of a real project file.
class LasImportTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QCoreApplication::setOrganizationName(QStringLiteral("UVK"));
        QCoreApplication::setApplicationName(QStringLiteral("Velmora"));
    }

    void readsFile_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QList<int>>("columns");
        QTest::addColumn<QList<double>>("values");
        // Every curve list starts with Date, MD and TVD, whether or not the file has them. The
        // columns give each curve's place in a file row: here MD, GR_API and ROP take columns 0, 1
        // and 2, so the values run three to a row.
        QTest::newRow("LAS 1.2 with parameter and other sections")
            << "las12_unwrapped.las" << QStringList{"Date", "MD", "TVD", "GR_API", "ROP"} << QList<int>{-1, 0, -1, 1, 2}
            << QList<double>{1670, 123.45, 12.5, 1670.25, -999.25, 13, 1670.5, -999.25, -999.25};
        QTest::newRow("wrapped, the depth alone on its line")
            << "las20_wrapped.las" << QStringList{"Date", "MD", "TVD", "GR_API", "RT"} << QList<int>{-1, 0, -1, 1, 2}
            << QList<double>{100, 55.5, 7.25, 101, 60, 8.5};
        // The file's NULL of -9999 turns curve values into -999.25, but a depth of -9999 in the MD
        // column is kept as a depth, as the fifth value shows.
        QTest::newRow("NULL -9999: curve values absent, a depth of -9999 kept")
            << "null_9999.las" << QStringList{"Date", "MD", "TVD", "GR_API"} << QList<int>{-1, 0, -1, 1}
            << QList<double>{1000.5, -999.25, 1001, 42.5, -9999, -999.25};
        // DEPT becomes MD, TIME fills the Date column from file column 2, and the unknown QQQ
        // keeps its own name as a curve.
        QTest::newRow("DEPT, unknown QQQ, TIME")
            << "dept_qqq_time.las" << QStringList{"Date", "MD", "TVD", "QQQ"} << QList<int>{2, 0, -1, 1}
            << QList<double>{10, 1.5, 1577923200, 20, 2.5, 1577923260};
        // Both nan and inf fields are read as absent and come out as -999.25.
        QTest::newRow("nan and inf are absent values")
            << "nan_inf_hex.las" << QStringList{"Date", "MD", "TVD", "GR_API", "RT"} << QList<int>{-1, 0, -1, 1, 2}
            << QList<double>{1000, -999.25, -999.25, 1001, -999.25, 2000};
        QTest::newRow("CR LF, epoch seconds")
            << "epoch_crlf.las" << QStringList{"Date", "MD", "TVD", "GR_API"} << QList<int>{2, 0, -1, 1}
            << QList<double>{1500, 80.5, 1700000000, 1500.5, -999.25, 1700000060};
        // The converted memory dump has no depth: MD has no column and Date comes from file column
        // 0.
        QTest::newRow("memory dump converted to LAS 2.0")
            << "memory_gamma.las" << QStringList{"Date", "MD", "TVD", "GR_CPS", "Temp C", "GR_API"}
            << QList<int>{0, -1, -1, 1, 2, 3}
            << QList<double>{1577923200, 55, 21.5, -999.25, 1577923210, 61.25, 21.6, -999.25,
                             1577923280, 58, -0.5, -999.25};
    }

    void readsFile()
    {
        QFETCH(QString, file);
        QFETCH(QStringList, names);
        QFETCH(QList<int>, columns);
        QFETCH(QList<double>, values);
        las::LasImport import;
        QVERIFY2(readFile(import, file), qPrintable(import.errorText()));
        QCOMPARE(import.errorText(), QString());
        QCOMPARE(curveNames(import), names);
        QCOMPARE(curveColumns(import), columns);
        QCOMPARE(allValues(import), values);
        // Only curves with a file column count towards valuesPerRow, so {-1, 0, -1, 1, 2} gives 3.
        QCOMPARE(import.valuesPerRow, std::size_t(columns.size() - columns.count(-1)));
    }

    // A dump's fields that are no number, and column names that read back as one
    // mnemonic, once made the import refuse the whole converted dump.
    void readsAConvertedDump()
    {
        // A tab-separated dump: "N/A" and the decimal comma of "1,5" are no numbers, and "Temp"
        // and "Temp. Board" differ only by a period and a blank.
        QByteArray dump = "Record#\tDate\tGamma Counts\tTemp\tTemp. Board\n"
                          "1\t01/02/2020 00:00:00\tN/A\t25\t1,5\n"
                          "2\t01/02/2020 00:00:10\t12\t26\t31.5\n";
        QBuffer in(&dump);
        in.open(QIODevice::ReadOnly);
        tool::MemoryFileReader reader(&in);
        // The gamma tool from the registry converts the dump into LAS text in the second buffer,
        // which the import then reads.
        tool::AbstractTool* gamma = tool::findToolByName(tool::toolRegistryInstance(), "gama_uvk");
        QVERIFY(gamma);
        const std::unique_ptr<tool::ToolLasMemory> memory = gamma->createMemory();
        QByteArray las;
        QBuffer out(&las);
        out.open(QIODevice::ReadWrite);
        QVERIFY(memory->convert(reader, out));

        las::LasImport import;
        QVERIFY2(readBytes(import, las), qPrintable(import.errorText()));
        // The period and the blank of "Temp. Board" each become an underscore, giving
        // "Temp__Board", a name distinct from "Temp".
        QCOMPARE(curveNames(import), (QStringList{"Date", "MD", "TVD", "GR_CPS", "Temp", "Temp__Board", "GR_API"}));
        QCOMPARE(curveColumns(import), (QList<int>{0, -1, -1, 1, 2, 3, 4}));
        // Two rows of five file columns (Date, GR_CPS, Temp, Temp__Board and GR_API) give ten
        // values.
        QCOMPARE(import.values.size(), std::size_t(10));
        const QList<double> values = allValues(import);
        // values[0] is the first row's Date, and the next four are that row's other columns, where
        // "N/A" and "1,5" read as absent. values[5] starts the second row.
        QCOMPARE(values.mid(1, 4), (QList<double>{MwdNullValue, 25, MwdNullValue, MwdNullValue}));
        QCOMPARE(values.mid(6, 4), (QList<double>{12, 26, 31.5, MwdNullValue}));
    }

    void readsWellInformation()
    {
        las::LasImport import;
        QVERIFY(readFile(import, QStringLiteral("las12_unwrapped.las")));
        // The ~W section fills wellInfo: STRT, STOP and STEP as numbers, the company, well, field,
        // location and service lines as text, and WRAP NO as a false wrap.
        QCOMPARE(import.wellInfo.start, 1670.0);
        QCOMPARE(import.wellInfo.stop, 1670.5);
        QCOMPARE(import.wellInfo.step, 0.25);
        QCOMPARE(import.wellInfo.company, QStringLiteral("ANY OIL COMPANY INC."));
        QCOMPARE(import.wellInfo.well, QStringLiteral("AAAAA_2"));
        QCOMPARE(import.wellInfo.field, QStringLiteral("WILDCAT"));
        QCOMPARE(import.wellInfo.location, QStringLiteral("12-34-12-34W5M"));
        QCOMPARE(import.wellInfo.serviceCompany, QStringLiteral("ANY LOGGING COMPANY"));
        QVERIFY(!import.wellInfo.wrap);
    }

    void fileTextsOverrideCatalogue()
    {
        las::LasImport import;
        QVERIFY(readFile(import, QStringLiteral("dept_qqq_time.las")));
        // The file's mnemonic, unit and description go into las_name, las_unit and desc in place
        // of what the catalogue holds for MD. The unknown curve keeps its own unit, XYZ.
        const MwdParam& md = import.importCurves[1].param;
        QCOMPARE(md.las_name, QStringLiteral("DEPT"));
        QCOMPARE(md.las_unit, QStringLiteral("FT"));
        QCOMPARE(md.desc, QStringLiteral("Measured depth"));
        const MwdParam& date = import.importCurves[0].param;
        QCOMPARE(date.las_name, QStringLiteral("TIME"));
        // A description equal to the mnemonic says nothing the catalogue does not.
        QVERIFY(date.desc != QStringLiteral("TIME"));
        QCOMPARE(import.importCurves[3].param.las_unit, QStringLiteral("XYZ"));
    }

    void refusesFile_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");
        // Error codes as these rows show them: 2 for a field or header value that is no number, 4
        // for data laid out against the rules, 5 for no curves, and 6 for no ~A data. Line numbers
        // count from 1.
        QTest::newRow("empty curve section") << "empty_curve.las" << 5 << "Curve data is not found";
        QTest::newRow("no ~A") << "no_ascii.las" << 6 << "Ascii data is not found";
        QTest::newRow("tab-separated row")
            << "tab_separated.las" << 4 << "Line 8: values separated by tabs; LAS values are separated by blanks";
        QTest::newRow("# in data") << "hash_in_data.las" << 4
                                   << "Line 9: a comment line inside the data; comments belong above the ~A line";
        QTest::newRow("decimal comma in data") << "decimal_comma_data.las" << 2 << "Line 9: \"12,5\" is no number";
        QTest::newRow("decimal comma in STRT") << "decimal_comma_strt.las" << 2
                                               << "Line 5: STRT \"12,5\" is no number";
        QTest::newRow("hex is no number") << "hex_data.las" << 2 << "Line 8: \"0x10\" is no number";
    }

    void refusesFile()
    {
        QFETCH(QString, file);
        QFETCH(int, code);
        QFETCH(QString, message);
        las::LasImport import;
        QVERIFY(!readFile(import, file));
        QCOMPARE(import.errorCode, code);
        QCOMPARE(import.errorText(), message);
        // A refused read leaves no values behind.
        QVERIFY(import.values.empty());
    }

    // A wrapped depth step is whole before the next begins: a missing or extra value
    // would shift every later value into the wrong curve and drop the last row.
    void wrappedStepsAreWhole_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("message"); // empty: read
        QTest::addColumn<int>("values");
        // Once the first data line holds the depth alone, every step must start with such a line.
        // Without that pattern, as in "steps split anyhow", values fill steps of three wherever
        // the lines break.
        QTest::newRow("depth lines and whole steps") << QByteArray("100\n1 2\n101\n3 4\n") << "" << 6;
        QTest::newRow("lines of whole steps") << QByteArray("1 2 3 4 5 6\n7 8 9\n") << "" << 9;
        QTest::newRow("steps split anyhow") << QByteArray("1 2\n3\n4\n5 6\n") << "" << 6;
        QTest::newRow("one value missing, a depth taken as a value")
            << QByteArray("100\n1 2\n101\n3\n102\n5 6\n")
            << "Line 14: 2 values where a depth step begins; in this file a depth line holds the depth alone, "
               "so the step before it is one or more values short"
            << 0;
        QTest::newRow("one value too many") << QByteArray("100\n1 2 3\n")
                                            << "Line 10: the depth step holds 4 values, the curve section has 3" << 0;
        // A line holding more values than one step must hold whole steps: six or three values
        // pass, but four for three curves are refused.
        QTest::newRow("a line of one and a half steps")
            << QByteArray("1 2 3 4\n") << "Line 9: 4 values, not a whole number of depth steps of 3" << 0;
        QTest::newRow("7 values for 3 curves") << QByteArray("1 2 3\n4 5 6\n7\n")
                                               << "Line 11: the last depth step holds 1 value, the curve section has 3"
                                               << 0;
        QTest::newRow("cut after a depth line") << QByteArray("100\n1 2\n101\n3\n")
                                                << "Line 12: the last depth step holds 2 values, the curve section has 3"
                                                << 0;
    }

    void wrappedStepsAreWhole()
    {
        QFETCH(QByteArray, data);
        QFETCH(QString, message);
        QFETCH(int, values);
        las::LasImport import;
        QCOMPARE(readBytes(import, header(3, true) + data), message.isEmpty());
        QCOMPARE(import.errorText(), message);
        QCOMPARE(import.values.size(), std::size_t(values));
        if (!message.isEmpty())
            QCOMPARE(import.errorCode, 4);
    }

    // Files the import does not read say why in words the operator can act on.
    void refusesWithAPlainReason_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        // Both UTF-16 byte orders are caught: the little-endian text with a byte order mark and
        // the big-endian text without one.
        QStringEncoder utf16le(QStringEncoder::Utf16LE, QStringConverter::Flag::WriteBom);
        QStringEncoder utf16be(QStringEncoder::Utf16BE);
        const QString las = QString::fromLatin1(header(1, false) + "1000\n");
        const QString utf16Message = QStringLiteral("The file is UTF-16 text, not a LAS text: LAS files are 8-bit text "
                                                    "(save it as ANSI or UTF-8 and import it again)");
        QTest::newRow("LAS 3.0") << QByteArray("~Version\nVERS. 3.0 : CWLS LOG ASCII STANDARD - VERSION 3.0\n"
                                               "WRAP. NO :\nDLM . COMMA :\n~Curve\nDEPT .M :\n~Ascii\n1000\n")
                                 << "LAS 3.0 is not supported (VERS 3.0)";
        QTest::newRow("UTF-16 with byte order mark") << QByteArray(utf16le.encode(las)) << utf16Message;
        QTest::newRow("UTF-16 without byte order mark") << QByteArray(utf16be.encode(las)) << utf16Message;
        QTest::newRow("more values than curves") << header(5, false) + "1 2 3 4 5 6 7\n"
                                                 << "Line 11: 7 values, the curve section has 5";
        QTest::newRow("no header line") << QByteArray("~V\nVERS. 2.0 :\n~C\nDEPT M\n~A\n")
                                        << "Line 4: no header line of the form MNEM.UNIT DATA : DESCRIPTION";
        const QString noRows = QStringLiteral("The ~A section holds no data rows: there is nothing to import");
        QTest::newRow("empty ~A") << header(2, false) << noRows;
        // Blank lines and lines of blanks in ~A count as no rows, wrapped or not.
        QTest::newRow("~A of blank lines, wrapped") << header(2, true) + "\n  \n\n" << noRows;
        const QString tabs = QStringLiteral("values separated by tabs; LAS values are separated by blanks");
        // Tabs are named as the reason, rather than reported as a count or number error, in
        // unwrapped and wrapped data alike.
        QTest::newRow("tabs where the count fits") << header(1, false) + "5\t6\n" << "Line 7: " + tabs;
        QTest::newRow("tabs in a wrapped row") << header(3, true) + "100\n1\t2\n" << "Line 10: " + tabs;
        QTest::newRow("a comment where the count fits")
            << header(2, false) + "1 2\n# 3\n"
            << "Line 9: a comment line inside the data; comments belong above the ~A line";
        // A "#" after leading blanks still marks a comment line inside the data.
        QTest::newRow("an indented comment in wrapped data")
            << header(3, true) + "100\n  #1 2\n"
            << "Line 10: a comment line inside the data; comments belong above the ~A line";
        const QString trailing = QStringLiteral("a comment after the values; comments belong above the ~A line");
        QTest::newRow("a comment after the values") << header(3, false) + "1 2 3 #x\n" << "Line 9: " + trailing;
        // A "#" glued to the last value counts as a trailing comment, not as part of the number.
        QTest::newRow("a comment glued to a value") << header(3, false) + "1 2 3#x\n" << "Line 9: " + trailing;
        QTest::newRow("a comment after wrapped values") << header(3, true) + "100\n1 2 #x\n" << "Line 10: " + trailing;
        // A lower-case title does not start the data, so the "not found" error is followed by the
        // line of "~a".
        QTest::newRow("a lower-case ~a") << QByteArray("~V\nVERS. 2.0 :\n~C\nDEPT.M :\n~a\n1\n")
                                         << "Ascii data is not found. Line 5: \"~a\" does not begin the data: "
                                            "section titles are upper case (~A)";
        // A blank before the first period leaves the curve without a mnemonic.
        QTest::newRow("a curve without a mnemonic")
            << QByteArray("~V\nVERS. 2.0 :\n~C\nDEPT.M :\n .ILM .OHMM : 7 MEDIUM RESISTIVITY\n~A\n1 2\n")
            << "Line 5: a curve without a mnemonic before its period; every curve needs a name";
        // The depth curve would be no depth, and every row imported without one.
        QTest::newRow("a NUL in the depth's mnemonic")
            << QByteArray("~V\nVERS. 2.0 :\n~C\nD\0EPT.M :\nGR.API :\n~A\n1 2\n", 44)
            << "Line 4: it holds a NUL byte, which no LAS text holds";
        QTest::newRow("a refused line numbered as an editor shows it, LF CR")
            << QByteArray(header(2, false) + "1 2\n1 x\n").replace("\n", "\n\r")
            << "Line 9: \"x\" is no number";
        // The quoted field is cut to its first 40 characters and an ellipsis, so a megabyte of
        // digits does not end up in the message.
        QTest::newRow("a field of a megabyte quoted by its start")
            << header(2, false) + "1 " + QByteArray(1000000, '7') + "x\n"
            << "Line 8: \"" + QString(40, u'7') + QChar(0x2026) + "\" is no number";
    }

    void refusesWithAPlainReason()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        las::LasImport import;
        QVERIFY(!readBytes(import, bytes));
        QCOMPARE(import.errorText(), message);
    }

    // Windows, Unix and old Mac line ends, and files that mix them, read alike:
    // a CR alone once hid every line behind the first.
    void readsLineEndsOfEverySystem_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray lines[] = {"~V", "VERS. 2.0 :", "WRAP. NO :", "~W", "STRT.M 1000.5 :", "NULL. -9999 :",
                                    "~C", "DEPT.M :", "GR.API :", "~A", "1000.5 -9999", "1001 42.5"};
        // The "~A" line itself still gets the header's line end, because the check for "~A" runs
        // before that line is added. Only the data rows after it get dataEnd.
        const auto joined = [&lines](const char* end, const char* dataEnd) {
            QByteArray text;
            for (const QByteArray& line : lines)
                text += line + (text.contains("~A") ? dataEnd : end);
            return text;
        };
        QTest::newRow("LF") << joined("\n", "\n");
        QTest::newRow("CR LF") << joined("\r\n", "\r\n");
        QTest::newRow("CR") << joined("\r", "\r");
        QTest::newRow("CR header, LF data") << joined("\r", "\n");
        QTest::newRow("LF header, CR LF data") << joined("\n", "\r\n");
        // Doubled CRs put a blank line after every line, in the header and the data alike.
        QTest::newRow("CR, blank lines between") << joined("\r\r", "\r\r");
        QTest::newRow("LF CR, one line end") << joined("\n\r", "\n\r");
    }

    void readsLineEndsOfEverySystem()
    {
        QFETCH(QByteArray, bytes);
        las::LasImport import;
        QVERIFY2(readBytes(import, bytes), qPrintable(import.errorText()));
        QCOMPARE(import.wellInfo.start, 1000.5);
        QCOMPARE(curveNames(import), (QStringList{"Date", "MD", "TVD", "GR_API"}));
        // Every variant must give the same result: STRT 1000.5 read from ~W, and the file's -9999
        // NULL stored as the absent value.
        QCOMPARE(allValues(import), (QList<double>{1000.5, MwdNullValue, 1001, 42.5}));
    }

    // A CR LF split between two reads of the device is one line end, not a line end and a blank line.
    void crLfAcrossBlocksIsOneLineEnd()
    {
        QTemporaryDir dir;
        QFile file(dir.filePath(QStringLiteral("crlf.las")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QByteArray text = header(1, false).replace("\n", "\r\n");
        // The test takes the first read from the device to be 262144 bytes long.
        constexpr int FirstRead = 1 << 18;
        int r = 0;
        // Rows of one value each, numbered from 0, are added until the text is within 32 bytes of
        // that size.
        for (; text.size() < FirstRead - 32; ++r)
            text += QByteArray::number(r) + "\r\n";
        // Leading blanks put the CR of this row on the last byte of the first read.
        const QByteArray number = QByteArray::number(r++);
        // The pad makes the row end at byte FirstRead - 1. For example, with 262120 bytes so far
        // and a four-digit number, 19 blanks put the CR at 262143 and the LF at 262144.
        text += QByteArray(FirstRead - 1 - text.size() - number.size(), ' ') + number + "\r\n";
        QCOMPARE(text.at(FirstRead - 1), '\r');
        for (; text.size() < 3 * FirstRead; ++r)
            text += QByteArray::number(r) + "\r\n";
        file.write(text);
        file.close();
        QVERIFY(file.open(QIODevice::ReadOnly));
        las::LasImport import;
        QVERIFY2(import.read(file), qPrintable(import.errorText()));
        // Each row's only value is its index, so a blank line or a split row anywhere would
        // misplace every later value.
        for (std::size_t r = 0; r < import.values.size(); ++r)
            QVERIFY2(import.values[r] == double(r), qPrintable(QString::number(r)));
        // lineNumber must equal the count of LFs; a CR LF taken as two line ends would raise it.
        QCOMPARE(import.lineNumber, int(text.count('\n')));
    }

    // Mnemonics that map to one column name (a repeated mnemonic, two gamma curves,
    // DEPT beside DEPTH, a dump's TIME beside its DATE) become columns of distinct
    // names: a table finds a column by name, so a second of the same name could be
    // neither plotted nor exported.
    void curvesOfOneColumnNameGetDistinctNames_data()
    {
        QTest::addColumn<QByteArray>("curves");
        QTest::addColumn<QStringList>("names");
        // Names compare without case, so "rt" beside "RT" becomes "rt_2".
        QTest::newRow("RT twice, case ignored") << QByteArray("DEPT.M :\nRT.OHMM :\nrt.OHMM :\n")
                                                << QStringList{"Date", "MD", "TVD", "RT", "rt_2"};
        // GRAX and GRCX both map to GR_API, so the second gets the suffix _2. DEPTH after DEPT,
        // and TIME after DATE, do the same with MD and Date.
        QTest::newRow("GRAX and GRCX") << QByteArray("DEPT.M :\nGRAX.API :\nGRCX.API :\n")
                                       << QStringList{"Date", "MD", "TVD", "GR_API", "GR_API_2"};
        QTest::newRow("DEPT and DEPTH") << QByteArray("DEPT.M :\nDEPTH.M :\nGR.API :\n")
                                        << QStringList{"Date", "MD", "TVD", "MD_2", "GR_API"};
        QTest::newRow("a dump's TIME beside its DATE") << QByteArray("DATE.SEC :\nTIME.S :\nDEPT.M :\n")
                                                       << QStringList{"Date", "MD", "TVD", "Date_2"};
    }

    void curvesOfOneColumnNameGetDistinctNames()
    {
        QFETCH(QByteArray, curves);
        QFETCH(QStringList, names);
        TempProject project;
        QVERIFY(project.isOpen());
        las::LasImport import;
        // Two rows of three file columns: column c holds 1 + c in the first row and 4 + c in the
        // second.
        QVERIFY2(readBytes(import, "~V\nWRAP. NO :\n~C\n" + curves + "~A\n1 2 3\n4 5 6\n"),
                 qPrintable(import.errorText()));
        QCOMPARE(curveNames(import), names);
        QSignalSpy inserted(MwdTables::instance(), &MwdTables::trackInserted);
        QVERIFY(import.store(QStringLiteral("same names")));
        // Clearing MwdTables makes table() load the stored rows from the project file.
        MwdTables::instance()->clear(); // read back from the file
        // trackInserted carries the new table's id as its first argument.
        const MwdTable* table = MwdTables::instance()->table(inserted.first().first().toInt());
        QVERIFY(table);
        // Every curve with values is found by its name, and holds its own file column.
        for (const las::LasImport::Curve& curve : import.importCurves) {
            if (curve.column < 0)
                continue;
            const int found = table->header().indexOf(curve.param.name);
            QVERIFY2(found >= 0, qPrintable(curve.param.name));
            // Found by its own name, the second row must hold 4 + c for file column c; for file
            // column 1 that is 5.
            QCOMPARE(table->record(1).values[std::size_t(found)], 4.0 + curve.column);
        }
    }

    // LAS 2.0 allows blanks before the "#" of a comment line, and blank lines of blanks.
    void indentedCommentsAreComments()
    {
        las::LasImport import;
        // The indented comments and the line of blanks in the header are skipped, so DEPT is the
        // only curve and 5 its only value.
        QVERIFY2(readBytes(import, "~V\nVERS. 2.0 :\n   # indented comment\n\t# after a tab\n  \n~C\n"
                                   "  # MNEM.UNIT  : DESCRIPTION\nDEPT.M :\n~A\n5\n"),
                 qPrintable(import.errorText()));
        QCOMPARE(allValues(import), QList<double>{5});
    }

    void refusesBytes_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("line");
        // Empty input has no ~A, so it is code 6, with no line prefix.
        QTest::newRow("empty input") << QByteArray() << 6 << 0;
        QTest::newRow("blank header lines count") << QByteArray("~V\n\n\n~C\nDEPT.M :\nno period here\n~A\n") << 3 << 6;
        QTest::newRow("leading plus") << header(2, false) + "1 +2\n" << 2 << 8;
        QTest::newRow("out of range") << header(2, false) + "1 1e400\n" << 2 << 8;
        QTest::newRow("NUL byte in a field") << header(2, false) + QByteArray("1 2\0", 4) + "\n" << 2 << 8;
        QTest::newRow("line over 1 MB") << header(1, true) + QByteArray(las::LasImport::MaxLineBytes + 10, '1') << 1 << 7;
        // A NULL that is no number is refused on its own header line.
        QTest::newRow("bad NULL") << QByteArray("~W\nNULL. nothing :\n~C\nDEPT.M :\n~A\n") << 2 << 2;
    }

    void refusesBytes()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, code);
        QFETCH(int, line);
        las::LasImport import;
        QVERIFY(!readBytes(import, bytes));
        QCOMPARE(import.errorCode, code);
        // Only codes up to 4 carry a "Line n: " prefix in these rows.
        if (code <= 4)
            QVERIFY2(import.errorText().startsWith(QStringLiteral("Line %1: ").arg(line)), qPrintable(import.errorText()));
    }

    // The old fixed 2047-byte read split such lines mid-number and shifted every later row.
    void longLinesAreReadWhole_data()
    {
        QTest::addColumn<int>("curves");
        QTest::addColumn<bool>("wrapped");
        QTest::newRow("150 curves unwrapped") << 150 << false;
        QTest::newRow("wrapped line of 600 values") << 600 << true;
    }

    void longLinesAreReadWhole()
    {
        QFETCH(int, curves);
        QFETCH(bool, wrapped);
        QByteArray row;
        for (int i = 0; i < curves; ++i)
            row += QByteArray::number(1000.125 + i, 'f', 3) + "    ";
        las::LasImport import;
        // The second row has no line end, and in the wrapped case each whole step sits on one
        // line.
        QVERIFY2(readBytes(import, header(curves, wrapped) + row + "\n" + row), qPrintable(import.errorText()));
        QCOMPARE(import.values.size(), std::size_t(2 * curves));
        // Index curves + 149 is the 150th value of the second row, 1000.125 + 149, and it exists
        // for both curve counts.
        QCOMPARE(import.values[std::size_t(curves) + 149], 1149.125);
    }

    // The cap counts the line end; the line that reaches it is read, one byte more is refused.
    void lineLengthCap_data()
    {
        QTest::addColumn<int>("contentBytes");
        QTest::addColumn<bool>("lineEnd");
        QTest::addColumn<bool>("read");
        // MaxLineBytes counts the line end: cap - 1 bytes plus "\n" just fits and cap plus "\n" is
        // one over, while a last line without a line end may use all cap bytes.
        const int cap = int(las::LasImport::MaxLineBytes);
        QTest::newRow("cap with its line end") << cap - 1 << true << true;
        QTest::newRow("one byte over with its line end") << cap << true << false;
        QTest::newRow("cap as the last line") << cap << false << true;
        QTest::newRow("one byte over as the last line") << cap + 1 << false << false;
    }

    void lineLengthCap()
    {
        QFETCH(int, contentBytes);
        QFETCH(bool, lineEnd);
        QFETCH(bool, read);
        // "1 1 ... 1" of an odd length, or ending in "2 " when even; one curve, wrapped.
        QByteArray row = QByteArray("1 ").repeated(contentBytes / 2 + 1).left(contentBytes);
        if (row.endsWith(' '))
            row[row.size() - 2] = '2';
        las::LasImport import;
        const bool ok = readBytes(import, header(1, true) + "7\n" + row + (lineEnd ? "\n3\n" : ""));
        QCOMPARE(ok, read);
        if (read) {
            // The row holds (contentBytes + 1) / 2 values; for the odd cap - 1 that is cap / 2,
            // with the 7 and the 3 added.
            QCOMPARE(import.values.size(), std::size_t(1 + (contentBytes + 1) / 2 + (lineEnd ? 1 : 0)));
            QCOMPARE(import.values.front(), 7.0);
        } else {
            QCOMPARE(import.errorCode, 1);
            QCOMPARE(import.errorText(), QStringLiteral("Line 8: longer than 1048576 bytes"));
        }
    }

    // A file of many blocks: rows of changing widths fall across every block boundary.
    void rowsOfAFileOfManyBlocks()
    {
        QTemporaryDir dir;
        QFile file(dir.filePath(QStringLiteral("big.las")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(header(3, false));
        constexpr int Rows = 120000;
        QByteArray rows;
        for (int r = 0; r < Rows; ++r)
            rows += QByteArray::number(r) + QByteArray(r % 7, ' ') + " " + QByteArray::number(r * 0.5) + " -"
                    + QByteArray::number(r % 1000) + (r % 3 ? "\n" : "\r\n");
        file.write(rows);
        file.close();
        QVERIFY(file.open(QIODevice::ReadOnly));
        las::LasImport import;
        QVERIFY2(import.read(file), qPrintable(import.errorText()));
        // All 120000 rows of three values must arrive whole and in order.
        QCOMPARE(import.values.size(), std::size_t(3 * Rows));
        for (int r = 0; r < Rows; ++r) {
            const double* row = import.values.data() + 3 * r;
            QVERIFY2(row[0] == r && row[1] == r * 0.5 && row[2] == -(r % 1000), qPrintable(QString::number(r)));
        }
    }

    // A file that would take more memory than allowed (its values, and the table rows
    // made of them) is refused at the line that passes the limit: the values never take
    // more room than allowed on the way, and the rest of the file is not read. The
    // refusal tells the rows the whole file holds and the memory they need.
    void refusesMoreMemoryThanAllowed_data()
    {
        QTest::addColumn<int>("curves");
        QTest::addColumn<bool>("wrapped"); // a depth line, then a line of the other values
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("refusal"); // empty: read
        const QString limit = QStringLiteral(" of memory, more than the 2 MB an import may take");
        // With 3 curves, 1000 rows fit the budget set below exactly and 1001 do not. The message
        // counts the file's rows, 300000 in the biggest case, not only those read.
        QTest::newRow("exactly the limit") << 3 << false << 1000 << "";
        QTest::newRow("one row more") << 3 << false << 1001 << "about 1001 rows of 3 curves need about 2 MB" + limit;
        QTest::newRow("half as much again") << 3 << false << 1500 << "about 1500 rows of 3 curves need about 2 MB" + limit;
        QTest::newRow("a file far bigger than the limit")
            << 3 << false << 300000 << "about 300000 rows of 3 curves need about 27 MB" + limit;
        QTest::newRow("one curve") << 1 << false << 1500 << "about 1500 rows of 1 curve need about 2 MB" + limit;
        QTest::newRow("wrapped, exactly the limit") << 3 << true << 1000 << "";
        QTest::newRow("wrapped, half as much again")
            << 3 << true << 1500 << "about 1500 rows of 3 curves need about 2 MB" + limit;
    }

    void refusesMoreMemoryThanAllowed()
    {
        QFETCH(int, curves);
        QFETCH(bool, wrapped);
        QFETCH(int, rows);
        QFETCH(QString, refusal);
        QTemporaryDir dir;
        QFile file(dir.filePath(QStringLiteral("many.las")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The values come from one fixed row: one curve keeps only 1500.25, and three curves keep
        // all three values.
        const QList<QByteArray> values = QByteArray("1500.25 80.5 1700000000").split(' ').mid(0, curves);
        // Wrapped rows put the depth alone on a line and the other two values on the next.
        const QByteArray row = wrapped ? values[0] + '\n' + values.mid(1).join(' ') + '\n' : values.join(' ') + '\n';
        file.write(header(curves, wrapped) + row.repeated(rows));
        file.close();
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Room for 1000 rows of curves named C0…, in a table that adds Date, MD and TVD: a
        // value a curve as read, and a table row of 16 bytes and a value a column; and
        // one batch of rows on its way to the project file.
        const std::size_t rowBytes = 8 * curves + 16 + 8 * (curves + 3);
        // For 3 curves rowBytes is 24 + 16 + 48 = 88, so the budget is 88000 bytes plus one store
        // batch of MwdRecord.
        las::LasImport import{1000 * rowBytes + las::LasImport::StoreBatchRows * sizeof(MwdRecord)};
        const bool ok = import.read(file);
        QCOMPARE(ok, refusal.isEmpty());
        // Whether the file is read or refused, the peak must stay within 1000 rows of values,
        // which is 24000 bytes for 3 curves.
        QVERIFY(import.valueBytesPeak() <= 1000 * std::size_t(curves) * sizeof(double));
        if (ok) {
            QCOMPARE(import.values.size(), std::size_t(1000 * curves));
            return;
        }
        QCOMPARE(import.errorCode, 7);
        const int linesPerRow = wrapped ? 2 : 1;
        // Reading stops on the first line past the 1000th row: 5 + 3 header lines + 1000 data
        // lines + 1 = 1009 for 3 unwrapped curves, and 2009 when each row takes two lines.
        QCOMPARE(import.lineNumber, 5 + curves + 1000 * linesPerRow + 1);
        QCOMPARE(import.errorText(), QStringLiteral("The file is too big to import: ") + refusal);
        QVERIFY(import.values.empty());
        // The file position shows the rest was not read: at most a tenth of the file, or 1 MiB for
        // a smaller file.
        QVERIFY2(file.pos() <= std::max<qint64>(file.size() / 10, 1 << 20), qPrintable(QString::number(file.pos())));
    }

    // What a file needs is counted from what it holds, as the table will hold it (a
    // row of 16 bytes and a value a column), not guessed from its first data line.
    void readsAFileThatFits_data()
    {
        QTest::addColumn<QByteArray>("curves");
        QTest::addColumn<QByteArray>("firstRow");
        QTest::addColumn<QByteArray>("rowFormat");
        QTest::addColumn<int>("rows");
        // Each later row is 30 bytes wide while the first is only "1 2"; the rows take about 18 MB
        // of text and must still fit.
        QTest::newRow("a short first line, 18 MB") << QByteArray("DEPT.M :\nGR.API :\n") << QByteArray("1 2\n")
                                                   << QByteArray("%14.6f %14.6f\n") << 599999;
        // One curve over 2.3 million rows; its one-value format leaves the second snprintf
        // argument unused.
        QTest::newRow("2.3 million rows of one curve")
            << QByteArray("DEPT.M :\n") << QByteArray() << QByteArray("%.0f\n") << 2300000;
    }

    void readsAFileThatFits()
    {
        QFETCH(QByteArray, curves);
        QFETCH(QByteArray, firstRow);
        QFETCH(QByteArray, rowFormat);
        QFETCH(int, rows);
        QByteArray text = "~V\nWRAP. NO :\n~C\n" + curves + "~A\n" + firstRow;
        // Each curve line of the ~C section is one field of a row.
        const int fields = int(curves.count('\n'));
        char line[64];
        for (int r = 0; r < rows; ++r)
            text.append(line, std::snprintf(line, sizeof line, rowFormat.constData(), 1000 + r * 0.1, r % 10 * 1.0));
        las::LasImport import;
        QVERIFY2(readBytes(import, text), qPrintable(import.errorText()));
        QCOMPARE(import.values.size(), std::size_t((rows + (firstRow.isEmpty() ? 0 : 1)) * fields));
    }

    void lastLineWithoutLineEnd()
    {
        las::LasImport import;
        // The last row, "3 4", has no line end and is still read.
        QVERIFY(readBytes(import, header(2, false) + "1 2\n3 4"));
        QCOMPARE(allValues(import), (QList<double>{1, 2, 3, 4}));
    }

    void moveCurveKeepsOthersInOrder_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("position");
        QTest::addColumn<QStringList>("names");
        // The named curve is taken out and put back at that position among the others. MD at 4
        // lands last, "rt" matches RT and goes first, an unknown name is inserted as a new curve,
        // and a position past the end puts the curve last.
        QTest::newRow("forward") << "MD" << 4 << QStringList{"Date", "TVD", "GR_API", "RT", "MD"};
        QTest::newRow("backward, case ignored") << "rt" << 0 << QStringList{"RT", "Date", "MD", "TVD", "GR_API"};
        QTest::newRow("unknown is inserted") << "NEW" << 1 << QStringList{"Date", "NEW", "MD", "TVD", "GR_API", "RT"};
        QTest::newRow("position past the end") << "Date" << 99 << QStringList{"MD", "TVD", "GR_API", "RT", "Date"};
    }

    void moveCurveKeepsOthersInOrder()
    {
        QFETCH(QString, name);
        QFETCH(int, position);
        QFETCH(QStringList, names);
        las::LasImport import;
        QVERIFY(readFile(import, QStringLiteral("las20_wrapped.las")));
        import.moveCurve(name, position);
        QCOMPARE(curveNames(import), names);
    }

    void setCurvesFollowsTheEditedList()
    {
        las::LasImport import;
        QVERIFY(readFile(import, QStringLiteral("las20_wrapped.las"))); // Date MD TVD GR RT
        std::vector<MwdParam> edited = import.curves();
        edited.erase(edited.begin() + 3);  // GR deleted
        edited.push_back(MwdParam(QStringLiteral("ADDED")));
        import.setCurves(edited, {0, 1, 2, 4, -1, 7});
        QCOMPARE(curveNames(import), (QStringList{"Date", "MD", "TVD", "RT", "ADDED"}));
        QCOMPARE(curveColumns(import), (QList<int>{-1, 0, -1, 2, -1}));
        QCOMPARE(import.fixedRows(), 3);
        QCOMPARE(import.maxRows(), 55);
    }

    void storesTable()
    {
        TempProject project;
        QVERIFY(project.isOpen());
        las::LasImport import;
        QVERIFY(readFile(import, QStringLiteral("epoch_crlf.las")));
        QSignalSpy inserted(MwdTables::instance(), &MwdTables::trackInserted);
        QVERIFY(import.store(QStringLiteral("T1")));
        QCOMPARE(inserted.size(), 1);
        const int trackId = inserted.first().first().toInt();

        MwdTables::instance()->clear(); // read back from the file
        MwdTable* table = MwdTables::instance()->table(trackId);
        QVERIFY(table);
        // The table takes the store name. Date, MD and TVD come first, then GR_API.
        QCOMPARE(table->header().name, QStringLiteral("T1"));
        QCOMPARE(table->header().columnName(3), QStringLiteral("GR_API"));
        QCOMPARE(table->rowCount(), 2);
        // The file's columns are MD 1500, GR 80.5 and 1700000000 for TIME. In the table they land
        // as Date, MD, TVD (absent) and GR_API.
        QCOMPARE(table->record(0).values[0], 1700000000.0);
        QCOMPARE(table->record(0).values[1], 1500.0);
        QCOMPARE(table->record(0).values[2], MwdNullValue);
        QCOMPARE(table->record(0).values[3], 80.5);
        // The second row's null GR value is stored as the absent value.
        QCOMPARE(table->record(1).values[3], MwdNullValue);
    }

    // The dialog may put a curve before the depth or take the date out; the table
    // keeps Date, MD and TVD first, and each value still lands in its curve's column.
    void storesEachCurveInItsColumnWhateverTheirOrder()
    {
        TempProject project;
        QVERIFY(project.isOpen());
        las::LasImport import;
        QVERIFY(readFile(import, QStringLiteral("epoch_crlf.las")));
        QCOMPARE(curveNames(import), (QStringList{"Date", "MD", "TVD", "GR_API"}));
        import.setCurves({import.curves()[3], import.curves()[2], import.curves()[1]}, {3, 2, 1});
        QSignalSpy inserted(MwdTables::instance(), &MwdTables::trackInserted);
        QVERIFY(import.store(QStringLiteral("reordered")));
        MwdTables::instance()->clear(); // read back from the file
        const MwdTable* table = MwdTables::instance()->table(inserted.first().first().toInt());
        QVERIFY(table);
        QCOMPARE(table->header().columnName(3), QStringLiteral("GR_API"));
        // The table still starts with Date, now absent, then MD, TVD and GR_API.
        QCOMPARE(table->record(0).values[0], MwdNullValue);
        QCOMPARE(table->record(0).values[1], 1500.0);
        QCOMPARE(table->record(0).values[2], MwdNullValue);
        QCOMPARE(table->record(0).values[3], 80.5);
    }

    void storesWrappedRowsAndAbsentRows()
    {
        TempProject project;
        QVERIFY(project.isOpen());
        las::LasImport wrapped;
        QVERIFY(readFile(wrapped, QStringLiteral("las20_wrapped.las")));
        QSignalSpy inserted(MwdTables::instance(), &MwdTables::trackInserted);
        QVERIFY(wrapped.store(QStringLiteral("wrapped")));
        // inserted.last() is used because the second store in this test emits another signal.
        const MwdTable* table = MwdTables::instance()->table(inserted.last().first().toInt());
        QCOMPARE(table->rowCount(), 2);
        // Record 1, column 4 is RT of the second wrapped step.
        QCOMPARE(table->record(1).values[4], 8.5);

        las::LasImport absent;
        QVERIFY(readFile(absent, QStringLiteral("null_9999.las")));
        QVERIFY(absent.store(QStringLiteral("absent")));
        const MwdTable* absentTable = MwdTables::instance()->table(inserted.last().first().toInt());
        QCOMPARE(absentTable->rowCount(), 3);
        // findRow looks for -9999 in column 1, the MD column.
        const int row = absentTable->findRow(1, -9999); // a depth equal to NULL stays a depth
        QVERIFY(row >= 0);
        // Every other column of that row, up to MwdRecord::MaxValues, must be absent.
        for (int i = 0; i < MwdRecord::MaxValues; ++i)
            QCOMPARE(absentTable->record(row).values[size_t(i)], i == 1 ? -9999.0 : MwdNullValue);
    }

    // Rows go to the file a batch at a time, so that the table rows made of the values
    // are never all held at once, and the batches are one write: a failing batch takes
    // those before it along, and none of them is announced as saved (nor as kept for
    // a later save: the import is refused whole); stored, every row arrives once, in
    // file order, announced only once all of them are in the file.
    void storesRowsOfManyBatches()
    {
        TempProject project;
        QVERIFY(project.isOpen());
        constexpr int Rows = 10000;
        // Rounded up, so a partial last batch counts as a batch.
        constexpr int Batches = (Rows + las::LasImport::StoreBatchRows - 1) / las::LasImport::StoreBatchRows;
        // At least three batches, so that more than one stored batch is there to be taken back.
        static_assert(Batches >= 3);
        QByteArray rows;
        for (int r = 0; r < Rows; ++r)
            rows += QByteArray::number(1000 + r * 0.5) + " " + QByteArray::number(r) + "\n";
        las::LasImport import;
        QVERIFY(readBytes(import, "~V\nWRAP. NO :\n~C\nDEPT.M :\nGR.API :\n~A\n" + rows)); // Date MD TVD GR_API
        QSignalSpy inserted(MwdTables::instance(), &MwdTables::trackInserted);
        QSignalSpy saved(MwdDatabase::instance(), &MwdDatabase::rowsSaved);
        QSignalSpy failed(MwdDatabase::instance(), &MwdDatabase::saveFailed);

        // The first row of the last batch is refused.
        QVERIFY(sqlExec("CREATE TEMP TABLE seen (n INTEGER)"));
        QVERIFY(sqlExec("INSERT INTO seen VALUES (0)"));
        QVERIFY(sqlExec(QStringLiteral("CREATE TEMP TRIGGER refuse_last_batch AFTER INSERT ON main.nv BEGIN "
                                       "UPDATE seen SET n = n + 1; SELECT RAISE(ABORT, 'last batch refused') "
                                       "WHERE (SELECT n FROM seen) > %1; END")
                            .arg((Batches - 1) * las::LasImport::StoreBatchRows)));
        // The failure is logged as a critical message, and ignoreMessage keeps that message from
        // failing the test.
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("last batch refused"));
        QVERIFY(!import.store(QStringLiteral("many")));
        QVERIFY2(MwdDatabase::instance()->lastError().contains(QStringLiteral("last batch refused")),
                 qPrintable(MwdDatabase::instance()->lastError()));
        // Neither rowsSaved nor saveFailed fires and no track is announced; the project file holds
        // neither rows nor the track.
        QCOMPARE(saved.size(), 0);
        QCOMPARE(failed.size(), 0);
        QCOMPARE(inserted.size(), 0);
        QCOMPARE(committedValue(project.filePath(), QStringLiteral("SELECT count(*) FROM nv")).toInt(), 0);
        QCOMPARE(committedValue(project.filePath(), QStringLiteral("SELECT count(*) FROM track WHERE trackName='many'"))
                     .toInt(),
                 0);

        // Without the trigger the same import stores again, and every row must arrive once, in
        // file order, as the growing record ids show.
        QVERIFY(sqlExec("DROP TRIGGER refuse_last_batch"));
        QVERIFY(import.store(QStringLiteral("many")));
        QVERIFY(!saved.isEmpty());
        QCOMPARE(failed.size(), 0);
        QCOMPARE(inserted.size(), 1);
        MwdTables::instance()->clear(); // read back from the file
        const MwdTable* table = MwdTables::instance()->table(inserted.first().first().toInt());
        QVERIFY(table);
        QCOMPARE(table->rowCount(), Rows);
        int previousId = 0;
        for (int r = 0; r < Rows; ++r) {
            const MwdRecord& record = table->record(r);
            QVERIFY2(record.values[1] == 1000 + r * 0.5 && record.values[3] == r && record.id > previousId,
                     qPrintable(QString::number(r)));
            previousId = record.id;
        }
    }

    // A header wider than the 55 values of a row would give rows the table cannot hold.
    void storeRefusesMoreCurvesThanARowHolds()
    {
        TempProject project;
        QVERIFY(project.isOpen());
        las::LasImport import;
        // 56 curves and a row of 56 values read without error; only store refuses, and the count
        // of tables stays the same.
        QVERIFY(readBytes(import, header(56, false) + QByteArray("1 ").repeated(56) + "\n"));
        const int tablesBefore = int(MwdTables::instance()->headers().size());
        QSignalSpy inserted(MwdTables::instance(), &MwdTables::trackInserted);
        QVERIFY(!import.store(QStringLiteral("wide")));
        QCOMPARE(inserted.size(), 0);
        QCOMPARE(int(MwdTables::instance()->headers().size()), tablesBefore);
    }

    // A disk that fills up mid-way leaves nothing of the table in the file: not its
    // track, not the batches before the one that failed (a clean-up would need space
    // itself), and says so as the import's failure: no batch is announced as saved,
    // none as kept for the next save. Once space is freed the same import stores
    // every row, once.
    void storeOnAFullDiskFailsWhole()
    {
        QTemporaryDir dir;
        // A 32 MiB filesystem holds the project file; the test is skipped where it cannot be
        // mounted.
        testsupport::SmallFilesystem disk(dir.filePath(QStringLiteral("disk")), 32 << 20);
        if (!disk.mounted())
            QSKIP(qPrintable(disk.error()));
        const QString file = disk.filePath(QStringLiteral("well.db"));
        QVERIFY(MwdDatabase::instance()->create(file));
        constexpr int Rows = 100000;
        QByteArray rows;
        for (int i = 0; i < Rows; ++i)
            rows += QByteArray::number(i) + " " + QByteArray::number(i * 0.5) + "\n";
        las::LasImport import;
        QVERIFY(readBytes(import, header(2, false) + rows));
        const int tablesBefore = int(MwdTables::instance()->headers().size());
        QSignalSpy inserted(MwdTables::instance(), &MwdTables::trackInserted);
        QSignalSpy saved(MwdDatabase::instance(), &MwdDatabase::rowsSaved);
        QSignalSpy failed(MwdDatabase::instance(), &MwdDatabase::saveFailed);
        disk.fill(1 << 20); // room for a few batches of the rows, not for all
        // Reading total_changes before the store lets the test see how far the store got.
        const qint64 changesBefore = sqlValue(QStringLiteral("SELECT total_changes()")).toLongLong();
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("full"));
        QVERIFY(!import.store(QStringLiteral("Imported")));
        // More than one batch of changes must have happened, so the failure came mid-way and the
        // earlier batches had to be taken back.
        QVERIFY2(sqlValue(QStringLiteral("SELECT total_changes()")).toLongLong() - changesBefore
                     > las::LasImport::StoreBatchRows,
                 "the disk filled up before the first batch");
        QVERIFY2(MwdDatabase::instance()->lastError().contains(QStringLiteral("full")),
                 qPrintable(MwdDatabase::instance()->lastError()));
        QCOMPARE(saved.size(), 0);
        QCOMPARE(failed.size(), 0);
        // No rows are left pending for a later save.
        QCOMPARE(MwdTables::instance()->unsavedRowCount(), 0);
        QCOMPARE(inserted.size(), 0);
        QCOMPARE(int(MwdTables::instance()->headers().size()), tablesBefore);
        const QString imported = QStringLiteral("SELECT count(*) FROM track WHERE trackName='Imported'");
        QCOMPARE(committedValue(file, imported).toInt(), 0);
        QCOMPARE(committedValue(file, QStringLiteral("SELECT count(*) FROM nv")).toInt(), 0);

        // With the space freed, the same import stores the table once, with all 100000 rows.
        disk.free();
        QVERIFY2(import.store(QStringLiteral("Imported")), qPrintable(MwdDatabase::instance()->lastError()));
        QVERIFY(!saved.isEmpty());
        QCOMPARE(inserted.size(), 1);
        QCOMPARE(committedValue(file, imported).toInt(), 1);
        QCOMPARE(committedValue(file, QStringLiteral("SELECT count(*) FROM nv")).toInt(), Rows);
    }
};

VELMORA_TEST_GUILESS_MAIN(LasImportTest)
#include "tst_las_import.moc"
