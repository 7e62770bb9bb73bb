#include "base/NullValue.h"
#include "logs/las/LasImport.h"
#include "project/MwdTable.h"
#include "project/MwdTables.h"
#include "tests/support/ProjectFixture.h"
#include "tests/support/TestPaths.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using testsupport::TempProject;

namespace {

QString dataFile(const QString& name)
{
    return testsupport::testDataPath(QStringLiteral("logs/data/") + name);
}

// Reads the bytes through a buffer, as the memory import hands its text over.
bool readBytes(las::LasImport& import, QByteArray bytes)
{
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    return import.read(buffer);
}

bool readFile(las::LasImport& import, const QString& name)
{
    QFile file(dataFile(name));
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
    QList<int> columns;
    for (const las::LasImport::Curve& curve : import.importCurves)
        columns << curve.column;
    return columns;
}

QList<double> allValues(const las::LasImport& import)
{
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
        QTest::newRow("LAS 1.2 with parameter and other sections")
            << "las12_unwrapped.las" << QStringList{"Date", "MD", "TVD", "GR_API", "ROP"} << QList<int>{-1, 0, -1, 1, 2}
            << QList<double>{1670, 123.45, 12.5, 1670.25, -999.25, 13, 1670.5, -999.25, -999.25};
        QTest::newRow("wrapped, 7 values for 3 curves")
            << "las20_wrapped.las" << QStringList{"Date", "MD", "TVD", "GR_API", "RT"} << QList<int>{-1, 0, -1, 1, 2}
            << QList<double>{100, 55.5, 7.25, 101, 60, 8.5, 102};
        QTest::newRow("NULL -9999 becomes the absent value")
            << "null_9999.las" << QStringList{"Date", "MD", "TVD", "GR_API"} << QList<int>{-1, 0, -1, 1}
            << QList<double>{1000.5, -999.25, 1001, 42.5, -999.25, -999.25};
        QTest::newRow("DEPT, unknown QQQ, TIME")
            << "dept_qqq_time.las" << QStringList{"Date", "MD", "TVD", "QQQ"} << QList<int>{2, 0, -1, 1}
            << QList<double>{10, 1.5, 1577923200, 20, 2.5, 1577923260};
        QTest::newRow("nan and inf are absent values")
            << "nan_inf_hex.las" << QStringList{"Date", "MD", "TVD", "GR_API", "RT"} << QList<int>{-1, 0, -1, 1, 2}
            << QList<double>{1000, -999.25, -999.25, 1001, -999.25, 2000};
        QTest::newRow("CR LF, epoch seconds")
            << "epoch_crlf.las" << QStringList{"Date", "MD", "TVD", "GR_API"} << QList<int>{2, 0, -1, 1}
            << QList<double>{1500, 80.5, 1700000000, 1500.5, -999.25, 1700000060};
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
        QCOMPARE(import.valuesPerRow, std::size_t(columns.size() - columns.count(-1)));
    }

    void readsWellInformation()
    {
        las::LasImport import;
        QVERIFY(readFile(import, QStringLiteral("las12_unwrapped.las")));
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
        QTest::newRow("empty curve section") << "empty_curve.las" << 5 << "Curve data is not found";
        QTest::newRow("no ~A") << "no_ascii.las" << 6 << "Ascii data is not found";
        QTest::newRow("tab-separated row") << "tab_separated.las" << 4
                                           << "Column sizes is not match.\nInvalid format. Line 8";
        QTest::newRow("# in data") << "hash_in_data.las" << 4 << "Column sizes is not match.\nInvalid format. Line 9";
        QTest::newRow("decimal comma in data") << "decimal_comma_data.las" << 2
                                               << "Bad real number format.\nInvalid format. Line 9";
        QTest::newRow("decimal comma in STRT") << "decimal_comma_strt.las" << 2
                                               << "Bad real number format.\nInvalid format. Line 5";
        QTest::newRow("hex is no number") << "hex_data.las" << 2 << "Bad real number format.\nInvalid format. Line 8";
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
        QVERIFY(import.values.empty());
    }

    void refusesBytes_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("line");
        QTest::newRow("empty input") << QByteArray() << 6 << 0;
        QTest::newRow("blank header lines count") << QByteArray("~V\n\n\n~C\nDEPT.M :\nno period here\n~A\n") << 3 << 6;
        QTest::newRow("leading plus") << header(2, false) + "1 +2\n" << 2 << 8;
        QTest::newRow("out of range") << header(2, false) + "1 1e400\n" << 2 << 8;
        QTest::newRow("NUL byte in a field") << header(2, false) + QByteArray("1 2\0", 4) + "\n" << 2 << 8;
        QTest::newRow("line over 1 MB") << header(1, true) + QByteArray(las::LasImport::MaxLineBytes + 10, '1') << 1 << 7;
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
        if (code <= 4)
            QCOMPARE(import.errorDetail, QStringLiteral("Invalid format. Line %1").arg(line));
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
        QVERIFY2(readBytes(import, header(curves, wrapped) + row + "\n" + row), qPrintable(import.errorText()));
        QCOMPARE(import.values.size(), std::size_t(2 * curves));
        QCOMPARE(import.values[std::size_t(curves) + 149], 1149.125);
    }

    // The cap counts the line end; the line that reaches it is read, one byte more is refused.
    void lineLengthCap_data()
    {
        QTest::addColumn<int>("contentBytes");
        QTest::addColumn<bool>("lineEnd");
        QTest::addColumn<bool>("read");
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
            QCOMPARE(import.values.size(), std::size_t(1 + (contentBytes + 1) / 2 + (lineEnd ? 1 : 0)));
            QCOMPARE(import.values.front(), 7.0);
        } else {
            QCOMPARE(import.errorCode, 1);
            QCOMPARE(import.errorDetail, QStringLiteral("Invalid format. Line 8"));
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
        QCOMPARE(import.values.size(), std::size_t(3 * Rows));
        for (int r = 0; r < Rows; ++r) {
            const double* row = import.values.data() + 3 * r;
            QVERIFY2(row[0] == r && row[1] == r * 0.5 && row[2] == -(r % 1000), qPrintable(QString::number(r)));
        }
    }

    // A file holding more values than the limit is refused at the line that passes
    // it: the rest is never read, so a huge file does not fill the memory first.
    void refusesMoreValuesThanTheLimit_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("limit");
        QTest::addColumn<int>("refusedLine"); // 0: read
        QTest::newRow("exactly the limit") << 1000 << 3000 << 0;
        QTest::newRow("one row more") << 1001 << 3000 << 8 + 1001;
        QTest::newRow("a file far bigger than the limit") << 300000 << 3000 << 8 + 1001;
    }

    void refusesMoreValuesThanTheLimit()
    {
        QFETCH(int, rows);
        QFETCH(int, limit);
        QFETCH(int, refusedLine);
        QTemporaryDir dir;
        QFile file(dir.filePath(QStringLiteral("many.las")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(header(3, false) + QByteArray("1500.25 80.5 1700000000\n").repeated(rows));
        file.close();
        QVERIFY(file.open(QIODevice::ReadOnly));
        las::LasImport import{std::size_t(limit)};
        const bool ok = import.read(file);
        QCOMPARE(ok, refusedLine == 0);
        if (ok) {
            QCOMPARE(import.values.size(), std::size_t(limit));
            return;
        }
        QCOMPARE(import.errorCode, 7);
        QCOMPARE(import.errorText(), QStringLiteral("The file holds more values than can be imported.\n"
                                                    "Invalid format. Line %1").arg(refusedLine));
        QVERIFY(import.values.empty());
        QVERIFY2(file.pos() <= std::max<qint64>(file.size() / 10, 1 << 20), qPrintable(QString::number(file.pos())));
    }

    void lastLineWithoutLineEnd()
    {
        las::LasImport import;
        QVERIFY(readBytes(import, header(2, false) + "1 2\n3 4"));
        QCOMPARE(allValues(import), (QList<double>{1, 2, 3, 4}));
    }

    void moveCurveKeepsOthersInOrder_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("position");
        QTest::addColumn<QStringList>("names");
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
        QCOMPARE(table->header().name, QStringLiteral("T1"));
        QCOMPARE(table->header().columnName(3), QStringLiteral("GR_API"));
        QCOMPARE(table->rowCount(), 2);
        QCOMPARE(table->record(0).values[0], 1700000000.0);
        QCOMPARE(table->record(0).values[1], 1500.0);
        QCOMPARE(table->record(0).values[2], MwdNullValue);
        QCOMPARE(table->record(0).values[3], 80.5);
        QCOMPARE(table->record(1).values[3], MwdNullValue);
    }

    void storesWrappedRowsAndAbsentRows()
    {
        TempProject project;
        QVERIFY(project.isOpen());
        las::LasImport wrapped;
        QVERIFY(readFile(wrapped, QStringLiteral("las20_wrapped.las")));
        QSignalSpy inserted(MwdTables::instance(), &MwdTables::trackInserted);
        QVERIFY(wrapped.store(QStringLiteral("wrapped")));
        const MwdTable* table = MwdTables::instance()->table(inserted.last().first().toInt());
        QCOMPARE(table->rowCount(), 2); // the 7th value has no row
        QCOMPARE(table->record(1).values[4], 8.5);

        las::LasImport absent;
        QVERIFY(readFile(absent, QStringLiteral("null_9999.las")));
        QVERIFY(absent.store(QStringLiteral("absent")));
        const MwdTable* absentTable = MwdTables::instance()->table(inserted.last().first().toInt());
        QCOMPARE(absentTable->rowCount(), 3);
        for (double value : absentTable->record(2).values)
            QCOMPARE(value, MwdNullValue);
    }

    // A header wider than the 55 values of a row would give rows the table cannot hold.
    void storeRefusesMoreCurvesThanARowHolds()
    {
        TempProject project;
        QVERIFY(project.isOpen());
        las::LasImport import;
        QVERIFY(readBytes(import, header(56, false) + QByteArray("1 ").repeated(56) + "\n"));
        const int tablesBefore = int(MwdTables::instance()->headers().size());
        QSignalSpy inserted(MwdTables::instance(), &MwdTables::trackInserted);
        QVERIFY(!import.store(QStringLiteral("wide")));
        QCOMPARE(inserted.size(), 0);
        QCOMPARE(int(MwdTables::instance()->headers().size()), tablesBefore);
    }
};

QTEST_GUILESS_MAIN(LasImportTest)
#include "tst_las_import.moc"
