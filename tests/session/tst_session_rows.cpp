// Rows of decoded batches and ROP reports: one per logging table, stamped
// with the session's time and the sensor's depth, corrected for the
// borehole, sent on by WITS and stored in the project file.
#include "session/SessionManager.h"

#include "base/NullValue.h"
#include "base/Settings.h"
#include "downhole/AbstractTool.h"
#include "project/ChangeLog.h"
#include "project/MwdDatabase.h"
#include "project/MwdDatabaseTrack.h"
#include "project/MwdTable.h"
#include "project/MwdTables.h"
#include "project/ProjectSettings.h"
#include "session/DepthController.h"
#include "session/SaveRetrySchedule.h"
#include "session/WitsConnection.h"
#include "tests/support/ManualSessionClock.h"
#include "tests/support/ProjectFixture.h"
#include "tests/support/RecordingLogger.h"
#include "tests/support/TestMain.h"
#include "tests/support/WitsReceiver.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QtTest>

#include <chrono>
#include <optional>

using depth::DepthController;
using testsupport::TempProject;
using testsupport::WitsReceiver;
using namespace std::chrono_literals;

namespace {

constexpr double kBit = 1000.0;
constexpr TempProject::BitRun kRun{30.0, 10.0, 5.0, 7.0};
// 2024-05-01 12:00:00 UTC, the manual clock's start.
constexpr double kNow = 1714564800.0;

std::vector<VarValue> batch(std::initializer_list<std::pair<const char*, double>> values)
{
    std::vector<VarValue> list;
    for (const auto& [name, value] : values)
        list.push_back({name, value, {}});
    return list;
}

MwdTable* table(int id)
{
    return MwdTables::instance()->table(id);
}

MwdTable* systemTable(int number)
{
    for (const MwdTrackHeader& header : MwdTables::instance()->headers())
        if (header.kind == MwdTrackHeader::Logging && header.number == number)
            return table(header.trackId);
    return nullptr;
}

double cell(const MwdTable* t, int row, const char* column)
{
    return t->record(row).values[size_t(t->header().indexOf(QLatin1String(column)))];
}

QJsonObject witsOver(const WitsReceiver& receiver, const QJsonArray& routes)
{
    return {{"device", QJsonObject{{"transport", "udp"}, {"remote_udp", receiver.udpAddress()}}}, {"route", routes}};
}

QJsonObject route(const char* name, int code, bool automatic = true)
{
    return {{"name", name}, {"code", code}, {"auto", automatic}};
}

// A fresh project with a bit run, a session on a manual clock, the bit at
// 1000 m off bottom with the slips out and re-logging on.
struct SessionRows {
    TempProject project;
    int run = TempProject::setCurrentBitRun(kRun);
    std::shared_ptr<testsupport::ManualSessionClock> clock = testsupport::manualSessionClock();
    std::shared_ptr<RecordingLogger> logger = std::make_shared<RecordingLogger>();
    SessionManager session{logger, nullptr, {}, clock};
    DepthController& depth = *session.depthController();

    SessionRows()
    {
        depth.setRelog(true);
        depth.setSlipsIn(false);
        depth.setBitDepth(kBit);
    }
    // Drills a metre of new hole: every depth kind may be taken again.
    void drill(double metres = 1.0) { depth.onBlockPosChanged(depth.blockPos() - metres); }
};

// While it lives the project file refuses every row at once, as a full disk refuses a save.
struct RefusedRows {
    RefusedRows()
    {
        testsupport::sqlExec("CREATE TRIGGER refuse BEFORE INSERT ON nv BEGIN SELECT RAISE(ABORT, 'refused'); END");
    }
    ~RefusedRows() { testsupport::sqlExec("DROP TRIGGER IF EXISTS refuse"); }
    RefusedRows(const RefusedRows&) = delete;
    RefusedRows& operator=(const RefusedRows&) = delete;
};

// The rows in order, one line each: id, MD and gamma.
QStringList rowsInOrder(const MwdTable& table)
{
    QStringList rows;
    for (int r = 0; r < table.rowCount(); ++r)
        rows << QStringLiteral("id %1: %2 m, %3").arg(table.rows().id(r)).arg(table.value(r, 1)).arg(cell(&table, r, "GR_CPS"));
    return rows;
}

int storedRows()
{
    return testsupport::sqlValue(QStringLiteral("SELECT COUNT(*) FROM nv")).toInt();
}

} // namespace

class SessionRowsTest : public QObject {
    Q_OBJECT
private slots:
    void init() { setSettingValue("qbus_network", QByteArray(R"({"mode":0})")); }

    void emptyBatchStoresAndSendsNothing();
    void oneRowPerTableInAscendingId();
    void rowDepthAndOffsetByTableNumber_data();
    void rowDepthAndOffsetByTableNumber();
    void invalidOnlyOffBottomWithoutRelog_data();
    void invalidOnlyOffBottomWithoutRelog();
    void depthIsTakenOncePerMovement();
    void offsetOfAnUnknownTableIsZero();
    void bhcSettingsKeepObjectsAndArraysOnly();
    void bhcChangeAppliesToTheNextRow();
    void routedRowsGoOutByAutomaticRoutes();
    void tablesClosedWhileStoringLoseTheirRowsOnly();
    void ropRowAtTheRopDepth();
    void ropWithoutRopColumnIsDropped();
    void refusedRowsWaitForRetriesThatBackOff();
    void aRetryStoresWhatWaitsInPartsEachWholeOrNotAtAll();
    void whatIsStoredAsTheProgramEndsWaitsForOneLastSave();
};

void SessionRowsTest::emptyBatchStoresAndSendsNothing()
{
    WitsReceiver receiver;
    SessionRows f;
    f.session.witsConnection()->setSettings(witsOver(receiver, {route("GR_CPS", 824)}));
    f.session.storeDecodedValues({});
    QCOMPARE(testsupport::sqlValue("SELECT COUNT(*) FROM nv").toInt(), 0);
    QVERIFY(!receiver.waitForUdp(1, 300));
    // No depth was taken either.
    QCOMPARE(f.depth.takeDepth(depth::BitDepth), kBit);
}

// Value order decides which table of one depth kind gets the depth; table
// order decides the order of storing.
void SessionRowsTest::oneRowPerTableInAscendingId()
{
    SessionRows f;
    const int first = TempProject::addLoggingTable("Probe", 3, {"GHS", "Inc"});
    const int second = TempProject::addLoggingTable("Other", 4, {"Xval"});
    QVERIFY(first >= 0 && second > first);

    std::vector<VarValue> values = batch({{"xVAL", 7.0}, {"GHS", 10.0}, {"nothing", 1.0}, {"inc", 45.0}});
    for (int i = 0; i < 1000; ++i)
        values.push_back({"ghs", double(i), {}});
    f.session.storeDecodedValues(values);

    const MwdTable* probe = table(first);
    const MwdTable* other = table(second);
    QCOMPARE(probe->rowCount(), 1);
    QCOMPARE(other->rowCount(), 1);
    QCOMPARE(cell(probe, 0, "GHS"), 999.0);
    QCOMPARE(cell(probe, 0, "Inc"), 45.0);
    QCOMPARE(cell(other, 0, "Xval"), 7.0);
    QVERIFY(probe->record(0).id < other->record(0).id);

    QCOMPARE(other->record(0).values[1], kBit - kRun.dpDistance);
    QCOMPARE(probe->record(0).values[1], MwdNullValue);
    QCOMPARE(probe->record(0).flags & MwdRecord::Invalid, 0u);
    QCOMPARE(probe->record(0).values[0], kNow);
    QCOMPARE(testsupport::sqlValue(QStringLiteral("SELECT COUNT(*) FROM nv")).toInt(), 2);
    QCOMPARE(testsupport::sqlValue(QStringLiteral("SELECT COUNT(*) FROM nv WHERE brId=%1").arg(f.run)).toInt(), 2);
}

void SessionRowsTest::rowDepthAndOffsetByTableNumber_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("column");
    QTest::addColumn<double>("md");
    QTest::addColumn<double>("offset");
    QTest::newRow("Surface: the bit") << 0 << "Hookload" << kBit << 0.0;
    QTest::newRow("Gamma: the gamma probe") << 1 << "GR_CPS" << kBit - kRun.gpDistance << kRun.gpDistance;
    QTest::newRow("2: the resistivity probe") << 2 << "RES" << kBit - kRun.rpDistA << kRun.rpDistA;
    QTest::newRow("below 0: the directional probe") << -1 << "GHS" << kBit - kRun.dpDistance << kRun.dpDistance;
    QTest::newRow("3 or more: the probe's depth, no offset") << 5 << "GHS" << kBit - kRun.dpDistance << 0.0;
}

void SessionRowsTest::rowDepthAndOffsetByTableNumber()
{
    QFETCH(int, number);
    QFETCH(QString, column);
    QFETCH(double, md);
    QFETCH(double, offset);
    SessionRows f;
    MwdTable* target = systemTable(number);
    if (!target)
        target = table(TempProject::addLoggingTable("Table", number, {column}));
    QVERIFY(target);
    const QByteArray name = column.toLatin1();
    f.session.storeDecodedValues(batch({{name.constData(), 3.0}}));
    QCOMPARE(target->rowCount(), 1);
    QCOMPARE(target->record(0).values[1], md);
    QCOMPARE(cell(target, 0, name.constData()), 3.0);
    QCOMPARE(f.session.depthOffset(target->header().trackId), offset);
}

void SessionRowsTest::invalidOnlyOffBottomWithoutRelog_data()
{
    QTest::addColumn<bool>("relog");
    QTest::addColumn<bool>("drilling");
    QTest::addColumn<bool>("invalid");
    QTest::newRow("off bottom, no re-logging") << false << false << true;
    QTest::newRow("off bottom, re-logging") << true << false << false;
    QTest::newRow("drilling, no re-logging") << false << true << false;
    QTest::newRow("drilling, re-logging") << true << true << false;
}

void SessionRowsTest::invalidOnlyOffBottomWithoutRelog()
{
    QFETCH(bool, relog);
    QFETCH(bool, drilling);
    QFETCH(bool, invalid);
    SessionRows f;
    f.depth.setRelog(relog);
    if (drilling)
        f.drill();
    QCOMPARE(f.depth.onBottom(), drilling);
    f.session.storeDecodedValues(batch({{"Hookload", 20.0}}));
    const MwdTable* surface = systemTable(0);
    QCOMPARE(surface->record(0).values[1], f.depth.bitDepth());
    QCOMPARE(bool(surface->record(0).flags & MwdRecord::Invalid), invalid);
}

void SessionRowsTest::depthIsTakenOncePerMovement()
{
    SessionRows f;
    f.depth.setRelog(false);
    const MwdTable* surface = systemTable(0);
    f.session.storeDecodedValues(batch({{"Hookload", 1.0}}));
    f.session.storeDecodedValues(batch({{"Hookload", 2.0}}));
    f.drill();
    f.session.storeDecodedValues(batch({{"Hookload", 3.0}}));
    QCOMPARE(surface->rowCount(), 3);
    QList<double> depths;
    QList<bool> flags;
    for (const MwdRecord& row : surface->copyOfRecords()) {
        depths << row.values[1];
        flags << bool(row.flags & MwdRecord::Invalid);
    }
    QCOMPARE(depths, (QList<double>{kBit, MwdNullValue, kBit + 1}));
    QCOMPARE(flags, (QList<bool>{true, false, false}));
}

void SessionRowsTest::offsetOfAnUnknownTableIsZero()
{
    SessionRows f;
    QCOMPARE(f.session.depthOffset(4711), 0.0);
    QCOMPARE(f.session.depthOffset(-1), 0.0);
}

void SessionRowsTest::bhcSettingsKeepObjectsAndArraysOnly()
{
    SessionRows f;
    QCOMPARE(f.session.bhcSettings(), QJsonValue());
    const QJsonObject stored{{"gama_uvk", QJsonObject{{"scale", 2}}}};
    f.session.setBhcSettings(stored);
    f.session.setBhcSettings(QJsonValue(5));
    f.session.setBhcSettings(QJsonValue("text"));
    f.session.setBhcSettings(QJsonValue());
    QCOMPARE(f.session.bhcSettings(), QJsonValue(stored));
    QCOMPARE(projectSettingValue("BHC").toByteArray(), QByteArray(R"({"gama_uvk":{"scale":2}})"));
    f.session.setBhcSettings(QJsonArray{1, 2});
    QCOMPARE(f.session.bhcSettings(), QJsonValue(QJsonArray{1, 2}));
    setProjectSettingValue("BHC", QByteArray("{not json"));
    QCOMPARE(f.session.bhcSettings(), QJsonValue());
}

// The gamma correction divides counts by its scale (1.1 by default).
void SessionRowsTest::bhcChangeAppliesToTheNextRow()
{
    SessionRows f;
    const MwdTable* gamma = systemTable(1);
    const auto storeCounts = [&](double counts) {
        f.session.storeDecodedValues(batch({{"GR_CPS", counts}}));
        return cell(gamma, gamma->rowCount() - 1, "GR_API");
    };
    f.session.setBhcSettings(QJsonObject{{"gama_uvk", QJsonObject{{"scale", 2}}}});
    QCOMPARE(storeCounts(110.0), 55.0);
    f.session.setBhcSettings(QJsonObject{{"gama_uvk", QJsonObject{{"scale", 10}}}});
    QCOMPARE(storeCounts(110.0), 11.0);
    setProjectSettingValue("BHC", QByteArray("not json"));
    QCOMPARE(storeCounts(110.0), 100.0);
    QCOMPARE(storeCounts(MwdNullValue), MwdNullValue);
    QCOMPARE(gamma->rowCount(), 4);
}

void SessionRowsTest::routedRowsGoOutByAutomaticRoutes()
{
    WitsReceiver receiver;
    SessionRows f;
    f.session.witsConnection()->setSettings(witsOver(receiver, {route("GR_CPS", 824), route("GR_API", 825, false)}));
    f.session.storeDecodedValues(batch({{"GR_CPS", 110.0}}));
    QVERIFY(receiver.waitForUdp(1));
    const QStringList lines = testsupport::witsLines(receiver.udpPackets().value(0));
    QVERIFY2(lines.contains("0824110.00"), qPrintable(lines.join(' ')));
    QVERIFY(lines.contains(QStringLiteral("0808%1").arg(kBit - kRun.gpDistance, 0, 'f', 2)));
    QVERIFY(!lines.join(' ').contains("0825"));
    // A table no route names sends nothing.
    f.session.storeDecodedValues(batch({{"Hookload", 1.0}}));
    QVERIFY(!receiver.waitForUdp(2, 300));
    QCOMPARE(systemTable(0)->rowCount(), 1);
}

// A view that opens another project file when the first row arrives frees
// every table of the well: the rows that are left go nowhere.
void SessionRowsTest::tablesClosedWhileStoringLoseTheirRowsOnly()
{
    SessionRows f;
    TempProject other(QStringLiteral("other.db"));
    const QString otherFile = other.filePath();
    QVERIFY(MwdDatabase::instance()->open(f.project.filePath()));
    const int first = TempProject::addLoggingTable("Probe", 3, {"GHS"});
    const int second = TempProject::addLoggingTable("Other", 4, {"Xval"});
    QObject::connect(table(first), &MwdTable::dataChanged, [&] { MwdDatabase::instance()->open(otherFile); });

    f.session.storeDecodedValues(batch({{"GHS", 1.0}, {"Xval", 2.0}}));
    QCOMPARE(MwdDatabase::instance()->fileName(), otherFile);
    QCOMPARE(testsupport::sqlValue("SELECT COUNT(*) FROM nv").toInt(), 0);
    QVERIFY(!MwdTables::instance()->header(second));
    QCOMPARE(testsupport::committedValue(f.project.filePath(), "SELECT COUNT(*) FROM nv").toInt(), 1);
}

void SessionRowsTest::ropRowAtTheRopDepth()
{
    WitsReceiver receiver;
    SessionRows f;
    f.session.witsConnection()->setSettings(witsOver(receiver, {route("ROP", 813), route("Pressure", 812)}));
    f.depth.setRelog(false);
    f.depth.setRopDistance(1.0);
    f.depth.setRopSave(true);
    f.depth.setPressure(12.5);
    QObject::connect(&f.depth, &DepthController::ropChanged, &f.session, &SessionManager::appendRopRecord);
    f.drill();
    f.clock->advance(30min);
    f.drill(2.0);
    f.drill(-4.0); // back off bottom: the ROP row keeps the ROP point's depth

    const MwdTable* surface = systemTable(0);
    QCOMPARE(surface->rowCount(), 1);
    const MwdRecord& row = surface->record(0);
    QCOMPARE(row.values[1], kBit + 3.0);
    QCOMPARE(cell(surface, 0, "ROP"), 4.0);
    QCOMPARE(cell(surface, 0, "Pressure"), 12.5);
    QCOMPARE(cell(surface, 0, "Hookload"), MwdNullValue);
    QCOMPARE(row.values[0], kNow + 1800.0);
    QCOMPARE(row.flags & MwdRecord::Invalid, 0u);
    QVERIFY(!receiver.waitForUdp(1, 300));
    // No depth is taken for it.
    QCOMPARE(f.depth.takeDepth(depth::BitDepth), kBit - 1.0);
}

void SessionRowsTest::ropWithoutRopColumnIsDropped()
{
    SessionRows f;
    const int ropTable = TempProject::addLoggingTable("Drilling", 7, {"ROP"});
    QVERIFY(MwdTables::instance()->remove(systemTable(0)->header().trackId));
    f.depth.setRopDistance(1.0);
    f.drill();
    f.clock->advance(1h);
    f.drill();
    f.session.appendRopRecord();
    QCOMPARE(table(ropTable)->rowCount(), 1);
    QCOMPARE(cell(table(ropTable), 0, "ROP"), 1.0);
    QVERIFY(MwdTables::instance()->remove(ropTable));
    const int rows = testsupport::sqlValue("SELECT COUNT(*) FROM nv").toInt();
    f.session.appendRopRecord();
    QCOMPARE(testsupport::sqlValue("SELECT COUNT(*) FROM nv").toInt(), rows);
}

// The file refuses a row: the rows decoded after it wait with it, and no value tries a
// save of what waits. The save is tried again on the session's clock, the wait doubling
// from the first to the longest after each refusal; once the file takes rows, a retry
// stores all of them, the tool faces that waited among them included, and the next
// value is stored at once again.
void SessionRowsTest::refusedRowsWaitForRetriesThatBackOff()
{
    SessionRows f;
    const MwdTable* gamma = systemTable(1);
    SaveRetrySchedule& retries = f.session.saveRetries();
    QSignalSpy refusals(MwdDatabase::instance(), &MwdDatabase::saveFailed);
    std::optional<RefusedRows> refusing(std::in_place);
    constexpr int kWaiting = 300;
    for (int i = 0; i < kWaiting; ++i) {
        f.session.storeDecodedValues(batch({{"GR_CPS", double(i)}}));
        if (i % 100 == 0)
            f.session.logToolFace(QStringLiteral("GHS"), uint32_t(f.run), i, i);
    }
    QCOMPARE(refusals.count(), 1);
    QVERIFY(retries.waiting());
    QCOMPARE(gamma->rowCount(), kWaiting);
    QCOMPARE(gamma->unsavedCount(), kWaiting);
    QCOMPARE(MwdDatabase::instance()->changeLog().pendingCount(), 3);

    using namespace std::chrono;
    const auto ns = [](milliseconds ms) { return nanoseconds(ms).count(); };
    for (const qint64 wait : {ns(250ms), ns(500ms), ns(1s), ns(2s), ns(4s), ns(8s), ns(8s)}) {
        QCOMPARE(retries.nextRetryAt() - f.clock->monotonicNanoseconds(), wait);
        f.clock->advance(nanoseconds(wait - 1));
        QVERIFY(!retries.retryIfDue());
        f.clock->advance(1ns);
        const int before = refusals.count();
        QVERIFY(retries.retryIfDue());
        QCOMPARE(refusals.count(), before + 1);
    }
    QCOMPARE(storedRows(), 0);

    refusing.reset();
    f.clock->advance(8s);
    QVERIFY(retries.retryIfDue());
    QVERIFY(!retries.waiting());
    QCOMPARE(storedRows(), kWaiting);
    QCOMPARE(gamma->unsavedCount(), 0);
    QCOMPARE(testsupport::sqlValue("SELECT COUNT(*) FROM varlog WHERE name='GHS'").toInt(), 3);
    f.session.storeDecodedValues(batch({{"GR_CPS", 1.0}}));
    QCOMPARE(storedRows(), kWaiting + 1);
    QVERIFY(!retries.waiting());
}

// A retry stores a bounded part of what waits in one transaction, so that one the full
// disk refuses costs what a part costs; with room for some parts only, each is stored
// whole or not at all: no row is stored half, twice or not at all, and the rows stand
// as the file read afresh has them.
void SessionRowsTest::aRetryStoresWhatWaitsInPartsEachWholeOrNotAtAll()
{
    SessionRows f;
    MwdTable* gamma = systemTable(1);
    SaveRetrySchedule& retries = f.session.saveRetries();
    constexpr int kWaiting = 10'000;
    QVERIFY(gamma->setSortColumn(1));
    {
        const RefusedRows refusing;
        for (int i = 0; i < kWaiting; ++i) {
            // A relog every tenth row: it sorts in a few rows back among those that wait.
            f.depth.setBitDepth(kBit + i * 0.01 - (i % 10 == 9 ? 0.055 : 0.0));
            f.session.storeDecodedValues(batch({{"GR_CPS", double(i)}}));
        }
    }
    QCOMPARE(gamma->unsavedCount(), kWaiting);
    const int page = testsupport::sqlValue("PRAGMA page_count").toInt();
    QList<int> storedAfterRetries;
    for (int room = page; gamma->unsavedCount() > 0 && room < page + 2000; room += 7) {
        QVERIFY(testsupport::sqlExec(QStringLiteral("PRAGMA max_page_count=%1").arg(room)));
        f.clock->advance(8s);
        QVERIFY(retries.retryIfDue());
        const int stored = storedRows();
        QCOMPARE(stored + gamma->unsavedCount(), kWaiting);
        if (storedAfterRetries.isEmpty() || storedAfterRetries.last() != stored)
            storedAfterRetries << stored;
    }
    QVERIFY(testsupport::sqlExec("PRAGMA max_page_count=1073741823"));
    QCOMPARE(storedAfterRetries, (QList<int>{0, 4096, 8192, kWaiting}));
    QVERIFY(!retries.waiting());
    QCOMPARE(testsupport::sqlValue("SELECT COUNT(DISTINCT nvData) FROM nv").toInt(), kWaiting);
    std::optional<LoggingRows> fresh = MwdDatabase::instance()->track()->readRows(gamma->header());
    QVERIFY(fresh);
    MwdTable read(nullptr, gamma->header(), std::move(*fresh), nullptr);
    read.sort();
    QCOMPARE(rowsInOrder(read), rowsInOrder(*gamma));
}

// As the program ends the values it takes in are kept and stored by the one last save,
// not one commit each, with room as without.
void SessionRowsTest::whatIsStoredAsTheProgramEndsWaitsForOneLastSave()
{
    SessionRows f;
    const MwdTable* gamma = systemTable(1);
    QSignalSpy saved(MwdDatabase::instance(), &MwdDatabase::rowsSaved);
    f.session.stopSources();
    for (int i = 0; i < 100; ++i)
        f.session.storeDecodedValues(batch({{"GR_CPS", double(i)}}));
    f.session.logToolFace(QStringLiteral("GHS"), uint32_t(f.run), 1, 1);
    QCOMPARE(saved.count(), 0);
    QCOMPARE(gamma->unsavedCount(), 100);
    QVERIFY(!f.session.saveRetries().waiting());
    QVERIFY(MwdTables::instance()->saveUnsaved());
    QVERIFY(MwdDatabase::instance()->changeLog().savePending());
    QCOMPARE(storedRows(), 100);
    QCOMPARE(testsupport::sqlValue("SELECT COUNT(*) FROM varlog WHERE name='GHS'").toInt(), 1);
}

VELMORA_TEST_MAIN(SessionRowsTest)
#include "tst_session_rows.moc"
