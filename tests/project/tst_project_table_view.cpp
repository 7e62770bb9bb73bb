/*
 * Runs Qt Test cases against a fresh temporary project for each test. `init` opens the project and
 * adds two logging tables whose value columns come in opposite orders. Each case fills a table,
 * puts it in a `MwdTableView` through the `Shown` helper and calls a view action. Any dialog the
 * action opens must be answered by a `ModalAnswerer` queued before the call. The results are then
 * checked in memory, in the model, on the clipboard and, through SQL, in the committed file.
 * Helpers write the clipboard's big-endian row format by hand, build records, and compare a widget
 * as shown on screen with a fresh paint of it.
 */
#include "project/MwdTable.h"
#include "project/gui/MwdTableModel.h"
#include "project/gui/MwdTableView.h"
#include "project/gui/SteadyScrollBar.h"
#include "project/MwdTables.h"
#include "tests/support/ModalAnswerer.h"
#include "tests/support/ProjectFixture.h"
#include "tests/support/TestMain.h"

#include <QAction>
#include <QActionGroup>
#include <QClipboard>
#include <QDrag>
#include <QHeaderView>
#include <QInputDialog>
#include <QJsonDocument>
#include <QMimeData>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QtEndian>
#include <QtTest>

#include <memory>

using testsupport::committedValue;
using testsupport::ModalAnswerer;
using testsupport::sqlExec;
using testsupport::sqlValue;
using testsupport::TempProject;

namespace {

// Base time of the test rows. Rows add whole units to it, so each row has its own time, which
// `findRow(0, time)` later looks up.
constexpr double kT = 1.7e9;
// MIME type under which the view writes copied rows and from which paste reads them. The clipboard
// helpers below use the same type.
const QString kRowsType = QStringLiteral("velmora/rowValues");

// The clipboard bytes written out by hand, big-endian, as another program would.
struct Payload {
    // Grows as the builders append to it. Each builder returns `*this`, so calls chain in the
    // order the bytes are laid out.
    QByteArray bytes;
    // Appends four bytes, most significant first. For example, 3 gives 00 00 00 03.
    Payload& u32(quint32 v)
    {
        char b[4];
        qToBigEndian(v, b);
        bytes.append(b, 4);
        return *this;
    }
    // Copies the double's bits into a 64-bit integer so the eight bytes are swapped as one unit,
    // not converted as a number.
    Payload& f64(double v)
    {
        quint64 bits;
        std::memcpy(&bits, &v, 8);
        char b[8];
        qToBigEndian(bits, b);
        bytes.append(b, 8);
        return *this;
    }
    // The prefix counts bytes, not characters, at two per UTF-16 unit, and the units follow
    // big-endian. For example, "GR" gives a length of 4 and then four bytes.
    Payload& str(const QString& s)
    {
        u32(quint32(s.size() * 2));
        for (QChar c : s) {
            char b[2];
            qToBigEndian(c.unicode(), b);
            bytes.append(b, 2);
        }
        return *this;
    }
    // One row with one cell.
    Payload& row(double time, double depth, const QString& name, double value)
    {
        // Time, depth, a cell count fixed at 1, then that cell's name and value. Rows with zero or
        // several cells are built call by call in the tests instead.
        return f64(time).f64(depth).u32(1).str(name).f64(value);
    }
};

MwdTables* tables()
{
    return MwdTables::instance();
}

// A logging table of its own: Date, MD, TVD, then the given columns.
MwdTable* makeTable(const QString& name, const QStringList& columns)
{
    // The header is filled in here, and `tables()->insert` stores it and returns the table. `init`
    // checks that result for null.
    MwdTrackHeader header;
    header.name = name;
    header.kind = MwdTrackHeader::Logging;
    // Derived from the current count of headers, so tables made one after another get different
    // numbers as long as each insert adds a header.
    header.number = 10 + int(tables()->headers().size());
    QList<MwdParam> list;
    for (const QString& column : columns) {
        // Named as given, whatever the variable catalogue knows of the name.
        MwdParam& p = list.emplace_back();
        // Both names are set, so a pasted cell named "GR" or "RES" can be matched to this column.
        p.name = p.las_name = column;
    }
    header.setColumns(list);
    return tables()->insert(header);
}

// A row: time, MD, then values from column 3 on.
MwdRecord row(double time, double md, const QList<double>& cells = {}, uint32_t flags = 0)
{
    // Index 2, the TVD column of `makeTable`, is left at its default. For example, `row(kT, 1000,
    // {50, 2})` puts 50 in index 3 and 2 in index 4, which are GR and RES in "Logs".
    MwdRecord record;
    record.values[0] = time;
    record.values[1] = md;
    for (int i = 0; i < cells.size(); ++i)
        record.values[size_t(3 + i)] = cells[i];
    record.flags = flags;
    return record;
}

// Reads a copy of the records in the table's stored order, so comparing the list also checks the
// row order.
QList<double> columnOf(const MwdTable& table, int column)
{
    QList<double> values;
    for (const MwdRecord& record : table.copyOfRecords())
        values << record.values[size_t(column)];
    return values;
}

void putOnClipboard(const QByteArray& bytes)
{
    // Only the rows format is set, as a program other than the view would offer it. The clipboard
    // takes ownership of the `QMimeData`.
    auto* mime = new QMimeData;
    mime->setData(kRowsType, bytes);
    QGuiApplication::clipboard()->setMimeData(mime);
}

QByteArray clipboardRows()
{
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    // Returns empty bytes when the clipboard holds no MIME data at all.
    return mime ? mime->data(kRowsType) : QByteArray();
}

// What the view's window holds on screen under its viewport, which a widget's
// grab() paints afresh.
// What the screen shows of a widget, and what a fresh paint of it gives.
QImage onScreen(const QWidget* widget)
{
    // `grabWindow` takes window coordinates, so the widget's offset in its window picks out just
    // its area. Both helpers convert to RGB32 so images compare by pixels and not by format.
    const QPoint at = widget->mapTo(widget->window(), QPoint(0, 0));
    return widget->screen()
        ->grabWindow(widget->window()->winId(), at.x(), at.y(), widget->width(), widget->height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

QImage painted(QWidget* widget)
{
    return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Paint events of a widget and the region they painted.
struct PaintCounter : QObject {
    int paints = 0;
    QRegion region;
    // Returns false so the paint still reaches the widget. Each paint adds one to the count and
    // its region to the union.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            ++paints;
            region += static_cast<QPaintEvent*>(event)->region();
        }
        return false;
    }
};

// A view showing a table, with selection helpers.
struct Shown {
    // The model is owned here and the view only points at it. The tests reach the view's actions
    // and selection through this struct.
    MwdTableView view;
    std::unique_ptr<MwdTableModel> model;

    // The fixed 600 by 400 size decides which header sections and rows are shown when the view is
    // put on screen.
    explicit Shown(MwdTable* table) : model(std::make_unique<MwdTableModel>(table))
    {
        view.setModel(model.get());
        view.resize(600, 400);
    }
    void selectRows(const QList<int>& rows)
    {
        // Clears the selection first, so an empty list leaves nothing selected. Each given row is
        // selected whole.
        view.selectionModel()->clearSelection();
        for (int r : rows)
            view.selectionModel()->select(model->index(r, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    void useItems()
    {
        // Triggers the second action of the view's selection-mode group. The tests call this
        // before picking single cells with `selectCells`.
        view.selectionModeGroup->actions().at(1)->trigger();
    }
    // Each point gives the column in `x` and the row in `y`. Cells are added to the selection one
    // by one, in the list's order.
    void selectCells(const QList<QPoint>& cells) // (column, row)
    {
        view.selectionModel()->clearSelection();
        for (QPoint c : cells)
            view.selectionModel()->select(model->index(c.y(), c.x()), QItemSelectionModel::Select);
    }
};

} // namespace

// The table view's row actions on real project files: sorting, deleting,
// copying and pasting between tables, relocating, flags and column drags.
class TestProjectTableView : public QObject {
    Q_OBJECT
private:
    // Made again in `init` before each test and dropped in `cleanup`, so no test sees another's
    // rows.
    std::unique_ptr<TempProject> project;
    // Points at a table held by `tables()`. It is set again in each `init`.
    MwdTable* gr = nullptr;
    MwdTable* other = nullptr;

private slots:
    void init()
    {
        // `init` runs before every test function and `cleanup` after it.
        project = std::make_unique<TempProject>();
        QVERIFY(project->isOpen());
        // A throw-away file needs no flush to the disk after every write.
        QVERIFY(sqlExec("PRAGMA synchronous=OFF"));
        // "Logs" holds GR at index 3 and RES at index 4, while "Other" holds RES at 3 and GR at 4.
        // A paste between them must match cells by name, not by position.
        gr = makeTable("Logs", {"GR", "RES"});
        other = makeTable("Other", {"RES", "GR"});
        QVERIFY(gr && other);
        // Without this, rows a previous test copied could be pasted.
        QGuiApplication::clipboard()->clear();
    }
    void cleanup() { project.reset(); }

    void headerClickSortsAndStoresTheSortColumn()
    {
        gr->appendRecords({row(kT + 2, 1020, {5}), row(kT, 1030, {7}), row(kT + 1, 1010, {6})});
        Shown shown(gr);
        shown.view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&shown.view));
        QHeaderView* header = shown.view.horizontalHeader();
        // A point 10 pixels into the MD section (section 1), at half the header's height.
        const QPoint onMd(header->sectionViewportPosition(1) + 10, header->height() / 2);
        QSignalSpy changed(gr, &MwdTable::dataChanged);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, onMd);
        QCOMPARE(changed.count(), 1);
        // The rows were added as 1020, 1030, 1010 and now stand in MD order.
        QCOMPARE(columnOf(*gr, 1), (QList<double>{1010, 1020, 1030}));
        QCOMPARE(shown.model->index(0, 1).data().toString(), QStringLiteral("1010.00"));
        // The sort column is also kept in the file, in the track's row of the `track` table.
        QCOMPARE(sqlValue(QStringLiteral("SELECT trackSort FROM track WHERE trackId=%1").arg(gr->header().trackId)).toInt(), 1);
        // The sort column again: neither sorted nor announced.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, onMd);
        QCOMPARE(changed.count(), 1);
    }

    void deleteOfRunsRemovesFromMemoryAndFileWithOneChange()
    {
        QList<MwdRecord> rows;
        for (int i = 0; i < 9; ++i)
            rows << row(kT + i, 1000 + i);
        gr->appendRecords(rows);
        Shown shown(gr);
        shown.selectRows({2, 3, 4, 7});
        QSignalSpy changed(gr, &MwdTable::dataChanged);
        // The confirmation is modal, so its answer must be queued before `deleteSelection` blocks
        // on it. `seen()` lists each dialog as "title|text".
        ModalAnswerer answerer;
        answerer.clickNext(QMessageBox::Yes);
        shown.view.deleteSelection();
        QVERIFY(answerer.waitAllAnswered());
        QCOMPARE(answerer.seen(), QStringList{"Delete|Are you sure to delete the selected rows?"});
        QCOMPARE(changed.count(), 1);
        const QList<double> left{1000, 1001, 1005, 1006, 1008};
        QCOMPARE(columnOf(*gr, 1), left);
        QCOMPARE(shown.model->rowCount(), 5);
        const QString stored = QStringLiteral("SELECT count(*) FROM nv WHERE trackId=%1").arg(gr->header().trackId);
        // `committedValue` reads the file at its path, so the count shows that the delete reached
        // the disk, not only this connection.
        QCOMPARE(committedValue(project->filePath(), stored).toInt(), 5);
        // The table found again by its track id in the registry shows the same count.
        QCOMPARE(tables()->table(gr->header().trackId)->rowCount(), 5);
    }

    void deleteAnsweredNoKeepsRows()
    {
        gr->appendRecords({row(kT, 1000), row(kT + 1, 1001)});
        Shown shown(gr);
        shown.selectRows({0});
        ModalAnswerer answerer;
        answerer.clickNext(QMessageBox::No);
        shown.view.deleteSelection();
        QVERIFY(answerer.waitAllAnswered());
        QCOMPARE(gr->rowCount(), 2);
    }

    void refusedDeleteKeepsRowsAndSaysSo()
    {
        gr->appendRecords({row(kT, 1000), row(kT + 1, 1001), row(kT + 2, 1002)});
        Shown shown(gr);
        shown.selectRows({1, 2});
        // The trigger aborts every delete on `nv` with the message "kept". The view must report
        // that message and leave the rows in memory, in the model and in the file.
        QVERIFY(sqlExec("CREATE TRIGGER keep BEFORE DELETE ON nv BEGIN SELECT RAISE(ABORT, 'kept'); END"));
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("kept"));
        ModalAnswerer answerer;
        answerer.clickNext(QMessageBox::Yes);
        // The second answer closes the error box that follows the confirmation.
        answerer.clickNext(QMessageBox::Ok);
        shown.view.deleteSelection();
        QVERIFY(answerer.waitAllAnswered());
        QVERIFY(answerer.lastSeenText().contains("could not be deleted"));
        QVERIFY(answerer.lastSeenText().contains("kept"));
        QCOMPARE(shown.model->rowCount(), 3);
        QCOMPARE(columnOf(*gr, 1), (QList<double>{1000, 1001, 1002}));
        QCOMPARE(committedValue(project->filePath(), "SELECT count(*) FROM nv").toInt(), 3);
    }

    void copyWritesTheRowsOfSelectedCells()
    {
        gr->appendRecords({row(kT, 1000, {50, 2}), row(kT + 1, 1001, {MwdNullValue, 3}), row(kT + 2, 1002, {52, 4})});
        Shown shown(gr);
        // Chosen out of row order. The payload still lists rows in table order, and only value
        // columns from index 3 on become cells, so the selected Date and MD cells add none.
        shown.useItems();
        // Date, MD and GR of rows 0 and 2; MD and the absent GR of row 1.
        shown.selectCells({{3, 2}, {0, 0}, {1, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 2}});
        shown.view.copySelection();
        // Row 1's only value cell is `MwdNullValue`, so it is written with time, depth and a cell
        // count of 0.
        const QByteArray expected = Payload()
                                        .u32(3)
                                        .row(kT, 1000, "GR", 50)
                                        .f64(kT + 1).f64(1001).u32(0)
                                        .row(kT + 2, 1002, "GR", 52)
                                        .bytes;
        QCOMPARE(clipboardRows(), expected);
        // The view offers just the rows format, with no text form next to it.
        QCOMPARE(QGuiApplication::clipboard()->mimeData()->formats(), QStringList{kRowsType});

        // A row whose only selected cell is absent is left out.
        shown.selectCells({{3, 1}});
        shown.view.copySelection();
        // A count of 0 and nothing after it.
        QCOMPARE(clipboardRows(), Payload().u32(0).bytes);
    }

    void pasteMergesIntoGapsOrNewRows()
    {
        gr->appendRecords({row(kT, 1000, {50, 1}), row(kT + 1, 1001, {51, 2})});
        other->appendRecords({row(kT, 1000, {9, MwdNullValue}), row(kT + 5, 1005, {8, 40})});
        Shown source(gr);
        source.useItems();
        // GR of both rows, which is 50 at kT and 51 at kT+1.
        source.selectCells({{3, 0}, {3, 1}});
        source.view.copySelection();

        Shown target(other);
        QSignalSpy changed(other, &MwdTable::dataChanged);
        // One paste announces one change, however many rows it fills or adds.
        target.view.pasteRows();
        QCOMPARE(changed.count(), 1);
        // "Other" is Date, MD, TVD, RES, GR: kT fills its gap, kT+1 is a new row.
        QCOMPARE(other->rowCount(), 3);
        // Rows are looked up by time because the merge may place them in any order.
        const int row0 = other->findRow(0, kT);
        const int row1 = other->findRow(0, kT + 1);
        QCOMPARE(other->record(row0).values[3], 9.0);
        // The kT row had RES 9 and an absent GR. The pasted GR 50 went into that gap.
        QCOMPARE(other->record(row0).values[4], 50.0);
        QCOMPARE(other->record(row1).values[1], 1001.0);
        QCOMPARE(other->record(row1).values[4], 51.0);
        QCOMPARE(other->record(row1).values[3], MwdNullValue);
        const QList<MwdRecord> rows = other->copyOfRecords();
        // Every row has a file id and no `Modified` flag, so the pasted rows were written to the
        // file.
        QVERIFY(std::all_of(rows.begin(), rows.end(), [](const MwdRecord& r) { return r.id > 0 && !(r.flags & MwdRecord::Modified); }));

        // Both rows now hold these values: a second paste adds two more rows.
        target.view.pasteRows();
        QCOMPARE(other->rowCount(), 5);
        QCOMPARE(committedValue(project->filePath(), QStringLiteral("SELECT count(*) FROM nv WHERE trackId=%1").arg(other->header().trackId)).toInt(), 5);
    }

    void pasteKeepsRowsWithAConflictingValue()
    {
        other->appendRecords({row(kT, 1000, {MwdNullValue, 7})});
        // One row at kT and 1000 m with a lower-case "gr" of 50 and RES 3. The existing row's GR
        // is 7, so the two rows conflict even though its RES is absent.
        putOnClipboard(Payload().u32(1).f64(kT).f64(1000).u32(2).str("gr").f64(50).str("RES").f64(3).bytes);
        Shown target(other);
        target.view.pasteRows();
        QCOMPARE(other->rowCount(), 2);
        // The existing row keeps 7, and the pasted row is added whole with its 50 in GR, so "gr"
        // was matched to GR.
        QCOMPARE(columnOf(*other, 4), (QList<double>{7, 50}));
    }

    void pasteOfNothingUsableChangesNothing_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // Each case below is empty, cut short, oversized in a count or length, or holds nothing
        // that could land in "Other". Each one must be turned down as a whole.
        const QByteArray one = Payload().u32(1).row(kT, 1000, "GR", 50).bytes;
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("no rows") << Payload().u32(0).bytes;
        // Three bytes short of the last value.
        QTest::newRow("cut short in a value") << one.left(one.size() - 3);
        // Two bytes where the row count needs four.
        QTest::newRow("cut short in the size") << QByteArray("\0\0", 2);
        QTest::newRow("more rows than held") << Payload().u32(2).row(kT, 1000, "GR", 50).bytes;
        QTest::newRow("four billion rows") << Payload().u32(0xFFFFFFFD).row(kT, 1000, "GR", 50).bytes;
        QTest::newRow("extended row count") << Payload().u32(0xFFFFFFFE).u32(0x7FFFFFFF).u32(0xFFFFFFFF).row(kT, 1000, "GR", 50).bytes;
        QTest::newRow("null row count") << Payload().u32(0xFFFFFFFF).row(kT, 1000, "GR", 50).bytes;
        QTest::newRow("more cells than held") << Payload().u32(1).f64(kT).f64(1000).u32(3).str("GR").f64(50).bytes;
        // Claims a 400-byte name that is not there.
        QTest::newRow("name longer than held") << Payload().u32(1).f64(kT).f64(1000).u32(1).u32(400).bytes;
        // A byte length of 3 cannot hold whole UTF-16 units.
        QTest::newRow("odd name length") << Payload().u32(1).f64(kT).f64(1000).u32(1).u32(3).u32(0x00470052).f64(50).bytes;
        // "Other" has no column of that name.
        QTest::newRow("unknown column") << Payload().u32(1).row(kT, 1000, "SPEED", 50).bytes;
        QTest::newRow("no time nor depth") << Payload().u32(1).row(MwdNullValue, MwdNullValue, "GR", 50).bytes;
        QTest::newRow("row without cells") << Payload().u32(1).f64(kT).f64(1000).u32(0).bytes;
    }
    void pasteOfNothingUsableChangesNothing()
    {
        QFETCH(QByteArray, bytes);
        // The one row has an absent GR. Several payloads above would fill that gap, so the GR
        // check catches any row applied in part.
        other->appendRecords({row(kT, 1000)});
        putOnClipboard(bytes);
        Shown target(other);
        QSignalSpy changed(other, &MwdTable::dataChanged);
        target.view.pasteRows();
        QCOMPARE(changed.count(), 0);
        QCOMPARE(other->rowCount(), 1);
        QCOMPARE(other->record(0).values[4], MwdNullValue);
        QCOMPARE(committedValue(project->filePath(), "SELECT count(*) FROM nv").toInt(), 1);
    }

    void pasteIsOfferedOnlyForCopiedRows()
    {
        gr->appendRecords({row(kT, 1000, {50}), row(kT + 1, 1001, {51})});
        Shown shown(gr);
        QGuiApplication::clipboard()->setText("plain text");
        shown.selectRows({0});
        // The clipboard holds only text, so there is nothing to paste.
        QVERIFY(!shown.view.pasteAction->isEnabled());
        QVERIFY(shown.view.cutAction->isEnabled());
        shown.view.copySelection();
        // The enabled state is checked after a selection change that follows the copy.
        shown.selectRows({1});
        QVERIFY(shown.view.pasteAction->isEnabled());
        // In items mode the next selection change disables Cut.
        shown.useItems();
        shown.selectCells({{3, 0}});
        // In items mode, Cut is off for a cell selection while Copy and Delete stay on.
        QVERIFY(!shown.view.cutAction->isEnabled());
        QVERIFY(shown.view.copyAction->isEnabled());
        QVERIFY(shown.view.deleteAction->isEnabled());
    }

    void cutOfRowsCopiesAndRemovesWithoutAsking()
    {
        gr->appendRecords({row(kT, 1000, {50}), row(kT + 1, 1001, {51}), row(kT + 2, 1002, {52})});
        Shown shown(gr);
        shown.selectRows({1});
        // No answer is queued, so the cut must not stop at a confirmation dialog.
        shown.view.cutSelection();
        QCOMPARE(columnOf(*gr, 1), (QList<double>{1000, 1002}));
        // The payload lists the cut row with its one value cell, GR 51.
        QCOMPARE(clipboardRows(), Payload().u32(1).row(kT + 1, 1001, "GR", 51).bytes);
        QCOMPARE(committedValue(project->filePath(), "SELECT count(*) FROM nv").toInt(), 2);
    }

    // A cleared cell changes that cell: the row stays invalid, with every other mark it
    // carries, on screen, in plots and exports, and in the file.
    void clearingCellsKeepsTheRowsOtherFlags()
    {
        // `Invalid` plus an extra bit beside it. Both must survive clearing a cell.
        const uint32_t marks = MwdRecord::Invalid | 0x100;
        gr->appendRecords({row(kT, 1000, {50, 7}, marks), row(kT + 1, 1001, {51, 8})});
        Shown shown(gr);
        shown.useItems();
        shown.selectCells({{3, 0}});
        ModalAnswerer answerer;
        answerer.clickNext(QMessageBox::Yes);
        shown.view.deleteSelection();
        QVERIFY(answerer.waitAllAnswered());
        // In items mode the confirmation speaks of items, not rows.
        QCOMPARE(answerer.seen(), QStringList{"Delete|Are you sure to clear the selected items?"});
        QCOMPARE(gr->record(0).values[3], MwdNullValue);
        QCOMPARE(gr->record(0).values[4], 7.0);
        QCOMPARE(gr->record(0).flags, marks);
        // RES in the still-invalid row is drawn in red.
        QCOMPARE(shown.model->index(0, 4).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
        QCOMPARE(gr->record(1).values[3], 51.0);
        const QString stored = QStringLiteral("SELECT nvOpt FROM nv WHERE nvId=%1").arg(gr->record(0).id);
        // `nvOpt` in the file still holds both marks.
        QCOMPARE(committedValue(project->filePath(), stored).toUInt(), marks);
    }

    void relocateMovesSelectedDepths_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QList<double>>("depths");
        // Rows 1 and 2 are selected. Row 1 moves from 1001 to 998.5, while row 2 has no MD and
        // stays absent.
        QTest::newRow("up by 2.5") << "-2.5" << QList<double>{1000, 998.5, MwdNullValue, 1003};
        QTest::newRow("zero") << "0" << QList<double>{1000, 1001, MwdNullValue, 1003};
        // An offset of -20000 moves row 1 to -8999, as it would by -10000.
        QTest::newRow("beyond the limit") << "-20000" << QList<double>{1000, -8999, MwdNullValue, 1003};
        // Row 1 ends at 1002.01, with two decimals, not at 1002.006.
        QTest::newRow("three decimals") << "1.006" << QList<double>{1000, 1002.01, MwdNullValue, 1003};
    }
    void relocateMovesSelectedDepths()
    {
        QFETCH(QString, typed);
        QFETCH(QList<double>, depths);
        gr->appendRecords({row(kT, 1000), row(kT + 1, 1001), row(kT + 2, MwdNullValue), row(kT + 3, 1003)});
        Shown shown(gr);
        shown.selectRows({1, 2});
        ModalAnswerer answerer;
        answerer.acceptNextInput(typed);
        shown.view.relocateSelection();
        QVERIFY(answerer.waitAllAnswered());
        QCOMPARE(answerer.seen(), QStringList{"Relocate Section|Offset By:"});
        // Relocation keeps all four rows and only changes MD. The rows are then found by time,
        // since the order may change.
        QCOMPARE(columnOf(*gr, 1).size(), 4);
        for (int i = 0; i < 4; ++i)
            QCOMPARE(gr->record(gr->findRow(0, kT + i)).values[1], depths[i]);
        // All four rows still have stored data in the file.
        const QString stored = QStringLiteral("SELECT count(*) FROM nv WHERE length(nvData) > 0");
        QCOMPARE(committedValue(project->filePath(), stored).toInt(), 4);
    }

    void relocateCancelledChangesNothing()
    {
        gr->appendRecords({row(kT, 1000)});
        Shown shown(gr);
        shown.selectRows({0});
        QSignalSpy changed(gr, &MwdTable::dataChanged);
        ModalAnswerer answerer;
        // Cancelling the offset dialog must leave the depth and the change signal untouched.
        answerer.rejectNext();
        shown.view.relocateSelection();
        QVERIFY(answerer.waitAllAnswered());
        QCOMPARE(gr->record(0).values[1], 1000.0);
        QCOMPARE(changed.count(), 0);
    }

    void flagsChangeOnlyRowsThatDiffer()
    {
        gr->appendRecords({row(kT, 1000, {}, MwdRecord::Invalid), row(kT + 1, 1001)});
        Shown shown(gr);
        shown.selectRows({0, 1});
        QSignalSpy changed(gr, &MwdTable::dataChanged);
        // Row 0 is already `Invalid`. A comment is written into its file row from outside, so a
        // rewrite of row 0 would be seen.
        const int untouched = gr->record(0).id;
        QVERIFY(sqlExec(QStringLiteral("UPDATE nv SET nvCmt='mark' WHERE nvId=%1").arg(untouched)));
        // The first argument holds the flags to set and the second the flags to clear. The second
        // call below clears `Invalid` again.
        shown.view.setSelectionFlags(MwdRecord::Invalid, 0);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(gr->record(0).flags, MwdRecord::Invalid);
        QCOMPARE(gr->record(1).flags, MwdRecord::Invalid);
        // Row 0 was not written again: the comment put into the file behind its back is still there.
        QCOMPARE(sqlValue(QStringLiteral("SELECT nvCmt FROM nv WHERE nvId=%1").arg(untouched)).toString(), QStringLiteral("mark"));
        // Only row 1 was written, and its `nvOpt` is now 1.
        QCOMPARE(sqlValue(QStringLiteral("SELECT nvOpt FROM nv WHERE nvId=%1").arg(gr->record(1).id)).toInt(), 1);

        // Every change resets the model, and the selection with it.
        QVERIFY(!shown.view.hasSelection());
        shown.selectRows({0, 1});
        shown.view.setSelectionFlags(0, MwdRecord::Invalid);
        // Clearing brings `nvOpt` back to 0 in every row.
        QCOMPARE(sqlValue("SELECT sum(nvOpt) FROM nv").toInt(), 0);
    }

    void columnDragCarriesTheDescriptor()
    {
        MwdTable* gamma = tables()->findTableByColumn(QLatin1String("GR_CPS"), nullptr);
        QList<MwdParam> columns = gamma->header().columns;
        // Column 3 of the table found by "GR_CPS" is renamed, given a unit and a half-transparent
        // red colour, then stored.
        columns[3].las_name = "GR";
        columns[3].las_unit = "API";
        columns[3].color = 0x80FF0000; // alpha is not drawn
        gamma->setColumns(columns, {0, 1, 2, 3, 4});
        Shown shown(gamma);
        // The caller owns the returned drag and deletes it through the pointer.
        std::unique_ptr<QDrag> drag(shown.view.columnDrag(3));
        QVERIFY(drag);
        const QByteArray json = drag->mimeData()->data("velmora/MwdParam");
        // The MIME data is the column's JSON in compact form, with no newlines and no space after
        // colons.
        QCOMPARE(json, QJsonDocument(gamma->header().columns[3].toJson()).toJson(QJsonDocument::Compact));
        QVERIFY(!json.contains('\n') && !json.contains("\": "));
        QCOMPARE(MwdParam::fromJson(QJsonDocument::fromJson(json).object()).las_unit, QStringLiteral("API"));

        const QImage picture = drag->pixmap().toImage();
        QFont bold = shown.view.font();
        bold.setWeight(QFont::Bold);
        // The bold label of the table name and the column, which the picture must be wide enough
        // to hold.
        const int textWidth = QFontMetrics(bold).horizontalAdvance(QStringLiteral("\"Gamma\":GR.API"));
        QVERIFY(picture.width() >= textWidth);
        // The hot spot sits at the middle of the bottom edge.
        QCOMPARE(drag->hotSpot(), QPoint(picture.width() / 2, picture.height()));
        // The underline along the bottom, in the column's colour made opaque.
        bool underlined = false;
        // The bottom two pixel rows at the middle are searched for opaque red, the column's colour
        // without its alpha.
        for (int y = picture.height() - 2; y < picture.height(); ++y)
            underlined = underlined || picture.pixelColor(picture.width() / 2, y) == QColor(255, 0, 0);
        QVERIFY(underlined);
        QCOMPARE(picture.pixelColor(1, 1), QColor(Qt::white));

        // A column index past the last one, or a negative index, gives no drag.
        QCOMPARE(shown.view.columnDrag(5), nullptr);
        QCOMPARE(shown.view.columnDrag(-1), nullptr);
    }

    // Rows a table gets while shown, in one turn of the event loop: the
    // screen ends as a view painted afresh shows the table, and rows that
    // land below the last row on screen do not paint the rows again.
    void addedRowsShowAsAFreshView_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("scrolledToEnd");
        QTest::addColumn<QList<double>>("addedDepths");
        QTest::addColumn<bool>("removeFirst");
        QTest::addColumn<bool>("rowsRepainted");
        QTest::addColumn<bool>("atLastRowShown"); // one more row relogged into the row at the viewport's foot
        // Stored rows stand 10 m apart from 1000 m on, kept by MD.
        QTest::newRow("appended below the rows shown")
            << 200 << false << QList<double>{3000, 3010} << false << false << false;
        // Three rows end at 1020, so 1030 lands in the empty space under them and must be painted.
        QTest::newRow("appended into a half-empty view") << 3 << false << QList<double>{1030} << false << true << false;
        QTest::newRow("relogged among the rows shown") << 200 << false << QList<double>{1015} << false << true << false;
        QTest::newRow("relogged among and below the rows shown")
            << 200 << false << QList<double>{2995, 1015} << false << true << false;
        // Scrolled to the bottom, a row at 1015 shifts every row shown by one.
        QTest::newRow("relogged above the rows shown") << 200 << true << QList<double>{1015} << false << true << false;
        // Removing the first row moves every row up, so the rows are painted again.
        QTest::newRow("appended below after a delete") << 200 << false << QList<double>{3000} << true << true << false;
        QTest::newRow("relogged into the last row, partly shown")
            << 200 << false << QList<double>{} << false << true << true;
    }

    void addedRowsShowAsAFreshView()
    {
        QFETCH(int, rows);
        QFETCH(bool, scrolledToEnd);
        QFETCH(QList<double>, addedDepths);
        QFETCH(bool, removeFirst);
        QFETCH(bool, rowsRepainted);
        QFETCH(bool, atLastRowShown);
        QList<MwdRecord> stored;
        for (int r = 0; r < rows; ++r)
            stored << row(kT + r, 1000 + 10 * r, {double(r)});
        QVERIFY(gr->appendRecords(stored));
        QVERIFY(gr->setSortColumn(1));
        Shown shown(gr);
        shown.view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&shown.view));
        if (scrolledToEnd)
            shown.view.scrollToBottom();
        if (atLastRowShown) {
            // Half a row more than whole rows: the last one is cut by the viewport's foot.
            const int rowHeight = shown.view.rowHeight(0);
            const int height = shown.view.viewport()->height();
            // Sets the viewport to whole rows plus half a row. For example, with 30-pixel rows and
            // a 372-pixel viewport, 372 % 30 = 12, so the view shrinks by 12 and grows by 15,
            // which leaves a 375-pixel viewport of 12.5 rows.
            shown.view.resize(shown.view.width(), shown.view.height() - height % rowHeight + rowHeight / 2);
            QTRY_COMPARE(shown.view.viewport()->height() % rowHeight, rowHeight / 2);
            const int last = shown.view.rowAt(shown.view.viewport()->height() - 1);
            QVERIFY(last > 0);
            // Five metres above the cut row's MD, so the new row sorts in at that row's place and
            // pushes it down.
            addedDepths << 1000 + 10 * last - 5;
        }
        // The screen must settle before counting starts, or earlier paints would be counted.
        QTRY_COMPARE(onScreen(shown.view.viewport()), painted(shown.view.viewport()));

        PaintCounter rowsPainted;
        shown.view.viewport()->installEventFilter(&rowsPainted);
        PaintCounter numbersPainted;
        QWidget* numbers = shown.view.verticalHeader()->viewport();
        numbers->installEventFilter(&numbersPainted);
        QSignalSpy rangeChanged(shown.view.verticalScrollBar(), &QScrollBar::rangeChanged);
        if (removeFirst)
            QVERIFY(gr->removeRecords(0, 1));
        for (int i = 0; i < addedDepths.size(); ++i)
            QVERIFY(gr->appendRecords({row(kT + rows + i, addedDepths[i], {-1.0 - i})}));
        // The model follows the table at once, without waiting for the event loop.
        QCOMPARE(shown.model->rowCount(), gr->rowCount());
        if (rowsRepainted) {
            QTRY_VERIFY(rowsPainted.paints > 0);
        } else {
            // Once the scroll range follows the rows, a paint of the column
            // headers paints whatever else of the window waits for one.
            QTRY_VERIFY(rangeChanged.count() > 0);
            PaintCounter headersPainted;
            QWidget* headers = shown.view.horizontalHeader()->viewport();
            headers->installEventFilter(&headersPainted);
            headers->update();
            QTRY_VERIFY(headersPainted.paints > 0);
            QCOMPARE(rowsPainted.paints, 0);
            QCOMPARE(numbersPainted.paints, 0);
        }
        // Whatever was painted or skipped, the rows and the row numbers on screen end as a fresh
        // paint draws them.
        QTRY_COMPARE(onScreen(shown.view.viewport()), painted(shown.view.viewport()));
        QTRY_COMPARE(onScreen(numbers), painted(numbers));
    }

    // The row numbers widen as rows past a power of ten come, as wide as
    // Qt's own header measures them, and narrow again when rows go.
    void rowNumbersKeepTheWidthTheirNumbersNeed()
    {
        QList<MwdRecord> stored;
        for (int r = 0; r < 95; ++r)
            stored << row(kT + r, 1000 + r);
        QVERIFY(gr->appendRecords(stored));
        Shown shown(gr);
        shown.view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&shown.view));
        // A plain vertical header on the same model gives the width Qt itself would measure.
        QHeaderView measured(Qt::Vertical);
        measured.setModel(shown.model.get());
        for (int r = 95; r < 1005; ++r) {
            QVERIFY(gr->appendRecords({row(kT + r, 1000 + r)}));
            // Checks at counts of 100 and 101, and 1000 and 1001, where the largest row number
            // gains a digit, and also once every hundred rows.
            if (r % 100 == 5 || r == 99 || r == 100 || r == 999 || r == 1000)
                QCOMPARE(shown.view.verticalHeader()->sizeHint(), measured.sizeHint());
        }
        // Five rows are left, so the width shrinks back to one digit.
        QVERIFY(gr->removeRecords(0, 1000));
        QCOMPARE(shown.view.verticalHeader()->sizeHint(), measured.sizeHint());
    }

    // A range that moves nothing the scroll bar draws does not paint it again;
    // one that moves the slider or an end it reached does, and the screen
    // shows what a paint afresh draws.
    void scrollBarPaintsWhatARangeChanges_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("newMaximum");
        QTest::addColumn<bool>("painted");
        // One step in a range of a million moves a slider in a 400-pixel bar by far less than a
        // pixel, so nothing needs a paint.
        QTest::newRow("one more row of a million") << 0 << 1'000'001 << false;
        QTest::newRow("twice the rows") << 500'000 << 2'000'000 << true;
        // The slider stood at the end, and a larger maximum takes it off the end.
        QTest::newRow("one more row with the last ones shown") << 1'000'000 << 1'000'001 << true;
        // One step in a range of ten moves the slider visibly.
        QTest::newRow("one more row of ten") << 0 << 11 << true;
    }

    void scrollBarPaintsWhatARangeChanges()
    {
        QFETCH(int, value);
        QFETCH(int, newMaximum);
        QFETCH(bool, painted);
        SteadyScrollBar bar(Qt::Vertical);
        bar.resize(16, 400);
        // The range starts at ten for the small case and at a million otherwise. The page step is
        // 30 in both.
        bar.setRange(0, newMaximum < 1000 ? 10 : 1'000'000);
        bar.setPageStep(30);
        bar.setValue(value);
        PaintCounter barPainted;
        bar.installEventFilter(&barPainted);
        bar.show();
        QVERIFY(QTest::qWaitForWindowActive(&bar));
        // Paints everything now, then empties the region, so only paints caused by the range
        // change are counted.
        bar.repaint();
        barPainted.region = QRegion();

        bar.setMaximum(newMaximum);
        // A paint of one pixel now paints with it whatever the change asked for.
        const QRect pixel(0, 0, 1, 1);
        // An update the range change asked for merges into this paint. A region larger than the
        // pixel then shows that such an update happened.
        bar.repaint(pixel);
        QCOMPARE(barPainted.region != QRegion(pixel), painted);
        // The bar on screen must match a fresh render in every case.
        QCOMPARE(bar.screen()->grabWindow(bar.winId()).toImage().convertToFormat(QImage::Format_RGB32),
                 bar.grab().toImage().convertToFormat(QImage::Format_RGB32));
    }

    void viewWithoutATableDoesNothing()
    {
        MwdTableView view;
        // A generic item model, so the view has no table behind it.
        QStandardItemModel model(2, 2);
        view.setModel(&model);
        view.selectionModel()->select(model.index(0, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        QCOMPARE(view.table(), nullptr);
        view.copySelection();
        // Copy still writes a payload, one with a row count of 0.
        QCOMPARE(clipboardRows(), Payload().u32(0).bytes);
        view.pasteRows();
        view.setSelectionFlags(1, 0);
        view.sortByColumn(1);
        // Paste, flags and sort leave the model's two rows as they were.
        QCOMPARE(model.rowCount(), 2);
        QCOMPARE(view.columnDrag(0), nullptr);
    }
};

// The moc include below is needed because the `Q_OBJECT` test class is declared in this source
// file.
VELMORA_TEST_MAIN(TestProjectTableView)
#include "tst_project_table_view.moc"
