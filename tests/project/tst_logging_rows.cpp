#include "project/LoggingRows.h"
#include "project/MwdDatabase.h"
#include "project/MwdDatabaseTrack.h"
#include "project/MwdTable.h"
#include "project/MwdTables.h"
#include "tests/support/ProjectFixture.h"
#include "tests/support/TestMain.h"

#include <QPointF>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <numeric>

using testsupport::committedValue;
using testsupport::TempProject;

namespace {

constexpr int kBlock = LoggingRows::BlockRows;

// Row r holds r·10 + c in column c and the comment "r" on every third row.
MwdRecord numbered(int r, int columns)
{
    MwdRecord record;
    record.id = r + 1;
    record.brId = r % 7;
    record.flags = uint32_t(r % 5);
    for (int c = 0; c < columns; ++c)
        record.values[size_t(c)] = r * 10.0 + c;
    if (r % 3 == 0)
        record.comment = QString::number(r);
    return record;
}

LoggingRows numberedRows(int count, int columns)
{
    LoggingRows rows(columns);
    for (int r = 0; r < count; ++r)
        rows.append(numbered(r, columns));
    return rows;
}

// The row as it should read: its own values, none beyond the columns.
void compareRow(const LoggingRows& rows, int row, const MwdRecord& expected)
{
    const MwdRecord got = rows.record(row);
    QCOMPARE(got.id, expected.id);
    QCOMPARE(got.brId, expected.brId);
    QCOMPARE(got.flags, expected.flags);
    QCOMPARE(got.comment, expected.comment);
    QCOMPARE(got.comment.isNull(), expected.comment.isNull());
    for (int c = 0; c < MwdRecord::MaxValues; ++c)
        QCOMPARE(got.values[size_t(c)], c < rows.columns() ? expected.values[size_t(c)] : MwdNullValue);
}

MwdTables* tables()
{
    return MwdTables::instance();
}

MwdRecord timed(double time, double md)
{
    MwdRecord record;
    record.values[0] = time;
    record.values[1] = md;
    return record;
}

QList<double> columnOf(const MwdTable& table, int column)
{
    QList<double> values;
    for (int row = 0; row < table.rowCount(); ++row)
        values << table.value(row, column);
    return values;
}

// A table of no file sorted by time, its rows numbered by arrival in MD: time i, MD i.
std::unique_ptr<MwdTable> orderedTable(int rows)
{
    MwdTrackHeader header;
    header.kind = MwdTrackHeader::Logging;
    header.setColumns({});
    header.sortColumn = 0;
    QList<MwdRecord> records;
    for (int i = 0; i < rows; ++i)
        records << timed(i, i);
    auto table = std::make_unique<MwdTable>(nullptr, header, records, nullptr);
    table->sort();
    return table;
}

// The arrivals of (time, arrival) rows in the order a stable sort by time gives,
// a time of no number after every other.
QList<double> stableOrder(QList<QPointF> rows)
{
    const auto before = [](QPointF a, QPointF b) {
        return !std::isnan(a.x()) && (std::isnan(b.x()) || a.x() < b.x());
    };
    std::stable_sort(rows.begin(), rows.end(), before);
    QList<double> arrivals;
    for (const QPointF& row : rows)
        arrivals << row.y();
    return arrivals;
}

} // namespace

// Rows held densely in blocks: what goes in comes out, across block edges,
// removes, reorders and column changes; and a table's unsaved rows kept
// without walking the table.
class TestLoggingRows : public QObject {
    Q_OBJECT
private slots:
    void rowsReadBackAcrossBlockEdges_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("columns");
        QTest::newRow("empty") << 0 << 4;
        QTest::newRow("one row") << 1 << 4;
        QTest::newRow("first block growing") << 100 << 55;
        QTest::newRow("one whole block") << kBlock << 3;
        QTest::newRow("one past a block") << kBlock + 1 << 5;
        QTest::newRow("three blocks and a bit") << 3 * kBlock + 17 << 2;
        QTest::newRow("no columns") << kBlock + 3 << 0;
    }
    void rowsReadBackAcrossBlockEdges()
    {
        QFETCH(int, count);
        QFETCH(int, columns);
        const LoggingRows rows = numberedRows(count, columns);
        QCOMPARE(rows.size(), count);
        for (int r = 0; r < count; ++r)
            compareRow(rows, r, numbered(r, columns));
        if (count > 0)
            QCOMPARE(rows.value(count - 1, columns), MwdNullValue); // past the last column
    }

    void removeClosesTheGap_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("removed");
        QTest::newRow("first row") << 10 << 0 << 1;
        QTest::newRow("last row") << 10 << 9 << 1;
        QTest::newRow("across a block edge") << 2 * kBlock + 5 << kBlock - 3 << 7;
        QTest::newRow("a whole block given back") << 3 * kBlock << kBlock << kBlock;
        QTest::newRow("all but one") << 2 * kBlock + 1 << 1 << 2 * kBlock;
        QTest::newRow("all") << kBlock + 1 << 0 << kBlock + 1;
    }
    void removeClosesTheGap()
    {
        QFETCH(int, count);
        QFETCH(int, first);
        QFETCH(int, removed);
        constexpr int columns = 4;
        LoggingRows rows = numberedRows(count, columns);
        rows.remove(first, removed);
        QCOMPARE(rows.size(), count - removed);
        for (int r = 0; r < rows.size(); ++r)
            compareRow(rows, r, numbered(r < first ? r : r + removed, columns));
        // The table grows again where it was cut, and its rows are whole.
        rows.append(numbered(count, columns));
        compareRow(rows, rows.size() - 1, numbered(count, columns));
    }

    void commentsKeepNullAndEmptyApartAndSlotsAreReused()
    {
        LoggingRows rows(3);
        MwdRecord withEmpty = numbered(1, 3);
        withEmpty.comment = QLatin1String("");
        rows.append(withEmpty);
        rows.append(numbered(3, 3)); // "3"
        rows.append(numbered(4, 3)); // no comment
        QVERIFY(!rows.comment(0).isNull());
        QVERIFY(rows.comment(0).isEmpty());
        QCOMPARE(rows.comment(1), QStringLiteral("3"));
        QVERIFY(rows.comment(2).isNull());
        rows.remove(1, 1);
        MwdRecord again = numbered(5, 3);
        again.comment = QStringLiteral("later");
        rows.setRecord(1, again);
        QCOMPARE(rows.comment(1), QStringLiteral("later"));
        again.comment = QString();
        rows.setRecord(1, again);
        QVERIFY(rows.comment(1).isNull());
        QVERIFY(rows.comment(0).isEmpty() && !rows.comment(0).isNull());
    }

    // In place, cycle by cycle: whatever the cycles, every row ends where the order puts it.
    void reorderMovesWholeRows_data()
    {
        constexpr int count = kBlock + 40;
        QList<int> reversed;
        QList<int> oneCycle;
        QList<int> shortCyclesAndFixedRows;
        for (int r = 0; r < count; ++r) {
            reversed << count - 1 - r;
            oneCycle << (r + 1) % count;
            shortCyclesAndFixedRows << (r % 4 == 0 ? r : r % 4 == 3 ? r - 2 : r + 1);
        }
        QTest::addColumn<QList<int>>("order");
        QTest::newRow("reversed") << reversed;
        QTest::newRow("one cycle through every row") << oneCycle;
        QTest::newRow("short cycles and rows in place") << shortCyclesAndFixedRows;
        QTest::newRow("unchanged") << QList<int>{0, 1, 2};
    }
    void reorderMovesWholeRows()
    {
        QFETCH(QList<int>, order);
        constexpr int columns = 3;
        const int count = int(order.size());
        LoggingRows rows = numberedRows(count, columns);
        rows.reorder(std::vector<int>(order.begin(), order.end()));
        QCOMPARE(rows.size(), count);
        for (int r = 0; r < count; ++r)
            compareRow(rows, r, numbered(order[r], columns));
    }

    void columnChangesMapValues_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("columns");
        QTest::addColumn<QList<int>>("mapping");
        QTest::addColumn<QList<int>>("from"); // the old column each new one reads; -1 for none
        const int blocks = kBlock + 2;
        QTest::newRow("same places, one more column") << blocks << 5 << QList<int>() << QList<int>{0, 1, 2, 3, -1};
        QTest::newRow("same places, one fewer") << blocks << 3 << QList<int>() << QList<int>{0, 1, 2};
        QTest::newRow("swapped and a new one") << blocks << 5 << QList<int>{0, 1, 2, 3, -1, 99} << QList<int>{0, 1, 2, 3, -1};
        QTest::newRow("reversed curves") << blocks << 4 << QList<int>{0, 1, 3, 2} << QList<int>{0, 1, 3, 2};
        QTest::newRow("mapping shorter than columns") << blocks << 5 << QList<int>{0, 3} << QList<int>{0, 3, 2, 3, -1};
        QTest::newRow("first block still growing") << 100 << 6 << QList<int>{3, 2} << QList<int>{3, 2, 2, 3, -1, -1};
        QTest::newRow("no rows") << 0 << 2 << QList<int>() << QList<int>{0, 1};
    }
    void columnChangesMapValues()
    {
        QFETCH(int, count);
        QFETCH(int, columns);
        QFETCH(QList<int>, mapping);
        QFETCH(QList<int>, from);
        const LoggingRows before = numberedRows(count, 4);
        LoggingRows rows = before.withColumns(columns, mapping);
        QCOMPARE(rows.columns(), columns);
        QCOMPARE(rows.size(), count);
        for (int r : {0, 99, kBlock - 1, kBlock, count - 1}) {
            if (r < 0 || r >= count)
                continue;
            const MwdRecord old = numbered(r, 4);
            QCOMPARE(rows.comment(r), old.comment);
            QCOMPARE(rows.id(r), old.id);
            for (int c = 0; c < columns; ++c)
                QCOMPARE(rows.value(r, c), from[c] < 0 ? MwdNullValue : old.values[size_t(from[c])]);
            // The rows it was made from stay as they were, for a change the file refuses.
            compareRow(before, r, old);
        }
        // The table grows on in its new shape.
        rows.append(numbered(count, columns));
        compareRow(rows, count, numbered(count, columns));
    }

    // Rows out of order, edited, removed: exactly the unsaved ones are written,
    // each once, and the file then holds what the table shows.
    void unsavedRowsFollowSortEditAndRemove()
    {
        TempProject project;
        const int id = TempProject::addLoggingTable(QStringLiteral("Probe"), 20, {QStringLiteral("GR")});
        MwdTable* table = tables()->table(id);
        QVERIFY(table);
        QVERIFY(table->setSortColumn(0));
        QVERIFY(table->appendRecords({timed(30, 300), timed(10, 100), timed(20, 200)}));
        QCOMPARE(table->unsavedCount(), 0);
        QCOMPARE(columnOf(*table, 0), (QList<double>{10, 20, 30}));

        table->appendRecord(timed(15, 150)); // sorts in between at the next save
        table->appendRecord(timed(40, 400));
        MwdRecord edited = table->record(2); // time 30
        edited.values[1] = 333;
        edited.flags |= MwdRecord::Modified;
        table->setRecord(2, edited);
        QCOMPARE(table->unsavedCount(), 3);
        table->setRecord(2, edited); // the same row again counts once
        QCOMPARE(table->unsavedCount(), 3);
        QVERIFY(table->removeRecords(0, 1)); // time 10, stored
        QCOMPARE(table->unsavedCount(), 3);
        QVERIFY(table->removeRecords(2, 1)); // time 15, never stored
        QCOMPARE(table->unsavedCount(), 2);
        QVERIFY(table->save());
        QCOMPARE(table->unsavedCount(), 0);
        QCOMPARE(columnOf(*table, 0), (QList<double>{20, 30, 40}));
        QCOMPARE(columnOf(*table, 1), (QList<double>{200, 333, 400}));
        QCOMPARE(committedValue(project.filePath(), QStringLiteral("SELECT count(*) FROM nv")).toInt(), 3);

        tables()->clear();
        const MwdTable* reopened = tables()->table(id);
        QVERIFY(reopened);
        QCOMPARE(columnOf(*reopened, 0), (QList<double>{20, 30, 40}));
        QCOMPARE(columnOf(*reopened, 1), (QList<double>{200, 333, 400}));
        QCOMPARE(reopened->unsavedCount(), 0);
    }

    // An edit takes a record's values, never its id: a record copied from one row and
    // given to another (an editor filled from the row it showed before) leaves two rows,
    // each with its own id, in memory and in the file.
    void editedRowKeepsItsOwnId()
    {
        TempProject project;
        const int id = TempProject::addLoggingTable(QStringLiteral("Probe"), 20, {QStringLiteral("GR")});
        MwdTable* table = tables()->table(id);
        QVERIFY(table);
        QVERIFY(table->setSortColumn(0));
        QVERIFY(table->appendRecords({timed(10, 100), timed(20, 200)}));
        const QList<int32_t> ids{table->rows().id(0), table->rows().id(1)};
        MwdRecord copied = table->record(1); // the second row's id with it
        copied.values[0] = 5;
        copied.values[1] = 50;
        copied.flags |= MwdRecord::Modified;
        table->setRecord(0, copied);
        QCOMPARE(table->rows().id(0), ids[0]);
        QVERIFY(table->save());
        QCOMPARE((QList<int32_t>{table->rows().id(0), table->rows().id(1)}), ids);

        tables()->clear();
        const MwdTable* reopened = tables()->table(id);
        QVERIFY(reopened);
        QCOMPARE((QList<int32_t>{reopened->rows().id(0), reopened->rows().id(1)}), ids);
        QCOMPARE(columnOf(*reopened, 1), (QList<double>{50, 200}));
    }

    // Rows arriving out of order, one by one or in a batch, take the places a
    // whole stable sort gives them, equal times in the order they came.
    void rowsOutOfOrderTakeTheirPlaces_data()
    {
        QTest::addColumn<QList<QList<double>>>("batches"); // times, a save after each batch
        const double nan = std::numeric_limits<double>::quiet_NaN();
        QList<QList<double>> relog;
        for (int i = 0; i < 40; ++i)
            relog << QList<double>{280 + i * 0.5};
        QList<double> allFirst;
        for (int i = 0; i < 50; ++i)
            allFirst << -1.0 - i;
        QTest::newRow("relog, a row at a time") << relog;
        QTest::newRow("equal times") << QList<QList<double>>{{100}, {100}, {299}, {0}, {100}};
        QTest::newRow("null and no number")
            << QList<QList<double>>{{MwdNullValue}, {nan}, {50}, {nan}, {MwdNullValue}, {300}};
        QTest::newRow("one batch out of order") << QList<QList<double>>{{250, 10, 250, 400, 5, 299.5}};
        QTest::newRow("more moves than rows: a whole sort") << QList<QList<double>>{allFirst, {150}};
    }

    void rowsOutOfOrderTakeTheirPlaces()
    {
        QFETCH(QList<QList<double>>, batches);
        constexpr int Held = 300;
        const std::unique_ptr<MwdTable> table = orderedTable(Held);
        QList<QPointF> arrived;
        for (int i = 0; i < Held; ++i)
            arrived << QPointF(i, i);
        for (const QList<double>& times : batches) {
            QList<MwdRecord> batch;
            for (const double time : times) {
                batch << timed(time, double(arrived.size()));
                arrived << QPointF(time, double(arrived.size()));
            }
            table->appendRecords(batch);
            QCOMPARE(columnOf(*table, 1), stableOrder(arrived));
        }
    }

    // A row held across a wait is found wherever rows sorting in, a whole sort or a
    // delete of others moved it; gone once it was deleted itself or its table went.
    void heldRowsFollowTheirRows_data()
    {
        QTest::addColumn<QList<double>>("times"); // of the rows that arrive
        QList<double> allFirst;
        for (int i = 0; i < 50; ++i)
            allFirst << -1.0 - i;
        QTest::newRow("relog sorted in before") << QList<double>{5.5, 100.5, 251};
        QTest::newRow("more moves than rows: a whole sort") << allFirst;
    }
    void heldRowsFollowTheirRows()
    {
        QFETCH(QList<double>, times);
        std::unique_ptr<MwdTable> table = orderedTable(300);
        const MwdTable::HeldRow early = table->holdRow(10);
        const MwdTable::HeldRow late = table->holdRow(250);
        QList<MwdRecord> batch;
        for (const double time : times)
            batch << timed(time, -1);
        table->appendRecords(batch);
        QCOMPARE(table->value(early.row(), 0), 10.0);
        QCOMPARE(table->value(late.row(), 0), 250.0);
        QVERIFY(table->setSortColumn(1)); // by arrival, the new rows first
        QCOMPARE(table->value(early.row(), 0), 10.0);
        QCOMPARE(table->value(late.row(), 0), 250.0);
        QVERIFY(table->removeRecords(0, early.row()));
        QCOMPARE(early.row(), 0);
        QCOMPARE(table->value(late.row(), 0), 250.0);
        QVERIFY(table->removeRecords(early.row(), 1));
        QCOMPARE(early.row(), -1);
        QCOMPARE(table->value(late.row(), 0), 250.0);
        table.reset();
        QCOMPARE(late.row(), -1);
    }

    // Rows the file refused stay unsaved while they move to their places, and
    // are stored once, with the values shown, when the file takes them.
    void refusedRowsKeepTheirValuesWhileTheyMove()
    {
        TempProject project;
        const int id = TempProject::addLoggingTable(QStringLiteral("Probe"), 20, {QStringLiteral("GR")});
        MwdTable* table = tables()->table(id);
        QVERIFY(table);
        QVERIFY(table->setSortColumn(0));
        QList<MwdRecord> stored;
        for (int i = 0; i < 100; ++i)
            stored << timed(i * 10, i);
        QVERIFY(table->appendRecords(stored));
        {
            testsupport::FullDisk full;
            QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("full"));
            for (int i = 0; i < 200; ++i) {
                MwdRecord relogged = timed(995 - i * 5, 100 + i);
                relogged.comment = QString(200, QChar('r'));
                table->appendRecords({relogged});
            }
            QVERIFY(table->unsavedCount() > 0);
        }
        QVERIFY(table->save());
        const QList<double> times = columnOf(*table, 0);
        const QList<double> arrivals = columnOf(*table, 1);
        QVERIFY(std::is_sorted(times.begin(), times.end()));
        QCOMPARE(committedValue(project.filePath(), QStringLiteral("SELECT count(*) FROM nv")).toInt(), 300);
        tables()->clear();
        const MwdTable* reopened = tables()->table(id);
        QVERIFY(reopened);
        QCOMPARE(columnOf(*reopened, 0), times);
        QCOMPARE(columnOf(*reopened, 1), arrivals);
    }

    // Rows across a block edge are stored and read back whole, comments as they were.
    void manyRowsRoundTripThroughTheFile()
    {
        TempProject project;
        const int id = TempProject::addLoggingTable(QStringLiteral("Probe"), 20, {QStringLiteral("GR")});
        MwdTable* table = tables()->table(id);
        QVERIFY(table);
        const int columns = int(table->header().columns.size());
        QList<MwdRecord> rows;
        for (int r = 0; r < kBlock + 3; ++r) {
            MwdRecord record = numbered(r, columns);
            record.flags &= MwdRecord::StoredFlags;
            record.brId = -1;
            rows.append(record);
        }
        rows[1].comment = QLatin1String("");
        QVERIFY(table->appendRecords(rows));
        tables()->clear();
        const MwdTable* reopened = tables()->table(id);
        QVERIFY(reopened);
        QCOMPARE(reopened->rowCount(), kBlock + 3);
        for (int r : {0, 1, 2, kBlock - 1, kBlock, kBlock + 2}) {
            const MwdRecord got = reopened->record(r);
            QVERIFY(got.id > 0);
            QCOMPARE(got.flags, rows[r].flags);
            QCOMPARE(got.comment, rows[r].comment);
            QCOMPARE(got.comment.isNull(), rows[r].comment.isNull());
            for (int c = 0; c < columns; ++c)
                QCOMPARE(got.values[size_t(c)], rows[r].values[size_t(c)]);
        }
    }

    // Two tables whose rows alternate in the file: the one thin in its stretch of ids is
    // looked up through the index, the dense one read along its stretch past the other's
    // row in it; each gets its own rows only, in the order they were stored.
    void tablesSharingTheFileReadTheirOwnRows()
    {
        TempProject project;
        const int thinId = TempProject::addLoggingTable(QStringLiteral("Thin"), 20, {QStringLiteral("GR")});
        const int denseId = TempProject::addLoggingTable(QStringLiteral("Dense"), 21, {QStringLiteral("GR")});
        MwdTable* thin = tables()->table(thinId);
        MwdTable* dense = tables()->table(denseId);
        QVERIFY(thin && dense);
        for (int round = 0; round < 2; ++round) {
            QVERIFY(thin->appendRecords({timed(round, 100 + round)}));
            QList<MwdRecord> rows;
            for (int i = 0; i < 5; ++i)
                rows << timed(round * 5 + i, round * 5 + i);
            QVERIFY(dense->appendRecords(rows));
        }
        tables()->clear();
        thin = tables()->table(thinId);
        dense = tables()->table(denseId);
        QVERIFY(thin && dense);
        QCOMPARE(columnOf(*thin, 1), (QList<double>{100, 101}));
        QCOMPARE(columnOf(*dense, 1), (QList<double>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    }

    // A table too big for the memory a table may take is refused before any is spent, with the reason.
    void tooBigTableIsRefusedWithItsSize()
    {
        TempProject project;
        const int id = TempProject::addLoggingTable(QStringLiteral("Probe"), 20, {QStringLiteral("GR")});
        MwdTable* table = tables()->table(id);
        QVERIFY(table);
        QVERIFY(table->appendRecords({timed(1, 1), timed(2, 2)}));
        const MwdTrackHeader header = table->header();
        MwdDatabaseTrack* track = MwdDatabase::instance()->track();
        QVERIFY(!track->readRows(header, LoggingRows::bytesFor(2, 4) - 1));
        QVERIFY2(MwdDatabase::instance()->lastError().contains(QStringLiteral("too big")),
                 qPrintable(MwdDatabase::instance()->lastError()));
        QVERIFY(MwdDatabase::instance()->lastError().contains(QStringLiteral("2 rows")));
        const std::optional<LoggingRows> fits = track->readRows(header, LoggingRows::bytesFor(2, 4));
        QVERIFY(fits);
        QCOMPARE(fits->size(), 2);
    }
};

VELMORA_TEST_MAIN(TestLoggingRows)
#include "tst_logging_rows.moc"
