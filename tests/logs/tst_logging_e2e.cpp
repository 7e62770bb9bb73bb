// A memory-logged table worked through as an operator does it in the running
// program's LWD window: depths from the session's dump file, TVD, the well's
// borehole correction from the main window, ROP rows, WITS to a receiving
// system and the time-to-depth export, seen by the plot and kept in the project file.
#include "base/WindowOpening.h"
#include "logs/LoggingOperations.h"
#include "logs/LwdMainWindow.h"
#include "logs/plot/PlotEngine.h"
#include "logs/plot/PlotterWidget.h"
#include "logs/plot/PlotterWindow.h"
#include "logs/lwdTableView.h"
#include "logs/lwdTimeDepthMapDlg.h"
#include "project/MwdDatabase.h"
#include "project/MwdTable.h"
#include "project/gui/MwdTableModel.h"
#include "project/MwdTables.h"
#include "session/SessionManager.h"
#include "session/TimeDepthDump.h"
#include "session/WitsConnection.h"
#include "tests/logs/LogWellFixture.h"
#include "tests/logs/PlotViewFixture.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/ProjectFixture.h"
#include "tests/support/TestMain.h"
#include "tests/support/WitsReceiver.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QMimeData>
#include <QPushButton>
#include <QTimer>
#include <QDoubleSpinBox>
#include <QFile>
#include <QInputDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

using namespace testsupport;

namespace {

constexpr double A = MwdNullValue;
// Seconds since the epoch of a fixed UTC morning. The dump's records and the table's rows are both
// placed relative to it, so their times line up.
const double kDayStart = double(QDateTime(QDate(2024, 5, 1), QTime(6, 0), QTimeZone::utc()).toSecsSinceEpoch());

// The session's own dump writer: one record every 10 s, 0.5 m apart, from 1000 m.
void writeDump(const QString& path)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    for (int i = 0; i <= 6; ++i) {
        depth::TimeDepthRecord record;
        // Ticks count 10,000,000 per second in this construction. The added 1234567 ticks put each
        // record a fraction of a second past its whole second.
        record.ticks = int64_t(kDayStart + i * 10) * 10'000'000 + 1234567;
        // Depth climbs 0.5 m per 10 s record, over seven records from 1000.0 to 1003.0. A table
        // row 5 s after a record falls halfway to the next one, for example 1000.25.
        record.bitDepth = 1000.0 + i * 0.5;
        record.blockPos = 17.25;
        record.pressure = 152.3;
        // Each record goes through the session's own line formatter, so the mapping reads text in
        // the form the running program writes.
        const std::string line = depth::timeDepthLine(record);
        file.write(line.data(), qint64(line.size()));
    }
}

// Renders the values with 12 significant digits, separated by spaces. It serves as the failure
// text of QVERIFY2 when a column differs.
QByteArray printed(const QList<double>& values)
{
    QStringList texts;
    for (const double value : values)
        texts << QString::number(value, 'g', 12);
    return texts.join(QLatin1Char(' ')).toUtf8();
}

// The "BHC" value the project file holds, read by the sqlite3 tool.
QJsonObject storedBhc(const QString& file)
{
    // Joining every line the tool printed rebuilds the JSON text. An absent or unparsable value
    // parses to an empty object, whose lookups then give 0.
    const QStringList lines = sqliteCli(file, QStringLiteral("SELECT cfgValue FROM config WHERE cfgKey='BHC'"));
    return QJsonDocument::fromJson(lines.join(QString()).toUtf8()).object();
}

} // namespace

class LoggingEndToEndTest : public QObject {
    Q_OBJECT
private slots:
    void init() { MainWindowFixture::resetHome(); }

    void memoryTableFromDumpToWits()
    {
        QTemporaryDir dir;
        MainWindowFixture f;
        // The well's project file name is kept so it can be queried with sqlite3 and reopened at
        // the end.
        const QString wellFile = MwdDatabase::instance()->fileName();
        // TVDSS is checked against the 155 given here: 155 - 10.25 = 144.75 for the first row.
        QVERIFY(describeLogWell(QStringLiteral("F"), QStringLiteral("P"), QStringLiteral("W"), 155.0));
        // With stations at 990 m and 1100 m, the expected TVDs are MD minus 990: MD 1000.25 gives
        // 10.25.
        QVERIFY(setReportStations({{990.0, 0.0}, {1100.0, 0.0}}));
        MwdTable* memory = addLoggingTable(QStringLiteral("Memory"), {"GR_CPS", "GR_API", "TVDSS"});
        QVERIFY(memory && memory->header().number == 100);
        QList<MwdRecord> rows;
        // Five rows, each 5 s after a dump record. GR_CPS (column 3, after Date, MD and TVD) is
        // 110, 220 … 550. MD is not set here, so the mapping must fill it.
        for (int i = 0; i < 5; ++i) {
            MwdRecord row;
            row.values[0] = kDayStart + 5 + i * 10;
            row.values[3] = 110.0 * (i + 1);
            rows.append(row);
        }
        memory->appendRecords(rows);
        // Date order keeps row i at time kDayStart + 5 + 10·i, the order every column check below
        // expects.
        QVERIFY(memory->setSortColumn(0));
        // The track id picks the mapping's destination in its combo box and finds the table again
        // after reopening.
        const int trackId = memory->header().trackId;

        // The LWD window with GR_API in its plot.
        f.trigger("actionLwdSurveys");
        auto* window = qobject_cast<LwdMainWindow*>(findTopLevelWindow("LwdMainWindow"));
        QVERIFY(window);
        lwdTableView* view = nullptr;
        // The table's view is the tab whose title is the table's name.
        for (int i = 0; i < window->tabWidget()->count(); ++i) {
            if (window->tabWidget()->tabText(i) == QLatin1String("Memory"))
                view = qobject_cast<lwdTableView*>(window->tabWidget()->widget(i));
        }
        QVERIFY(view);
        window->tabWidget()->setCurrentWidget(view);
        PlotterWindow* report = window->findChild<PlotterWindow*>();
        QVERIFY(report);
        // A column drag in the form the table view produces is dropped on the plot's first strip.
        // GR_API becomes the first curve of sheet column 0, which is checked near the end.
        QMimeData drag;
        drag.setData(QLatin1String(MwdTableView::ColumnMimeType), tableColumnDrag(memory, QStringLiteral("GR_API")));
        QVERIFY(report->view()->dropAt(&drag, stripPoint(*report->view(), 0), nullptr));

        // Depths from the dump of that day, through Tools.
        const QString dump = dir.filePath(QStringLiteral("depth-2024-05-01.csv"));
        writeDump(dump);
        // The mapping dialog's answer picks the memory table as the destination by looking up its
        // track id in the combo's item data.
        f.modal().answerNext([trackId](QWidget* dialog) {
            auto* destination = dialog->findChild<QComboBox*>(QStringLiteral("cbDst"));
            destination->setCurrentIndex(destination->findData(trackId));
            // Outside this answer, so that the file dialog gets the next one.
            QTimer::singleShot(0, dialog, [dialog] {
                dialog->findChild<QComboBox*>(QStringLiteral("cbSrc"))->setCurrentIndex(1);
                dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
            });
        });
        // This is the answer for the file chooser that opens when source entry 1 is chosen inside
        // the deferred step.
        f.modal().chooseNextFile(dump);
        window->findChild<QAction*>(QStringLiteral("actionTimeDepthMapping"))->trigger();
        QVERIFY(f.modal().waitAllAnswered());
        // Each row sits 5 s after a dump record, halfway to the next one: 1000.0 + 0.25 = 1000.25,
        // then on in 0.5 m steps.
        const QList<double> mds{1000.25, 1000.75, 1001.25, 1001.75, 1002.25};
        QVERIFY2(sameValues(column(memory, "MD"), mds), printed(column(memory, "MD")));

        // The view's operations act on the selected rows, so every row is selected before each
        // operation.
        view->selectAll();

        view->calculateTvd();
        // TVD is MD minus 990 (1000.25 gives 10.25), and TVDSS is 155 minus TVD (144.75).
        QVERIFY(sameValues(column(memory, "TVD"), {10.25, 10.75, 11.25, 11.75, 12.25}));
        QVERIFY(sameValues(column(memory, "TVDSS"), {144.75, 144.25, 143.75, 143.25, 142.75}));

        // The well's correction from the main window, then applied to the rows.
        f.modal().answerNext([](QWidget* dialog) {
            dialog->findChild<QDoubleSpinBox*>(QStringLiteral("scale"))->setValue(1.1);
            qobject_cast<QDialog*>(dialog)->accept();
        });
        f.trigger("actionLwdBHC");
        QVERIFY(f.modal().waitAllAnswered());
        QCOMPARE(storedBhc(wellFile).value("gama_uvk").toObject().value("scale").toDouble(), 1.1);
        // The view's correction shows the dialog again, and accepting it keeps the well's scale of
        // 1.1. The expected GR_API is GR_CPS / 1.1: 110 gives 100, 550 gives 500.
        f.modal().answerNext([](QWidget* dialog) { qobject_cast<QDialog*>(dialog)->accept(); });
        view->selectAll();
        view->boreholeCorrection();
        QVERIFY(f.modal().waitAllAnswered());
        QVERIFY2(sameValues(column(memory, "GR_API"), {100.0, 200.0, 300.0, 400.0, 500.0}),
                 printed(column(memory, "GR_API")));

        view->selectAll();
        // Make ROP writes into the well's table that has an ROP column, which is a different
        // table. The first row has nothing earlier to step from, so four rows result; 0.5 m in 10
        // s is 180 m/h.
        view->makeRop();
        int ropColumn = -1;
        MwdTable* surface = MwdTables::instance()->findTableByColumn(QLatin1String("ROP"), &ropColumn);
        QVERIFY(surface && surface != memory);
        QVERIFY(sameValues(column(surface, "MD"), {1000.75, 1001.25, 1001.75, 1002.25}));
        QVERIFY(sameValues(column(surface, "ROP"), {180.0, 180.0, 180.0, 180.0}));

        // The receiver listens on a local UDP port, and the route sends GR_API under WITS item
        // code 824.
        WitsReceiver receiver;
        SessionManager::instance()->witsConnection()->setSettings(QJsonObject{
            {"device", QJsonObject{{"transport", "udp"}, {"remote_udp", receiver.udpAddress()}}},
            {"route", QJsonArray{QJsonObject{{"name", "GR_API"}, {"code", 824}, {"auto", true}}}}});
        // Only row 1 is sent. Its GR_API of 200 follows the four-digit code, which gives the
        // 0824200 checked below.
        view->selectRow(1);
        view->sendWits();
        QVERIFY(receiver.waitForUdp(1));
        const QString packet = witsLines(receiver.udpPackets().value(0)).join(QLatin1Char('|'));
        QVERIFY2(packet.contains(QStringLiteral("0824200")), qPrintable(packet));

        const QString exported = dir.filePath(QStringLiteral("depths_Memory.txt"));
        // The answers follow the order the dialogs appear in: the offset input is accepted as
        // offered, then the file is chosen, then the report box is closed with OK.
        f.modal().answerNext([](QWidget* dialog) { qobject_cast<QInputDialog*>(dialog)->accept(); });
        f.modal().chooseNextFile(exported);
        f.modal().clickNext(QMessageBox::Ok);
        view->exportTimeDepth();
        QVERIFY(f.modal().waitAllAnswered());
        // All five rows have both a date and an MD, so all five are written.
        QCOMPARE(f.modal().lastSeenText(), QStringLiteral("Export Bit Depth|Records written: 5"));
        // The offset accepted is 0, so the file holds the rows' own times and MDs.
        QCOMPARE(readTimeDepthFile(exported), timeDepthPairs(memory, 0.0));

        // The plot drew the corrected values.
        QList<double> drawn;
        // The x of each point of the first curve in the first plot column is the value drawn, here
        // the corrected GR_API.
        for (const QPointF& point : report->engine()->sheet().columns[0].curves[0].points)
            drawn.append(point.x());
        QVERIFY2(sameValues(drawn, {100.0, 200.0, 300.0, 400.0, 500.0}), printed(drawn));

        // Kept in the file.
        window->close();
        QApplication::processEvents();
        // Reopening the project file rereads the tables, so the checks below see what was stored,
        // not the tables held in memory.
        QVERIFY(MwdDatabase::instance()->open(wellFile));
        const MwdTable* reopened = MwdTables::instance()->table(trackId);
        QVERIFY(reopened);
        QVERIFY(sameValues(column(reopened, "MD"), mds));
        QVERIFY(sameValues(column(reopened, "GR_API"), {100.0, 200.0, 300.0, 400.0, 500.0}));
        QVERIFY(sameValues(column(reopened, "TVDSS"), {144.75, 144.25, 143.75, 143.25, 142.75}));
    }

    void cancelledCorrectionKeepsTheWellSettings()
    {
        MainWindowFixture f;
        // The session starts with a scale of 1.5, and the dialog's spin box is then changed to 1.1
        // before rejecting.
        SessionManager::instance()->setBhcSettings(QJsonObject{{"gama_uvk", QJsonObject{{"scale", 1.5}, {"mud_add", 0.0}}}});
        f.modal().answerNext([](QWidget* dialog) {
            dialog->findChild<QDoubleSpinBox*>(QStringLiteral("scale"))->setValue(1.1);
            qobject_cast<QDialog*>(dialog)->reject();
        });
        f.trigger("actionLwdBHC");
        QVERIFY(f.modal().waitAllAnswered());
        // The text before the first '|' of the first dialog seen is its title, which shows that
        // the correction dialog was the one answered.
        QCOMPARE(f.modal().seen().value(0).section(QLatin1Char('|'), 0, 0), QStringLiteral("Borehole Correction"));
        // Rejecting discards the 1.1 entered, and the session keeps 1.5.
        QCOMPARE(SessionManager::instance()->bhcSettings().toObject().value("gama_uvk").toObject().value("scale").toDouble(), 1.5);
    }
};

VELMORA_TEST_MAIN(LoggingEndToEndTest)
#include "tst_logging_e2e.moc"
