/*
 * Checks the track store reached through MwdDatabase. It covers the track list and its columns,
 * how damaged track rows are read, and how logging rows in table nv and survey stations in table
 * mwd are encoded, saved, read back and removed. Every test starts from one or more fresh
 * TempProjects and checks results both through the API and with SQL: sqlValue and sqlExec work on
 * the open connection, while committedValue queries the file by its path. Several tests force a
 * failure, such as a foreign key, a full disk, a held transaction, a renamed table or a trigger.
 * They check that the failed batch writes nothing, leaves ids and Modified flags as they were, and
 * succeeds once the cause is gone.
 */
#include "project/MwdDatabase.h"
#include "project/MwdDatabaseTrack.h"
#include "project/MwdTables.h"
#include "project/MwdWell.h"
#include "project/NvData.h"
#include "tests/support/CriticalLog.h"
#include "tests/support/ProjectFixture.h"
#include "tests/support/TestMain.h"

#include <QJsonDocument>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QtTest>

using testsupport::committedValue;
using testsupport::CriticalLog;
using testsupport::FullDisk;
using testsupport::sqlExec;
using testsupport::sqlValue;
using testsupport::TempProject;

namespace {

MwdDatabaseTrack* tracks()
{
    return MwdDatabase::instance()->track();
}

MwdTrackHeader gammaHeader()
{
    // Relies on Gamma being the second of MwdTables' headers; the tests use its trackId and its
    // five columns.
    const QList<MwdTrackHeader> headers = MwdTables::instance()->headers();
    return headers.at(1);
}

MwdRecord row(double time, double md)
{
    // Only time (value 0) and md (value 1) are set; every other value keeps MwdRecord's default.
    MwdRecord record;
    record.values[0] = time;
    record.values[1] = md;
    return record;
}

// One station of the first survey track with every value 10 + its id, saved.
SurveyStation savedStation(int trackId)
{
    QList<SurveyStation> stations(1);
    // Value id n holds 10 + n, so the per-file test can spot columns by value: Bt reads 15, Dip 16
    // and DLS 39, which are ids 5, 6 and 29.
    for (int id = 0; id < SurveyStation::ValueCount; ++id)
        stations[0].values[size_t(id)] = 10 + id;
    // Returns a default station if the save fails, so callers check id > 0. On success, the id
    // saveStations wrote into the list is returned.
    return tracks()->saveStations(trackId, stations) ? stations[0] : SurveyStation{};
}

int firstSurveyTrack()
{
    return MwdSurveys::instance()->list().first().trackId;
}

} // namespace

// The track list and the stored forms of logging rows (nv) and survey stations (mwd).
class TestProjectTracks : public QObject {
    Q_OBJECT
private slots:
    void trackListOrderAndColumns()
    {
        TempProject project;
        const QList<MwdTrackHeader> list = tracks()->tracks();
        // A new project holds five tracks ordered by kind and then by number. Joining
        // kind:number:name checks order and fields in one compare.
        QCOMPARE(list.size(), 5);
        QStringList names;
        for (const MwdTrackHeader& header : list)
            names << QStringLiteral("%1:%2:%3").arg(header.kind).arg(header.number).arg(header.name);
        QCOMPARE(names, (QStringList{"0:0:Plan", "0:1:Decoded", "0:2:Report", "1:0:Surface", "1:1:Gamma"}));
        const MwdTrackHeader& gamma = list.at(4);
        QCOMPARE(gamma.columns.size(), 5);
        QCOMPARE(gamma.columns.at(3).name, QStringLiteral("GR_CPS"));
        // Each column carries the trackId of the track it belongs to.
        QCOMPARE(gamma.columns.at(4).track, gamma.trackId);
    }

    void trackColsIsIndentedJson()
    {
        TempProject project;
        const MwdTrackHeader gamma = gammaHeader();
        const QByteArray stored =
            sqlValue(QStringLiteral("SELECT trackCols FROM track WHERE trackId=%1").arg(gamma.trackId)).toByteArray();
        const QJsonDocument parsed = QJsonDocument::fromJson(stored);
        QVERIFY(parsed.isArray());
        QCOMPARE(parsed.array().size(), gamma.columns.size());
        // trackCols is stored as a blob that matches byte for byte the indented JSON of its own
        // parse; startsWith pins the four-space indent and color as the first key.
        QCOMPARE(stored, parsed.toJson(QJsonDocument::Indented));
        QVERIFY(stored.startsWith("[\n    {\n        \"color\": 0,"));
        QCOMPARE(sqlValue(QStringLiteral("SELECT typeof(trackCols) FROM track WHERE trackId=%1").arg(gamma.trackId)).toString(),
                 QStringLiteral("blob"));
    }

    void damagedTrackRows_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("cols");
        QTest::addColumn<int>("sort");
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("sortColumn");
        // Logging tracks get 3 columns plus whatever the JSON array lists: NULL, text or an object
        // give 3, and two listed names give 5. The sort survives only below the column count, so 7
        // against 5 becomes -1. A survey track has no columns, so even sort 0 becomes -1.
        QTest::newRow("logging, NULL") << 1 << QStringLiteral("NULL") << 1 << 3 << 1;
        QTest::newRow("logging, text") << 1 << QStringLiteral("'hello'") << -1 << 3 << -1;
        QTest::newRow("logging, object") << 1 << QStringLiteral("'{\"name\":\"A\"}'") << 2 << 3 << 2;
        QTest::newRow("survey, NULL") << 0 << QStringLiteral("NULL") << 0 << 0 << -1;
        QTest::newRow("sort beyond columns") << 1 << QStringLiteral("'[{\"name\":\"A\"},{\"name\":\"B\"}]'") << 7 << 5 << -1;
    }
    void damagedTrackRows()
    {
        QFETCH(int, kind);
        QFETCH(QString, cols);
        QFETCH(int, sort);
        QFETCH(int, columns);
        QFETCH(int, sortColumn);
        TempProject project;
        // trackLev0 takes the kind, trackLev1 the number 50, and wlId the open well's id. cols is
        // pasted in as SQL text, so NULL and quoted literals arrive as written.
        QVERIFY(sqlExec(QStringLiteral("INSERT INTO track (wlId, trackLev0, trackLev1, trackSort, trackName, trackCols) "
                                       "VALUES (%1, %2, 50, %3, 'odd', %4)")
                            .arg(MwdWell::instance()->id())
                            .arg(kind)
                            .arg(sort)
                            .arg(cols)));
        // Called so the next tracks() reads the table again and includes the row inserted with
        // plain SQL.
        tracks()->invalidate();
        const QList<MwdTrackHeader> list = tracks()->tracks();
        const auto odd = std::find_if(list.begin(), list.end(), [](const MwdTrackHeader& h) { return h.name == "odd"; });
        QVERIFY(odd != list.end());
        QCOMPARE(odd->columns.size(), columns);
        QCOMPARE(odd->sortColumn, sortColumn);
    }

    void nvDataOfEveryLength()
    {
        TempProject project;
        const MwdTrackHeader gamma = gammaHeader();
        MwdRecord ten;
        for (int i = 0; i < 10; ++i)
            ten.values[size_t(i)] = i;
        MwdRecord sixty;
        for (int i = 0; i < MwdRecord::MaxValues; ++i)
            sixty.values[size_t(i)] = 100 + i;
        // Values are 8 bytes each, as the 40-byte row of five columns below shows. The four blobs
        // are: 10 values; 3 values; 3 values cut to 20 bytes, which keeps values 0 and 1 whole and
        // splits value 2; and 55 values followed by 40 extra bytes.
        const QList<QByteArray> blobs{encodeNvData(ten, 10), encodeNvData(row(7, 8), 3),
                                      encodeNvData(row(1, 2), 3).left(20), encodeNvData(sixty, 55) + QByteArray(40, '\x01')};
        for (const QByteArray& blob : blobs) {
            QSqlQuery insert;
            insert.prepare("INSERT INTO nv (trackId, nvData) VALUES (?, ?)");
            insert.addBindValue(gamma.trackId);
            insert.addBindValue(blob);
            QVERIFY(insert.exec());
        }
        const QList<MwdRecord> records = tracks()->readRecords(gamma.trackId);
        QCOMPARE(records.size(), 4);
        QCOMPARE(records[0].values[9], 9.0);
        QCOMPARE(records[1].values[2], MwdNullValue);
        QCOMPARE(records[1].values[1], 8.0);
        QCOMPARE(records[1].values[3], MwdNullValue); // nothing left over from the longer row before
        QCOMPARE(records[2].values[1], 2.0);
        // Value 2 was cut partway at byte 20, so it reads as absent rather than as a partial
        // number.
        QCOMPARE(records[2].values[2], MwdNullValue);
        QCOMPARE(records[3].values[54], 154.0);
        // No brId was inserted, so its NULL reads as -1.
        QCOMPARE(records[3].brId, -1);
    }

    void flagsAndRunOfSavedRows()
    {
        TempProject project;
        const MwdTrackHeader gamma = gammaHeader();
        const int run = MwdBitruns::instance()->current()->id();
        QList<MwdRecord> records{row(10, 100)};
        // Only the low 24 bits of flags are kept: 0x80000001 is stored as 1, and the record's own
        // flags are rewritten to match.
        records[0].flags = 0x80000001;
        QVERIFY(tracks()->saveRecords(gamma, records));
        QVERIFY(records[0].id > 0);
        QCOMPARE(records[0].flags, 1u);
        // The file takes the current run as brId, while the record itself keeps -1.
        QCOMPARE(records[0].brId, -1);
        const QString where = QStringLiteral(" FROM nv WHERE nvId=%1").arg(records[0].id);
        QCOMPARE(sqlValue("SELECT brId" + where).toInt(), run);
        QCOMPARE(sqlValue("SELECT nvOpt" + where).toLongLong(), 1);
        // 5 * 8 bytes: one value per column of Gamma, even though only two are set.
        QCOMPARE(sqlValue("SELECT length(nvData)" + where).toInt(), 5 * 8);

        records[0].flags = 0x80FFFFFF;
        records[0].values[1] = 101;
        records[0].comment = QStringLiteral("edited");
        // The record now has an id, so this save updates the same nvId: 0x80FFFFFF is stored as
        // 0xFFFFFF.
        QVERIFY(tracks()->saveRecords(gamma, records));
        QCOMPARE(records[0].flags, 0xFFFFFFu);
        QCOMPARE(sqlValue("SELECT nvOpt" + where).toLongLong(), 0xFFFFFF);
        QCOMPARE(sqlValue("SELECT nvCmt" + where).toString(), QStringLiteral("edited"));

        // Masking applies on reading too: 0xFF000002 set from outside reads back as 2.
        QVERIFY(sqlExec("UPDATE nv SET nvOpt=" + QString::number(0xFF000002LL)));
        QCOMPARE(tracks()->readRecords(gamma.trackId).at(0).flags, 2u);
    }

    void neighbouringRowsKeepTheirOwnValues()
    {
        TempProject project;
        const int run = MwdBitruns::instance()->current()->id();
        QList<MwdRecord> records(6);
        // The list mixes a null and an empty comment, repeats and unicode, and next to each other
        // they show that no bound value leaks between rows. Null is stored as NULL and empty as
        // empty text.
        const QStringList comments{"a", QString(), "", "a", "b", QString::fromUtf8("Mei\u00dfel \u00bd\u00b0")};
        const QList<uint> flags{1, 1, 0, 0x80000001, 2, 3};
        for (int i = 0; i < records.size(); ++i) {
            records[i].values[0] = i;
            records[i].comment = comments[i];
            records[i].flags = flags[i];
        }
        // Only row 2 names the run, yet every row is stored with it.
        records[2].brId = run;
        QVERIFY(tracks()->saveRecords(gammaHeader(), records));
        QSqlQuery query("SELECT nvCmt IS NULL, nvCmt, nvOpt, brId FROM nv ORDER BY nvId");
        for (int i = 0; i < records.size(); ++i) {
            QVERIFY(query.next());
            QCOMPARE(query.value(0).toBool(), comments[i].isNull());
            QCOMPARE(query.value(1).toString(), comments[i]);
            QCOMPARE(query.value(2).toUInt(), flags[i] & 0xFFFFFFu);
            QCOMPARE(query.value(3).toInt(), run);
        }
        records[0].comment = QString();
        records[1].comment = QStringLiteral("now set");
        // Row 0 goes from "a" to NULL and row 1 from NULL to text, so each update must bind NULL
        // and text correctly.
        records[0].flags |= MwdRecord::Modified;
        records[1].flags |= MwdRecord::Modified;
        QVERIFY(tracks()->saveRecords(gammaHeader(), records));
        QVERIFY(sqlValue(QStringLiteral("SELECT nvCmt FROM nv WHERE nvId=%1").arg(records[0].id)).isNull());
        QCOMPARE(sqlValue(QStringLiteral("SELECT nvCmt FROM nv WHERE nvId=%1").arg(records[1].id)).toString(),
                 QStringLiteral("now set"));
    }

    void rowWithoutRunIsStoredWithoutRun()
    {
        TempProject project; // a new well has no current run
        QList<MwdRecord> records{row(1, 2)};
        QVERIFY(tracks()->saveRecords(gammaHeader(), records));
        QVERIFY(records[0].id > 0);
        // With no current run and none on the record, brId is stored as NULL and read back as -1.
        QVERIFY(sqlValue("SELECT brId FROM nv").isNull());
        QCOMPARE(tracks()->readRecords(gammaHeader().trackId).at(0).brId, -1);
    }

    // One refused row leaves the whole batch unsaved; the next save writes it once.
    void failedRowLeavesTheBatchUnsaved()
    {
        TempProject project;
        const MwdTrackHeader gamma = gammaHeader();
        QList<MwdRecord> records{row(1, 10), row(2, 20)};
        records[1].brId = 12345; // names no run: refused by the file
        QSignalSpy failures(MwdDatabase::instance(), &MwdDatabase::saveFailed);
        // ignoreMessage also requires the message: the test fails if no such critical message is
        // logged.
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("FOREIGN KEY"));
        QVERIFY(!tracks()->saveRecords(gamma, records));
        QCOMPARE(failures.size(), 1);
        // Row 0 would have been accepted on its own, but the batch is undone as a whole and
        // neither row keeps an id.
        QCOMPARE(records[0].id, -1);
        QCOMPARE(records[1].id, -1);
        QCOMPARE(committedValue(project.filePath(), "SELECT count(*) FROM nv").toInt(), 0);
        records[1].brId = -1;
        QVERIFY(tracks()->saveRecords(gamma, records));
        // Ids follow batch order, so row 1's id is larger than row 0's.
        QVERIFY(records[1].id > records[0].id);
        QCOMPARE(committedValue(project.filePath(), "SELECT count(*) FROM nv").toInt(), 2);
    }

    // A full disk (the file may not grow) in the middle of a batch: nothing of it is
    // stored, new rows stay new, changed rows stay changed, the failure is announced,
    // and once there is room again every row is stored exactly once.
    void fullDiskBatchIsAllOrNothing()
    {
        TempProject project;
        const MwdTrackHeader gamma = gammaHeader();
        QList<MwdRecord> records{row(1, 10)};
        // Row 0 is stored first, so the batch below mixes one changed row with 2999 new ones.
        QVERIFY(tracks()->saveRecords(gamma, records));
        records[0].values[1] = 11;
        records[0].flags |= MwdRecord::Modified;
        // The 40-character comments add bulk so that the batch cannot fit while the file may not
        // grow.
        for (int i = 2; i <= 3000; ++i) {
            records.append(row(i, i * 10));
            records.back().comment = QString(40, QChar('c'));
        }
        QSignalSpy failures(MwdDatabase::instance(), &MwdDatabase::saveFailed);
        {
            // FullDisk holds only inside this block, so the retry below runs with room again.
            FullDisk full;
            QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("full"));
            QVERIFY(!tracks()->saveRecords(gamma, records));
        }
        QCOMPARE(failures.size(), 1);
        QVERIFY(failures.at(0).at(0).toString().contains("full"));
        // New rows keep id -1 and row 0 keeps Modified, so the retry knows to insert them and
        // update it.
        QVERIFY(std::all_of(records.begin() + 1, records.end(), [](const MwdRecord& r) { return r.id == -1; }));
        QVERIFY(records[0].flags & MwdRecord::Modified);
        QCOMPARE(committedValue(project.filePath(), "SELECT count(*) FROM nv").toInt(), 1);
        // The update of row 0 was undone with the rest, so md still reads 10.
        QCOMPARE(tracks()->readRecords(gamma.trackId).at(0).values[1], 10.0);

        QVERIFY(tracks()->saveRecords(gamma, records));
        QCOMPARE(committedValue(project.filePath(), "SELECT count(*) FROM nv").toInt(), 3000);
        // Each row has its own time and md, so 3000 distinct nvData values show that no row was
        // stored twice or left out.
        QCOMPARE(committedValue(project.filePath(), "SELECT count(DISTINCT nvData) FROM nv").toInt(), 3000);
        QCOMPARE(tracks()->readRecords(gamma.trackId).at(0).values[1], 11.0);
        QVERIFY(!(records[0].flags & MwdRecord::Modified));
        QVERIFY(tracks()->saveRecords(gamma, records)); // nothing left to write twice
        QCOMPARE(committedValue(project.filePath(), "SELECT count(*) FROM nv").toInt(), 3000);
    }

    void fullDiskStationBatchIsAllOrNothing()
    {
        TempProject project;
        const int trackId = firstSurveyTrack();
        QList<SurveyStation> stations(1);
        QVERIFY(tracks()->saveStations(trackId, stations));
        stations[0].comment = QStringLiteral("changed");
        stations[0].flags |= SurveyFlag::Modified;
        for (int i = 1; i < 1500; ++i) {
            SurveyStation& station = stations.emplace_back();
            station.values[SurveyParam::MD] = i;
            station.comment = QString(40, QChar('s'));
        }
        QSignalSpy failures(MwdDatabase::instance(), &MwdDatabase::saveFailed);
        {
            FullDisk full;
            QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("full"));
            QVERIFY(!tracks()->saveStations(trackId, stations));
        }
        QCOMPARE(failures.size(), 1);
        QVERIFY(std::all_of(stations.begin() + 1, stations.end(), [](const SurveyStation& s) { return s.id == -1; }));
        QVERIFY(stations[0].flags & SurveyFlag::Modified);
        QCOMPARE(committedValue(project.filePath(), "SELECT count(*) FROM mwd").toInt(), 1);
        // The first station's comment change was undone with the inserts, so the comment is still
        // NULL.
        QVERIFY(committedValue(project.filePath(), "SELECT mwdCmt FROM mwd").isNull());

        QVERIFY(tracks()->saveStations(trackId, stations));
        QCOMPARE(committedValue(project.filePath(), "SELECT count(*) FROM mwd").toInt(), 1500);
        QCOMPARE(committedValue(project.filePath(), "SELECT count(DISTINCT mwdMD) FROM mwd").toInt(), 1500);
        // ORDER BY mwdId takes the first station, whose changed comment is now stored.
        QCOMPARE(committedValue(project.filePath(), "SELECT mwdCmt FROM mwd ORDER BY mwdId").toString(), QStringLiteral("changed"));
    }

    // A transaction left open on the connection refuses the save, and says why;
    // once it is gone the rows are stored once.
    void saveAfterHeldTransaction()
    {
        TempProject project;
        const MwdTrackHeader gamma = gammaHeader();
        QList<MwdRecord> records{row(1, 10), row(2, 20)};
        // BEGIN through sqlExec leaves a transaction open before the store starts its own.
        QVERIFY(sqlExec("BEGIN"));
        QSignalSpy failures(MwdDatabase::instance(), &MwdDatabase::saveFailed);
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("transaction"));
        QVERIFY(!tracks()->saveRecords(gamma, records));
        QCOMPARE(failures.size(), 1);
        QVERIFY(failures.at(0).at(0).toString().contains("transaction"));
        // The save is refused before writing, so the id stays -1 and ROLLBACK leaves nothing
        // behind.
        QCOMPARE(records[0].id, -1);
        QVERIFY(sqlExec("ROLLBACK"));
        QVERIFY(tracks()->saveRecords(gamma, records));
        QCOMPARE(committedValue(project.filePath(), "SELECT count(*) FROM nv").toInt(), 2);
    }

    void failedPrepareLeavesNoTransactionOpen()
    {
        TempProject project;
        const MwdTrackHeader gamma = gammaHeader();
        // With nv renamed, the save fails at "no such table". The retry after renaming back would
        // fail if that attempt had left a transaction open.
        QVERIFY(sqlExec("ALTER TABLE nv RENAME TO nv_away"));
        QList<MwdRecord> records{row(1, 10)};
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("no such table"));
        QVERIFY(!tracks()->saveRecords(gamma, records));
        QVERIFY(sqlExec("ALTER TABLE nv_away RENAME TO nv"));
        QVERIFY(tracks()->saveRecords(gamma, records));
        QCOMPARE(committedValue(project.filePath(), "SELECT count(*) FROM nv").toInt(), 1);
    }

    void failedCommitKeepsRowsNew()
    {
        TempProject project;
        const MwdTrackHeader gamma = gammaHeader();
        QVERIFY(sqlExec("PRAGMA defer_foreign_keys=ON")); // the bad run is found only at commit
        QList<MwdRecord> records{row(1, 10)};
        records[0].brId = 999;
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("FOREIGN KEY"));
        QVERIFY(!tracks()->saveRecords(gamma, records));
        // With checks deferred, the insert succeeds and only the commit fails. The id is still -1,
        // so an id is kept only after the commit succeeds.
        QCOMPARE(records[0].id, -1);
        records[0].brId = -1;
        QVERIFY(tracks()->saveRecords(gamma, records));
        QCOMPARE(committedValue(project.filePath(), "SELECT count(*) FROM nv").toInt(), 1);
    }

    void removeRecordsReportsRefusal()
    {
        TempProject project;
        const MwdTrackHeader gamma = gammaHeader();
        QList<MwdRecord> records{row(1, 10), row(2, 20), row(3, 30)};
        QVERIFY(tracks()->saveRecords(gamma, records));
        // The trigger aborts the delete of the middle row with "kept".
        QVERIFY(sqlExec(QStringLiteral("CREATE TRIGGER keep BEFORE DELETE ON nv WHEN old.nvId=%1 BEGIN SELECT RAISE(ABORT, 'kept'); END")
                            .arg(records[1].id)));
        const std::vector<int32_t> ids{records[0].id, records[1].id, records[2].id};
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("kept"));
        QVERIFY(!tracks()->removeRecords(ids));
        // All three rows remain, so the delete of row 0 was undone along with the refused one.
        QCOMPARE(sqlValue("SELECT count(*) FROM nv").toInt(), 3);
        // A span of only the first id avoids the guarded row and succeeds.
        QVERIFY(tracks()->removeRecords(std::span(ids).first(1)));
        QCOMPARE(committedValue(project.filePath(), "SELECT count(*) FROM nv").toInt(), 2);
    }

    void stationsRoundTrip()
    {
        TempProject project;
        const int trackId = firstSurveyTrack();
        const int run = MwdBitruns::instance()->current()->id();
        QList<SurveyStation> stations(1);
        SurveyStation& station = stations[0];
        for (int id = 0; id < SurveyStation::ValueCount; ++id)
            station.values[size_t(id)] = 10 + id;
        station.flags = SurveyFlag::Valid | SurveyFlag::Decoded | 0x200 | SurveyFlag::InTrajectory | SurveyFlag::DipOutOfRange;
        station.brId = run;
        station.time = QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7));
        station.comment = QStringLiteral("first");
        QVERIFY(tracks()->saveStations(trackId, stations));
        QVERIFY(station.id > 0);
        QVERIFY(!(station.flags & SurveyFlag::Modified));
        // The expected stored value is fixed at 0x221 rather than the flags as set, and the read
        // below must return the same value.
        QCOMPARE(sqlValue("SELECT mwdFlags FROM mwd").toInt(), 0x221);
        // The text form Qt's SQLite driver writes for a date and time.
        QCOMPARE(sqlValue("SELECT typeof(mwdTime) || ' ' || mwdTime FROM mwd").toString(),
                 QStringLiteral("text 2026-03-04T05:06:07.000"));

        const QList<SurveyStation> read = tracks()->readStations(trackId);
        QCOMPARE(read.size(), 1);
        QCOMPARE(read[0].id, station.id);
        QCOMPARE(read[0].brId, run);
        QCOMPARE(read[0].flags, 0x221u);
        QCOMPARE(read[0].time, station.time);
        QCOMPARE(read[0].comment, station.comment);
        // These value ids have no column in mwd and read back as MwdNullValue; every other id
        // returns 10 + id.
        const QList<int> notStored{7, 8, 9, 12, 19, 20, 21, 22, 23, 24};
        for (int id = 0; id < SurveyStation::ValueCount; ++id)
            QCOMPARE(read[0].values[size_t(id)], notStored.contains(id) ? MwdNullValue : 10.0 + id);
    }

    void onlyModifiedStationsAreWritten()
    {
        TempProject project;
        const int trackId = firstSurveyTrack();
        QList<SurveyStation> stations(2);
        QVERIFY(tracks()->saveStations(trackId, stations));
        // Both rows get an outside comment; after the next save, only station 1, the one marked
        // Modified, is rewritten.
        QVERIFY(sqlExec("UPDATE mwd SET mwdCmt='outside'"));
        stations[1].comment = QStringLiteral("mine");
        stations[1].flags |= SurveyFlag::Modified;
        QVERIFY(tracks()->saveStations(trackId, stations));
        QSqlQuery query("SELECT mwdCmt FROM mwd ORDER BY mwdId");
        QVERIFY(query.next());
        QCOMPARE(query.value(0).toString(), QStringLiteral("outside"));
        QVERIFY(query.next());
        QCOMPARE(query.value(0).toString(), QStringLiteral("mine"));
    }

    void emptyStationColumnIsAbsent()
    {
        TempProject project;
        const int trackId = firstSurveyTrack();
        QList<SurveyStation> stations(1);
        // Inc set to 0 shows that zero is stored as a value, distinct from an absent one.
        stations[0].values[SurveyParam::Inc] = 0;
        QVERIFY(tracks()->saveStations(trackId, stations));
        // NULL in a value column reads as MwdNullValue, NULL brId reads as -1, and an unset time
        // stays invalid.
        QVERIFY(sqlExec("UPDATE mwd SET mwdMD=NULL, mwdGx=NULL, brId=NULL"));
        const SurveyStation read = tracks()->readStations(trackId).at(0);
        QCOMPARE(read.values[SurveyParam::MD], MwdNullValue);
        QCOMPARE(read.values[SurveyParam::Gx], MwdNullValue);
        QCOMPARE(read.values[SurveyParam::Inc], 0.0);
        QCOMPARE(read.brId, -1);
        QVERIFY(!read.time.isValid());
    }

    void removeStations()
    {
        TempProject project;
        const int trackId = firstSurveyTrack();
        QList<SurveyStation> stations(3);
        QVERIFY(tracks()->saveStations(trackId, stations));
        // Only stations 0 and 2 are removed; the middle one must remain.
        QVERIFY(tracks()->removeStations({stations[0].id, stations[2].id}));
        const QList<SurveyStation> left = tracks()->readStations(trackId);
        QCOMPARE(left.size(), 1);
        QCOMPARE(left[0].id, stations[1].id);
    }

    // Each file's table mwd is mapped by its own columns, whatever file was read before.
    void surveyColumnsAreMappedPerFile()
    {
        // CriticalLog collects critical messages so the missing-column warning can be counted per
        // opening.
        CriticalLog log;
        TempProject damaged(QStringLiteral("damaged.db"));
        const int damagedTrack = firstSurveyTrack();
        // Dropping mwdBt and reopening the file makes the store map mwd again: Bt reads as absent,
        // while Dip (16) still lands in its own column.
        QVERIFY(sqlExec("ALTER TABLE mwd DROP COLUMN mwdBt"));
        QVERIFY(MwdDatabase::instance()->open(damaged.filePath()));
        const SurveyStation inDamaged = savedStation(damagedTrack);
        QVERIFY(inDamaged.id > 0);
        QCOMPARE(tracks()->readStations(damagedTrack).at(0).values[SurveyParam::Dip], 16.0);
        QCOMPARE(tracks()->readStations(damagedTrack).at(0).values[SurveyParam::Bt], MwdNullValue);
        QCOMPARE(log.take(), QStringList{"field not found: mwdBt"});   // once for the file

        // A second TempProject switches the open file, so sqlValue now queries the intact file
        // with every column present.
        TempProject intact(QStringLiteral("intact.db"));
        const int intactTrack = firstSurveyTrack();
        const SurveyStation inIntact = savedStation(intactTrack);
        QCOMPARE(sqlValue("SELECT mwdBt FROM mwd").toDouble(), 15.0);
        QCOMPARE(sqlValue("SELECT mwdDip FROM mwd").toDouble(), 16.0);
        QCOMPARE(sqlValue("SELECT mwdDLS FROM mwd").toDouble(), 39.0);
        // Reopening intact must not reuse the damaged mapping: Bt stays 15, the edited Dip is
        // written as 66, and nothing is logged.
        QVERIFY(MwdDatabase::instance()->open(intact.filePath()));
        QList<SurveyStation> read = tracks()->readStations(intactTrack);
        QCOMPARE(read.at(0).values[SurveyParam::Bt], 15.0);
        QCOMPARE(read.at(0).values[SurveyParam::Dip], 16.0);
        read[0].values[SurveyParam::Dip] = 66.0;
        read[0].flags |= SurveyFlag::Modified;
        QVERIFY(tracks()->saveStations(intactTrack, read));
        QCOMPARE(sqlValue("SELECT mwdBt FROM mwd").toDouble(), 15.0);
        QCOMPARE(sqlValue("SELECT mwdDip FROM mwd").toDouble(), 66.0);
        QVERIFY(log.take().isEmpty());

        // Opening damaged again logs the warning once more, since the mapping is rebuilt for each
        // file opened.
        QVERIFY(MwdDatabase::instance()->open(damaged.filePath()));
        QCOMPARE(tracks()->readStations(damagedTrack).at(0).values[SurveyParam::Dip], 16.0);
        QCOMPARE(log.take(), QStringList{"field not found: mwdBt"});
        // Both reads of the intact station carry the id the save gave it.
        QCOMPARE(inIntact.id, read.at(0).id);
    }

    void trackRows()
    {
        TempProject project;
        MwdTrackHeader header;
        header.name = QStringLiteral("Resistivity");
        header.kind = MwdTrackHeader::Logging;
        header.number = 7;
        // One listed column gives 3 + 1 = 4 columns, so 3 is the last valid sort column and
        // setSortColumn accepts it.
        header.setColumns({MwdParam(QStringLiteral("RES"))});
        const int id = tracks()->insertTrack(header);
        QVERIFY(id > 0);
        // The new track comes last in the list, which the checks below rely on.
        QCOMPARE(tracks()->tracks().size(), 6);
        header.trackId = id;
        header.name = QStringLiteral("Renamed");
        QVERIFY(header.setSortColumn(3));
        QVERIFY(tracks()->updateTrack(header));
        QCOMPARE(tracks()->tracks().last().name, QStringLiteral("Renamed"));
        QCOMPARE(tracks()->tracks().last().sortColumn, 3);
        QVERIFY(tracks()->renameTrack({id, 7, QStringLiteral("Again")}));
        QCOMPARE(tracks()->tracks().last().name, QStringLiteral("Again"));
        QList<MwdRecord> records{row(1, 1)};
        QVERIFY(tracks()->saveRecords(tracks()->tracks().last(), records));
        // Removing the track also removes its nv rows, as the count of 0 shows.
        QVERIFY(tracks()->removeTrack(id));
        QCOMPARE(tracks()->tracks().size(), 5);
        QCOMPARE(sqlValue("SELECT count(*) FROM nv").toInt(), 0);
    }
};

VELMORA_TEST_MAIN(TestProjectTracks)
#include "tst_project_tracks.moc"
