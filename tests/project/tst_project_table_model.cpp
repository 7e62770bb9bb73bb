/*
 * Tests MwdTableModel over the logging table holding GR_CPS in a temporary project, along with the
 * header view that tells sort clicks from drags and the plot helpers tableColumnPoints and
 * movingAverage. Model tests append rows built by row() and check cell text and roles. They also
 * check how each table change reaches views: as rowsInserted where the rows land, as a single
 * modelReset, or not at all. Header tests send mouse events to a header of six fixed 80-pixel
 * sections through HeaderFixture. The moving-average tests compare the new x values with
 * hand-worked means and check that y stays as it was.
 */
#include "project/ColumnPoints.h"
#include "project/MwdDatabase.h"
#include "project/MwdTable.h"
#include "project/gui/MwdTableHeaderView.h"
#include "project/gui/MwdTableModel.h"
#include "project/MwdTables.h"
#include "tests/support/ProjectFixture.h"
#include "tests/support/TestMain.h"

#include <QApplication>
#include <QColor>
#include <QIcon>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTableView>
#include <QAbstractItemModelTester>
#include <QtTest>

#include <limits>

using testsupport::committedValue;
using testsupport::sqlExec;
using testsupport::TempProject;

namespace {

// Base time in seconds since the epoch; tests add whole seconds to it to keep rows apart.
constexpr double kTime = 1.7e9;

MwdTable* gamma()
{
    // Finds the table holding a GR_CPS column in the project that is open at the time, so each
    // test calls it only after creating its TempProject.
    return MwdTables::instance()->findTableByColumn(QLatin1String("GR_CPS"), nullptr);
}

// A Gamma row: time, MD, GR_CPS.
MwdRecord row(double time, double md, double gr = MwdNullValue, uint32_t flags = 0)
{
    // Slot 2 lies between MD and GR_CPS and stays absent. The gr argument lands in slot 3, which
    // the model shows as column 3.
    MwdRecord record;
    record.values[0] = time;
    record.values[1] = md;
    record.values[3] = gr;
    record.flags = flags;
    return record;
}

QList<double> depths(const MwdTable& table)
{
    // MD (slot 1) of every row, in table order, taken from a copy of the records; used to check
    // which rows a removal left.
    QList<double> values;
    for (const MwdRecord& record : table.copyOfRecords())
        values << record.values[1];
    return values;
}

QList<QPointF> points(const QList<double>& xs)
{
    // Pairs each x with y = 100 + index, so a test can check that movingAverage changes x only and
    // keeps the points in order.
    QList<QPointF> list;
    for (int i = 0; i < xs.size(); ++i)
        list << QPointF(xs[i], 100 + i);
    return list;
}

// A table of six 80-pixel sections under a header shown on screen.
struct HeaderFixture {
    // Three rows and six columns: the header takes its sections from the model's columns.
    QStandardItemModel model{3, 6};
    MwdTableHeaderView header;
    // The spies are members, so they are connected as soon as the fixture is built, before any
    // event is sent.
    QSignalSpy drag{&header, &MwdTableHeaderView::sectionAboutToDrag};
    QSignalSpy sort{&header, &MwdTableHeaderView::sectionClickedToSort};

    HeaderFixture()
    {
        // With fixed sizes, six 80-pixel sections fill the 480-pixel width exactly, so section s
        // spans x from 80s to 80s + 79 and nothing scrolls.
        header.setModel(&model);
        header.setSectionResizeMode(QHeaderView::Fixed);
        header.setDefaultSectionSize(80);
        header.resize(480, 30);
        header.show();
    }
    // The centre of a section: its start in the viewport plus half of 80 pixels, at half of the
    // 30-pixel height.
    QPoint centreOf(int section) const { return {header.sectionViewportPosition(section) + 40, 15}; }
    void send(QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons held)
    {
        // Sent straight to the viewport, which receives a header view's mouse input, so no real
        // cursor is needed; the global position is mapped from the viewport point.
        QMouseEvent event(type, pos, header.viewport()->mapToGlobal(pos), button, held, Qt::NoModifier);
        QApplication::sendEvent(header.viewport(), &event);
    }
};

} // namespace

// The item model of a logging table, the header that tells clicks from drags,
// and the column point helpers of the plots.
class TestProjectTableModel : public QObject {
    Q_OBJECT
private slots:
    void cellsShowTimeAndTwoDecimals_data()
    {
        QTest::addColumn<int>("decimals");
        QTest::newRow("column of 1 decimal") << 1;
        QTest::newRow("column of 4 decimals") << 4;
    }
    void cellsShowTimeAndTwoDecimals()
    {
        // Cells show two decimals whatever the column's own count: 1234.5678 shows as 1234.57
        // whether the column asks for 1 or 4.
        QFETCH(int, decimals);
        TempProject project;
        MwdTable* table = gamma();
        QList<MwdParam> columns = table->header().columns;
        columns[1].decimals = decimals;
        table->setColumns(columns, {0, 1, 2, 3, 4});
        table->appendRecords({row(kTime, 1234.5678)});
        MwdTableModel model(table);
        QCOMPARE(model.rowCount(), 1);
        QCOMPARE(model.columnCount(), 5);

        // DisplayRole shows local time as dd.MM.yy hh:mm:ss, and UserRole carries the QDateTime
        // itself. Number cells carry the raw double in UserRole, MwdNullValue included, while an
        // absent value displays as empty text.
        const QDateTime time = QDateTime::fromSecsSinceEpoch(qint64(kTime), Qt::LocalTime);
        QCOMPARE(model.index(0, 0).data(), QVariant(time.toString("dd.MM.yy hh:mm:ss")));
        QCOMPARE(model.index(0, 0).data(Qt::UserRole).toDateTime(), time);
        QCOMPARE(model.index(0, 1).data(), QVariant(QStringLiteral("1234.57")));
        QCOMPARE(model.index(0, 1).data(Qt::UserRole), QVariant(1234.5678));
        QCOMPARE(model.index(0, 3).data(), QVariant(QString()));
        QCOMPARE(model.index(0, 3).data(Qt::UserRole), QVariant(MwdNullValue));
        QVERIFY(!model.index(0, 1).data(Qt::ToolTipRole).isValid());
        // Cells cannot be edited in the view: ItemIsEditable is not among the flags.
        QCOMPARE(model.flags(model.index(0, 1)), Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren);
        QCOMPARE(model.headerData(3, Qt::Horizontal).toString(), QStringLiteral("GR_CPS"));
        // Vertical headers number rows from 1, not from 0.
        QCOMPARE(model.headerData(0, Qt::Vertical).toInt(), 1);
    }

    // The table once showed "nan", "inf" and 1.7e308 as 309 digits where the exports write
    // absent and the number: a cell shows what the file holds as they do.
    void cellsShowNoNumberAsAbsentAndHugeOnesShort_data()
    {
        // NaN and both infinities display as empty text, like an absent value. 1.7e308 shows in
        // short exponent form, and an ordinary value rounds to two decimals (61.254 shows as
        // 61.25).
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("shown");
        QTest::newRow("no number") << std::numeric_limits<double>::quiet_NaN() << QString();
        QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << QString();
        QTest::newRow("minus infinite") << -std::numeric_limits<double>::infinity() << QString();
        QTest::newRow("near the largest double") << 1.7e308 << QStringLiteral("1.7e+308");
        QTest::newRow("ordinary") << 61.254 << QStringLiteral("61.25");
    }
    void cellsShowNoNumberAsAbsentAndHugeOnesShort()
    {
        QFETCH(double, value);
        QFETCH(QString, shown);
        TempProject project;
        gamma()->appendRecords({row(kTime, 1000.0, value)});
        MwdTableModel model(gamma());
        QCOMPARE(model.index(0, 3).data().toString(), shown);
    }

    void absentTimeHasNoCellValue()
    {
        // With no time, the time cell has no value in either role, rather than an invalid
        // QDateTime in UserRole.
        TempProject project;
        gamma()->appendRecords({row(MwdNullValue, 10)});
        MwdTableModel model(gamma());
        QVERIFY(!model.index(0, 0).data().isValid());
        QVERIFY(!model.index(0, 0).data(Qt::UserRole).isValid());
    }

    void invalidRowIsRedInEveryColumn()
    {
        TempProject project;
        // Only the first row carries the Invalid flag. Its every cell is red, while the other row
        // has no foreground value at all and keeps the view's own colour.
        gamma()->appendRecords({row(kTime, 10, 5, MwdRecord::Invalid), row(kTime + 1, 11, 6)});
        MwdTableModel model(gamma());
        for (int column = 0; column < model.columnCount(); ++column) {
            QCOMPARE(model.index(0, column).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
            QVERIFY(!model.index(1, column).data(Qt::ForegroundRole).isValid());
        }
    }

    void sortIconFollowsSortColumnWithOneReset()
    {
        // Each change of the table's sort column resets the model once, and the sort icon moves to
        // the new column. Later appends arrive as insertions. With GR_CPS (column 3) as the sort
        // column, the third row's 5.5 falls between 5 and 6, so it is inserted at row 1 and the
        // row holding 6 moves down to row 2.
        TempProject project;
        MwdTable* table = gamma();
        MwdTableModel model(table);
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        QVERIFY(table->setSortColumn(1));
        QCOMPARE(resets.count(), 1);
        QVERIFY(model.headerData(1, Qt::Horizontal, Qt::DecorationRole).canConvert<QIcon>());
        QVERIFY(!model.headerData(3, Qt::Horizontal, Qt::DecorationRole).isValid());
        QVERIFY(table->setSortColumn(3));
        QCOMPARE(resets.count(), 2);
        QVERIFY(!model.headerData(1, Qt::Horizontal, Qt::DecorationRole).isValid());
        QVERIFY(model.headerData(3, Qt::Horizontal, Qt::DecorationRole).canConvert<QIcon>());

        // Rows appended in order are inserted: the views keep what they show.
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        table->appendRecords({row(kTime, 10, 5), row(kTime + 1, 11, 6)});
        QCOMPARE(resets.count(), 2);
        QCOMPARE(inserted.count(), 1);
        // rowsInserted carries (parent, first, last): two rows added to an empty table give first
        // 0 and last 1.
        QCOMPARE(inserted.at(0).at(1).toInt(), 0);
        QCOMPARE(inserted.at(0).at(2).toInt(), 1);
        QCOMPARE(model.rowCount(), 2);
        QCOMPARE(model.index(1, 3).data(Qt::UserRole).toDouble(), 6.0);

        // A row that sorts in between is inserted where it stands.
        table->appendRecords({row(kTime + 2, 12, 5.5)});
        QCOMPARE(resets.count(), 2);
        QCOMPARE(inserted.count(), 2);
        QCOMPARE(inserted.at(1).at(1).toInt(), 1);
        QCOMPARE(inserted.at(1).at(2).toInt(), 1);
        QCOMPARE(model.rowCount(), 3);
        QCOMPARE(model.index(1, 3).data(Qt::UserRole).toDouble(), 5.5);
    }

    // Rows added are announced as inserted where the table puts them, at its
    // end or sorted in among the others (a relog): the views keep the
    // operator's selection and walk no other row. Any other change resets;
    // a save that changed nothing shown tells the views nothing.
    void addedRowsAreInsertedWhereTheyStand_data()
    {
        // The base table holds 8 rows sorted by MD, with MD 10 to 80 in steps of 10; the row with
        // MD 30 (row 2) is selected. Each row of data gives the change and the (first, last)
        // ranges that must be announced.
        QTest::addColumn<QString>("change");
        QTest::addColumn<QList<QPoint>>("insertions"); // (first, last) in the order announced
        QTest::addColumn<bool>("reset");
        // MD 90 and 100 come after 80, so they land at rows 8 and 9.
        QTest::newRow("rows after the last") << "append" << QList<QPoint>{{8, 9}} << false;
        // MD 15 sorts between 10 and 20, so it lands at row 1.
        QTest::newRow("a row sorted in ahead of the last") << "append ahead" << QList<QPoint>{{1, 1}} << false;
        // MD 30 equals row 2's value; the new row goes after the stored one, at row 3.
        QTest::newRow("a row level with one stored before") << "append level" << QList<QPoint>{{3, 3}} << false;
        // 65 lands at row 6, after 60. That moves 70 to row 7, so 75 and 77 become rows 8 and 9.
        // 80 is now row 10, so 90 lands at row 11.
        QTest::newRow("rows sorted in at two places and one after the last")
            << "append apart" << QList<QPoint>{{6, 6}, {8, 9}, {11, 11}} << false;
        // The later sorts in first: the earlier one's place moves a row down with it.
        QTest::newRow("two rows sorted in, the later ahead of the earlier")
            << "append later ahead" << QList<QPoint>{{1, 1}, {7, 7}} << false;
        // The row first shows unsaved at the end. When save() sorts it in at row 1, the model
        // announces a reset, not a move.
        QTest::newRow("a row shown at the end, then sorted in") << "sort shown" << QList<QPoint>{} << true;
        QTest::newRow("a row edited") << "edit" << QList<QPoint>{} << true;
        QTest::newRow("the last row edited") << "edit last" << QList<QPoint>{} << true;
        QTest::newRow("a row removed") << "remove" << QList<QPoint>{} << true;
        // A save that changed nothing emits neither a reset nor an insertion.
        QTest::newRow("saved without a change") << "save" << QList<QPoint>{} << false;
    }
    void addedRowsAreInsertedWhereTheyStand()
    {
        QFETCH(QString, change);
        QFETCH(QList<QPoint>, insertions);
        QFETCH(bool, reset);
        TempProject project;
        MwdTable* table = gamma();
        QVERIFY(table->setSortColumn(1));
        QList<MwdRecord> rows;
        for (int i = 0; i < 8; ++i)
            rows << row(kTime + i, 10 * (i + 1), i);
        table->appendRecords(rows);
        MwdTableModel model(table);
        // QAbstractItemModelTester checks every signal the model emits against its row counts and
        // reports any mismatch as a test failure.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QTableView view;
        view.setModel(&model);
        // Selects the row with MD 30. After insertions the selection must still be on that row,
        // wherever it has moved.
        view.selectionModel()->select(model.index(2, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        if (change == "append") {
            table->appendRecords({row(kTime + 8, 90, 4), row(kTime + 9, 100, 5)});
        } else if (change == "append ahead") {
            table->appendRecords({row(kTime + 8, 15, 4)});
        } else if (change == "append level") {
            table->appendRecords({row(kTime + 8, 30, 4)});
        } else if (change == "append apart") {
            table->appendRecords({row(kTime + 8, 65, 4), row(kTime + 9, 75, 5), row(kTime + 10, 90, 6),
                                  row(kTime + 11, 77, 7)});
        } else if (change == "append later ahead") {
            table->appendRecords({row(kTime + 8, 65, 4), row(kTime + 9, 15, 5)});
        } else if (change == "sort shown") {
            table->appendRecord(row(kTime + 8, 15, 4));
            emit table->dataChanged(); // shown unsaved at the end
            QCOMPARE(inserted.count(), 1);
            inserted.clear();
            table->save();
        } else if (change.startsWith("edit")) {
            // "edit last" changes row 7, so an edit at the end of the table is checked as well and
            // must still reset rather than count as an append.
            const int edited = change == "edit last" ? 7 : 0;
            MwdRecord record = table->record(edited);
            record.values[3] = 9;
            record.flags |= MwdRecord::Modified;
            table->setRecord(edited, record);
            table->save();
        } else if (change == "remove") {
            QVERIFY(table->removeRecords(0, 1));
            emit table->dataChanged();
        } else {
            table->save();
        }
        QCOMPARE(model.rowCount(), table->rowCount());
        QCOMPARE(resets.count(), reset ? 1 : 0);
        QList<QPoint> announced;
        for (const QList<QVariant>& insertion : inserted)
            announced << QPoint(insertion.at(1).toInt(), insertion.at(2).toInt());
        QCOMPARE(announced, insertions);
        // Whichever path ran, every row the model shows must carry the table's MD for that row.
        for (int r = 0; r < table->rowCount(); ++r)
            QCOMPARE(model.index(r, 1).data(Qt::UserRole).toDouble(), table->value(r, 1));
        // The selection can only survive when there was no reset; it must then still hold exactly
        // the row with MD 30.
        if (!reset) {
            const QModelIndexList selected = view.selectionModel()->selectedRows(1);
            QCOMPARE(selected.size(), 1);
            QCOMPARE(selected.front().data(Qt::UserRole).toDouble(), 30.0);
        }
    }

    void removeRowsOutsideTheTableChangesNothing_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("count");
        QTest::newRow("no rows") << 0 << 0;
        QTest::newRow("count zero at end") << 5 << 0;
        QTest::newRow("past the end") << 2 << 3;
        QTest::newRow("negative row") << -1 << 2;
        QTest::newRow("first row beyond") << 4 << 1;
    }
    // Empty ranges, and ranges not wholly inside the four rows, are refused: nothing is removed,
    // no reset is sent and the file still holds four rows.
    void removeRowsOutsideTheTableChangesNothing()
    {
        QFETCH(int, row);
        QFETCH(int, count);
        TempProject project;
        MwdTable* table = gamma();
        // ::row names the helper, since the int row fetched above hides it.
        table->appendRecords({::row(1, 10), ::row(2, 20), ::row(3, 30), ::row(4, 40)});
        MwdTableModel model(table);
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        QVERIFY(!model.removeRows(row, count));
        QCOMPARE(model.rowCount(), 4);
        QCOMPARE(resets.count(), 0);
        QCOMPARE(committedValue(project.filePath(), "SELECT count(*) FROM nv").toInt(), 4);
    }

    void removeRowsDeletesFromMemoryAndFile()
    {
        // removeRows(1, 2) takes out MD 20 and 30, leaving 10 and 40 in memory and two rows in the
        // committed file.
        TempProject project;
        MwdTable* table = gamma();
        table->appendRecords({row(1, 10), row(2, 20), row(3, 30), row(4, 40)});
        MwdTableModel model(table);
        QVERIFY(model.removeRows(1, 2));
        QCOMPARE(model.rowCount(), 2);
        QCOMPARE(depths(*table), (QList<double>{10, 40}));
        QCOMPARE(committedValue(project.filePath(), "SELECT count(*) FROM nv").toInt(), 2);
    }

    void refusedRemovalKeepsRowsAndAnnouncesNoRemoval()
    {
        TempProject project;
        MwdTable* table = gamma();
        table->appendRecords({row(1, 10), row(2, 20), row(3, 30)});
        MwdTableModel model(table);
        QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
        // The trigger aborts every DELETE on nv. The model must keep its three rows and emit no
        // rowsRemoved, so the file has to refuse the delete before the model announces anything.
        QVERIFY(sqlExec("CREATE TRIGGER keep BEFORE DELETE ON nv BEGIN SELECT RAISE(ABORT, 'kept'); END"));
        // The refusal is logged as a critical message holding the trigger's text; ignoreMessage
        // expects it so that it does not fail the test.
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("kept"));
        QVERIFY(!model.removeRows(0, 2));
        QCOMPARE(removed.count(), 0);
        QCOMPARE(model.rowCount(), 3);
        QCOMPARE(model.index(0, 1).data(Qt::UserRole).toDouble(), 10.0);
        QCOMPARE(committedValue(project.filePath(), "SELECT count(*) FROM nv").toInt(), 3);
    }

    void modelOfADeletedTableIsEmpty()
    {
        // Clearing MwdTables removes the table under the model. The model resets once, then
        // reports no rows and no columns, and data() gives nothing.
        TempProject project;
        gamma()->appendRecords({row(1, 10)});
        MwdTableModel model(gamma());
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        MwdTables::instance()->clear();
        QCOMPARE(resets.count(), 1);
        QCOMPARE(model.rowCount(), 0);
        QCOMPARE(model.columnCount(), 0);
        QVERIFY(!model.data(model.index(0, 0)).isValid());
    }

    void headerTellsClicksFromDrags_data()
    {
        // Rows give the button pressed, the move to the right in start-drag distances and the
        // section under the release. A left click sorts only when released on the section it was
        // pressed on. A move of three drag distances within section 3 becomes a drag of that
        // section, while a move of one distance stays a click.
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::addColumn<int>("moveBy");      // pixels to the right while held, in drag distances
        QTest::addColumn<int>("releaseOn");   // section under the release
        QTest::addColumn<int>("sorted");      // section of sectionClickedToSort, -1 none
        QTest::addColumn<int>("dragged");     // section of sectionAboutToDrag, -1 none
        QTest::newRow("click") << Qt::LeftButton << 0 << 3 << 3 << -1;
        QTest::newRow("released on the next section") << Qt::LeftButton << 0 << 4 << -1 << -1;
        QTest::newRow("right click") << Qt::RightButton << 0 << 3 << -1 << -1;
        QTest::newRow("drag within the section") << Qt::LeftButton << 3 << 3 << -1 << 3;
        QTest::newRow("short wobble is still a click") << Qt::LeftButton << 1 << 3 << 3 << -1;
    }
    void headerTellsClicksFromDrags()
    {
        QFETCH(Qt::MouseButton, button);
        QFETCH(int, moveBy);
        QFETCH(int, releaseOn);
        QFETCH(int, sorted);
        QFETCH(int, dragged);
        HeaderFixture f;
        // Sections are 80 pixels wide, so section 3's centre is at 280 and the press lands at 250,
        // 10 pixels into the section. The moves to the right then stay in it, as the check below
        // confirms.
        const QPoint press = f.centreOf(3) - QPoint(30, 0);
        f.send(QEvent::MouseButtonPress, press, button, button);
        if (moveBy > 0) {
            const QPoint moved = press + QPoint(moveBy * QApplication::startDragDistance(), 0);
            QCOMPARE(f.header.logicalIndexAt(moved), 3);
            f.send(QEvent::MouseMove, moved, Qt::NoButton, button);
            f.send(QEvent::MouseMove, moved + QPoint(1, 0), Qt::NoButton, button);
        }
        f.send(QEvent::MouseButtonRelease, f.centreOf(releaseOn), button, Qt::NoButton);
        QCOMPARE(f.sort.count(), sorted < 0 ? 0 : 1);
        if (sorted >= 0)
            QCOMPARE(f.sort.at(0).at(0).toInt(), sorted);
        QCOMPARE(f.drag.count(), dragged < 0 ? 0 : 1);
        if (dragged >= 0)
            QCOMPARE(f.drag.at(0).at(0).toInt(), dragged);
    }

    void headerDragEndsOverAnotherSection()
    {
        // Dragging into section 4 and back before release gives neither a drag nor a sort.
        HeaderFixture f;
        f.send(QEvent::MouseButtonPress, f.centreOf(3), Qt::LeftButton, Qt::LeftButton);
        f.send(QEvent::MouseMove, f.centreOf(4), Qt::NoButton, Qt::LeftButton);
        f.send(QEvent::MouseMove, f.centreOf(3) + QPoint(20, 0), Qt::NoButton, Qt::LeftButton);
        f.send(QEvent::MouseButtonRelease, f.centreOf(3), Qt::LeftButton, Qt::NoButton);
        QCOMPARE(f.drag.count(), 0);
        QCOMPARE(f.sort.count(), 0);
    }

    void columnPointsSkipInvalidAbsentAndNoNumber()
    {
        // tableColumnPoints pairs the named x and y columns, matching names regardless of case. It
        // skips rows flagged Invalid and rows where either value is absent, NaN or infinite. With
        // MD and GR_CPS only rows 1 and 5 remain. With GR_CPS and Date, rows whose MD is bad still
        // count (3, 6 and 8), since only the two named columns are checked.
        TempProject project;
        MwdTable* table = gamma();
        // A value that is no number (a damaged file, the SQL console) is no point either.
        const double nan = std::numeric_limits<double>::quiet_NaN();
        const double inf = std::numeric_limits<double>::infinity();
        table->appendRecords({row(1, 1000, 50), row(2, 1001, 51, MwdRecord::Invalid), row(3, MwdNullValue, 52),
                              row(4, 1003, MwdNullValue), row(5, 1004, 54), row(6, nan, 56), row(7, 1006, nan),
                              row(8, inf, 58), row(9, 1008, -inf)});
        const int track = table->header().trackId;
        QCOMPARE(tableColumnPoints(track, "MD", "gr_cps"), (QList<QPointF>{{1000, 50}, {1004, 54}}));
        QCOMPARE(tableColumnPoints(track, "GR_CPS", "Date"),
                 (QList<QPointF>{{50, 1}, {52, 3}, {54, 5}, {56, 6}, {58, 8}}));
        // An unknown column name, or a track id that has no table, gives an empty list.
        QVERIFY(tableColumnPoints(track, "MD", "Nothing").isEmpty());
        QVERIFY(tableColumnPoints(track + 1000, "MD", "GR_CPS").isEmpty());
    }

    void movingAverageOfX_data()
    {
        // Each x becomes the mean of a window of x values around it. Places beyond either end
        // repeat the end value, and a window of 1 or less leaves the list as it was.
        QTest::addColumn<QList<double>>("xs");
        QTest::addColumn<int>("window");
        QTest::addColumn<QList<double>>("expected");
        // Window 3 at index 1: (0 + 0 + 3) / 3 = 1.
        QTest::newRow("odd window") << QList<double>{0, 0, 3, 0, 0} << 3 << QList<double>{0, 1, 1, 1, 0};
        QTest::newRow("window 1") << QList<double>{0, 0, 3, 0, 0} << 1 << QList<double>{0, 0, 3, 0, 0};
        QTest::newRow("one point") << QList<double>{5} << 4 << QList<double>{5};
        // Even windows take one more point before than after: i-2 .. i+1.
        QTest::newRow("even window") << QList<double>{0, 0, 4, 0, 0, 0} << 4 << QList<double>{0, 1, 1, 1, 1, 0};
        // Window 2 covers i-1 and i: at index 2, (4 + 8) / 2 = 6; at index 0, (2 + 2) / 2 = 2.
        QTest::newRow("even window 2") << QList<double>{2, 4, 8} << 2 << QList<double>{2, 3, 6};
        // The end points stand in for every place beyond the list.
        QTest::newRow("clamped ends") << QList<double>{9, 0, 0, 0, 3} << 3 << QList<double>{6, 3, 0, 1, 2};
        // Window 7 at index 0 covers -3 to 3. The four places at or before 0 give 6 each, and
        // indices 1 to 3 give 0 (3 repeats the end), so the mean is 24 / 7.
        QTest::newRow("window wider than the list") << QList<double>{6, 0, 0} << 7
                                                      << QList<double>{24. / 7, 18. / 7, 12. / 7};
        QTest::newRow("window 0") << QList<double>{1, 7, 2} << 0 << QList<double>{1, 7, 2};
        QTest::newRow("negative window") << QList<double>{1, 7, 2} << -3 << QList<double>{1, 7, 2};
        QTest::newRow("empty") << QList<double>{} << 3 << QList<double>{};
        // A value that is no number spoils the averages that take it in, and only those.
        const double nan = std::numeric_limits<double>::quiet_NaN();
        const double inf = std::numeric_limits<double>::infinity();
        // NaN at index 1 spoils only the windows of indices 0 to 2. At index 7 the end repeats:
        // (60 + 70 + 70) / 3 = 200 / 3.
        QTest::newRow("a value no number") << QList<double>{0, nan, 20, 30, 40, 50, 60, 70} << 3
                                           << QList<double>{nan, nan, nan, 30, 40, 50, 60, 200. / 3};
        QTest::newRow("an end no number") << QList<double>{4, 4, 4, 4, nan} << 4
                                          << QList<double>{4, 4, 4, nan, nan};
        QTest::newRow("infinite values") << QList<double>{0, inf, 0, 0, -inf, 0, 0} << 3
                                         << QList<double>{inf, inf, inf, -inf, -inf, -inf, 0};
        // Window 2: index 0 is (inf + inf) / 2 = inf, index 1 is inf + -inf = NaN, and index 2 is
        // (-inf + 1) / 2 = -inf.
        QTest::newRow("infinities of both signs") << QList<double>{inf, -inf, 1} << 2 << QList<double>{inf, nan, -inf};
        // A finite value of any magnitude changes the averages that take it in, and only those.
        QTest::newRow("1e20 among small values") << QList<double>{1e20, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10} << 2
                                                 << QList<double>{1e20, 5e19, 1.5, 2.5, 3.5, 4.5, 5.5, 6.5, 7.5, 8.5, 9.5};
        QTest::newRow("1e20 inside the list") << QList<double>{1, 2, 1e20, 3, 4, 5, 6} << 3
                                              << QList<double>{4. / 3, 1e20 / 3, 1e20 / 3, 1e20 / 3, 4, 5, 17. / 3};
        const double largest = 1.7e308;
        // (L + L) / 2 must stay L rather than overflow to infinity. Index 2 is (L - L) / 2 = 0,
        // and index 4 is (L + 2) / 2 = L / 2.
        QTest::newRow("near the largest double") << QList<double>{largest, largest, -largest, largest, 2, 4} << 2
                                                 << QList<double>{largest, largest, 0, 0, largest / 2, 3};
    }
    void movingAverageOfX()
    {
        QFETCH(QList<double>, xs);
        QFETCH(int, window);
        QFETCH(QList<double>, expected);
        QList<QPointF> list = points(xs);
        // Whatever the window, x must equal the worked mean exactly and y must still be 100 + i.
        movingAverage(list, window);
        QCOMPARE(list.size(), expected.size());
        for (int i = 0; i < list.size(); ++i) {
            QCOMPARE(list[i].x(), expected[i]);
            QCOMPARE(list[i].y(), 100.0 + i);
        }
    }

    // Subnormal values once averaged to 0 (4.9e-324 twice): scaled down against an overflow
    // they lost their digits. Compared exactly, as the sums are kept.
    void movingAverageOfSubnormalValuesIsExact_data()
    {
        QTest::addColumn<QList<double>>("xs");
        QTest::addColumn<QList<double>>("expected"); // window 2
        // The smallest positive subnormal double.
        const double least = std::numeric_limits<double>::denorm_min();
        const double largest = 1.7e308;
        QTest::newRow("the least double twice") << QList<double>{least, least} << QList<double>{least, least};
        QTest::newRow("subnormal ones") << QList<double>{1e-310, 3e-310, 5e-310}
                                        << QList<double>{1e-310, (1e-310 + 3e-310) / 2, (3e-310 + 5e-310) / 2};
        QTest::newRow("subnormal ones beside the largest")
            << QList<double>{largest, 0.5, 1e-310, 3e-310}
            << QList<double>{largest, largest / 2, 0.25, (1e-310 + 3e-310) / 2};
        // Window 2: index 2 is (-1e300 + least) / 2 = -5e299. By index 3 both values are the least
        // double, and their mean is that value again.
        QTest::newRow("the least after two large ones that cancel")
            << QList<double>{1e300, -1e300, least, least, least}
            << QList<double>{1e300, 0.0, -5e299, least, least};
    }
    void movingAverageOfSubnormalValuesIsExact()
    {
        QFETCH(QList<double>, xs);
        QFETCH(QList<double>, expected);
        QList<QPointF> list = points(xs);
        movingAverage(list, 2);
        QCOMPARE(list.size(), expected.size());
        for (int i = 0; i < list.size(); ++i)
            QVERIFY2(list[i].x() == expected[i], qPrintable(QStringLiteral("%1: %2, expected %3")
                                                                .arg(i)
                                                                .arg(list[i].x(), 0, 'g', 17)
                                                                .arg(expected[i], 0, 'g', 17)));
    }

    void movingAverageOfAHugeWindowWeighsTheEnds()
    {
        // Half the window lies beyond each end: every average comes out near the ends' mean, at once.
        QList<QPointF> list = points({1, 2, 3, 4});
        movingAverage(list, std::numeric_limits<int>::max());
        for (const QPointF& p : list)
            QVERIFY2(std::abs(p.x() - 2.5) < 1e-6, qPrintable(QString::number(p.x())));
    }
};

VELMORA_TEST_MAIN(TestProjectTableModel)
#include "tst_project_table_model.moc"
