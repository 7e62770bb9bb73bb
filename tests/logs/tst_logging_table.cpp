/*
 * These tests run the logging table's operations against a temporary project file: ROP rows,
 * time-to-depth pairs, TVD from the report track, time shifts, context-menu states, depth
 * interpolation, borehole correction, column remapping, exports and time-to-depth mapping. init
 * opens a fresh TempProject for each test and swaps the logging session for one whose depth
 * offset, BHC settings and WITS connection are read from m_offsets, m_bhc and m_wits, so each test
 * steers them directly. Each modal dialog an operation opens is answered by m_modal from answers
 * queued before the call, in the order the dialogs appear. storedColumn checks persistence by
 * dropping the open tables and reading one back from the file. cleanup destroys the view, restores
 * the previous session and waits for the queued answers before the project goes.
 */
#include "base/Settings.h"
#include "downhole/AbstractBhcWidget.h"
#include "logs/LoggingOperations.h"
#include "logs/LoggingSession.h"
#include "logs/LwdRemapDlg.h"
#include "logs/TimeDepth.h"
#include "logs/lwdBhcDlg.h"
#include "logs/lwdInterpDlg.h"
#include "logs/lwdTableView.h"
#include "logs/lwdTimeDepthMapDlg.h"
#include "project/MwdSurveys.h"
#include "project/MwdTable.h"
#include "project/gui/MwdTableModel.h"
#include "project/MwdTables.h"
#include "session/WitsConnection.h"
#include "tests/logs/LogWellFixture.h"
#include "tests/support/ModalAnswerer.h"
#include "tests/support/ProjectFixture.h"
#include "tests/support/RecordingLogger.h"
#include "tests/support/SmallFilesystem.h"
#include "tests/support/TestMain.h"
#include "tests/support/WitsReceiver.h"
#include "wellpath/wpSurveyTrack.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDialogButtonBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QGroupBox>
#include <QJsonObject>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>
#include <QtTest>

#include <cerrno>
#include <cstring>
#include <memory>

using namespace testsupport;

namespace {

constexpr double A = MwdNullValue;

// The time and MD must be given; GR_CPS and GR_API default to the null value A, so a row can be
// written as {time, md}.
struct Row {
    double time;
    double md;
    double cps = A;
    double api = A;
};

// A logging table numbered 100, as imports make them, with GR_CPS and GR_API after Date, MD and TVD.
MwdTable* memoryTable(const QList<Row>& rows, const QStringList& extra = {})
{
    // Extra columns such as TVDSS come after GR_API, at index 5 and on.
    MwdTable* table = addLoggingTable(QStringLiteral("Memory"), QStringList{"GR_CPS", "GR_API"} + extra);
    QList<MwdRecord> records;
    for (const Row& row : rows) {
        MwdRecord record;
        // The indexes follow the column order Date 0, MD 1, TVD 2, GR_CPS 3, GR_API 4. TVD is
        // never set here, so it keeps the record's default.
        record.values[0] = row.time;
        record.values[1] = row.md;
        record.values[3] = row.cps;
        record.values[4] = row.api;
        records.append(record);
    }
    // If the table could not be made, nothing is appended and null is returned, which callers
    // check with QVERIFY.
    if (table)
        table->appendRecords(records);
    return table;
}

MwdTable* surfaceTable(int* ropColumn)
{
    // The table holding a column named ROP. Its index goes to ropColumn, which may be null when
    // only the table is wanted.
    return MwdTables::instance()->findTableByColumn(QLatin1String("ROP"), ropColumn);
}

// The view's context menu as a right click opens it; queue its answer first.
void openContextMenu(lwdTableView& view)
{
    // A mouse context-menu event at (5, 5) is sent to the viewport, the widget that receives right
    // clicks in an item view.
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), view.mapToGlobal(QPoint(5, 5)));
    QCoreApplication::sendEvent(view.viewport(), &event);
}

// Walks the menu texts level by level, with '&' removed before comparing. The last matching action
// at a level wins, and its submenu becomes the next level. If any level has no match or no
// submenu, the result is null.
QAction* menuEntry(QMenu* menu, const QStringList& path)
{
    QAction* found = nullptr;
    for (const QString& text : path) {
        found = nullptr;
        for (QAction* action : menu ? menu->actions() : QList<QAction*>()) {
            if (action->text().remove(QLatin1Char('&')) == text)
                found = action;
        }
        menu = found ? found->menu() : nullptr;
    }
    return found;
}

} // namespace

// The logging table view's operations on a real project file, with the
// session's answers put in place and modal dialogs answered by the test.
class LoggingTableTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Local time is set to UTC so that dates written and read as local time match the UTC
        // values the tests expect.
        qputenv("TZ", "UTC0");
        tzset();
        // The organization and application names select the settings store, so the
        // QSettings().clear() in init wipes only this test's settings.
        QCoreApplication::setOrganizationName(QStringLiteral("UVK"));
        QCoreApplication::setApplicationName(QStringLiteral("VelmoraLoggingTest"));
    }

    void init()
    {
        // Cleared settings make each dialog start from its defaults; remapSettingsPersist relies
        // on this to see -0.05 and 0.5.
        QSettings().clear();
        m_project = std::make_unique<TempProject>();
        QVERIFY(m_project->isOpen());
        m_offsets.clear();
        m_bhc = QJsonValue();
        m_wits = nullptr;
        LoggingSession session;
        // An unknown track id yields an offset of 0.0, so only tests that set m_offsets see a
        // shifted depth.
        session.depthOffset = [this](int id) { return m_offsets.value(id, 0.0); };
        session.bhcSettings = [this] { return m_bhc; };
        session.witsConnection = [this] { return m_wits; };
        // The session in force before is kept so that cleanup can put it back.
        m_previous = replaceLoggingSession(session);
    }

    void cleanup()
    {
        // The view goes first, while the session and project it works on still exist. The project
        // is reset last.
        m_view.reset();
        replaceLoggingSession(m_previous);
        // Waits up to 2000 for the answers queued by the test; the QVERIFY fails the test when
        // this returns false.
        QVERIFY(m_modal.waitAllAnswered(2000));
        m_project.reset();
    }

    void ropRows_data()
    {
        QTest::addColumn<QList<Row>>("rows");
        QTest::addColumn<double>("offset");
        QTest::addColumn<QList<double>>("times");
        QTest::addColumn<QList<double>>("depths");
        QTest::addColumn<QList<double>>("rops");
        // Worked numbers: 1 m in 60 s is 60 m/h, and 0.5 m in the next 60 s is 30 m/h. The surface
        // rows take the later row's time and depth.
        QTest::newRow("two steps") << QList<Row>{{0, 1000.0}, {60, 1001.0}, {120, 1001.5}} << 0.0
                                   << QList<double>{60, 120} << QList<double>{1001.0, 1001.5} << QList<double>{60.0, 30.0};
        // The track's offset is added to the written depth: 1001 + 12.5 = 1013.5.
        QTest::newRow("sensor offset added") << QList<Row>{{0, 1000.0}, {60, 1001.0}} << 12.5 << QList<double>{60}
                                             << QList<double>{1013.5} << QList<double>{60.0};
        QTest::newRow("equal depths give 0") << QList<Row>{{0, 1000.0}, {60, 1000.0}, {120, 1001.0}} << 0.0
                                             << QList<double>{60, 120} << QList<double>{1000.0, 1001.0}
                                             << QList<double>{0.0, 60.0};
        // The rows are ordered by time before stepping, so this unsorted input gives the same
        // result as the first case.
        QTest::newRow("rows taken by time") << QList<Row>{{120, 1001.5}, {0, 1000.0}, {60, 1001.0}} << 0.0
                                            << QList<double>{60, 120} << QList<double>{1001.0, 1001.5}
                                            << QList<double>{60.0, 30.0};
        // The row at 999 m gets no output row, yet it serves as the previous row for the next
        // step: 1.5 m in 60 s gives 90 m/h, not 15.
        QTest::newRow("depth going back skipped") << QList<Row>{{0, 1000.0}, {60, 999.0}, {120, 1000.5}} << 0.0
                                                  << QList<double>{120} << QList<double>{1000.5} << QList<double>{90.0};
        // A zero time step gives no rate, so no row is written.
        QTest::newRow("equal times skipped") << QList<Row>{{0, 1000.0}, {0, 1001.0}} << 0.0 << QList<double>{}
                                             << QList<double>{} << QList<double>{};
        QTest::newRow("rows without MD left out") << QList<Row>{{0, 1000.0}, {30, A}, {60, 1001.0}} << 0.0
                                                  << QList<double>{60} << QList<double>{1001.0} << QList<double>{60.0};
        QTest::newRow("rows without a date left out")
            << QList<Row>{{0, 1000.0}, {A, 1000.5}, {qQNaN(), 1000.7}, {60, 1001.0}} << 0.0 << QList<double>{60}
            << QList<double>{1001.0} << QList<double>{60.0};
        // The step from -1.7e308 to 1.7e308 overflows: no rate (it stored inf).
        QTest::newRow("depths at the ends of the doubles")
            << QList<Row>{{0, -1.7e308}, {1, 1.7e308}, {61, 1.7e308}} << 0.0 << QList<double>{61}
            << QList<double>{1.7e308} << QList<double>{0.0};
    }

    void ropRows()
    {
        QFETCH(QList<Row>, rows);
        QFETCH(double, offset);
        QFETCH(QList<double>, times);
        QFETCH(QList<double>, depths);
        QFETCH(QList<double>, rops);
        MwdTable* source = memoryTable(rows);
        QVERIFY(source);
        // The session's depthOffset hook reads this value for the source's track.
        m_offsets[source->header().trackId] = offset;
        int ropColumn = -1;
        MwdTable* surface = surfaceTable(&ropColumn);
        QVERIFY(surface && surface != source);
        // Every row index of the source, from 0 to rowCount - 1, forms the selection computeRop
        // works on.
        std::vector<int> all(size_t(source->rowCount()));
        std::iota(all.begin(), all.end(), 0);
        computeRop(source, all);
        QCOMPARE(column(surface, 0), times);
        QCOMPARE(column(surface, 1), depths);
        QCOMPARE(column(surface, ropColumn), rops);
        // Those depths exist now: a second run adds nothing.
        computeRop(source, all);
        QCOMPARE(surface->rowCount(), times.size());
    }

    void ropWithoutRopTableDoesNothing()
    {
        MwdTable* source = memoryTable({{0, 1000.0}, {60, 1001.0}});
        // With the ROP table removed, computeRop has no destination. The source must not gain or
        // lose rows.
        QVERIFY(MwdTables::instance()->remove(surfaceTable(nullptr)->header().trackId));
        QVERIFY(!surfaceTable(nullptr));
        computeRop(source, {0, 1});
        QCOMPARE(source->rowCount(), 2);
    }

    // Make ROP that makes nothing says so, and why when the well has no ROP table.
    void ropOfNothingIsTold()
    {
        // Only the row at time 60 has a date; absent and NaN dates do not count. That leaves fewer
        // than two usable rows, so the first message is shown.
        MwdTable* table = memoryTable({{A, 1000.0}, {60, 1001.0}, {qQNaN(), 1002.0}});
        showView(table);
        m_view->selectAll();
        m_modal.clickNext(QMessageBox::Ok);
        m_view->makeRop();
        QVERIFY(m_modal.waitAllAnswered());
        QCOMPARE(m_modal.lastSeenText(),
                 QStringLiteral("Make ROP|No rate of penetration was made: it needs two of the rows selected with a "
                                "date and a depth, the later one not shallower, at a depth the ROP table does not "
                                "hold yet."));
        // The second run has no ROP table at all and gets the other reason.
        QVERIFY(MwdTables::instance()->remove(surfaceTable(nullptr)->header().trackId));
        m_modal.clickNext(QMessageBox::Ok);
        m_view->makeRop();
        QVERIFY(m_modal.waitAllAnswered());
        QCOMPARE(m_modal.lastSeenText(),
                 QStringLiteral("Make ROP|No rate of penetration was made: the well has no table with an ROP column."));
    }

    void timeDepthPairsOfRowsWithBoth()
    {
        MwdTable* table = memoryTable({{30, 1001.0}, {10, 1000.0}, {20, A}, {A, 1002.0}});
        // Only rows with both a time and an MD give pairs. They are ordered by time and get the
        // offset added: 1000 + 2.5 and 1001 + 2.5.
        QCOMPARE(timeDepthPairs(table, 2.5), (QList<TimeDepthPair>{{10, 1002.5}, {30, 1003.5}}));
    }

    void tvdFromTheReportTrack_data()
    {
        QTest::addColumn<bool>("withTvdss");
        QTest::newRow("TVDSS column") << true;
        QTest::newRow("no TVDSS column") << false;
    }

    void tvdFromTheReportTrack()
    {
        QFETCH(bool, withTvdss);
        QVERIFY(describeLogWell(QStringLiteral("F"), QStringLiteral("P"), QStringLiteral("W"), 155.0));
        // Stations at 100, 200 and 300 m. The row at MD 50 lies above the first station and keeps
        // its TVD absent.
        QVERIFY(setReportStations({{100.0, 0.0}, {200.0, 0.0}, {300.0, 0.0}}));
        // The GR values of 7 are there to prove the TVD step leaves the other columns alone.
        MwdTable* table = memoryTable({{1, 50.0, 7, 7}, {2, 100.0, 7, 7}, {3, 150.0, 7, 7}, {4, 250.0, 7, 7}},
                                      withTvdss ? QStringList{"TVDSS"} : QStringList{});
        wpSurveyTrack* track = MwdSurveys::instance()->systemTrack(MwdSurveys::Report);
        QVERIFY(track);
        // Each of the four rows is passed. The 155 is the value TVDSS is taken from.
        calculateTvd(*table, {0, 1, 2, 3}, *track, 155.0);
        // TVD counts from the first station, which the track ties in at 0: at its own depth, 0.
        QCOMPARE(column(table, 2), (QList<double>{A, 0.0, 50.0, 150.0}));
        if (withTvdss)
            QCOMPARE(column(table, 5), (QList<double>{A, 155.0, 105.0, 5.0}));
        // GR columns untouched either way.
        QCOMPARE(column(table, 3), (QList<double>{7, 7, 7, 7}));
        QCOMPARE(column(table, 4), (QList<double>{7, 7, 7, 7}));
    }

    void tvdWithoutReportTrackWarns()
    {
        MwdSurveys* surveys = MwdSurveys::instance();
        // Every survey entry numbered as the report track is removed, so no report track is left
        // for TVD.
        for (const MwdSurveys::Entry& entry : surveys->list()) {
            if (entry.number == MwdSurveys::Report)
                QVERIFY(surveys->remove(entry.trackId));
        }
        // The critical message logged for the missing track is expected here, so it does not count
        // as a test failure.
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("System track is missed: 2"));
        MwdTable* table = memoryTable({{1, 150.0}});
        showView(table);
        m_view->selectRow(0);
        m_modal.clickNext(QMessageBox::Ok);
        m_view->calculateTvd();
        QVERIFY(m_modal.waitAllAnswered());
        QVERIFY(m_modal.lastSeenText().startsWith(QStringLiteral("Calculate TVD|")));
        // After the warning, TVD is still absent.
        QCOMPARE(column(table, 2), QList<double>{A});
    }

    void timeShift_data()
    {
        QTest::addColumn<int>("current");
        QTest::addColumn<qint64>("shift");
        QTest::addColumn<QList<double>>("expected");
        // 100 × 365 × 86400 = 3,153,600,000 s, which is more than 2^31 - 1 (2,147,483,647), about
        // 68 years. A shift carried in 32 bits would wrap.
        const qint64 century = qint64(100) * 365 * 86400;
        // Starting at row 1, rows 1 and 2 move by 3600 s while row 0 keeps 1e9.
        QTest::newRow("current and later rows") << 1 << qint64(3600) << QList<double>{1e9, 1e9 + 3610, 1e9 + 3620};
        // Row 2 moves back 20 s to 1e9, equal to row 0. Sorting by date again puts it before the
        // row at 1e9 + 10.
        QTest::newRow("back in time, sorted again") << 2 << qint64(-20) << QList<double>{1e9, 1e9, 1e9 + 10};
        QTest::newRow("beyond 68 years") << 0 << century
                                         << QList<double>{1e9 + century, 1e9 + 10 + century, 1e9 + 20 + century};
        // A zero shift changes nothing, so no dataChanged is emitted; timeShift checks the count
        // against the shift.
        QTest::newRow("nothing") << 0 << qint64(0) << QList<double>{1e9, 1e9 + 10, 1e9 + 20};
    }

    void timeShift()
    {
        QFETCH(int, current);
        QFETCH(qint64, shift);
        QFETCH(QList<double>, expected);
        MwdTable* table = memoryTable({{1e9, 1.0}, {1e9 + 10, 2.0}, {1e9 + 20, 3.0}});
        QVERIFY(table->setSortColumn(0));
        showView(table);
        // The current index, not the selection, names the row the times are moved from.
        m_view->setCurrentIndex(m_view->model()->index(current, 1));
        const QDateTime start = table->record(current).dateTime();
        // The dialog must open at the current row's own date. Setting it to start + shift is how
        // the shift is entered.
        m_modal.answerNext([&](QWidget* dialog) {
            auto* edit = dialog->findChild<QDateTimeEdit*>();
            QVERIFY(edit);
            QCOMPARE(edit->dateTime(), start);
            edit->setDateTime(start.addSecs(shift));
            qobject_cast<QDialog*>(dialog)->accept();
        });
        // One dataChanged signal is expected per applied shift.
        QSignalSpy saved(table, &MwdTable::dataChanged);
        m_view->timeSync();
        QVERIFY(m_modal.waitAllAnswered());
        QCOMPARE(column(table, 0), expected);
        QCOMPARE(saved.size(), shift == 0 ? 0 : 1);
        // The read from the file comes last, because storedColumn drops the open table and view.
        QCOMPARE(storedColumn(table, QStringLiteral("Date")), expected);
    }

    // A current row without a date has no time to move the rows from: said before any
    // dialog, where one once opened at 1969 and moved the later rows by its distance.
    void timeSyncFromARowWithoutADateIsTold()
    {
        MwdTable* table = memoryTable({{A, 1.0}, {1e9, 2.0}, {1e9 + 10, 3.0}});
        QVERIFY(table->setSortColumn(0));
        showView(table);
        m_view->setCurrentIndex(m_view->model()->index(0, 1));
        QString seen;
        // The answer records whatever window appears: a message box's text, or the class name
        // otherwise. The comparison below then shows that a message box came before any date
        // dialog.
        m_modal.answerNext([&seen](QWidget* window) {
            const auto* box = qobject_cast<QMessageBox*>(window);
            seen = box ? box->text() : window->metaObject()->className();
            qobject_cast<QDialog*>(window)->reject();
        });
        m_view->timeSync();
        QVERIFY(m_modal.waitAllAnswered());
        QCOMPARE(seen, QStringLiteral("The current row has no date: there is no time to move the rows from."));
        // The rejected message leaves every date as it was.
        QCOMPARE(column(table, 0), (QList<double>{A, 1e9, 1e9 + 10}));
        // Moving from a dated row leaves the rows without a date alone.
        QVERIFY(shiftTimes(*table, 0, 60));
        QCOMPARE(column(table, 0), (QList<double>{A, 1e9 + 60, 1e9 + 70}));
    }

    // Moving the times from a dated row leaves the later rows without a date alone, and
    // says so; it once did without a word.
    void timeSyncTellsTheRowsWithoutADateItLeftAlone()
    {
        // Rows 1 and 2 have no date, one absent and one NaN, between two dated rows.
        MwdTable* table = memoryTable({{1e9, 1.0}, {A, 2.0}, {qQNaN(), 3.0}, {1e9 + 10, 4.0}});
        showView(table);
        m_view->setCurrentIndex(m_view->model()->index(0, 1));
        m_modal.answerNext([](QWidget* dialog) {
            auto* edit = dialog->findChild<QDateTimeEdit*>();
            // A 60 s shift from row 0: 1e9 becomes 1e9 + 60, and the last row 1e9 + 70.
            edit->setDateTime(edit->dateTime().addSecs(60));
            qobject_cast<QDialog*>(dialog)->accept();
        });
        m_modal.clickNext(QMessageBox::Ok);
        m_view->timeSync();
        QVERIFY(m_modal.waitAllAnswered());
        QCOMPARE(m_modal.lastSeenText(), QStringLiteral("Time synchronization|Rows without a date, left alone: 2 "
                                                        "(they have no time to move)."));
        const QList<double> times = column(table, 0);
        QCOMPARE(times[0], 1e9 + 60);
        QCOMPARE(times[1], A);
        // The NaN date may be kept as NaN or stored as A; either counts as untouched.
        QVERIFY(qIsNaN(times[2]) || times[2] == A);
        QCOMPARE(times[3], 1e9 + 70);
    }

    void menuEntriesFollowSelectionSortAndWits()
    {
        MwdTable* table = memoryTable({{1, 100.0, 10, 12.5}, {2, 101.0, 20, 25.5}});
        // The table is sorted by MD first, so the time-sync entry can be shown disabled while a
        // row is selected.
        QVERIFY(table->setSortColumn(1));
        showView(table);
        // A fresh menu is built for each check, so its entries reflect the selection, sort and
        // WITS connection in force at that moment.
        const auto enabled = [&](const QStringList& path) {
            const std::unique_ptr<QMenu> menu(m_view->createContextMenu());
            QAction* action = menuEntry(menu.get(), path);
            return action && action->isEnabled();
        };
        const QStringList timeSync{"Additionally", "Time synchronization..."};
        const QStringList wits{"Send selection by WITS..."};
        // With nothing selected, interpolation is off while remap and export stay on.
        QVERIFY(!enabled({"Depth interpolation..."}));
        QVERIFY(enabled({"Additionally", "Remap columns..."}));
        QVERIFY(enabled({"Additionally", "Export", "Time-to-Depth Text File..."}));
        m_view->selectRow(0);
        QVERIFY(enabled({"Depth interpolation..."}));
        QVERIFY(enabled({"Additionally", "Make ROP from selection"}));
        // Time synchronization needs both a selected row and date sorting, and the table is still
        // sorted by MD here.
        QVERIFY(!enabled(timeSync));
        QVERIFY(table->setSortColumn(0));
        m_view->selectRow(0);
        QVERIFY(enabled(timeSync));

        QVERIFY(!enabled(wits));
        RecordingLogger logger;
        // The logger lives on the stack, so the shared_ptr gets a deleter that does nothing.
        WitsConnection connection(std::shared_ptr<AbstractLogger>(&logger, [](AbstractLogger*) {}));
        m_wits = &connection;
        // A connection alone does not enable sending; only the UDP settings below do.
        QVERIFY(!enabled(wits));
        WitsReceiver receiver;
        connection.setSettings(QJsonObject{{"device", QJsonObject{{"transport", "udp"}, {"remote_udp", receiver.udpAddress()}}}});
        QVERIFY(enabled(wits));
        m_view->selectionModel()->select(QItemSelection(m_view->model()->index(0, 0), m_view->model()->index(1, 0)),
                                         QItemSelectionModel::Select | QItemSelectionModel::Rows);
        // The menu's answer is queued before the right click, because the menu runs modally once
        // opened.
        m_modal.triggerNextMenu(wits);
        openContextMenu(*m_view);
        QVERIFY(m_modal.waitAllAnswered());
        // Two rows are selected, and one packet is expected per row, carrying GR_API 12.5 and
        // 25.5.
        QVERIFY(receiver.waitForUdp(2));
        const QStringList lines = witsLines(receiver.udpPackets().value(0)) + witsLines(receiver.udpPackets().value(1));
        // Cleared before connection is destroyed at the end of this method, so the session hook no
        // longer returns its address.
        m_wits = nullptr;
        QVERIFY2(lines.join('|').contains(QStringLiteral("12.5")) && lines.join('|').contains(QStringLiteral("25.5")),
                 qPrintable(lines.join('|')));
    }

    void interpolation_data()
    {
        QTest::addColumn<QList<Row>>("rows");
        QTest::addColumn<QString>("begin");
        QTest::addColumn<QString>("end");
        QTest::addColumn<int>("answer"); // to the overwrite question; 0: no question
        QTest::addColumn<QList<double>>("expected");
        // Depth is linear in time between the ends: at 10 s of 40, 100 + 4 × 10/40 = 101; at 30 s,
        // 103.
        QTest::newRow("empty interior") << QList<Row>{{0, 100.0}, {10, A}, {30, A}, {40, 104.0}} << "100" << "104"
                                        << 0 << QList<double>{100.0, 101.0, 103.0, 104.0};
        // The ends typed in replace the stored ones: 200 + 40 × 10/40 = 210 and 230.
        QTest::newRow("changed ends") << QList<Row>{{0, 100.0}, {10, A}, {30, A}, {40, 104.0}} << "200" << "240"
                                      << 0 << QList<double>{200.0, 210.0, 230.0, 240.0};
        // An interior MD of 50 brings up the overwrite question. Answering No leaves every row,
        // the empty one included, unchanged.
        QTest::newRow("interior MD, No") << QList<Row>{{0, 100.0}, {10, 50.0}, {30, A}, {40, 104.0}} << "100"
                                         << "104" << int(QMessageBox::No) << QList<double>{100.0, 50.0, A, 104.0};
        QTest::newRow("interior MD, Yes") << QList<Row>{{0, 100.0}, {10, 50.0}, {30, A}, {40, 104.0}} << "100"
                                          << "104" << int(QMessageBox::Yes) << QList<double>{100.0, 101.0, 103.0, 104.0};
    }

    void interpolation()
    {
        QFETCH(QList<Row>, rows);
        QFETCH(QString, begin);
        QFETCH(QString, end);
        QFETCH(int, answer);
        QFETCH(QList<double>, expected);
        MwdTable* table = memoryTable(rows);
        QVERIFY(table->setSortColumn(0));
        showView(table);
        m_view->selectionModel()->select(QItemSelection(m_view->model()->index(0, 0), m_view->model()->index(3, 0)),
                                         QItemSelectionModel::Select | QItemSelectionModel::Rows);
        QString shown;
        m_modal.answerNext([&](QWidget* dialog) {
            // The dialog has exactly two line edits, prefilled with the first and last MD to two
            // decimals, hence "100.00|104.00".
            const auto edits = dialog->findChildren<QLineEdit*>();
            QCOMPARE(edits.size(), 2);
            shown = edits[0]->text() + QLatin1Char('|') + edits[1]->text();
            edits[0]->setText(begin);
            edits[1]->setText(end);
            dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        });
        bool noByDefault = false;
        if (answer) {
            m_modal.answerNext([&](QWidget* dialog) {
                auto* box = qobject_cast<QMessageBox*>(dialog);
                QVERIFY(box);
                // The question must default to No, so that a plain Enter keeps the existing MDs.
                noByDefault = box->defaultButton() == box->button(QMessageBox::No);
                box->button(QMessageBox::StandardButton(answer))->click();
            });
        }
        m_view->interpolateDepth();
        QVERIFY(m_modal.waitAllAnswered());
        QCOMPARE(shown, QStringLiteral("100.00|104.00"));
        QCOMPARE(column(table, 1), expected);
        QCOMPARE(noByDefault, answer != 0);
    }

    // Rows without a date (absent or no number) once got MD -99.25 or NaN, stored; ends of
    // ±1.7e308 gave inf and nan; and ends without a date changed nothing, untold. Now the
    // rows without a date keep their MD, every MD written is a number, and an
    // interpolation that can do nothing says so. Live as after reopening.
    void interpolationLeavesRowsWithoutADateAlone_data()
    {
        QTest::addColumn<QList<Row>>("rows");
        QTest::addColumn<QString>("begin");
        QTest::addColumn<QString>("end");
        QTest::addColumn<bool>("question"); // whether the rows between hold an MD
        QTest::addColumn<QList<double>>("expected");
        QTest::addColumn<QString>("told"); // empty: nothing
        const QString nothing = QStringLiteral("No depth was interpolated: the first and the last row selected need "
                                               "a date each, at different times, and the two depths a number each, "
                                               "different ones.");
        // The rows left alone inside a range that otherwise worked were not told.
        QTest::newRow("rows without a date between")
            << QList<Row>{{0, 100.0}, {10, A}, {A, 7.0}, {qQNaN(), 8.0}, {A, A}, {30, A}, {40, 104.0}} << "1000"
            << "1300" << true << QList<double>{1000.0, 1075.0, 7.0, 8.0, A, 1225.0, 1300.0}
            << "Rows given a depth: 4. Rows without a date, left alone: 3.";
        // The step from -1.7e308 to 1.7e308 is larger than the largest double. The midpoint must
        // still come out as 0.0, with no message.
        QTest::newRow("ends at the ends of the doubles")
            << QList<Row>{{0, A}, {10, A}, {20, A}} << "-1.7e308" << "1.7e308" << false
            << QList<double>{-1.7e308, 0.0, 1.7e308} << QString();
        QTest::newRow("every date absent") << QList<Row>{{A, 100.0}, {A, A}, {A, 104.0}} << "100" << "104" << false
                                           << QList<double>{100.0, A, 104.0} << nothing;
        QTest::newRow("the last row without a date")
            << QList<Row>{{0, 100.0}, {10, A}, {qQNaN(), 104.0}} << "100" << "104" << false
            << QList<double>{100.0, A, 104.0} << nothing;
        // An empty begin text reads as A, so no begin depth exists and nothing is interpolated.
        QTest::newRow("no begin depth") << QList<Row>{{0, A}, {10, A}, {40, 104.0}} << "" << "104" << false
                                        << QList<double>{A, A, 104.0} << nothing;
    }
    void interpolationLeavesRowsWithoutADateAlone()
    {
        QFETCH(QList<Row>, rows);
        QFETCH(QString, begin);
        QFETCH(QString, end);
        QFETCH(bool, question);
        QFETCH(QList<double>, expected);
        QFETCH(QString, told);
        MwdTable* table = memoryTable(rows);
        showView(table);
        m_view->selectAll();
        m_modal.answerNext([&](QWidget* dialog) {
            const auto edits = dialog->findChildren<QLineEdit*>();
            edits[0]->setText(begin);
            edits[1]->setText(end);
            dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        });
        if (question)
            m_modal.clickNext(QMessageBox::Yes);
        if (!told.isEmpty())
            m_modal.clickNext(QMessageBox::Ok);
        const qsizetype seen = m_modal.seen().size();
        m_view->interpolateDepth();
        QVERIFY(m_modal.waitAllAnswered());
        // The interpolation dialog counts as one seen window, plus one for the question and one
        // for the report, when the case expects each.
        QCOMPARE(m_modal.seen().size(), seen + 1 + (question ? 1 : 0) + (told.isEmpty() ? 0 : 1));
        if (!told.isEmpty())
            QCOMPARE(m_modal.lastSeenText(), QStringLiteral("Interpolation|") + told);
        QCOMPARE(column(table, 1), expected);
        QCOMPARE(storedColumn(table, QStringLiteral("MD")), expected);
    }

    // The ends are the first and the last row selected, in whatever order they were picked.
    void interpolationRunsBetweenTheOuterSelectedRows()
    {
        MwdTable* table = memoryTable({{0, 100.0}, {10, A}, {30, A}, {40, 104.0}});
        QVERIFY(table->setSortColumn(0));
        showView(table);
        m_view->selectionModel()->select(m_view->model()->index(3, 0),
                                         QItemSelectionModel::Select | QItemSelectionModel::Rows);
        m_view->selectionModel()->select(QItemSelection(m_view->model()->index(0, 0), m_view->model()->index(1, 0)),
                                         QItemSelectionModel::Select | QItemSelectionModel::Rows);
        // selectedRows lists rows in the order they were picked: 3 first, then 0 and 1.
        QCOMPARE(m_view->selectedRows(), (QList<int>{3, 0, 1}));
        m_modal.answerNext([](QWidget* dialog) {
            dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        });
        m_view->interpolateDepth();
        QVERIFY(m_modal.waitAllAnswered());
        // Row 2 was never selected yet gets 103. Every row between the outer selected rows is
        // filled, using the prefilled ends 100 and 104.
        QCOMPARE(column(table, 1), (QList<double>{100.0, 101.0, 103.0, 104.0}));
    }

    void interpolationNeedsThreeRows()
    {
        MwdTable* table = memoryTable({{0, 100.0}, {10, A}});
        showView(table);
        m_view->selectAll();
        const qsizetype seen = m_modal.seen().size();
        // With only two rows there is no row between them, so no dialog opens and the table stays
        // as it was.
        m_view->interpolateDepth();
        QCOMPARE(m_modal.seen().size(), seen);
        QCOMPARE(column(table, 1), (QList<double>{100.0, A}));
    }

    void interpolationDialogReadsNumbers()
    {
        // The end depth passed in is A, so its edit starts empty.
        lwdInterpDlg dialog(nullptr, 100.0, A);
        const auto edits = dialog.findChildren<QLineEdit*>();
        QCOMPARE(edits[0]->text(), QStringLiteral("100.00"));
        QCOMPARE(edits[1]->text(), QString());
        edits[0]->clear();
        edits[1]->setText(QStringLiteral("12.5"));
        // An emptied edit reads back as A; text that is a number reads back as that number.
        dialog.onAccepted();
        QCOMPARE(dialog.beginDepth, A);
        QCOMPARE(dialog.endDepth, 12.5);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }

    void bhcDialogArrangesEditors()
    {
        const QJsonObject stored{{"gama_uvk", QJsonObject{{"scale", 1.5}, {"mud_add", 2.0}}},
                                 {"no_such_tool", QJsonObject{{"x", 1}}}};
        lwdBhcDlg dialog(stored);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Borehole Correction"));
        QVERIFY(!dialog.pages().empty());
        int inGroupBox = 0;
        for (const lwdBhcDlg::Page& page : dialog.pages()) {
            // Only the gama_uvk editor sits in a group box; every other page's editor sits in a
            // tab.
            const bool grouped = qobject_cast<QGroupBox*>(page.editor->parentWidget()) != nullptr;
            QCOMPARE(grouped, page.key == QLatin1String("gama_uvk"));
            inGroupBox += grouped;
            if (!grouped)
                QVERIFY(dialog.tabs()->indexOf(page.editor) >= 0);
        }
        QCOMPARE(inGroupBox, 1);
        // One page lives outside the tabs, so the tab count is the page count minus 1.
        QCOMPARE(dialog.tabs()->count(), int(dialog.pages().size()) - 1);
        const QJsonObject settings = dialog.settings();
        // The settings hold one entry per page. The unknown stored key no_such_tool is dropped,
        // and stored values fill the gama_uvk editor.
        QCOMPARE(settings.size(), qsizetype(dialog.pages().size()));
        QVERIFY(!settings.contains(QStringLiteral("no_such_tool")));
        QCOMPARE(settings.value("gama_uvk").toObject().value("scale").toDouble(), 1.5);
        QCOMPARE(settings.value("gama_uvk").toObject().value("mud_add").toDouble(), 2.0);
    }

    void bhcDialogReopensOnItsLastTab()
    {
        int last = 0;
        {
            lwdBhcDlg dialog(QJsonValue{});
            // A reopened last tab can only be told apart from the first when there are two tabs or
            // more.
            if (dialog.tabs()->count() < 2)
                QSKIP("fewer than two tools with editors in tabs");
            last = dialog.tabs()->count() - 1;
            m_modal.answerNext([&](QWidget* shown) {
                dialog.tabs()->setCurrentIndex(last);
                qobject_cast<QDialog*>(shown)->reject();
            });
            dialog.exec();
        }
        // A new dialog, created after the first is gone, opens on the tab the first one was left
        // at.
        lwdBhcDlg again(QJsonValue{});
        m_modal.rejectNext();
        again.exec();
        QCOMPARE(again.tabs()->currentIndex(), last);
    }

    void boreholeCorrectionOfSelectedRows()
    {
        // The session offers a scale of 2.0, which the dialog must show before it is changed.
        m_bhc = QJsonObject{{"gama_uvk", QJsonObject{{"scale", 2.0}, {"mud_add", 0.0}}}};
        MwdTable* table = memoryTable({{1, 100.0, 110.0, A}, {2, 101.0, 220.0, A}, {3, 102.0, 330.0, A}});
        showView(table);
        m_view->selectionModel()->select(QItemSelection(m_view->model()->index(0, 0), m_view->model()->index(1, 0)),
                                         QItemSelectionModel::Select | QItemSelectionModel::Rows);
        m_modal.answerNext([](QWidget* dialog) {
            auto* scale = dialog->findChild<QDoubleSpinBox*>(QStringLiteral("scale"));
            QVERIFY(scale);
            QCOMPARE(scale->value(), 2.0);
            scale->setValue(1.1);
            qobject_cast<QDialog*>(dialog)->accept();
        });
        m_view->boreholeCorrection();
        QVERIFY(m_modal.waitAllAnswered());
        // Only rows 0 and 1 are selected, and with scale 1.1 and mud_add 0 they get 110 / 1.1 =
        // 100 and 220 / 1.1 = 200. Row 2, unselected, stays A.
        QVERIFY(sameValues(column(table, 4), {100.0, 200.0, A}));
        // Once only: the session's settings stay.
        QCOMPARE(m_bhc.toObject().value("gama_uvk").toObject().value("scale").toDouble(), 2.0);
    }

    void remap_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("destination");
        QTest::addColumn<double>("md0");
        QTest::addColumn<double>("md1");
        QTest::addColumn<double>("rnd0");
        QTest::addColumn<double>("rnd1");
        QTest::addColumn<bool>("correct");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QList<double>>("cps");
        QTest::addColumn<QList<double>>("api");
        // Rows: MD 90, 100, 105, 110, 120 with GR_CPS 1, 2, absent, 4, 5 and GR_API 9 each.
        const QList<double> cps{1, 2, A, 4, 5};
        const QList<double> api{9, 9, 9, 9, 9};
        // The range 100 to 110 includes both ends. Rows at MD 100, 105 and 110 take GR_CPS 2, A
        // and 4 into GR_API; rows at 90 and 120 keep 9.
        QTest::newRow("exact copy over md0..md1")
            << "GR_CPS" << "GR_API" << 100.0 << 110.0 << 0.0 << 0.0 << false << "" << cps << QList<double>{9, 2, A, 4, 9};
        // GR_API 9 is copied into GR_CPS over the range. With correction on, GR_API is then
        // recomputed from the new GR_CPS with scale 2: 9 / 2 = 4.5.
        QTest::newRow("corrections recomputed")
            << "GR_API" << "GR_CPS" << 100.0 << 110.0 << 0.0 << 0.0 << true << "" << QList<double>{1, 9, 9, 9, 5}
            << QList<double>{9, 4.5, 4.5, 4.5, 9};
        // An equal begin and end is rejected with an error, and nothing changes.
        QTest::newRow("empty range") << "GR_CPS" << "GR_API" << 100.0 << 100.0 << 0.0 << 0.0 << false
                                     << "Error|Invalid depth range" << cps << api;
        QTest::newRow("no such column") << "GR" << "GR_API" << 100.0 << 110.0 << 0.0 << 0.0 << false
                                        << "Error|Invalid source/destination columns" << cps << api;
    }

    void remap()
    {
        QFETCH(QString, source);
        QFETCH(QString, destination);
        QFETCH(double, md0);
        QFETCH(double, md1);
        QFETCH(double, rnd0);
        QFETCH(double, rnd1);
        QFETCH(bool, correct);
        QFETCH(QString, message);
        QFETCH(QList<double>, cps);
        QFETCH(QList<double>, api);
        m_bhc = QJsonObject{{"gama_uvk", QJsonObject{{"scale", 2.0}, {"mud_add", 0.0}}}};
        // Dates run 5 down to 1 while MD rises, so the date sort puts row 0 at MD 120. The
        // expected lists, in MD order, hold only once the sort has moved to MD.
        MwdTable* table = memoryTable({{5, 90, 1, 9}, {4, 100, 2, 9}, {3, 105, A, 9}, {2, 110, 4, 9}, {1, 120, 5, 9}});
        QVERIFY(table->setSortColumn(0));
        LwdRemapDlg dialog(table);
        // The source combo is made editable so a name missing from its list, such as GR, can be
        // entered.
        dialog.findChild<QComboBox*>("cbSrc")->setEditable(true);
        dialog.findChild<QComboBox*>("cbSrc")->setCurrentText(source);
        dialog.findChild<QComboBox*>("cbDst")->setCurrentText(destination);
        dialog.findChild<QDoubleSpinBox*>("eMd0")->setValue(md0);
        dialog.findChild<QDoubleSpinBox*>("eMd1")->setValue(md1);
        dialog.findChild<QDoubleSpinBox*>("eRnd0")->setValue(rnd0);
        dialog.findChild<QDoubleSpinBox*>("eRnd1")->setValue(rnd1);
        dialog.findChild<QCheckBox*>("cbApplyCorrection")->setChecked(correct);
        // A successful copy first asks for confirmation and is answered Yes; a failing one only
        // shows its error and is answered OK.
        if (message.isEmpty())
            m_modal.clickNext(QMessageBox::Yes);
        else
            m_modal.clickNext(QMessageBox::Ok);
        QCOMPARE(dialog.apply(), message.isEmpty());
        QVERIFY(m_modal.waitAllAnswered());
        if (!message.isEmpty())
            QCOMPARE(m_modal.lastSeenText(), message);
        // Stored by MD from now on.
        QCOMPARE(table->header().sortColumn, message.isEmpty() ? 1 : 0);
        if (message.isEmpty()) {
            QCOMPARE(column(table, 3), cps);
            QCOMPARE(column(table, 4), api);
        }
    }

    void remapInPlaceAddsOffsetsInRange()
    {
        QList<Row> rows;
        // 200 rows at MD 100 to 299, all inside 100 to 400, with GR_CPS 50 and GR_API 9.
        for (int i = 0; i < 200; ++i)
            rows.append({double(i), 100.0 + i, 50.0, 9.0});
        MwdTable* table = memoryTable(rows);
        LwdRemapDlg dialog(table);
        dialog.findChild<QComboBox*>("cbSrc")->setCurrentText("GR_CPS");
        dialog.findChild<QComboBox*>("cbDst")->setCurrentText("GR_CPS");
        dialog.findChild<QDoubleSpinBox*>("eMd0")->setValue(100);
        dialog.findChild<QDoubleSpinBox*>("eMd1")->setValue(400);
        dialog.findChild<QDoubleSpinBox*>("eRnd0")->setValue(-0.25);
        dialog.findChild<QDoubleSpinBox*>("eRnd1")->setValue(0.5);
        dialog.findChild<QCheckBox*>("cbApplyCorrection")->setChecked(false);
        m_modal.clickNext(QMessageBox::Yes);
        QVERIFY(dialog.apply());
        double low = 1e9;
        double high = -1e9;
        for (const double value : column(table, 3)) {
            // Source and destination are the same column, so each value becomes 50 plus an offset
            // drawn from -0.25 up to, but not including, 0.5.
            QVERIFY2(value >= 50.0 - 0.25 && value < 50.5, qPrintable(QString::number(value)));
            low = std::min(low, value);
            high = std::max(high, value);
        }
        QVERIFY(high - low > 0.25); // drawn, not one value
        QCOMPARE(column(table, 4), QList<double>(200, 9.0));
    }

    // The columns are named: moved while the question waited, each is found again by its
    // name; one gone meanwhile copies nothing and is told.
    void remapFindsItsColumnsByNameAfterTheQuestion()
    {
        MwdTable* table = memoryTable({{1, 100, 1, 9}, {2, 101, 2, 9}});
        LwdRemapDlg dialog(table);
        dialog.findChild<QComboBox*>("cbSrc")->setCurrentText("GR_CPS");
        dialog.findChild<QComboBox*>("cbDst")->setCurrentText("GR_API");
        dialog.findChild<QDoubleSpinBox*>("eMd0")->setValue(100);
        dialog.findChild<QDoubleSpinBox*>("eMd1")->setValue(200);
        dialog.findChild<QDoubleSpinBox*>("eRnd0")->setValue(0);
        dialog.findChild<QDoubleSpinBox*>("eRnd1")->setValue(0);
        dialog.findChild<QCheckBox*>("cbApplyCorrection")->setChecked(false);
        // Keeps the first three columns (Date, MD, TVD) and appends the named value columns in the
        // given order. The mapping tells setColumns which old column each new one takes its data
        // from.
        const auto changeColumns = [table](const QStringList& valueColumns) {
            QList<MwdParam> columns = table->header().columns.first(3);
            QList<int> mapping{0, 1, 2};
            for (const QString& name : valueColumns) {
                columns << table->header().columns.at(table->header().indexOf(name));
                mapping << table->header().indexOf(name);
            }
            return table->setColumns(columns, mapping);
        };
        m_modal.answerNext([&](QWidget* box) {
            // The columns are swapped while the confirmation waits. The copy still goes from
            // GR_CPS to GR_API because it looks them up by name.
            QVERIFY(changeColumns({"GR_API", "GR_CPS"}));
            qobject_cast<QMessageBox*>(box)->button(QMessageBox::Yes)->click();
        });
        QVERIFY(dialog.apply());
        QVERIFY(m_modal.waitAllAnswered());
        QCOMPARE(column(table, QStringLiteral("GR_API")), (QList<double>{1, 2}));
        QCOMPARE(column(table, QStringLiteral("GR_CPS")), (QList<double>{1, 2}));

        m_modal.answerNext([&](QWidget* box) {
            // GR_API is dropped while the question waits, so the copy has no destination.
            QVERIFY(changeColumns({"GR_CPS"}));
            qobject_cast<QMessageBox*>(box)->button(QMessageBox::Yes)->click();
        });
        m_modal.clickNext(QMessageBox::Ok);
        QVERIFY(!dialog.apply());
        QVERIFY(m_modal.waitAllAnswered());
        QCOMPARE(m_modal.lastSeenText(), QStringLiteral("Copy columns|The table or its columns changed during the "
                                                        "question: nothing was copied."));
        QCOMPARE(column(table, QStringLiteral("GR_CPS")), (QList<double>{1, 2}));
    }

    void remapDeclinedChangesNothing()
    {
        MwdTable* table = memoryTable({{1, 100, 1, 9}});
        LwdRemapDlg dialog(table);
        dialog.findChild<QComboBox*>("cbSrc")->setCurrentText("GR_CPS");
        dialog.findChild<QComboBox*>("cbDst")->setCurrentText("GR_API");
        // Only the end is set, so the start keeps its default.
        dialog.findChild<QDoubleSpinBox*>("eMd1")->setValue(200);
        // Declining the confirmation makes apply return false, and GR_API keeps its 9.
        m_modal.clickNext(QMessageBox::No);
        QVERIFY(!dialog.apply());
        QCOMPARE(column(table, 4), QList<double>{9});
    }

    void remapSettingsPersist()
    {
        MwdTable* table = memoryTable({{1, 100, 1, 9}});
        {
            LwdRemapDlg dialog(table);
            // These are the defaults seen with cleared settings, and no source is chosen.
            QCOMPARE(dialog.findChild<QDoubleSpinBox*>("eRnd0")->value(), -0.05);
            QCOMPARE(dialog.findChild<QDoubleSpinBox*>("eRnd1")->value(), 0.5);
            QCOMPARE(dialog.findChild<QComboBox*>("cbSrc")->currentIndex(), -1);
            dialog.findChild<QComboBox*>("cbSrc")->setCurrentText("GR_CPS");
            dialog.findChild<QDoubleSpinBox*>("eMd1")->setValue(321);
            dialog.findChild<QCheckBox*>("cbApplyCorrection")->setChecked(false);
        }
        // Nothing was applied in the first dialog, yet its source, end depth and correction choice
        // return here, so they are kept by the time that dialog is destroyed.
        LwdRemapDlg dialog(table);
        QCOMPARE(dialog.findChild<QComboBox*>("cbSrc")->currentText(), QStringLiteral("GR_CPS"));
        QCOMPARE(dialog.findChild<QDoubleSpinBox*>("eMd1")->value(), 321.0);
        QVERIFY(!dialog.findChild<QCheckBox*>("cbApplyCorrection")->isChecked());
    }

    void timeDepthExport_data()
    {
        QTest::addColumn<bool>("writable");
        QTest::newRow("written") << true;
        QTest::newRow("unwritable") << false;
    }

    void timeDepthExport()
    {
        QFETCH(bool, writable);
        QTemporaryDir exchange;
        // The exchange folder is where the file dialog is expected to propose the export.
        setSettingValue("dir_exchange", exchange.path());
        // The row at 1e9 + 5 has no MD and is not written. The other two are written in time
        // order.
        MwdTable* table = memoryTable({{1e9 + 10, 1001.0}, {1e9, 1000.0}, {1e9 + 5, A}});
        // The offset dialog must open at this track's session offset of 3.0.
        m_offsets[table->header().trackId] = 3.0;
        showView(table);
        const QString target = writable ? exchange.filePath(QStringLiteral("out.txt"))
                                        : exchange.filePath(QStringLiteral("missing/out.txt"));
        QString offered;
        m_modal.answerNext([](QWidget* dialog) {
            auto* input = qobject_cast<QInputDialog*>(dialog);
            QVERIFY(input);
            QCOMPARE(input->doubleValue(), 3.0);
            // The offset entered replaces the session's: 1000 - 2 = 998 and 1001 - 2 = 999.
            input->setDoubleValue(-2.0);
            input->accept();
        });
        m_modal.chooseNextFile(target, &offered);
        m_modal.clickNext(QMessageBox::Ok);
        // The entry of the menu, triggered without running the menu: its dialogs
        // could not be answered from inside the menu's answer.
        const std::unique_ptr<QMenu> menu(m_view->createContextMenu());
        menuEntry(menu.get(), {"Additionally", "Export", "Time-to-Depth Text File..."})->trigger();
        QVERIFY(m_modal.waitAllAnswered());
        // The proposal is depths_ followed by the table name, inside the exchange folder.
        QCOMPARE(QFileInfo(offered).absoluteFilePath(), QDir(exchange.path()).filePath(QStringLiteral("depths_Memory.txt")));
        if (writable) {
            QCOMPARE(m_modal.lastSeenText(), QStringLiteral("Export Bit Depth|Records written: 2"));
            QCOMPARE(readTimeDepthFile(target), timeDepthPairs(table, -2.0));
            QCOMPARE(readTimeDepthFile(target), (QList<TimeDepthPair>{{1e9, 998.0}, {1e9 + 10, 999.0}}));
        } else {
            QVERIFY(m_modal.lastSeenText().startsWith(QStringLiteral("Export Bit Depth|The file could not be written")));
            QVERIFY(!m_modal.lastSeenText().contains(QStringLiteral("Records written")));
        }
    }

    // Dates no line's four-digit year holds once gave lines with an empty time or the year
    // 31690708 (five written, one read back): such rows are left out and counted, and
    // what is written reads back whole.
    void timeDepthExportLeavesOutDatesAFileCannotHold()
    {
        QTemporaryDir exchange;
        // Three dates fall within years 1 to 9999 and four do not, so four rows are counted as
        // left out.
        MwdTable* table = memoryTable({{1e17, 12.0}, {9.3e18, 13.0}, {-1e17, 14.0}, {1e15, 15.0}, {1e9, 16.0},
                                       {-6e10, 17.0}, {2.5e11, 18.0}});
        showView(table);
        const QString target = exchange.filePath(QStringLiteral("far.txt"));
        // No session offset is set, so the offset accepted is 0 and the depths stay as stored.
        m_modal.answerNext([](QWidget* dialog) { qobject_cast<QDialog*>(dialog)->accept(); });
        m_modal.chooseNextFile(target);
        m_modal.clickNext(QMessageBox::Ok);
        m_view->exportTimeDepth();
        QVERIFY(m_modal.waitAllAnswered());
        QCOMPARE(m_modal.lastSeenText(),
                 QStringLiteral("Export Bit Depth|Records written: 3\nRows left out, their dates lying outside the "
                                "years 1 to 9999 that the file's dates hold: 4"));
        QFile file(target);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = file.readAll().split('\n');
        // Each line has an ISO date, a depth right-aligned to two decimals, and two empty fields.
        // They are written in time order, and the file ends with a newline, which gives the final
        // empty element.
        QCOMPARE(lines, (QList<QByteArray>{"0068-09-03T13:20:00;   17.00;;", "2001-09-09T01:46:40;   16.00;;",
                                           "9892-03-08T12:26:40;   18.00;;", ""}));
        // Reading the file back returns exactly the three written pairs.
        QCOMPARE(readTimeDepthFile(target), (QList<TimeDepthPair>{{-6e10, 17.0}, {1e9, 16.0}, {2.5e11, 18.0}}));
    }

    void textExportFailureIsReported()
    {
        QTemporaryDir exchange;
        MwdTable* table = memoryTable({{1e9, 1000.0}});
        showView(table);
        // The chosen file lies in a missing folder, so the text export has to report a failure.
        m_modal.chooseNextFile(exchange.filePath(QStringLiteral("missing/out.txt")));
        m_modal.clickNext(QMessageBox::Ok);
        m_view->exportText();
        QVERIFY(m_modal.waitAllAnswered());
        QVERIFY(m_modal.lastSeenText().startsWith(QStringLiteral("Export|The file could not be written")));
    }

    // A full disk is named beside the file, as the system words it.
    void exportToAFullDiskSaysWhy_data()
    {
        QTest::addColumn<bool>("timeDepth");
        QTest::addColumn<QString>("title");
        QTest::newRow("table text") << false << "Export";
        QTest::newRow("time-depth text") << true << "Export Bit Depth";
    }

    void exportToAFullDiskSaysWhy()
    {
        QFETCH(bool, timeDepth);
        QFETCH(QString, title);
        QTemporaryDir dir;
        // A 256 KiB file system, filled before the export, so writing fails for lack of space.
        SmallFilesystem disk(dir.filePath(QStringLiteral("disk")), 256 * 1024);
        // Without a mountable small file system the case cannot run, and the skip gives the
        // reason.
        if (!disk.mounted())
            QSKIP(qPrintable(disk.error()));
        disk.fill();
        showView(memoryTable({{1e9, 1000.0}, {1e9 + 10, 1001.0}}));
        const QString target = disk.filePath(QStringLiteral("out.txt"));
        // Only the time-depth export asks for an offset first.
        if (timeDepth)
            m_modal.answerNext([](QWidget* dialog) { qobject_cast<QDialog*>(dialog)->accept(); });
        m_modal.chooseNextFile(target);
        m_modal.clickNext(QMessageBox::Ok);
        if (timeDepth)
            m_view->exportTimeDepth();
        else
            m_view->exportText();
        QVERIFY(m_modal.waitAllAnswered());
        QCOMPARE(m_modal.lastSeenText(), QStringLiteral("%1|The file could not be written:\n%2\n%3")
                                             .arg(title, target, QString::fromLocal8Bit(std::strerror(ENOSPC))));
        // The failed export must not leave a partial file behind.
        QVERIFY(!QFileInfo::exists(target));
    }

    // Each export proposes one file in the exchange folder named after the whole table
    // name: a slash made a folder of the part before it, which the dialog replaced by the
    // current one (the text and time-depth files then met under one name), and the
    // dialog reads text in quotes as a list of names, keeping the quoted part alone.
    void exportsProposeOneFileNamedAfterTheTable()
    {
        QTemporaryDir exchange;
        setSettingValue("dir_exchange", exchange.path());
        // A table name holding a slash and double quotes, both of which the proposals must turn
        // into underscores.
        MwdTable* table = addLoggingTable(QStringLiteral("Одна/строка \"Gamma ray\" of the memory log, run 12"),
                                          {QStringLiteral("GR_API")});
        QVERIFY(table);
        appendRows(table, {{1000.0, 80.0}, {1001.0, 90.0}});
        showView(table);
        // A proposal in a folder that is not there leaves the dialog open: it is cancelled then.
        const auto acceptProposal = [](QWidget* dialog) {
            auto* box = qobject_cast<QDialog*>(dialog);
            box->accept();
            // A dialog still visible after accept is rejected, so the export ends instead of
            // waiting.
            if (box->isVisible())
                box->reject();
        };
        m_modal.answerNext(acceptProposal);
        m_view->exportText();
        // The time-depth export's answers follow in order: the offset input, the file dialog and
        // the report box.
        m_modal.answerNext(acceptProposal); // the offset to bit
        m_modal.answerNext(acceptProposal);
        m_modal.clickNext(QMessageBox::Ok);
        m_view->exportTimeDepth();
        m_modal.answerNext(acceptProposal);
        m_view->exportExcel();
        QVERIFY(m_modal.waitAllAnswered());
        // The Excel export shows no report, so the last window seen is its file dialog.
        QCOMPARE(m_modal.lastSeenText(), QStringLiteral("Save File"));
        const QString name = QStringLiteral("Одна_строка _Gamma ray_ of the memory log, run 12");
        QStringList written = QDir(exchange.path()).entryList(QDir::Files);
        written.sort();
        QStringList expected{name + QStringLiteral(".txt"), name + QStringLiteral(".xlsx"),
                             QStringLiteral("depths_") + name + QStringLiteral(".txt")};
        expected.sort();
        // Three distinct files, text, Excel and depths_, all in the exchange folder under the
        // cleaned name.
        QCOMPARE(written, expected);
        QCOMPARE(readTimeDepthFile(exchange.filePath(expected.filter(QStringLiteral("depths_")).value(0))).size(), 2);
    }

    void mappingDialogMapsTheChosenTable()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("depths.txt"));
        QVERIFY(writeTimeDepthFile(file, {{1e9, 100.0}, {1e9 + 10, 101.0}, {1e9 + 20, 102.0}}));
        // Rows at 1e9 + 5, + 15 and + 25 lie between, and past, source times 1e9 to 1e9 + 20.
        MwdTable* table = memoryTable({{1e9 + 5, A}, {1e9 + 15, 7.0}, {1e9 + 25, 7.0}});
        // The destination's offset to bit is taken from the session for this track.
        m_offsets[table->header().trackId] = 0.5;
        lwdTimeDepthMapDlg dialog;
        auto* destination = dialog.findChild<QComboBox*>(QStringLiteral("cbDst"));
        // The destination combo lists every table in the project.
        QCOMPARE(destination->count(), MwdTables::instance()->headers().size());
        destination->setCurrentIndex(destination->findText(QStringLiteral("Memory")));
        QCOMPARE(dialog.findChild<QDoubleSpinBox*>(QStringLiteral("eDstOff2Bit"))->value(), 0.5);
        QVERIFY(dialog.findChild<QCheckBox*>(QStringLiteral("cbResetUndefined"))->isChecked());
        QVERIFY(dialog.findChild<QLabel*>(QStringLiteral("lDstStat"))->text().contains(QStringLiteral("Depth: ---")));
        m_modal.chooseNextFile(file);
        // Choosing source entry 1 opens the file chooser answered above, which loads the three
        // pairs.
        dialog.findChild<QComboBox*>(QStringLiteral("cbSrc"))->setCurrentIndex(1);
        QVERIFY(m_modal.waitAllAnswered());
        QCOMPARE(dialog.sourcePairs.size(), 3);
        QVERIFY(dialog.findChild<QLabel*>(QStringLiteral("lSrcStats"))->text().contains(QStringLiteral("100.00 - 102.00")));
        dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // The row past the source's last time keeps its depth.
        QCOMPARE(column(table, 1), (QList<double>{100.0, 101.0, 7.0}));
        QCOMPARE(storedColumn(table, QStringLiteral("MD")), (QList<double>{100.0, 101.0, 7.0}));
    }

    // Without a source, OK maps nothing and says so, and the dialog stays for a
    // source to be chosen; files without a time and depth are told too.
    void mappingDialogTellsASourceOfNothing()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("depths.csv"));
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        // A comma-separated file with a header and zoned times, from which no time and depth is
        // read.
        out.write("time,depth\n2024-05-01T00:00:10Z,1001.00\n");
        out.close();
        MwdTable* table = memoryTable({{1e9 + 5, 7.0}, {1e9 + 15, 7.0}});
        lwdTimeDepthMapDlg dialog;
        auto* destination = dialog.findChild<QComboBox*>(QStringLiteral("cbDst"));
        destination->setCurrentIndex(destination->findText(QStringLiteral("Memory")));
        // The dialog is shown so that it can be checked to stay open after OK.
        dialog.show();
        m_modal.clickNext(QMessageBox::Ok);
        dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        QVERIFY(m_modal.waitAllAnswered());
        QCOMPARE(m_modal.lastSeenText(), QStringLiteral("Depth Mapping|No depth was mapped: choose the files of time "
                                                        "and depth with \"From file...\" first."));
        QVERIFY(dialog.isVisible());
        m_modal.chooseNextFile(file);
        m_modal.clickNext(QMessageBox::Ok);
        dialog.findChild<QComboBox*>(QStringLiteral("cbSrc"))->setCurrentIndex(1);
        QVERIFY(m_modal.waitAllAnswered());
        QCOMPARE(m_modal.lastSeenText(), QStringLiteral("Depth Mapping|No time and depth were read from the chosen "
                                                        "files; the source stays as it was."));
        // The empty read leaves the source empty and the MDs at 7 in memory and in the file.
        QVERIFY(dialog.sourcePairs.isEmpty());
        QCOMPARE(column(table, 1), (QList<double>{7.0, 7.0}));
        QCOMPARE(storedColumn(table, QStringLiteral("MD")), (QList<double>{7.0, 7.0}));
    }

    // A source file of lone-CR line ends is read line by line (it was one pair), and a
    // mapping that gives no row a depth says why instead of closing untold.
    // What a mapping did and left alone is told: the depths it erased ("No depth was
    // mapped" once stood over MDs made absent and saved) and the rows without a date.
    void mappingDialogTellsWhatItFound_data()
    {
        QTest::addColumn<QList<Row>>("rows");
        QTest::addColumn<bool>("reset");
        QTest::addColumn<QString>("told"); // empty: rows mapped, nothing left alone
        QTest::addColumn<QList<double>>("expected");
        const QString longSteps = QStringLiteral("No depth was mapped: around the times of the table's rows the "
                                                 "source's steps are longer than the maximum interpolation interval "
                                                 "or do not go deeper.");
        const QString erasedOne =
            QStringLiteral(" Rows whose depth was erased, none being found (\"Reset undefined depths\"): 1.");
        QTest::newRow("rows within the source's time")
            << QList<Row>{{1e9 + 5, 7.0}, {1e9 + 15, 7.0}} << true << QString() << QList<double>{100.5, 101.5};
        // 2e9 lies after the source's last time and 1e9 - 5 before its first. The absent and NaN
        // dates count as the 2 rows without a date.
        QTest::newRow("no row within the source's time")
            << QList<Row>{{2e9, 7.0}, {A, 7.0}, {qQNaN(), 7.0}, {1e9 - 5, 7.0}} << true
            << "No depth was mapped: no row of the table has a time within the source's time. Rows without a "
               "date, left alone: 2."
            << QList<double>{7.0, 7.0, 7.0, 7.0};
        // + 25 falls in the 100 s step from 20 to 120, which is too long to interpolate. With
        // reset on, its 7 is erased to A and counted.
        QTest::newRow("steps longer than the interval, resetting")
            << QList<Row>{{1e9 + 25, 7.0}} << true << longSteps + erasedOne << QList<double>{A};
        QTest::newRow("steps longer than the interval, not resetting")
            << QList<Row>{{1e9 + 25, 7.0}} << false << longSteps << QList<double>{7.0};
        // An MD already absent is not counted as erased.
        QTest::newRow("steps longer than the interval, no depth to erase")
            << QList<Row>{{1e9 + 25, A}} << true << longSteps << QList<double>{A};
        // + 5 is mapped, the undated row keeps 3.0, and + 25 is erased, which gives the three
        // counts in one report.
        QTest::newRow("mapped, erased and left alone")
            << QList<Row>{{1e9 + 5, 7.0}, {A, 3.0}, {1e9 + 25, 7.0}} << true
            << "Rows given a depth: 1." + erasedOne + " Rows without a date, left alone: 1."
            << QList<double>{100.5, 3.0, A};
    }
    void mappingDialogTellsWhatItFound()
    {
        QFETCH(QList<Row>, rows);
        QFETCH(bool, reset);
        QFETCH(QString, told);
        QFETCH(QList<double>, expected);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("depths.txt"));
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        // 1e9 s is 2001-09-09T01:46:40Z; the last step lasts 100 s.
        out.write("2001-09-09T01:46:40Z;100.00;;\r2001-09-09T01:46:50Z;101.00;;\r2001-09-09T01:47:00Z;102.00;;\r"
                  "2001-09-09T01:48:40Z;102.50;;\r");
        out.close();
        MwdTable* table = memoryTable(rows);
        lwdTimeDepthMapDlg dialog;
        auto* destination = dialog.findChild<QComboBox*>(QStringLiteral("cbDst"));
        destination->setCurrentIndex(destination->findText(QStringLiteral("Memory")));
        m_modal.chooseNextFile(file);
        dialog.findChild<QComboBox*>(QStringLiteral("cbSrc"))->setCurrentIndex(1);
        QVERIFY(m_modal.waitAllAnswered());
        QCOMPARE(dialog.sourcePairs.size(), 4);
        // Reset is set after the source loads and before OK, which is when the mapping reads it.
        dialog.findChild<QCheckBox*>(QStringLiteral("cbResetUndefined"))->setChecked(reset);
        const qsizetype seen = m_modal.seen().size();
        if (!told.isEmpty())
            m_modal.clickNext(QMessageBox::Ok);
        dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        QVERIFY(m_modal.waitAllAnswered());
        // A case with nothing to report shows no message at all.
        QCOMPARE(m_modal.seen().size(), seen + (told.isEmpty() ? 0 : 1));
        if (!told.isEmpty())
            QCOMPARE(m_modal.lastSeenText(), QStringLiteral("Depth Mapping|") + told);
        QCOMPARE(column(table, 1), expected);
        QCOMPARE(storedColumn(table, QStringLiteral("MD")), expected);
    }

private:
    // The table read again from the project file, not from the open table's
    // memory; the open tables (and the view on one) are gone afterwards.
    QList<double> storedColumn(const MwdTable* table, const QString& name)
    {
        // The index and track id are read before the tables are cleared, since the table pointer
        // is not used afterwards.
        const int index = table->header().indexOf(name);
        const int trackId = table->header().trackId;
        // The view goes first because its model refers to the open table.
        m_view.reset();
        // Clearing the open tables makes table(trackId) load the table from the project file.
        MwdTables::instance()->clear();
        QList<double> values;
        for (const MwdRecord& record : MwdTables::instance()->table(trackId)->copyOfRecords())
            values.append(record.values[size_t(index)]);
        return values;
    }

    void showView(MwdTable* table)
    {
        m_view = std::make_unique<lwdTableView>();
        // The model is parented to the view, so it is destroyed along with it.
        m_view->setModel(new MwdTableModel(table, m_view.get()));
        m_view->resize(600, 300);
        m_view->show();
    }

    // A fresh project for each test, made in init and reset in cleanup.
    std::unique_ptr<TempProject> m_project;
    // The view on the current table; showView replaces it, and storedColumn and cleanup reset it.
    std::unique_ptr<lwdTableView> m_view;
    // Queued answers to the modal dialogs, used in the order the dialogs open.
    ModalAnswerer m_modal;
    // The session in force before init, put back in cleanup.
    LoggingSession m_previous;
    // Depth offsets by track id, read through the session's depthOffset hook.
    QHash<int, double> m_offsets;
    // BHC settings returned by the session's bhcSettings hook; null unless a test sets them.
    QJsonValue m_bhc;
    // Connection returned by the session's witsConnection hook. Only
    // menuEntriesFollowSelectionSortAndWits points it at a local object, and it clears it before
    // that object goes.
    WitsConnection* m_wits = nullptr;
};

VELMORA_TEST_MAIN(LoggingTableTest)
#include "tst_logging_table.moc"
