/*
 * Tests for the catalogue of logging tables (MwdTables) and for MwdTable, the in-memory table that
 * writes its rows to the project file. Tests that open a TempProject check stored state in three
 * ways: through SQL on the file, by reopening the database, or by comparing with freshRead. Tests
 * that use memoryTable build tables with no writer, so they check only the in-memory rules:
 * sorting, signals, lookups and remapping. The randomized histories use fixed seeds, so every run
 * repeats the same steps.
 */
#include "project/MwdDatabase.h"
#include "project/MwdDatabaseTrack.h"
#include "project/MwdTable.h"
#include "project/MwdTables.h"
#include "project/MwdWell.h"
#include "tests/support/ProjectFixture.h"
#include "tests/support/TestMain.h"

#include <QRandomGenerator>
#include <QSet>
#include <QSignalSpy>
#include <QtTest>

#include <cmath>
#include <limits>

using testsupport::committedValue;
using testsupport::sqlExec;
using testsupport::sqlValue;
using testsupport::TempProject;

namespace {

// Used as a sort value so that sortWithNaNIsOrdered can check where unordered values end up.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

MwdTables* tables()
{
    return MwdTables::instance();
}

MwdTable* gamma()
{
    int column = -1;
    // The index is discarded. lookupsByColumn shows this finds the table named "Gamma", with
    // GR_CPS at column 3.
    return tables()->findTableByColumn(QLatin1String("GR_CPS"), &column);
}

// Column 0 takes the time, column 1 the MD and column 3 the GR, matching where gamma() keeps
// GR_CPS. Other columns keep the record's defaults.
MwdRecord row(double time, double md, double gr = MwdNullValue)
{
    MwdRecord record;
    record.values[0] = time;
    record.values[1] = md;
    record.values[3] = gr;
    return record;
}

QList<double> column(const MwdTable& table, int index)
{
    QList<double> values;
    // Reads a copy of the records, so the list follows the table's current row order.
    for (const MwdRecord& record : table.copyOfRecords())
        values << record.values[size_t(index)];
    return values;
}

// A row's MD changed in memory, marked for the next save.
void setMd(MwdTable& table, int row, double md)
{
    MwdRecord record = table.record(row);
    record.values[1] = md;
    // Without this flag the row counts as stored: the next save would skip it, and the stored
    // lambda below would treat it as already in the file.
    record.flags |= MwdRecord::Modified;
    table.setRecord(row, record);
}

// The rows in order, one line each: id, MD and GR.
QStringList rowsInOrder(const MwdTable& table)
{
    QStringList rows;
    for (int r = 0; r < table.rowCount(); ++r)
        rows << QStringLiteral("id %1: %2 m, %3").arg(table.rows().id(r)).arg(table.value(r, 1)).arg(table.value(r, 3));
    return rows;
}

// The rows as a table opened afresh from the file has them: read, then sorted.
QStringList freshRead(const MwdTable& table)
{
    // Reads straight from the database track, not from the table's memory. A failed read becomes a
    // single line, so any comparison with it fails.
    std::optional<LoggingRows> rows = MwdDatabase::instance()->track()->readRows(table.header());
    if (!rows)
        return {QStringLiteral("not read")};
    // The table has no parent and no writer. sort() applies the header's sort column, giving the
    // order a reopened table shows.
    MwdTable fresh(nullptr, table.header(), std::move(*rows), nullptr);
    fresh.sort();
    return rowsInOrder(fresh);
}

// A table that stores nothing, for the in-memory rules.
MwdTable memoryTable(const QList<QList<double>>& rows, int sortColumn = -1)
{
    MwdTrackHeader header;
    header.kind = MwdTrackHeader::Logging;
    // "GR" is the catalogue's mnemonic of GR_API.
    header.setColumns({MwdParam(QStringLiteral("GR")), MwdParam(QStringLiteral("ROP")), MwdParam(QStringLiteral("X"))});
    header.sortColumn = sortColumn;
    QList<MwdRecord> records;
    for (const QList<double>& values : rows) {
        MwdRecord& record = records.emplace_back();
        // Copies only as many values as the row gives. The remaining slots keep the record's
        // defaults.
        std::copy(values.begin(), values.end(), record.values.begin());
    }
    // Null writer and parent: nothing is stored, so the tests below need no project.
    return MwdTable(nullptr, header, records, nullptr);
}

} // namespace

// The catalogue of logging tables and the in-memory table with its writes.
class TestProjectTables : public QObject {
    Q_OBJECT
private slots:
    // Repeated lookups return the same object until clear() destroys it once; the next lookup
    // opens a new one. An unknown id, and the id of a survey track, give nullptr.
    void tablesOpenOnceUntilCleared()
    {
        TempProject project;
        const int id = tables()->headers().at(1).trackId;
        MwdTable* table = tables()->table(id);
        QVERIFY(table);
        QCOMPARE(tables()->table(id), table);
        QSignalSpy destroyed(table, &QObject::destroyed);
        tables()->clear();
        QCOMPARE(destroyed.count(), 1);
        QVERIFY(tables()->table(id));
        QCOMPARE(tables()->table(tables()->headers().at(0).trackId - 1000), nullptr);
        QCOMPARE(tables()->table(MwdSurveys::instance()->list().at(0).trackId), nullptr);
    }

    void lookupsByColumn()
    {
        TempProject project;
        int index = 99;
        // Lowercase still finds GR_CPS, so the column lookup ignores case. A miss overwrites the
        // index with -1, as the later check shows.
        MwdTable* table = tables()->findTableByColumn(QLatin1String("gr_cps"), &index);
        QVERIFY(table);
        QCOMPARE(table->header().name, QStringLiteral("Gamma"));
        QCOMPARE(index, 3);
        QCOMPARE(tables()->findTableByColumn(QLatin1String("Nothing"), &index), nullptr);
        QCOMPARE(index, -1);

        MwdTrackHeader wanted;
        wanted.columns = {MwdParam(QStringLiteral("MD")), MwdParam(QStringLiteral("GR_CPS"))};
        // Matches only when one table holds every wanted column. GR_CPS together with ROP spans no
        // single table, so that lookup gives nullptr.
        QCOMPARE(tables()->findTableWithColumns(wanted), table);
        wanted.columns = {MwdParam(QStringLiteral("GR_CPS")), MwdParam(QStringLiteral("ROP"))};
        QCOMPARE(tables()->findTableWithColumns(wanted), nullptr);

        QCOMPARE(tables()->trackNumber(table->header().trackId), 1);
        // An unknown track id gives 200 here, while header() gives nullptr for the same id.
        QCOMPARE(tables()->trackNumber(4711), 200);
        QCOMPARE(tables()->header(4711), nullptr);
        QCOMPARE(tables()->header(table->header().trackId)->name, QStringLiteral("Gamma"));
    }

    void deletedSystemTableComesBackEmpty()
    {
        TempProject project;
        // Removes the first table, which has rows, then reopens. The recreated "Surface" table
        // gets a new track id, six columns and no rows.
        const int surface = tables()->headers().at(0).trackId;
        MwdTable* table = tables()->table(surface);
        table->appendRecords({row(1, 2)});
        QVERIFY(tables()->remove(surface));
        QCOMPARE(tables()->table(surface), nullptr);
        QVERIFY(MwdDatabase::instance()->open(project.filePath()));
        const MwdTrackHeader again = tables()->headers().at(0);
        QCOMPARE(again.name, QStringLiteral("Surface"));
        QVERIFY(again.trackId != surface);
        QCOMPARE(again.columns.size(), 6);
        QCOMPARE(tables()->table(again.trackId)->rowCount(), 0);
    }

    // A second logging track inserted with number 0 survives a reopen, once only, and the track
    // table then holds six rows.
    void secondTrackWithSystemNumberIsLeftAlone()
    {
        TempProject project;
        MwdTrackHeader extra;
        extra.name = QStringLiteral("Extra");
        extra.kind = MwdTrackHeader::Logging;
        extra.number = 0;
        extra.setColumns({});
        QVERIFY(tables()->insert(extra));
        QVERIFY(MwdDatabase::instance()->open(project.filePath()));
        QCOMPARE(sqlValue("SELECT count(*) FROM track WHERE trackName='Extra'").toInt(), 1);
        QCOMPARE(sqlValue("SELECT count(*) FROM track").toInt(), 6);
    }

    void appendSavesSortsAndSignalsOnce()
    {
        TempProject project;
        MwdTable* table = gamma();
        // Sorting by MD means one append of three rows emits one dataChanged, the null MD sorts
        // first, and every kept row gets a positive id, including the record given id 17.
        QVERIFY(table->setSortColumn(1));
        QSignalSpy changed(table, &MwdTable::dataChanged);
        MwdRecord stored = row(100, 1010, 5);
        stored.id = 17;
        table->appendRecords({stored, row(101, 1000), row(102, MwdNullValue)});
        QCOMPARE(changed.count(), 1);
        QCOMPARE(column(*table, 1), (QList<double>{MwdNullValue, 1000, 1010}));
        const QList<MwdRecord> kept = table->copyOfRecords();
        QVERIFY(std::all_of(kept.begin(), kept.end(), [](const MwdRecord& r) { return r.id > 0; }));
        // committedValue reads the file itself, so this shows the three rows were committed, not
        // just held in memory. The next check shows the sort column is kept in the track row.
        QCOMPARE(committedValue(project.filePath(), "SELECT count(*) FROM nv").toInt(), 3);
        QCOMPARE(sqlValue("SELECT trackSort FROM track WHERE trackLev0=1 AND trackLev1=1").toInt(), 1);
    }

    void editRemoveAndReopen()
    {
        TempProject project;
        MwdTable* table = gamma();
        table->appendRecords({row(1, 10, 50), row(2, 20, 60), row(3, 30, 70)});
        MwdRecord edited = table->record(1);
        // Raises GR in row 1 from 60 to 65. The Modified flag marks the change for writing.
        edited.values[3] = 65;
        edited.flags |= MwdRecord::Modified;
        table->setRecord(1, edited);
        QSignalSpy changed(table, &MwdTable::dataChanged);
        // An empty append still emits dataChanged once.
        table->appendRecords({});
        QCOMPARE(changed.count(), 1);
        QVERIFY(table->removeRecords(0, 1));
        // Only two rows remain at this point, so removing five from row 1 fails and leaves the row
        // count at 2.
        QVERIFY(!table->removeRecords(1, 5));
        QCOMPARE(table->rowCount(), 2);
        const int trackId = table->header().trackId;
        QVERIFY(MwdDatabase::instance()->open(project.filePath()));
        MwdTable* reopened = tables()->table(trackId);
        // After reopening, only the edited row and the last row remain, so both the edit and the
        // removal reached the file.
        QCOMPARE(column(*reopened, 3), (QList<double>{65, 70}));
    }

    void refusedDeleteKeepsRows()
    {
        TempProject project;
        MwdTable* table = gamma();
        table->appendRecords({row(1, 10), row(2, 20)});
        // The trigger aborts every delete on nv. removeRecords must then report false, log a
        // critical message and keep both rows in memory.
        QVERIFY(sqlExec("CREATE TRIGGER keep BEFORE DELETE ON nv BEGIN SELECT RAISE(ABORT, 'kept'); END"));
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("kept"));
        QVERIFY(!table->removeRecords(0, 2));
        QCOMPARE(table->rowCount(), 2);
    }

    void sortWithNaNIsOrdered()
    {
        QList<QList<double>> rows;
        for (int i = 0; i < 200; ++i)
            rows << QList<double>{i % 7 == 0 ? kNaN : double((i * 37) % 101), double(i)};
        MwdTable table = memoryTable(rows, 0);
        table.sort();
        const QList<double> values = column(table, 0);
        const auto firstNaN = std::find_if(values.begin(), values.end(), [](double v) { return std::isnan(v); });
        // All NaNs must sort after every number, and the numbers before them must be ascending.
        QVERIFY(std::is_sorted(values.begin(), firstNaN));
        QVERIFY(std::all_of(firstNaN, values.end(), [](double v) { return std::isnan(v); }));
        QCOMPARE(int(values.end() - firstNaN), 29);
        QCOMPARE(table.rowCount(), 200);
    }

    // Rows of equal sort value stand by id, stored ones first, as the file
    // opened again gives them, whatever brought them together.
    void equalSortValuesStandAsTheReopenedFileHasThem_data()
    {
        QTest::addColumn<QString>("history");
        QTest::newRow("an edit levels a relog with the row after it") << "level";
        QTest::newRow("an edit moves a row back among equals") << "back";
        QTest::newRow("a sort by another column") << "resort";
        QTest::newRow("rows held back by a refused save") << "refused";
    }
    void equalSortValuesStandAsTheReopenedFileHasThem()
    {
        QFETCH(QString, history);
        TempProject project;
        MwdTable* table = gamma();
        // The "resort" case starts sorted by time and switches to MD after appending, so the equal
        // MD values come together through a re-sort.
        table->setSortColumn(history == "resort" ? 0 : 1);
        if (history == "level") {
            // "level": the row at 20 m is saved first and the row at 10 m sorts above it. Moving
            // the 10 m row to 20 m leaves two stored rows at 20 m.
            table->appendRecords({row(1, 20, 1)});
            table->appendRecords({row(2, 10, 2)});
            setMd(*table, 0, 20);
        } else if (history == "back") {
            // "back": sorted by MD, the rows stand at 10, 20 and 40 m. Row 2, at 40 m, moves back
            // to 10 m, alongside stored row 0.
            table->appendRecords({row(1, 40, 1), row(2, 20, 2), row(3, 10, 3)});
            setMd(*table, 2, 10);
        } else if (history == "resort") {
            table->appendRecords({row(3, 20, 1), row(1, 20, 2), row(2, 10, 3)});
            QVERIFY(table->setSortColumn(1));
        } else {
            table->appendRecords({row(1, 20, 1)});
            // The trigger makes the second append fail. Its two rows stay in memory unsaved, which
            // is why the case still ends with three rows.
            QVERIFY(sqlExec("CREATE TRIGGER refuse BEFORE INSERT ON nv BEGIN SELECT RAISE(ABORT, 'refused'); END"));
            QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("refused"));
            QVERIFY(!table->appendRecords({row(2, 20, 2), row(3, 10, 3)}));
            setMd(*table, 0, 20); // the unsaved row at 10 m
            QVERIFY(sqlExec("DROP TRIGGER refuse"));
        }
        QVERIFY(table->save());
        // "level" appends only two rows, while every other case keeps three.
        QCOMPARE(table->rowCount(), history == "level" ? 2 : 3);
        const QStringList live = rowsInOrder(*table);
        const int trackId = table->header().trackId;
        QVERIFY(MwdDatabase::instance()->open(project.filePath()));
        // Reopening must give the same ids in the same order, so the order among equal MD values
        // in memory has to match the order read from the file.
        QCOMPARE(rowsInOrder(*tables()->table(trackId)), live);
    }

    // Random histories of relogs, edits and removals over a few depths: after
    // each step the table stands as a fresh read of its file.
    void randomHistoriesStandAsAFreshRead()
    {
        TempProject project;
        MwdTable* table = gamma();
        table->setSortColumn(1);
        QRandomGenerator random(79);
        // Depths come only from 10, 20 and 30 m (bounded's upper bound is exclusive), so equal MD
        // values are frequent.
        const auto depth = [&random] { return 10.0 * random.bounded(1, 4); };
        double time = 0;
        for (int history = 0; history < 40; ++history) {
            if (table->rowCount() > 0)
                QVERIFY(table->removeRecords(0, table->rowCount()));
            for (int step = 0; step < 25; ++step) {
                const int rows = table->rowCount();
                // With no rows, only action 0 (append) can happen. Otherwise actions 1 and 2 edit
                // and save, and action 3 removes one row.
                const int action = random.bounded(rows > 0 ? 4 : 1);
                if (action == 0) {
                    QList<MwdRecord> batch;
                    for (int n = random.bounded(1, 4); n > 0; --n, ++time)
                        batch << row(time, depth(), time);
                    QVERIFY(table->appendRecords(batch));
                } else if (action == 3) {
                    QVERIFY(table->removeRecords(random.bounded(rows), 1));
                } else {
                    setMd(*table, random.bounded(rows), depth());
                    QVERIFY(table->save());
                }
                QCOMPARE(rowsInOrder(*table), freshRead(*table));
            }
        }
    }

    // Random histories of rows that wait unsaved (a full disk's), relogs among them,
    // edits, removals, refused saves and saves of the first few that wait: after each
    // step every row the file holds is stored once and stands as a fresh read has it,
    // and the table counts as unsaved exactly the rows it has not stored.
    void rowsThatWaitAreStoredOnceWhateverMovesThemMeanwhile()
    {
        TempProject project;
        MwdTable* table = gamma();
        table->setSortColumn(1);
        QRandomGenerator random(83);
        // Depths come from 10 to 40 m.
        const auto depth = [&random] { return 10.0 * random.bounded(1, 5); };
        // In the file as it stands in memory.
        const auto stored = [](const MwdTable& t, int r) {
            return t.rows().id(r) != -1 && !(t.flags(r) & MwdRecord::Modified);
        };
        double time = 0;
        for (int history = 0; history < 30; ++history) {
            if (table->rowCount() > 0)
                QVERIFY(table->removeRecords(0, table->rowCount()));
            for (int step = 0; step < 40; ++step) {
                const int rows = table->rowCount();
                // Action 0 adds rows that wait unsaved, 1 edits without saving, 2 saves up to four
                // of the first unsaved rows, 3 tries that save while inserts and updates are
                // refused, and 4 removes a row.
                const int action = random.bounded(rows > 0 ? 5 : 1);
                if (action == 0) {
                    QList<MwdRecord> batch;
                    for (int n = random.bounded(1, 4); n > 0; --n, ++time)
                        batch << row(time, depth(), time);
                    table->appendWaiting(batch);
                } else if (action == 1) {
                    setMd(*table, random.bounded(rows), depth());
                } else if (action == 2) {
                    QVERIFY(table->saveFirstUnsaved(random.bounded(1, 5)));
                } else if (action == 3) {
                    QVERIFY(sqlExec("CREATE TRIGGER refuseNew BEFORE INSERT ON nv BEGIN SELECT RAISE(ABORT, 'refused'); END"));
                    QVERIFY(sqlExec("CREATE TRIGGER refuseEdit BEFORE UPDATE ON nv BEGIN SELECT RAISE(ABORT, 'refused'); END"));
                    const int unsaved = table->unsavedCount();
                    // While refused, a save must fail unless nothing waits, and it must leave the
                    // unsaved count unchanged.
                    QVERIFY(unsaved == 0 || !table->saveFirstUnsaved(random.bounded(1, 5)));
                    QCOMPARE(table->unsavedCount(), unsaved);
                    QVERIFY(sqlExec("DROP TRIGGER refuseNew") && sqlExec("DROP TRIGGER refuseEdit"));
                } else {
                    QVERIFY(table->removeRecords(random.bounded(rows), 1));
                }
                const QStringList all = rowsInOrder(*table);
                QStringList live;
                QSet<int> storedIds;
                int withId = 0;
                for (int r = 0; r < table->rowCount(); ++r) {
                    // A row with an id has been in the file at some point, even if it is modified
                    // now.
                    withId += table->rows().id(r) != -1 ? 1 : 0;
                    if (stored(*table, r)) {
                        live << all.at(r);
                        storedIds << table->rows().id(r);
                    }
                }
                QCOMPARE(table->unsavedCount(), table->rowCount() - int(live.size()));
                QStringList fresh = freshRead(*table);
                // The file must hold exactly the rows that have ids, so no waiting row has been
                // stored twice.
                QCOMPARE(fresh.size(), withId);
                fresh.removeIf([&](const QString& line) {
                    // Keeps only lines whose id belongs to a row unmodified since it was stored,
                    // using the id field rowsInOrder writes, such as "17:".
                    return !storedIds.contains(line.section(QLatin1Char(' '), 1, 1).chopped(1).toInt());
                });
                QCOMPARE(fresh, live);
            }
            // After a full save at the end of each history, nothing waits, and the whole table
            // must match the file.
            QVERIFY(table->save());
            QCOMPARE(rowsInOrder(*table), freshRead(*table));
        }
    }

    void tableWithoutWriterStillSortsAndSignals()
    {
        MwdTable table = memoryTable({{3}, {1}, {2}}, 0);
        QSignalSpy changed(&table, &MwdTable::dataChanged);
        // A default record appended to a table with no writer still sorts (null first, then 1, 2,
        // 3) and emits dataChanged once.
        table.appendRecords({MwdRecord()});
        QCOMPARE(changed.count(), 1);
        QCOMPARE(column(table, 0), (QList<double>{MwdNullValue, 1, 2, 3}));
        // The table is already sorted by column 0, so setting the same column returns false and
        // emits no signal. Renaming works without a file.
        QVERIFY(!table.setSortColumn(0));
        QCOMPARE(changed.count(), 1);
        QVERIFY(table.rename(QStringLiteral("Renamed")));
        QCOMPARE(table.header().name, QStringLiteral("Renamed"));
    }

    void setColumnsRemapsRows()
    {
        MwdTable table = memoryTable({{0, 1, 2, 3, 4, 5}, {10, 11, 12, 13, 14, 15}});
        QSignalSpy changed(&table, &MwdTable::dataChanged);
        QList<MwdParam> same = table.header().columns;
        same[3].color = 0xFF00FF00;
        // Same names and an identity map, differing only in color, emit no dataChanged.
        table.setColumns(same, {0, 1, 2, 3, 4, 5});
        QCOMPARE(changed.count(), 0);

        QList<MwdParam> columns = table.header().columns;
        columns.removeAt(4);
        columns << MwdParam(QStringLiteral("NEW"));
        // The map gives, for each new column, the old column it takes its values from; -1 means a
        // new, empty column. Row 1's old value 15 moves from column 5 to column 4, and the
        // remapped rows are flagged Modified.
        table.setColumns(columns, {0, 1, 2, 3, 5, -1});
        QCOMPARE(changed.count(), 1);
        QCOMPARE(table.header().columns.at(5).name, QStringLiteral("NEW"));
        QCOMPARE(table.record(1).values[4], 15.0);
        QCOMPARE(table.record(1).values[5], MwdNullValue);
        QVERIFY(table.record(0).flags & MwdRecord::Modified);
    }

    void findRow()
    {
        const MwdTable table = memoryTable({{0.0}, {1e-300}, {100.0}, {100.0 + 1e-11}});
        // 100.0 finds row 2, not row 3 at 100 + 1e-11. 0.0 finds row 0, the first match, ahead of
        // 1e-300.
        QCOMPARE(table.findRow(0, 100.0), 2);
        QCOMPARE(table.findRow(0, 0.0), 0);
        QCOMPARE(table.findRow(0, 5.0), -1);
        QCOMPARE(memoryTable({}).findRow(0, 0.0), -1);
    }

    void findNearestRowAndRange()
    {
        const MwdTable table = memoryTable({{MwdNullValue}, {99.0}, {101.0}, {3}, {1}});
        double distance = 0;
        // The column is found by its name, "date". 99 and 101 are both 1 from 100, and row 1 is
        // the one returned, with distance 1.
        QCOMPARE(table.findNearestRow(QStringLiteral("date"), 100.0, &distance), 1);
        QCOMPARE(distance, 1.0);
        QCOMPARE(table.findNearestRow(QStringLiteral("nothing"), 100.0, &distance), -1);
        QCOMPARE(memoryTable({}).findNearestRow(QStringLiteral("Date"), 1, &distance), -1);
        // On an empty table the distance comes back as the largest double.
        QCOMPARE(distance, std::numeric_limits<double>::max());
        double low = 0;
        double high = 0;
        table.columnRange(0, &low, &high);
        // The range runs from 1 to 101. The MwdNullValue in row 0 does not appear as either bound.
        QCOMPARE(low, 1.0);
        QCOMPARE(high, 101.0);
    }

    void firstValidValue()
    {
        const MwdTable table = memoryTable({{0, 0, 0, MwdNullValue}, {0, 0, 0, MwdNullValue}, {0, 0, 0, 42}});
        // GR_API sits at column 3 and holds 42 only in row 2. The range 0 to 2 does not reach row
        // 2, and a start of 3 is past the last row; both give MwdNullValue.
        QCOMPARE(table.firstValidValue(QStringLiteral("gr_api"), 0, 5), 42.0);
        QCOMPARE(table.firstValidValue(QStringLiteral("gr_api"), 0, 2), MwdNullValue);
        QCOMPARE(table.firstValidValue(QStringLiteral("none"), 0, 5), MwdNullValue);
        QCOMPARE(table.firstValidValue(QStringLiteral("gr_api"), 3, 5), MwdNullValue);
    }

    void interpolateDepth()
    {
        MwdTable table = memoryTable({{0}, {10}, {20}});
        // Column 0 values 0, 10 and 20 map linearly onto 1000–1020 m. For example, row 1 gets 1000
        // + (10 − 0)/(20 − 0) × 20 = 1010.
        table.interpolateDepth(0, 2, 1000, 1020);
        QCOMPARE(column(table, 1), (QList<double>{1000, 1010, 1020}));
        MwdTable flat = memoryTable({{5}, {6}, {5}});
        QSignalSpy changed(&flat, &MwdTable::dataChanged);
        // The first and last values are both 5, so no MD is set and no signal is emitted; row 1
        // keeps MwdNullValue.
        flat.interpolateDepth(0, 2, 1000, 1020);
        QCOMPARE(changed.count(), 0);
        QCOMPARE(flat.record(1).values[1], MwdNullValue);
    }
};

VELMORA_TEST_MAIN(TestProjectTables)
#include "tst_project_tables.moc"
