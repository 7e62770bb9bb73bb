/*
 * Runs resistivity data through two paths and checks the results. In the first, a raw row for a
 * logging track holding every resistivity column is corrected by derived mappings built from the
 * stored BHC settings, then appended, and read back after the project database is opened again. In
 * the second, a tab-separated memory dump is ranked against the reader of every registered tool,
 * converted to LAS by the best one, and parsed by an external reader into JSON. initTestCase must
 * run first so that the dump's dates convert to fixed epoch seconds.
 */
#include "downhole/MemoryReaders.h"
#include "downhole/ToolRegistry.h"
#include "downhole/well/BhcSettings.h"
#include "downhole/well/DerivedMappings.h"
#include "project/MwdDatabase.h"
#include "project/MwdRecord.h"
#include "project/MwdTable.h"
#include "project/MwdTables.h"
#include "project/ProjectSettings.h"
#include "tests/support/LasFileReader.h"
#include "tests/support/ProjectFixture.h"
#include "tests/support/ResCalcStandIn.h"
#include "tests/support/TestMain.h"

#include <QBuffer>
#include <QJsonArray>
#include <QJsonObject>
#include <QtTest>

#include <ctime>

using testsupport::ResCalcStandIn;
using testsupport::TempProject;

namespace {

// Every channel of three tools and two of VERER: 52 columns after Date, MD, TVD fill a row.
const QStringList kColumns{
    "P06H",  "RP06H",  "P06L",   "RP06L",    "P10H",   "RP10H",   "P10L",   "RP10L",    "A06H",  "RA06H",  "A06L",
    "RA06L", "A10H",   "RA10H",  "A10L",     "RA10L",  "PDBHX",   "RPCECHX", "PDBSHX",  "RPCECSHX", "PDBLX", "RPCECLX",
    "PDBSLX", "RPCECSLX", "ATBHX", "RACECHX", "ATBSHX", "RACECSHX", "ATBLX", "RACECLX", "ATBSLX", "RACECSLX", "CCP1",
    "R19PL", "CCP2",   "R19PH",  "CCP3",     "R41PL",  "CCP4",    "R41PH",  "CCA1",     "R19AL", "CCA2",   "R19AH",
    "CCA3",  "R41AL",  "CCA4",   "R41AH",    "PL_VK",  "ROPL",    "AL_VK",  "ROAL"};

const QStringList kWprInputs{"PDBHX", "PDBSHX", "PDBLX", "PDBSLX", "ATBHX", "ATBSHX", "ATBLX", "ATBSLX"};
const QStringList kWprOutputs{"RPCECHX", "RPCECSHX", "RPCECLX", "RPCECSLX", "RACECHX", "RACECSHX", "RACECLX", "RACECSLX"};

// Looks the column up by name in the table's header, so the checks do not depend on column order.
double valueOf(const MwdTable& table, const MwdRecord& row, const char* column)
{
    const int index = table.header().indexOf(QLatin1String(column));
    // A missing column gives NaN, which fails every QCOMPARE instead of reading some other slot.
    return index < 0 ? qQNaN() : row.values[size_t(index)];
}

} // namespace

// The resistivity tools end to end: a raw row corrected as the session stores
// it, and a Centerfire dump converted to LAS as the import reads it.
class TestDownholeResistivityWell : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // With the time zone at UTC, the dump's timestamps become the epoch seconds checked in
        // centerfireDumpToLas, whatever zone the host uses.
        qputenv("TZ", "UTC0");
        tzset();
    }

    void rowCorrectedStoredAndReopened()
    {
        TempProject project;
        QVERIFY(project.isOpen());
        ResCalcStandIn standIn; // the WPR library beside this test answers twice the value
        QVERIFY(standIn.isLoaded());
        standIn.reset();
        // These settings must be stored before storedBhcSettings() reads them when the mappings
        // are built.
        QVERIFY(setProjectSettingValue(
            "BHC", QByteArray(R"({"res_korvet":{"P06H":{"bias":1,"offset":0}},"res_wpr":{"mud":1.0}})")));

        MwdTrackHeader header;
        header.kind = MwdTrackHeader::Logging;
        header.name = QStringLiteral("Resistivity");
        QList<MwdParam> columns;
        for (const QString& name : kColumns)
            columns << MwdParam(name);
        header.setColumns(columns);
        // Date, MD and TVD plus the 52 channels must exactly fill a record's value slots.
        QCOMPARE(header.columns.size(), MwdRecord::MaxValues);
        MwdTable* table = MwdTables::instance()->insert(header);
        QVERIFY(table);
        const int trackId = table->header().trackId;

        MwdRecord row;
        // Every slot starts null, so a channel with no raw input stays null after correction, as
        // RP06L shows.
        row.values.fill(MwdNullValue);
        row.values[0] = 1577923200;
        const auto set = [&](const QString& column, double value) {
            row.values[size_t(table->header().indexOf(column))] = value;
        };
        set("P06H", 11); // 10 degrees above its bias
        // The eight WPR inputs get 0.5, 1.5, … 7.5.
        for (int i = 0; i < kWprInputs.size(); ++i)
            set(kWprInputs[i], 0.5 + i);
        set("CCP4", 0.07);
        set("PL_VK", 10);
        set("AL_VK", 0.7);
        // The correction runs before the append, so the stored row already holds the derived
        // values.
        applyDerivedMappings(buildDerivedMappings(table->header(), storedBhcSettings()), row);
        table->appendRecords({row});

        QVERIFY(MwdDatabase::instance()->open(project.filePath()));
        // The table is found again by its track id, after the database is reopened.
        const MwdTable* reopened = MwdTables::instance()->table(trackId);
        QVERIFY(reopened);
        QCOMPARE(reopened->rowCount(), 1);
        const MwdRecord& stored = reopened->record(0);
        // Scaling and rounding compare at fixed precision: 8394 means RP06H is 8.394 to three
        // decimals.
        QCOMPARE(qRound(valueOf(*reopened, stored, "RP06H") * 1000), 8394);
        QCOMPARE(valueOf(*reopened, stored, "RP06L"), MwdNullValue); // no raw value
        for (int i = 0; i < kWprOutputs.size(); ++i)
            QCOMPARE(valueOf(*reopened, stored, qPrintable(kWprOutputs[i])), 2 * (0.5 + i));
        QCOMPARE(qRound(valueOf(*reopened, stored, "R41PH") * 100), 249946);
        QCOMPARE(qRound(valueOf(*reopened, stored, "ROPL") * 10000), 105186);
        QCOMPARE(qRound(valueOf(*reopened, stored, "ROAL") * 100000), 126193);

        // Each WPR channel went to the library once, with the well's mud.
        QStringList calls = standIn.calls();
        // Keeps only the WPR library calls. Fields 7 to 9 of each pipe-separated call hold the mud
        // value 1 and two further numbers.
        calls.removeIf([](const QString& call) { return !call.startsWith("WPR_ResCalc|"); });
        QCOMPARE(calls.size(), 8);
        for (const QString& call : calls)
            QCOMPARE(call.section('|', 7, 9), QStringLiteral("1|4.90600014|6.125"));
    }

    void centerfireDumpToLas()
    {
        // Record 2 leaves CCP2 empty, so the converter skips it. That gives the skip message and
        // two output rows.
        QByteArray dump = "Record#\tDate\tGamma\tCCP1\tCCP2\tCCP3\tCCP4\tCCA1\tCCA2\tCCA3\tCCA4\r\n";
        dump += "1\t01/02/2020 00:00:00\t55\t0.1\t0.2\t0.3\t0.4\t1.1\t1.2\t1.3\t1.4\r\n";
        dump += "2\t01/02/2020 00:00:10\t56\t0.1\t\t0.3\t0.4\t1.1\t1.2\t1.3\t1.4\r\n";
        dump += "3\t01/02/2020 00:00:20\t57\t0.1\t0.2\t0.3\t0.4\t1.1\t1.2\t1.3\t1.4\r\n";
        QBuffer in(&dump);
        QVERIFY(in.open(QIODevice::ReadOnly));
        tool::MemoryFileReader file(&in);
        std::vector<tool::RankedMemoryReader> ranked =
            tool::rankMemoryReaders(file, tool::allToolInstances(tool::toolRegistryInstance()));
        // The best-ranked reader must be res_ctf with a full score, and the next one must score
        // lower.
        QCOMPARE(ranked.front().tool->info().key, std::string_view("res_ctf"));
        QCOMPARE(ranked.front().score, 1.0F);
        QVERIFY(ranked[1].score < 1);

        TempProject project;
        QFile las(project.path("ctf.las"));
        QVERIFY(las.open(QIODevice::ReadWrite));
        // Ranking read from the buffer, so it is rewound before conversion.
        file.seek(0);
        QVERIFY(ranked.front().reader->convert(file, las));
        QCOMPARE(file.message, std::string("1 of 3 record lines skipped, the first at line 3"));
        las.close();

        const QJsonObject read = testsupport::readLasFile(las.fileName());
        QVERIFY2(!read.isEmpty(), "python3 and tests/support/las_reader.py read the file");
        QCOMPARE(read["curves"].toArray().toVariantList(),
                 (QVariantList{"DATE", "GRCNT", "CCP1", "CCP2", "CCP3", "CCP4", "CCA1", "CCA2", "CCA3", "CCA4", "GR",
                               "R19PL", "R19PH", "R41PL", "R41PH", "R19AL", "R19AH", "R41AL", "R41AH"}));
        QCOMPARE(read["null"].toDouble(), -999.25);
        const QJsonArray rows = read["rows"].toArray();
        QCOMPARE(rows.size(), 2);
        // The second output row is record 3, which is 20 s later and has Gamma 57.
        QCOMPARE(rows[0][0].toDouble(), 1577923200.0);
        QCOMPARE(rows[1][0].toDouble(), 1577923220.0);
        QCOMPARE(rows[1][1].toDouble(), 57.0);
        // Columns 10 to 18 are GR and the eight R curves. In the first row they all hold the LAS
        // null value.
        for (int curve = 10; curve < 19; ++curve)
            QCOMPARE(rows[0][curve].toDouble(), -999.25);
    }
};

VELMORA_TEST_MAIN(TestDownholeResistivityWell)
#include "tst_downhole_resistivity_well.moc"
