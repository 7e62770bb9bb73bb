/*
 * Tests the LAS 1.2 export of logging tables in a temporary project, and also the table-model
 * export and the LAS import round trip. Each test builds a las::LasExport from table columns and
 * an optional filter list. It then writes to a string stream or to a file, and checks the result
 * in one of three ways: by splitting the "~Ascii" section into fields, through the independent
 * readLasFile reader, or through las::LasImport. Export options are read from the "las" QSettings
 * value, stored as compact JSON, so setOptions runs before an exporter is built. Tests that change
 * wellInfo.step call setCurves again, because that is where the step is normalised and the grid is
 * rebuilt. init gives every test default options, a fresh project and a described well, and
 * cleanup discards the project.
 */
#include "logs/CurvePoints.h"
#include "logs/LoggingOperations.h"
#include "logs/las/LasExport.h"
#include "logs/las/LasImport.h"
#include "logs/las/LasTableModel.h"
#include "project/MwdDatabase.h"
#include "project/MwdTable.h"
#include "project/MwdTables.h"
#include "project/MwdSurveys.h"
#include "project/gui/MwdTableModel.h"
#include "tests/logs/LogWellFixture.h"
#include "tests/support/LasFileReader.h"
#include "tests/support/ProjectFixture.h"
#include "tests/support/TestMain.h"
#include "tests/wellpath/WellpathFixture.h"
#include "wellpath/wpSurveyTrack.h"

#include <QBuffer>
#include <QDateTime>
#include <QRegularExpression>
#include <QDir>
#include <QJsonArray>
#include <QLocale>
#include <QJsonDocument>
#include <QSettings>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTextStream>
#include <QtTest>

#include <cmath>
#include <limits>
#include <memory>

#include <unistd.h>

using namespace testsupport;

namespace {

// Takes the first `room` bytes, then refuses every write, as a disk that filled up.
class RefusingDevice : public QIODevice {
public:
    // Opened write-only and unbuffered, so each write from the text stream reaches writeData at
    // once and the byte budget counts real writes.
    explicit RefusingDevice(qint64 room) : m_room(room) { open(QIODevice::WriteOnly | QIODevice::Unbuffered); }

protected:
    // The device is write-only, so every read fails.
    qint64 readData(char*, qint64) override { return -1; }
    // A write that does not fit in what is left fails whole with -1 and leaves m_room unchanged;
    // there are no partial writes. With 65536 bytes of room, a 40000-byte write leaves 25536, and
    // a following 30000-byte write fails.
    qint64 writeData(const char*, qint64 size) override
    {
        if (size > m_room)
            return -1;
        m_room -= size;
        return size;
    }

private:
    // Bytes still accepted before writes start failing.
    qint64 m_room;
};

// The memory the process holds now, as the kernel counts it.
qint64 residentBytes()
{
    // Returns 0 when the file cannot be read, and the memory test then skips rather than compare
    // against a missing baseline.
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    // The second field of statm is the resident size in pages; multiplied by the page size it
    // gives bytes. A missing field becomes an empty value and reads as 0.
    return statm.readAll().split(' ').value(1).toLongLong() * sysconf(_SC_PAGESIZE);
}

// Runs the exporter into a string and splits it into lines. Text that ends in a line end yields a
// last empty element, which several tests check for.
QStringList exportLines(las::LasExport& exporter)
{
    QString text;
    QTextStream stream(&text);
    exporter.write(stream);
    // The stream buffers, so it must be flushed before the string holds the whole text.
    stream.flush();
    return text.split(QLatin1Char('\n'));
}

// The data rows, each split at its blanks.
QList<QStringList> dataRows(const QStringList& lines)
{
    QList<QStringList> rows;
    // With no "~Ascii" line, indexOf gives -1, so i starts at 0 and the i > 0 guard returns no
    // rows. Otherwise reading begins on the line after the marker. Fields are right-justified with
    // blanks, so empty parts are skipped.
    for (qsizetype i = lines.indexOf(QStringLiteral("~Ascii")) + 1; i > 0 && i < lines.size(); ++i) {
        if (!lines[i].isEmpty())
            rows.append(lines[i].split(QLatin1Char(' '), Qt::SkipEmptyParts));
    }
    return rows;
}

// Collects field `index` of every row; value() gives an empty string for a row that is too short
// instead of failing.
QStringList column(const QList<QStringList>& rows, int index)
{
    QStringList values;
    for (const QStringList& row : rows)
        values.append(row.value(index));
    return values;
}

// Stores the three export options under "las" as compact JSON, the form the exporter reads them
// in; call it before the exporter is constructed.
void setOptions(bool comments, bool invertTvdss, bool lfEof)
{
    las::LasExport::Options options;
    options.comments = comments;
    options.invert_tvdss = invertTvdss;
    options.lf_eof = lfEof;
    QSettings().setValue(QStringLiteral("las"), QString::fromUtf8(QJsonDocument(options.toJson()).toJson(QJsonDocument::Compact)));
}

} // namespace

// The LAS 1.2 writer over the logging tables and the "Report" survey track of a real project file.
class LasExportTest : public QObject {
    Q_OBJECT
private slots:
    // QSettings() with no arguments needs the organization and application names set, so every
    // test shares one settings scope.
    void initTestCase()
    {
        QCoreApplication::setOrganizationName(QStringLiteral("UVK"));
        QCoreApplication::setApplicationName(QStringLiteral("Velmora"));
        QCoreApplication::setApplicationVersion(QStringLiteral("4.59"));
    }

    // Removing "las" drops options left by an earlier test. The last argument of describeLogWell,
    // 155, is the amount by which the expected TVDSS differs from TVD: 1200.00 gives -1045.00 in
    // curveAndDataSections, and 1187.35 gives -1032.35.
    void init()
    {
        QSettings().remove(QStringLiteral("las"));
        m_project = std::make_unique<TempProject>();
        QVERIFY(m_project->isOpen());
        QVERIFY(describeLogWell(QStringLiteral("Field7"), QStringLiteral("Pad2"), QStringLiteral("15/9-F-12"), 155));
    }

    // Destroys the temporary project, so no table carries over into the next test.
    void cleanup() { m_project.reset(); }

    // The rows show the rule: the step's magnitude is used, with 0.05 as the smallest value. So
    // -0.2 becomes 0.2, and both 0 and 0.01 become 0.05.
    void stepIsNormalised_data()
    {
        QTest::addColumn<double>("step");
        QTest::addColumn<double>("used");
        QTest::newRow("zero") << 0.0 << 0.05;
        QTest::newRow("negative") << -0.2 << 0.2;
        QTest::newRow("too fine") << 0.01 << 0.05;
        QTest::newRow("half metre") << 0.5 << 0.5;
    }

    void stepIsNormalised()
    {
        QFETCH(double, step);
        QFETCH(double, used);
        las::LasExport exporter({}, {});
        exporter.wellInfo.step = step;
        // Passing the exporter's own curves back to setCurves does nothing but apply the step
        // rule.
        exporter.setCurves(exporter.curves(), {});
        QCOMPARE(exporter.wellInfo.step, used);
    }

    // The default step of 0.1 places rows on multiples of the step. 1000 to 1001 gives 11 rows. A
    // start of 1200.05 snaps down to 1200.00. 4321.7 to 4399.9 gives (4399.9 - 4321.7) / 0.1 + 1 =
    // 783 rows.
    void depthGrid_data()
    {
        QTest::addColumn<QList<double>>("depths");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        QTest::newRow("one metre at 0.1") << QList<double>{1000.0, 1001.0} << 11 << "1000.00" << "1001.00";
        // 1000.3 / 0.1 is 10002.999...: the last row must stay.
        QTest::newRow("ends at 1000.3") << QList<double>{1000.0, 1000.3} << 4 << "1000.00" << "1000.30";
        QTest::newRow("starts between rows") << QList<double>{1200.05, 1201.0} << 11 << "1200.00" << "1201.00";
        QTest::newRow("deep well") << QList<double>{4321.7, 4399.9} << 783 << "4321.70" << "4399.90";
    }

    void depthGrid()
    {
        QFETCH(QList<double>, depths);
        QFETCH(int, rows);
        QFETCH(QString, first);
        QFETCH(QString, last);
        // appendRows takes rows of {MD, value of each named column}.
        MwdTable* table = addLoggingTable(QStringLiteral("Gamma"), {QStringLiteral("GR_API")});
        QVERIFY(table);
        appendRows(table, {{depths.front(), 50.0}, {depths.back(), 60.0}});
        las::LasExport exporter({tableColumn(table, QStringLiteral("GR_API"))}, {});
        const QList<QStringList> data = dataRows(exportLines(exporter));
        QCOMPARE(data.size(), rows);
        QCOMPARE(data.first().first(), first);
        QCOMPARE(data.last().first(), last);
        // The last field of the last row is GR, after DEPT, TVD and TVDSS, so the deepest point's
        // value must be on the grid.
        QCOMPARE(data.last().last(), QStringLiteral("60.00"));
    }

    // A file of no data would hold a row at no depth (-999.25): none is written, and no file.
    void noDataWritesNoRowAndNoFile_data()
    {
        QTest::addColumn<bool>("table");
        QTest::newRow("no column") << false;
        QTest::newRow("a column of an empty table") << true;
    }
    // Covers no columns at all, and a column of a table with no rows. Both give start and stop as
    // the null -999.25 and hasData() false.
    void noDataWritesNoRowAndNoFile()
    {
        QFETCH(bool, table);
        std::vector<MwdParam> columns;
        if (table)
            columns.push_back(tableColumn(addLoggingTable(QStringLiteral("Gamma"), {QStringLiteral("GR_API")}), "GR_API"));
        las::LasExport exporter(columns, {});
        QVERIFY(!exporter.hasData());
        QCOMPARE(exporter.wellInfo.start, -999.25);
        QCOMPARE(exporter.wellInfo.stop, -999.25);
        // Written to a stream, the header is still complete up to "~Ascii"; only writeFile
        // refuses, and it leaves no file behind.
        const QStringList lines = exportLines(exporter);
        QVERIFY(lines.contains(QStringLiteral("~Ascii")));
        QCOMPARE(dataRows(lines), QList<QStringList>());
        const QString file = m_project->path(QStringLiteral("empty.las"));
        QString error;
        QVERIFY(!exporter.writeFile(file, &error));
        QCOMPARE(error, QStringLiteral("no curve holds a value: there is no data to write"));
        QVERIFY(!QFileInfo::exists(file));
    }

    // Rows at 100 and 101 m and one far beyond any well, typed in the row editor or
    // imported: the file once held no data row at all (1e20, 1.7e308: a count of rows
    // that overflowed gave none) or was formatted for hours (3e9: 3e10 rows). Such a
    // grid is refused with its count before a row is formatted, and no file is made;
    // one within the bound holds every row, the deepest one's included.
    void farDepthWritesEveryRowOrRefuses_data()
    {
        QTest::addColumn<double>("far");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("count"); // of the rows refused; empty: written
        const QLocale locale;
        // Uses the test's own locale, as the error text does, so that exponent and group
        // separators match.
        const QString beyondDoubles = locale.toString(1.7) + locale.exponential() + locale.positiveSign() + "309";
        QTest::newRow("1e20") << 1e20 << "100.00" << "1e+20" << locale.toString(1e21, 'g', 3);
        QTest::newRow("1.7e308") << 1.7e308 << "100.00" << "1.7e+308" << beyondDoubles;
        QTest::newRow("3e9") << 3e9 << "100.00" << "3000000000.00" << locale.toString(qint64(29999999001));
        QTest::newRow("-1.7e308") << -1.7e308 << "-1.7e+308" << "101.00" << beyondDoubles;
        QTest::newRow("2000 m") << 2000.0 << "" << "" << "";
    }
    void farDepthWritesEveryRowOrRefuses()
    {
        QFETCH(double, far);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, count);
        MwdTable* table = addLoggingTable(QStringLiteral("Gamma"), {QStringLiteral("GR_API")});
        appendRows(table, {{100.0, 50.0}, {101.0, 60.0}, {far, 70.0}});
        las::LasExport exporter({tableColumn(table, "GR_API")}, {});
        const QString file = m_project->path(QStringLiteral("far.las"));
        QString error;
        const bool written = exporter.writeFile(file, &error);
        // The file must be written exactly when no count is expected.
        QCOMPARE(written, count.isEmpty());
        if (!written) {
            // The message is built from the same range, step, count and bound the exporter
            // reports. Its limit is a million rows, formatted in the current locale.
            QCOMPARE(error, QStringLiteral("The depths from %1 to %2 m every 0.10 m make about %3 rows, more than the "
                                           "%4 one LAS file may hold: choose a longer step or a shorter range.")
                                .arg(from, to, count, QLocale().toString(qint64(1000000))));
            QVERIFY(!QFileInfo::exists(file));
            // Written to a stream, the header stands without rows.
            QCOMPARE(dataRows(exportLines(exporter)), QList<QStringList>());
            return;
        }
        const QJsonArray rows = readLasFile(file).value("rows").toArray();
        QCOMPARE(rows.size(), 19001);
        // Each row read back is {MD, TVD, TVDSS, GR}. No survey is set in this test, so TVD and
        // TVDSS are the null -999.25. Row 10 is 100 + 10 × 0.1 = 101 m.
        QCOMPARE(rows.first().toArray().toVariantList(), (QVariantList{100.0, -999.25, -999.25, 50.0}));
        QCOMPARE(rows.at(10).toArray().toVariantList(), (QVariantList{101.0, -999.25, -999.25, 60.0}));
        QCOMPARE(rows.last().toArray().toVariantList(), (QVariantList{2000.0, -999.25, -999.25, 70.0}));
    }

    // A disk that refuses the text stops the writing: the rows after it are not formatted.
    // They were, for hours on a full disk, and the stream, which writes nothing more once
    // a write failed, kept every one of them in memory: here a million rows, 128 MB.
    void writingStopsWhereTheDiskRefuses()
    {
        // 0 to 49999 m at 0.05 m gives 49999 / 0.05 + 1 = 999981 rows, against 64 KiB of room.
        MwdTable* table = addLoggingTable(QStringLiteral("Gamma"), {QStringLiteral("GR_API")});
        appendRows(table, {{0.0, 50.0}, {49999.0, 60.0}});
        las::LasExport exporter({tableColumn(table, "GR_API")}, {});
        exporter.wellInfo.step = 0.05;
        exporter.setCurves(exporter.curves(), {});
        RefusingDevice device(64 * 1024);
        QTextStream stream(&device);
        // The baseline is taken after the grid is set up, so only memory gained while writing is
        // counted.
        const qint64 before = residentBytes();
        if (before == 0)
            QSKIP("no /proc/self/statm to read the memory held from");
        exporter.write(stream);
        const qint64 grown = residentBytes() - before;
        // The stream must report the refused write, and memory must grow by less than 16 MB while
        // the rows after the refusal go unformatted.
        QCOMPARE(stream.status(), QTextStream::WriteFailed);
        QVERIFY2(grown < 16 * 1024 * 1024, qPrintable(QStringLiteral("%1 MB held").arg(grown >> 20)));
    }

    // One row: the file holds it at its depth, read back by another reader.
    void oneRowIsOneRowAtItsDepth()
    {
        MwdTable* table = addLoggingTable(QStringLiteral("Gamma"), {QStringLiteral("GR_API")});
        // A single point makes the start and stop depths equal, which must still give one row.
        appendRows(table, {{1500.0, 84.0}});
        las::LasExport exporter({tableColumn(table, "GR_API")}, {});
        const QString file = m_project->path(QStringLiteral("one.las"));
        QVERIFY(exporter.writeFile(file));
        const QJsonObject las = readLasFile(file);
        QCOMPARE(las.value("rows").toArray().toVariantList(),
                 (QVariantList{QVariantList{1500.0, -999.25, -999.25, 84.0}}));
    }

    // GR runs from 0 at 1000 m to 100 at 1050 m, so at a 0.5 m step row i lies at 1000 + 0.5 i and
    // holds 2 × 0.5 i. ROP has one point, at 1025 m, which is row 50, and is absent on every other
    // row.
    void pointsAreMergedAndInterpolated()
    {
        MwdTable* table = addLoggingTable(QStringLiteral("Logs"), {QStringLiteral("GR_API"), QStringLiteral("ROP")});
        QVERIFY(table);
        // GR: two points 50 m apart; ROP: a single point.
        appendRows(table, {{1000.0, 0.0, MwdNullValue}, {1025.0, MwdNullValue, 7.5}, {1050.0, 100.0, MwdNullValue}});
        las::LasExport exporter({tableColumn(table, "GR_API"), tableColumn(table, "ROP")}, {});
        exporter.wellInfo.step = 0.5;
        exporter.setCurves(exporter.curves(), {});
        const QList<QStringList> data = dataRows(exportLines(exporter));
        QCOMPARE(data.size(), 101);
        for (qsizetype i = 0; i < data.size(); ++i) {
            QCOMPARE(data[i][3], QString::number(i * 0.5 * 2.0, 'f', 2)); // 100 per 50 m
            QCOMPARE(data[i][4], i == 50 ? QStringLiteral("7.50") : QStringLiteral("-999.25"));
        }
    }

    // At the default 0.1 step, 1000.0 to 1000.5 gives 6 rows. GR is interpolated from 10 to 20,
    // rising 2 per row. ROP exists only between its own first and last points, 1000.2 and 1000.3,
    // and is -999.25 outside them.
    void outsideTheDataIsAbsent()
    {
        MwdTable* table = addLoggingTable(QStringLiteral("Logs"), {QStringLiteral("GR_API"), QStringLiteral("ROP")});
        appendRows(table, {{1000.0, 10.0, MwdNullValue}, {1000.2, MwdNullValue, 1.0}, {1000.3, MwdNullValue, 2.0},
                           {1000.5, 20.0, MwdNullValue}});
        las::LasExport exporter({tableColumn(table, "GR_API"), tableColumn(table, "ROP")}, {});
        const QList<QStringList> data = dataRows(exportLines(exporter));
        QCOMPARE(column(data, 4), (QStringList{"-999.25", "-999.25", "1.00", "2.00", "-999.25", "-999.25"}));
        QCOMPARE(column(data, 3), (QStringList{"10.00", "12.00", "14.00", "16.00", "18.00", "20.00"}));
    }

    // A value or a depth that is no number (a damaged row) is left out as an absent one is.
    void valuesNoNumberAreLeftOut()
    {
        const double nan = std::numeric_limits<double>::quiet_NaN();
        MwdTable* table = addLoggingTable(QStringLiteral("Logs"), {QStringLiteral("GR_API")});
        // The NaN value at 1000.1 is bridged from 10 to 30, giving 20.00. The row with a NaN depth
        // is dropped, so its 99 never appears and stop stays at 1000.3.
        appendRows(table, {{1000.0, 10.0}, {1000.1, nan}, {1000.2, 30.0}, {nan, 99.0}, {1000.3, 40.0}});
        las::LasExport exporter({tableColumn(table, "GR_API")}, {});
        QCOMPARE(exporter.wellInfo.stop, 1000.3);
        const QList<QStringList> data = dataRows(exportLines(exporter));
        QCOMPARE(column(data, 0), (QStringList{"1000.00", "1000.10", "1000.20", "1000.30"}));
        QCOMPARE(column(data, 3), (QStringList{"10.00", "20.00", "30.00", "40.00"}));
    }

    // The stations are vertical, so TVD equals MD. TVDSS is -(1187.35 - 155) = -1032.35, and the
    // inverted option flips the sign. A first station at 1190 m lies below the 1187.35 row, so
    // there the row has no TVD or TVDSS.
    void depthsBelowSeaLevel_data()
    {
        QTest::addColumn<bool>("invert");
        QTest::addColumn<double>("firstStation");
        QTest::addColumn<QStringList>("row");
        QTest::newRow("sub sea") << false << 0.0 << QStringList{"1187.35", "1187.35", "-1032.35"};
        QTest::newRow("inverted") << true << 0.0 << QStringList{"1187.35", "1187.35", "1032.35"};
        QTest::newRow("above the first station") << false << 1190.0 << QStringList{"1187.35", "-999.25", "-999.25"};
    }

    void depthsBelowSeaLevel()
    {
        QFETCH(bool, invert);
        QFETCH(double, firstStation);
        QFETCH(QStringList, row);
        setOptions(true, invert, false);
        QVERIFY(setReportStations({{firstStation, 0.0}, {3000.0, 0.0}})); // vertical: TVD = MD
        MwdTable* table = addLoggingTable(QStringLiteral("Gamma"), {QStringLiteral("GR_API")});
        appendRows(table, {{1187.35, 1.0}, {1187.4, 2.0}});
        las::LasExport exporter({tableColumn(table, "GR_API")}, {});
        // At 0.05 m, 1187.35 and 1187.40 are two grid rows.
        exporter.wellInfo.step = 0.05;
        exporter.setCurves(exporter.curves(), {});
        const QList<QStringList> data = dataRows(exportLines(exporter));
        QCOMPARE(data.size(), 2);
        QCOMPARE(data.first().mid(0, 3), row);
    }

    // A tie-in's given position holds at its own depth: the row there once carried the
    // end of the arc from the station above (195.98 for a tie-in given 500 m at 200 m).
    void rowAtATieInCarriesItsGivenTvd()
    {
        wpSurveyTrack* report = MwdSurveys::instance()->systemTrack(MwdSurveys::Report);
        QVERIFY(report);
        // The station at 200 m is flagged as a tie-in and given its own TVD, north and east, which
        // override what the arc from the station above would give.
        SurveyStation tieIn = directional(200, 12, 30, SurveyFlag::Valid | SurveyFlag::TieIn);
        tieIn.values[SurveyParam::TVD] = 500.0;
        tieIn.values[SurveyParam::North] = 20.0;
        tieIn.values[SurveyParam::East] = 10.0;
        QVERIFY(report->appendStations({directional(0, 0, 0), directional(100, 10, 30), tieIn, directional(300, 14, 30)}));
        MwdTable* table = addLoggingTable(QStringLiteral("Gamma"), {QStringLiteral("GR_API")});
        appendRows(table, {{0.0, 1.0}, {300.0, 2.0}});
        las::LasExport exporter({tableColumn(table, "GR_API")}, {});
        exporter.wellInfo.step = 100.0;
        exporter.setCurves(exporter.curves(), {});
        const QList<QStringList> data = dataRows(exportLines(exporter));
        QCOMPARE(column(data, 0), (QStringList{"0.00", "100.00", "200.00", "300.00"}));
        QCOMPARE(data[0][1], QStringLiteral("0.00"));
        // The 200 m row carries the given TVD 500 and TVDSS -(500 - 155) = -345.
        QCOMPARE(data[2].mid(1, 2), (QStringList{"500.00", "-345.00"}));
        // At 100 m the well is already inclined, so TVD is below MD, and at 300 m TVD continues on
        // from the tie-in's 500.
        QVERIFY2(data[1][1].toDouble() < 100.0 && data[3][1].toDouble() > 500.0, qPrintable(column(data, 1).join(' ')));
    }

    void columnsAreListedOnce()
    {
        MwdTable* table = addLoggingTable(QStringLiteral("Gamma"), {QStringLiteral("GR_API")});
        MwdParam md = tableColumn(table, "MD");
        md.name = QStringLiteral("md");
        const MwdParam gr = tableColumn(table, "GR_API");
        // The list holds GR twice, an MD column renamed "md", and TVD. The export lists each once,
        // puts the depth curves first in the fixed order MD, TVD, TVDSS, and still recognises the
        // renamed MD.
        las::LasExport exporter({gr, md, gr, tableColumn(table, "TVD")}, {});
        QStringList names;
        for (const MwdParam& p : exporter.curves())
            names << p.name;
        QCOMPARE(names, (QStringList{"MD", "TVD", "TVDSS", "GR_API"}));
        QCOMPARE(exporter.curves().front().las_name, QStringLiteral("DEPT"));
    }

    // Curves whose names differ only in the case of letters beyond A to Z (Cyrillic,
    // Latin with accents, Greek) were imported as columns of their own but found by a
    // folding of every alphabet: an export of all wrote ГК's values alone, one of гк
    // wrote ГК's values under гк's name, and a plot of гк drew ГК's points. Each is now
    // found by its own name, through the import, the export, the plot and the
    // independent reader; twins in A to Z are made unique by the import.
    void curvesOfOneCaseInAnyAlphabetKeepTheirValues()
    {
        // Mnemonics in the file and the column names the import must give them. Only pairs that
        // differ in A to Z letters alone are made unique: ÉCART and Écart differ only in C-A-R-T,
        // and RT and rt differ only in case, so Écart and rt get "_2". Pairs that differ in
        // Cyrillic, Greek or accented letters are kept apart as they are.
        const QStringList mnemonics{"ГК", "гк", "Гк", "СОПР", "ÉCART", "écart", "Écart", "ΣΑ", "σα", "RT", "rt"};
        const QStringList names{"ГК", "гк", "Гк", "СОПР", "ÉCART", "écart", "Écart_2", "ΣΑ", "σα", "RT", "rt_2"};
        QByteArray text = "~V\nVERS. 2.0 :\nWRAP. NO :\n~C\nDEPT.M :\n";
        for (const QString& mnemonic : mnemonics)
            text += mnemonic.toUtf8() + ".U :\n";
        text += "~A\n";
        // Curve k holds 10 (k + 1) plus the row.
        const auto valueOf = [](qsizetype curve, int row) { return 10.0 * double(curve + 1) + row; };
        for (int row = 0; row < 3; ++row) {
            text += QByteArray::number(100 + row);
            for (qsizetype k = 0; k < mnemonics.size(); ++k)
                text += ' ' + QByteArray::number(valueOf(k, row));
            text += '\n';
        }
        las::LasImport import;
        QBuffer buffer(&text);
        QVERIFY(buffer.open(QIODevice::ReadOnly));
        QVERIFY2(import.read(buffer), qPrintable(import.errorText()));
        // The spy records the track id of the table the import creates, so the table can be found
        // again after the cache is cleared.
        QSignalSpy inserted(MwdTables::instance(), &MwdTables::trackInserted);
        QVERIFY(import.store(QStringLiteral("Twins")));
        MwdTables::instance()->clear(); // read back from the file
        const MwdTable* table = MwdTables::instance()->table(inserted.first().first().toInt());
        QVERIFY(table);

        std::vector<MwdParam> curves;
        for (qsizetype k = 0; k < names.size(); ++k) {
            const int index = table->header().indexOf(names[k]);
            QVERIFY2(index >= 0, qPrintable(names[k]));
            QCOMPARE(table->header().columnName(index), names[k]);
            curves.push_back(table->header().columns.at(index));
            QCOMPARE(column(table, index), (QList<double>{valueOf(k, 0), valueOf(k, 1), valueOf(k, 2)}));
            // The plot draws the curve's own points.
            QCOMPARE(curvePoints(curves.back(), QStringLiteral("MD")),
                     (QList<QPointF>{{valueOf(k, 0), 100}, {valueOf(k, 1), 101}, {valueOf(k, 2), 102}}));
        }

        // All of them: a column each, after MD, TVD and TVDSS.
        las::LasExport all(curves, {});
        // Eleven curves plus MD, TVD and TVDSS make 14.
        QCOMPARE(qsizetype(all.curves().size()), 3 + names.size());
        const QList<QStringList> rows = dataRows(exportLines(all));
        for (qsizetype k = 0; k < names.size(); ++k) {
            QCOMPARE(all.curves()[size_t(3 + k)].name, names[k]);
            for (int row = 0; row < 3; ++row) {
                // At the default 0.1 m step, rows 0, 10 and 20 lie at 100, 101 and 102 m, the
                // depths of the imported rows.
                const QStringList& line = rows.value(row * 10);
                QCOMPARE(line.value(0), QString::number(100 + row) + QStringLiteral(".00"));
                QCOMPARE(line.value(3 + k).toDouble(), valueOf(k, row));
            }
        }
        const QString file = m_project->path(QStringLiteral("twins.las"));
        QVERIFY(all.writeFile(file));
        const QJsonObject read = readLasFile(file);
        const QJsonArray readRows = read.value("rows").toArray();
        QCOMPARE(read.value("curves").toArray().size(), 3 + names.size());
        for (qsizetype k = 0; k < names.size(); ++k) {
            // The mnemonic is the name the import made unique. The reader takes the text as
            // Latin-1: the mnemonic's UTF-8 bytes, of which it trims a last 0xA0 (Р) as a blank.
            QCOMPARE(read.value("curves").toArray().at(3 + k).toString(),
                     QString::fromLatin1(names[k].toUtf8()).trimmed());
            // Row 10 is 101 m, whose values are those of imported row 1.
            QCOMPARE(readRows.at(10).toArray().at(3 + k).toDouble(), valueOf(k, 1));
        }

        // One of them alone: its own values under its own name.
        for (qsizetype k = 0; k < names.size(); ++k) {
            // Exported alone, each curve must still keep its own name and values; row 20 is 102 m.
            las::LasExport one({curves[size_t(k)]}, {});
            QCOMPARE(one.curves().back().name, names[k]);
            QCOMPARE(dataRows(exportLines(one)).value(20).value(3).toDouble(), valueOf(k, 2));
        }
    }

    // Written mnemonics are made unique with "_2" when they match an earlier one, compared with
    // case folded in A to Z only. A made name that is itself taken gets another suffix: GR_2 is
    // followed by GR_2_2. Names of the depth curves count as taken, blanks and dots become
    // underscores, and Cyrillic pairs of two cases stay apart.
    void curvesSharingAMnemonicAreWrittenApart_data()
    {
        QTest::addColumn<QStringList>("lasNames");  // of the value columns AA, BB, CC…
        QTest::addColumn<QStringList>("mnemonics"); // as written
        QTest::newRow("gr beside GR_API") << QStringList{"GR", "gr"} << QStringList{"GR", "gr_2"};
        QTest::newRow("repeats renamed apart") << QStringList{"GR", "GR"} << QStringList{"GR", "GR_2"};
        QTest::newRow("Cyrillic repeats renamed apart") << QStringList{"ГК", "ГК"} << QStringList{"ГК", "ГК_2"};
        QTest::newRow("a made name taken already") << QStringList{"gr", "GR", "GR_2"} << QStringList{"gr", "GR_2", "GR_2_2"};
        QTest::newRow("a depth curve's name") << QStringList{"tvd", "DEPT"} << QStringList{"tvd_2", "DEPT_2"};
        QTest::newRow("Cyrillic of two cases") << QStringList{"ГК", "гк"} << QStringList{"ГК", "гк"};
        QTest::newRow("blanks and dots") << QStringList{"GR A", "GR.A"} << QStringList{"GR_A", "GR_A_2"};
    }

    // A reader that keys curves by mnemonic got one curve of two that shared one;
    // the second is made unique as the import makes a name unique, and keeps its values.
    void curvesSharingAMnemonicAreWrittenApart()
    {
        QFETCH(QStringList, lasNames);
        QFETCH(QStringList, mnemonics);
        // Takes as many of AA, BB and CC as there are LAS names in the row.
        const QStringList names = QStringList{"AA", "BB", "CC"}.mid(0, lasNames.size());
        MwdTable* table = addLoggingTable(QStringLiteral("Logs"), names);
        QVERIFY(table);
        // Column k holds k + 1, then k + 11.
        QList<double> first{100.0};
        QList<double> second{101.0};
        for (qsizetype k = 0; k < names.size(); ++k) {
            first << double(k + 1);
            second << double(k + 11);
        }
        // Each row starts with its MD, so value k of a row is at index k + 1.
        appendRows(table, {first, second});
        std::vector<MwdParam> curves;
        for (qsizetype k = 0; k < names.size(); ++k) {
            curves.push_back(tableColumn(table, names[k]));
            curves.back().las_name = lasNames[k];
        }
        las::LasExport exporter(curves, {});
        // A 1 m step makes exactly the two rows, at 100 and 101 m.
        exporter.wellInfo.step = 1;
        exporter.setCurves(exporter.curves(), {});
        const QString file = m_project->path(QStringLiteral("shared.las"));
        QVERIFY(exporter.writeFile(file));

        const QJsonObject read = readLasFile(file);
        QStringList expected{"DEPT", "TVD", "TVDSS"};
        for (const QString& mnemonic : mnemonics)
            expected << QString::fromLatin1(mnemonic.toUtf8()); // the reader takes the text as Latin-1
        QStringList written;
        for (const QJsonValue& curve : read.value(QStringLiteral("curves")).toArray())
            written << curve.toString();
        QCOMPARE(written, expected);
        const QJsonArray rows = read.value(QStringLiteral("rows")).toArray();
        QCOMPARE(rows.size(), 2);
        for (qsizetype k = 0; k < names.size(); ++k) {
            QCOMPARE(rows.at(0).toArray().at(3 + k).toDouble(), first[k + 1]);
            QCOMPARE(rows.at(1).toArray().at(3 + k).toDouble(), second[k + 1]);
        }
    }

    // A table whose file holds twin columns writes a mnemonic for each.
    void tableModelTwinsGetAMnemonicEach()
    {
        QStandardItemModel model(1, 4);
        model.setHorizontalHeaderLabels({"Date", "MD", "GR", "gr"});
        const QString file = m_project->path(QStringLiteral("twins.las"));
        QVERIFY(las::writeTableModel(file, model));
        const QStringList lines = QString::fromUtf8(fileBytes(file)).split(QLatin1Char('\n'));
        // The curve entries begin three lines after the section title, past the two column-heading
        // comment lines.
        const qsizetype curves = lines.indexOf(QStringLiteral("~Curve Information"));
        QVERIFY(curves > 0);
        QCOMPARE(lines.mid(curves + 3, 4), (QStringList{"Date    .                                        : ",
                                                        "MD      .                                        : ",
                                                        "GR      .                                        : ",
                                                        "gr_2    .                                        : "}));
    }

    // Of rows at one MD the export takes the first; an edit that brings a relog
    // level with a row stored before it writes the same file before and after
    // the project file is opened again: the one stored first.
    void rowsAtOneDepthExportAsTheReopenedFile()
    {
        MwdTable* table = addLoggingTable(QStringLiteral("Logs"), {QStringLiteral("AA")});
        QVERIFY(table);
        // Sorting on column 1 (MD) puts the row appended at 10 m ahead of the row at 20 m.
        table->setSortColumn(1);
        appendRows(table, {{20.0, 2.0}});
        appendRows(table, {{10.0, 3.0}}); // a relog, sorted in ahead
        // Moving the relog to 20 m leaves two rows at one MD. The export takes the one stored
        // first, value 2.
        MwdRecord edited = table->record(0);
        edited.values[1] = 20.0;
        edited.flags |= MwdRecord::Modified;
        table->setRecord(0, edited);
        QVERIFY(table->save());
        las::LasExport live({tableColumn(table, QStringLiteral("AA"))}, {});
        const QStringList written = exportLines(live);
        QCOMPARE(column(dataRows(written), 3), QStringList{"2.00"});

        const int trackId = table->header().trackId;
        // Reopening the project reloads the table from the file, and the export must come out line
        // for line the same.
        QVERIFY(MwdDatabase::instance()->open(m_project->filePath()));
        const MwdTable* reopened = MwdTables::instance()->table(trackId);
        QVERIFY(reopened);
        las::LasExport afresh({tableColumn(reopened, QStringLiteral("AA"))}, {});
        QCOMPARE(exportLines(afresh), written);
    }

    void dateColumnIsAbsent()
    {
        MwdTable* table = addLoggingTable(QStringLiteral("Gamma"), {QStringLiteral("GR_API")});
        appendRows(table, {{1000.0, 1.0}, {1000.1, 2.0}});
        // A Date column is exported as an absent curve after the depth curves, with GR following
        // it.
        las::LasExport exporter({tableColumn(table, "Date"), tableColumn(table, "GR_API")}, {});
        const QList<QStringList> data = dataRows(exportLines(exporter));
        QCOMPARE(column(data, 3), (QStringList{"-999.25", "-999.25"}));
        QCOMPARE(column(data, 4), (QStringList{"1.00", "2.00"}));
    }

    void filterSmoothsItsColumnOnly()
    {
        MwdTable* table = addLoggingTable(QStringLiteral("Gamma"), {QStringLiteral("GR_API"), QStringLiteral("ROP")});
        appendRows(table, {{1000.0, 0.0, 0.0}, {1000.1, 30.0, 30.0}, {1000.2, 0.0, 0.0}});
        const int track = table->header().trackId;
        // The filter names the track and GR_API along with a 3. The middle row's 10.00 is (0 + 30
        // + 0) / 3, and ROP, which has no filter, keeps its raw values.
        las::LasExport exporter({tableColumn(table, "GR_API"), tableColumn(table, "ROP")}, {{track, "GR_API", 3}});
        const QList<QStringList> data = dataRows(exportLines(exporter));
        QCOMPARE(column(data, 3), (QStringList{"10.00", "10.00", "10.00"}));
        QCOMPARE(column(data, 4), (QStringList{"0.00", "30.00", "0.00"}));
    }

    // The curve and data sections as the file shows them, with comments on.
    void curveAndDataSections()
    {
        // Vertical stations make TVD equal MD, and TVDSS is -(MD - 155).
        QVERIFY(setReportStations({{0.0, 0.0}, {3000.0, 0.0}}));
        MwdTable* table = addLoggingTable(QStringLiteral("Gamma"), {QStringLiteral("GR_API")});
        appendRows(table, {{1200.05, 80.0}, {1200.10, 84.17}, {1201.0, 90.0}});
        las::LasExport exporter({tableColumn(table, "GR_API")}, {});
        const QStringList lines = exportLines(exporter);
        const qsizetype curves = lines.indexOf(QStringLiteral("~Curve Information"));
        QVERIFY(curves > 0);
        const QStringList expected{
            "~Curve Information",
            "# MNEM  .UNIT                               DATA : DESCRIPTION",
            "# ----  .----                               ---- : -----------",
            "DEPT    .M                                       : Measured Depth",
            "TVD     .M                                       : Vertical Depth",
            "TVDSS   .M                                       : True Vertical Depth Sub Sea",
            "GR      .API                                     : Gamma Ray 1 reading",
            "#           DEPT             TVD           TVDSS              GR",
            "# --------------------------------------------------------------",
            "~Ascii",
            "         1200.00         1200.00        -1045.00         -999.25",
            "         1200.10         1200.10        -1045.10           84.17"};
        // The grid starts at 1200.00, below GR's first point at 1200.05, so GR there is -999.25.
        // 84.17 is written to the curve's two decimals.
        QCOMPARE(lines.mid(curves, expected.size()), expected);
        QVERIFY(lines.contains("STRT    .M                               1200.00 : Start Depth"));
        QVERIFY(lines.contains("STOP    .M                               1201.00 : Stop Depth"));
        QVERIFY(lines.contains("WELL    .                              15/9-F-12 : Well"));
        // The text ends with the last row's line end: the split gives exactly one empty element at
        // the end, after a non-empty line.
        QCOMPARE(lines.last(), QString()); // the text ends with the last row's line end
        QVERIFY(!lines.at(lines.size() - 2).isEmpty());
    }

    // A value of 16 characters or more once ran into the column before it
    // ("-845.000.33333333333333"): the file read back wrong or was refused.
    void wideValuesReadBackEqual_data()
    {
        // Each row gives the decimals of both curves and their values at 1000.0 and 1000.1. The
        // second row's values need 20 characters at 14 decimals, wider than one 16-character
        // field.
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QList<double>>("values"); // A and B at 1000.0, then at 1000.1
        QTest::newRow("14 decimals") << 14 << QList<double>{-845.0, 0.33333333333333, 1.0 / 3.0, -2.0 / 3.0};
        QTest::newRow("20 characters") << 14 << QList<double>{-12345.67890123456789, 98765.4321, -0.5, 7.25};
        QTest::newRow("2 decimals") << 2 << QList<double>{-845.0, 0.33, 12.5, -7.75};
    }

    void wideValuesReadBackEqual()
    {
        QFETCH(int, decimals);
        QFETCH(QList<double>, values);
        MwdTable* table = addLoggingTable(QStringLiteral("Logs"), {QStringLiteral("A"), QStringLiteral("B")});
        QVERIFY(table);
        appendRows(table, {{1000.0, values[0], values[1]}, {1000.1, values[2], values[3]}});
        MwdParam a = tableColumn(table, "A");
        MwdParam b = tableColumn(table, "B");
        a.decimals = b.decimals = decimals;
        las::LasExport exporter({a, b}, {});
        QByteArray text = exportLines(exporter).join(QLatin1Char('\n')).toUtf8();

        QBuffer buffer(&text);
        buffer.open(QIODevice::ReadOnly);
        las::LasImport import;
        QVERIFY2(import.read(buffer), qPrintable(import.errorText()));
        // Each row is read back as 5 values, DEPT, TVD, TVDSS, A and B, so value (row, curve) is
        // at row × 5 + 3 + curve.
        QCOMPARE(import.valuesPerRow, std::size_t(5)); // DEPT TVD TVDSS A B
        QCOMPARE(import.values.size(), std::size_t(10));
        for (int row = 0; row < 2; ++row) {
            for (int curve = 0; curve < 2; ++curve) {
                const double written = values[row * 2 + curve];
                const double read = import.values[std::size_t(row * 5 + 3 + curve)];
                // The value read must equal the written value rounded to the curve's decimals, and
                // lie within 10^-decimals of the original.
                QCOMPARE(read, QString::number(written, 'f', decimals).toDouble());
                QVERIFY(std::abs(read - written) <= std::pow(10.0, -decimals));
            }
        }
    }

    void withoutCommentsAndWithFinalLineEnd()
    {
        // With comments off and the final line end option on, no line starts with '#', and the
        // text ends in two line ends, which split into two empty elements.
        setOptions(false, false, true);
        las::LasExport exporter({}, {});
        const QStringList lines = exportLines(exporter);
        QCOMPARE(lines.first(), QStringLiteral("~Version Information"));
        QCOMPARE(lines.filter(QRegularExpression(QStringLiteral("^#"))), QStringList());
        QCOMPARE(lines.mid(lines.size() - 2), (QStringList{QString(), QString()}));
    }

    void brokenOptionSettingGivesDefaults()
    {
        // A JSON array where an object is expected is ignored. Comments are then on, and the
        // header opens with a line of 48 '#'.
        QSettings().setValue(QStringLiteral("las"), QStringLiteral("[true]"));
        las::LasExport exporter({}, {});
        QCOMPARE(exportLines(exporter).first(), QString(48, QLatin1Char('#')));
    }

    void fileIsReadByAnotherReader()
    {
        QVERIFY(setReportStations({{0.0, 0.0}, {3000.0, 0.0}}));
        MwdTable* table = addLoggingTable(QStringLiteral("Gamma"), {QStringLiteral("GR_API")});
        // 1200.0 to 1200.5 at 0.1 m gives 6 rows.
        appendRows(table, {{1200.0, 80.0}, {1200.5, 90.0}});
        las::LasExport exporter({tableColumn(table, "GR_API")}, {});
        const QString file = m_project->path(QStringLiteral("out.las"));
        QVERIFY(exporter.writeFile(file));
        const QJsonObject las = readLasFile(file);
        QCOMPARE(las.value("version").toString(), QStringLiteral("1.2"));
        QCOMPARE(las.value("curves").toArray().toVariantList(),
                 (QVariantList{"DEPT", "TVD", "TVDSS", "GR"}));
        QCOMPARE(las.value("rows").toArray().size(), 6);
    }

    void failedWritesAreReported()
    {
        MwdTable* table = addLoggingTable(QStringLiteral("Gamma"), {QStringLiteral("GR_API")});
        appendRows(table, {{1200.0, 80.0}});
        const std::vector<MwdParam> columns{tableColumn(table, "GR_API")};
        las::LasExport exporter(columns, {});
        // A file in a directory that does not exist fails, and the directory is not created.
        QVERIFY(!exporter.writeFile(m_project->path(QStringLiteral("missing/out.las"))));
        QVERIFY(!QFileInfo::exists(m_project->path(QStringLiteral("missing"))));
        // Writes to /dev/full fail, which checks that both writers report the failure; where the
        // device does not exist, the check is skipped.
        if (QFileInfo::exists(QStringLiteral("/dev/full"))) {
            QVERIFY(!las::LasExport(columns, {}).writeFile(QStringLiteral("/dev/full")));
            QStandardItemModel model(1, 1);
            QVERIFY(!las::writeTableModel(QStringLiteral("/dev/full"), model));
        }
    }

    // Between two values near the largest double a bridged value once overflowed
    // ("12.50 ... inf"); a value that is no finite number is no point, so the
    // values around it are bridged; nothing written is NaN or infinite.
    void valuesAtTheEdgesOfTheNumberLine_data()
    {
        // Each row gives MD then AA, at a 0.5 m step. Halfway between -1.7e308 and 1.7e308 must
        // come out as 0.00, although their difference exceeds the largest double. Two largest
        // doubles must bridge to the largest double. An infinite value is no point, so 1 and 3
        // bridge to 2.
        QTest::addColumn<QList<QList<double>>>("rows"); // MD, AA
        QTest::addColumn<QStringList>("written");      // AA at 1000.0, 1000.5 and 1001.0
        const double near = 1.7e308;
        const double largest = std::numeric_limits<double>::max();
        const double inf = std::numeric_limits<double>::infinity();
        const auto text = [](double value) { return QString::number(value, 'f', 2); };
        QTest::newRow("both signs near the largest double")
            << QList<QList<double>>{{1000.0, -near}, {1001.0, near}} << QStringList{text(-near), "0.00", text(near)};
        QTest::newRow("the largest double twice") << QList<QList<double>>{{1000.0, largest}, {1001.0, largest}}
                                                  << QStringList{text(largest), text(largest), text(largest)};
        QTest::newRow("an infinite value") << QList<QList<double>>{{1000.0, 1.0}, {1000.5, inf}, {1001.0, 3.0}}
                                           << QStringList{"1.00", "2.00", "3.00"};
        QTest::newRow("a value minus infinite") << QList<QList<double>>{{1000.0, 1.0}, {1000.5, -inf}, {1001.0, 3.0}}
                                                << QStringList{"1.00", "2.00", "3.00"};
    }
    void valuesAtTheEdgesOfTheNumberLine()
    {
        QFETCH(QList<QList<double>>, rows);
        QFETCH(QStringList, written);
        MwdTable* table = addLoggingTable(QStringLiteral("Logs"), {QStringLiteral("AA")});
        appendRows(table, rows);
        las::LasExport exporter({tableColumn(table, "AA")}, {});
        exporter.wellInfo.step = 0.5;
        exporter.setCurves(exporter.curves(), {});
        const QStringList lines = exportLines(exporter);
        const QList<QStringList> data = dataRows(lines);
        QCOMPARE(column(data, 0), (QStringList{"1000.00", "1000.50", "1001.00"}));
        QCOMPARE(column(data, 3), written);
        // No field may read nan or inf in any letter case.
        QCOMPARE(lines.filter(QRegularExpression(QStringLiteral("\\b(nan|inf)\\b"), QRegularExpression::CaseInsensitiveOption)),
                 QStringList());
    }

    // A survey value that is no number or infinite is absent live as after the
    // file is opened again: TVD and TVDSS, as "Calculate TVD" writes them and as
    // the export resamples them, are numbers or absent, and the file written
    // live is the one the reopened well writes.
    void surveyValuesNoNumberExportAsTheReopenedWell_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<double>("value");
        QTest::newRow("inclination no number") << int(SurveyParam::Inc) << std::numeric_limits<double>::quiet_NaN();
        QTest::newRow("inclination infinite") << int(SurveyParam::Inc) << std::numeric_limits<double>::infinity();
        QTest::newRow("azimuth minus infinite") << int(SurveyParam::AZraw) << -std::numeric_limits<double>::infinity();
    }
    // The odd station at 200 m carries a NaN or infinite inclination or azimuth; the log rows are
    // at 150, 250 and 350 m.
    void surveyValuesNoNumberExportAsTheReopenedWell()
    {
        QFETCH(int, id);
        QFETCH(double, value);
        wpSurveyTrack* report = MwdSurveys::instance()->systemTrack(MwdSurveys::Report);
        QVERIFY(report);
        SurveyStation odd = directional(200, 20, 30);
        odd.values[id] = value;
        report->appendStations({directional(0, 0, 0), directional(100, 10, 30), odd, directional(300, 30, 30)});
        MwdTable* table = addLoggingTable(QStringLiteral("Logs"), {QStringLiteral("AA"), QStringLiteral("TVDSS")});
        appendRows(table, {{150.0, 1.0, 0.0}, {250.0, 3.0, 0.0}, {350.0, 5.0, 0.0}});
        const int trackId = table->header().trackId;
        // "Calculate TVD" over the rows, then the export.
        const auto exported = [&](MwdTable* logs) {
            // A failed calculation returns a marker list, so the comparisons below fail with a
            // readable value instead of exporting stale values.
            if (!calculateTvd(*logs, {0, 1, 2}, *MwdSurveys::instance()->systemTrack(MwdSurveys::Report), 155.0))
                return QStringList{QStringLiteral("not saved")};
            las::LasExport exporter({tableColumn(logs, "AA")}, {});
            // A 50 m step from 150 to 350 m gives 5 rows.
            exporter.wellInfo.step = 50.0;
            exporter.setCurves(exporter.curves(), {});
            return exportLines(exporter);
        };
        const QStringList live = exported(table);
        // The values calculateTvd wrote, in table columns 2 and 4, must all be finite and must
        // survive the reopen unchanged.
        const QList<QList<double>> liveTvds{column(table, 2), column(table, 4)};
        for (const QList<double>& values : liveTvds) {
            for (double v : values)
                QVERIFY2(std::isfinite(v), qPrintable(QString::number(v)));
        }
        QCOMPARE(live.filter(QRegularExpression(QStringLiteral("\\b(nan|inf)\\b"), QRegularExpression::CaseInsensitiveOption)),
                 QStringList());
        QCOMPARE(column(dataRows(live), 0), (QStringList{"150.00", "200.00", "250.00", "300.00", "350.00"}));

        QVERIFY(MwdDatabase::instance()->open(m_project->filePath()));
        MwdTable* reopened = MwdTables::instance()->table(trackId);
        QVERIFY(reopened);
        QCOMPARE(column(reopened, 2), liveTvds[0]);
        QCOMPARE(column(reopened, 4), liveTvds[1]);
        // The reopened table, recalculated and exported, must give the same text as the live one.
        QCOMPARE(exported(reopened), live);
    }

    // The table's own export: a time the row lacks (every row of a LAS file
    // imported without one) and a value that is no finite number are written as
    // the NULL the header declares, not as 1970 or "nan"; values near the
    // largest double are written whole.
    void tableModelWritesAbsentValuesAsNull()
    {
        const double nan = std::numeric_limits<double>::quiet_NaN();
        const double inf = std::numeric_limits<double>::infinity();
        MwdTable* table = addLoggingTable(QStringLiteral("Logs"), {QStringLiteral("AA")});
        // Whole rows give every table column in turn, with the time first and then MD. A time
        // equal to MwdNullValue, and a NaN or infinite value, must come out as -999.25.
        appendWholeRows(table, {{MwdNullValue, 1000.0, MwdNullValue, nan},
                                {1700000000.0, 1000.5, 1000.5, inf},
                                {1700000001.0, 1001.0, 1001.0, -inf},
                                {1700000002.0, 1001.5, -1.7e308, 1.7e308}});
        MwdTableModel model(table);
        const QString file = m_project->path(QStringLiteral("table.txt"));
        QVERIFY(las::writeTableModel(file, model));
        const QStringList lines = QString::fromUtf8(fileBytes(file)).split(QLatin1Char('\n'));
        const qsizetype data = lines.indexOf(QStringLiteral("~Ascii")) + 1;
        QVERIFY(data > 0);
        // Every field is right-justified to 16 characters. A value wider than that, such as
        // ±1.7e308 at two decimals, is written whole with a single blank before it.
        const auto field = [](const QString& text) { return text.rightJustified(16); };
        QCOMPARE(lines.mid(data),
                 (QStringList{field("-999.25") + field("1000.00") + field("-999.25") + field("-999.25"),
                              field("1700000000") + field("1000.50") + field("1000.50") + field("-999.25"),
                              field("1700000001") + field("1001.00") + field("1001.00") + field("-999.25"),
                              field("1700000002") + field("1001.50") + " " + QString::number(-1.7e308, 'f', 2) + " "
                                  + QString::number(1.7e308, 'f', 2),
                              QString()}));
        QVERIFY(lines.contains("NULL    .                                -999.25 : NULL Value"));
    }

    void tableModelRows()
    {
        // The export reads values from Qt::UserRole. The times are 90 s apart and written as whole
        // seconds since the epoch, 84.167 becomes 84.17, and the entries carry no unit.
        QStandardItemModel model(2, 3);
        model.setHorizontalHeaderLabels({"Date", "MD", "GR_API"});
        const QDateTime first = QDateTime::fromSecsSinceEpoch(1700000000, Qt::UTC);
        for (int row = 0; row < 2; ++row) {
            model.setData(model.index(row, 0), first.addSecs(row * 90), Qt::UserRole);
            model.setData(model.index(row, 1), 1200.0 + row * 0.25, Qt::UserRole);
            model.setData(model.index(row, 2), row == 0 ? -999.25 : 84.167, Qt::UserRole);
        }
        const QString file = m_project->path(QStringLiteral("table.las"));
        QVERIFY(las::writeTableModel(file, model));
        const QStringList lines = QString::fromUtf8(fileBytes(file)).split(QLatin1Char('\n'));
        const qsizetype curves = lines.indexOf(QStringLiteral("~Curve Information"));
        QVERIFY(curves > 0);
        QCOMPARE(lines.mid(curves + 3),
                 (QStringList{"Date    .                                        : ",
                              "MD      .                                        : ",
                              "GR_API  .                                        : ",
                              "~Ascii",
                              "      1700000000         1200.00         -999.25",
                              "      1700000090         1200.25           84.17",
                              ""}));
        // This export of a table model writes the null -999.25 as its start depth, and its field
        // line takes Field7 from the well described in init.
        QVERIFY(lines.contains("STRT    .M                               -999.25 : Start Depth"));
        QVERIFY(lines.contains("FLD     .                                 Field7 : Field"));
    }

private:
    // Owns the test's temporary project; created in init and released in cleanup.
    std::unique_ptr<TempProject> m_project;
};

VELMORA_TEST_MAIN(LasExportTest)
#include "tst_las_export.moc"
