#include "project/MwdDatabase.h"
#include "project/MwdSurveys.h"
#include "project/MwdTable.h"
#include "project/MwdTables.h"
#include "project/MwdWell.h"
#include "project/MwdWellConfig.h"
#include "project/ProjectFileCheck.h"
#include "project/ProjectFileCopy.h"
#include "project/LogReplay.h"
#include "tests/support/ProjectFixture.h"
#include "tests/support/SmallFilesystem.h"
#include "tests/support/TestMain.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QUuid>
#include <QtTest>

#include <sqlite3.h>

#include <cstring>

using testsupport::committedValue;
using testsupport::fileBytes;
using testsupport::sqlExec;
using testsupport::sqlValue;
using testsupport::SqliteShell;
using testsupport::TempProject;
using testsupport::writeFileBytes;

namespace {

MwdDatabase* db()
{
    return MwdDatabase::instance();
}

// Every table and index a project file holds, SQLite's own list of tables aside.
const QStringList kBtrees{"wl",  "trg",     "track", "br",   "config", "nv", "nvTrackId", "mwd", "varlog",
                          "circ", "sqlite_autoindex_circ_1", "sqlite_sequence"};

constexpr int kLoggingRows = 5000;

// A closed project of a well whose every table and index spans pages of its own:
// 5,000 logging rows, 120 survey stations, and runs, targets, settings, tracks, change
// log and hours enough for more than one page each. The logging table's id.
int makeWellWithEveryTable(const QString& file)
{
    // Opened once made, it has what opening adds (the table of hours).
    if (!db()->create(file) || (db()->close(), !db()->open(file)))
        return -1;
    const int table = TempProject::addLoggingTable(QStringLiteral("Gamma"), 1, {QStringLiteral("GR")});
    int decoded = -1;
    for (const MwdSurveys::Entry& entry : MwdSurveys::instance()->list()) {
        if (entry.number == MwdSurveys::Decoded)
            decoded = entry.trackId;
    }
    const QString numbers = QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<%1) ");
    const bool filled = table != -1 && decoded != -1
        && sqlExec(numbers.arg(kLoggingRows)
                   + QStringLiteral("INSERT INTO nv(trackId,nvData) SELECT %1, zeroblob(32) FROM n").arg(table))
        && sqlExec(numbers.arg(120)
                   + QStringLiteral("INSERT INTO mwd(trackId,mwdMD,mwdInc) SELECT %1, 30.0*i, 1.0 FROM n").arg(decoded))
        && sqlExec(numbers.arg(100)
                   + "INSERT INTO br(wlId,brNo,dpSerial) SELECT wlId, i+1, hex(randomblob(60)) FROM n, wl")
        && sqlExec(numbers.arg(100) + "INSERT INTO trg(wlId,trgName) SELECT wlId, hex(randomblob(60)) FROM n, wl")
        && sqlExec(numbers.arg(200)
                   + "INSERT INTO config(wlId,cfgKey,cfgValue) SELECT wlId, 'key'||i, hex(randomblob(40)) FROM n, wl")
        && sqlExec(numbers.arg(60)
                   + "INSERT INTO track(wlId,trackLev0,trackLev1,trackName) SELECT wlId, 0, 100+i, hex(randomblob(60)) "
                     "FROM n, wl")
        && sqlExec(numbers.arg(400)
                   + "INSERT INTO varlog(dt,brId,name,newValue,oldValue) SELECT datetime('now'), 1, 'NMAG', i, i FROM n")
        && sqlExec(numbers.arg(400)
                   + "INSERT INTO circ(brId,day,hours) SELECT (SELECT min(brId) FROM br), date('2026-01-01', '+'||i||' "
                     "days'), 1.0 FROM n")
        && sqlExec("UPDATE wl SET wlName='" + QString(300, u'w') + "'");
    db()->close();
    return filled ? table : -1;
}

// The pages of one table or index of a closed file, its root first, then its leaves; dbstat
// names them. Empty when this SQLite has no dbstat.
struct Pages {
    int root = 0;
    QList<int> leaves;
};

Pages pagesOf(const QString& file, const QString& btree)
{
    const QString name = QUuid::createUuid().toString();
    Pages pages;
    {
        QSqlDatabase reader = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        reader.setDatabaseName(file);
        reader.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        QSqlQuery query(reader);
        if (reader.open() && query.prepare(QStringLiteral("SELECT rootpage FROM sqlite_schema WHERE name=?"))) {
            query.addBindValue(btree);
            if (query.exec() && query.next())
                pages.root = query.value(0).toInt();
        }
        if (query.prepare(QStringLiteral("SELECT pageno FROM dbstat WHERE name=? AND pagetype='leaf' ORDER BY pageno"))) {
            query.addBindValue(btree);
            query.exec();
            while (query.next())
                pages.leaves << query.value(0).toInt();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return pages;
}

QStringList btreesOf(const QString& file)
{
    const QString name = QUuid::createUuid().toString();
    QStringList btrees;
    {
        QSqlDatabase reader = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        reader.setDatabaseName(file);
        QSqlQuery query(reader);
        if (reader.open() && query.exec(QStringLiteral("SELECT name FROM sqlite_schema WHERE rootpage>0"))) {
            while (query.next())
                btrees << query.value(0).toString();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return btrees;
}

int pageSizeOf(const QString& file)
{
    return committedValue(file, QStringLiteral("PRAGMA page_size")).toInt();
}

// A page header changed or a page zeroed, as a bad sector or a stray write leaves it.
enum class PageDamage { HeaderChanged, Zeroed };

bool damagePage(const QString& file, int page, PageDamage damage)
{
    const int pageSize = pageSizeOf(file);
    QFile bytes(file);
    if (pageSize <= 0 || page < 2 || !bytes.open(QIODevice::ReadWrite))
        return false;
    const qint64 start = qint64(page - 1) * pageSize;
    if (damage == PageDamage::Zeroed)
        return bytes.seek(start) && bytes.write(QByteArray(pageSize, '\0')) == pageSize;
    // The page's count of cells, far past what a page holds.
    return bytes.seek(start + 3) && bytes.write(QByteArray("\xff\xf0", 2)) == 2;
}

int rowsOf(const QString& file, int trackId)
{
    return committedValue(file, QStringLiteral("SELECT count(*) FROM nv WHERE trackId=%1").arg(trackId)).toInt();
}

bool hasNothingBeside(const QString& file)
{
    for (const char* beside : {"-wal", "-shm", "-journal"}) {
        if (QFile::exists(file + QLatin1String(beside)))
            return false;
    }
    return true;
}

// How the log beside a file is damaged after a program that wrote into it was killed.
enum class LogDamage {
    None,
    TornTail,
    HeaderChanged,
    SaltChanged,
    Zeroed,
    CutToHeader,
    MiddleFrameChanged,
    CutInHalf,
    Emptied, // to no byte, as a copy tool or another program can leave it
};

constexpr int kCommitsInLog = 100;
constexpr qint64 kLogHeaderBytes = 32;

QByteArray damagedLog(QByteArray log, LogDamage damage, int pageSize)
{
    const qint64 frameBytes = 24 + pageSize;
    switch (damage) {
    case LogDamage::None: break;
    case LogDamage::TornTail: log += QByteArray(frameBytes / 2, '\x5a'); break;
    case LogDamage::HeaderChanged: log[12] = char(log[12] ^ 0x01); break;
    case LogDamage::SaltChanged: log[16] = char(log[16] ^ 0x40); break;
    case LogDamage::Zeroed: log.fill('\0'); break;
    case LogDamage::CutToHeader: log.truncate(kLogHeaderBytes); break;
    case LogDamage::MiddleFrameChanged: {
        const qint64 frames = (log.size() - kLogHeaderBytes) / frameBytes;
        const qint64 at = kLogHeaderBytes + (frames / 2) * frameBytes + 24 + 100;
        log[at] = char(log[at] ^ 0x01);
        break;
    }
    case LogDamage::CutInHalf: log.truncate(log.size() / 2); break;
    case LogDamage::Emptied: log.clear(); break;
    }
    return log;
}

// The log's index beside a file, as the killed program left it.
enum class Index { Kept, Gone };

// A program killed with kCommitsInLog commits in the log beside its file, at `file`,
// its log then damaged; the damaged log's bytes.
QByteArray killedWithDamagedLog(const QString& well, int trackId, const QString& file, LogDamage damage, Index index)
{
    const QString source = file + QStringLiteral(".source");
    QStringList commits;
    for (int i = 0; i < kCommitsInLog; ++i)
        commits << QStringLiteral("INSERT INTO nv(trackId,nvData) VALUES(%1, zeroblob(32))").arg(trackId);
    if (!QFile::copy(well, source)
        || !testsupport::copyKilledWithItsLog(source, file, commits, testsupport::LogIndex::Kept))
        return {};
    const QByteArray log = damagedLog(fileBytes(file + "-wal"), damage, pageSizeOf(source));
    if (!writeFileBytes(file + "-wal", log) || (index == Index::Gone && !QFile::remove(file + "-shm")))
        return {};
    return log;
}

// The frames of the log beside the file that SQLite itself takes in as it first reads
// the file: it reads the log anew, whatever index lay beside it, and counts them in the
// index it makes. -1 when it cannot tell.
qint64 framesSqliteReads(const QString& file)
{
    QFile::remove(file + "-shm");
    sqlite3* connection = nullptr;
    int result = sqlite3_open_v2(QFile::encodeName(file).constData(), &connection, SQLITE_OPEN_READWRITE, nullptr);
    // Closed, the connection leaves the log and its index as they are.
    sqlite3_db_config(connection, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    if (result == SQLITE_OK)
        result = sqlite3_exec(connection, "PRAGMA schema_version", nullptr, nullptr, nullptr);
    sqlite3_close(connection);
    // The index's header: initialised at byte 12, the frames of the last commit at 16.
    const QByteArray index = fileBytes(file + "-shm");
    if (result != SQLITE_OK || index.size() < 48 || index[12] == 0)
        return -1;
    quint32 frames = 0;
    std::memcpy(&frames, index.constData() + 16, 4);
    return frames;
}

QStringList keptLogsBeside(const QString& file)
{
    const QFileInfo info(file);
    return info.dir().entryList({info.fileName() + QStringLiteral("-wal.not-read-back-*")}, QDir::Files);
}

} // namespace

Q_DECLARE_METATYPE(PageDamage)
Q_DECLARE_METATYPE(LogDamage)
Q_DECLARE_METATYPE(Index)

// What the program could not read of a project file is told, and a file that does not
// read whole is never written into as if it were.
class TestProjectDamage : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_well = m_dir.filePath(QStringLiteral("every table.db"));
        m_loggingTrack = makeWellWithEveryTable(m_well);
        QVERIFY(m_loggingTrack != -1);
        QCOMPARE(rowsOf(m_well, m_loggingTrack), kLoggingRows);
        const QStringList btrees = btreesOf(m_well);
        QCOMPARE(QSet<QString>(btrees.cbegin(), btrees.cend()), QSet<QString>(kBtrees.cbegin(), kBtrees.cend()));
        if (pagesOf(m_well, QStringLiteral("nv")).leaves.size() < 2)
            QSKIP("this SQLite has no dbstat: the pages of a table cannot be told");
    }

    // Each table and index of the file damaged on one of its pages, another project open:
    // the file is refused before anything is written into it, left byte for byte with
    // nothing beside it, the other project stays open, and the refusal says it is damaged.
    void damageToAnyTableOrIndexIsRefusedByteForByte_data()
    {
        QTest::addColumn<QString>("btree");
        QTest::addColumn<PageDamage>("damage");
        for (const QString& btree : kBtrees) {
            QTest::addRow("%s: header of its root page changed", qPrintable(btree)) << btree << PageDamage::HeaderChanged;
            QTest::addRow("%s: a leaf page zeroed", qPrintable(btree)) << btree << PageDamage::Zeroed;
        }
    }
    void damageToAnyTableOrIndexIsRefusedByteForByte()
    {
        QFETCH(QString, btree);
        QFETCH(PageDamage, damage);
        const QString file = m_dir.filePath(QStringLiteral("damaged.db"));
        QFile::remove(file);
        QVERIFY(QFile::copy(m_well, file));
        const Pages pages = pagesOf(file, btree);
        QVERIFY(pages.root > 1 && !pages.leaves.isEmpty());
        const int page = damage == PageDamage::HeaderChanged ? pages.root : pages.leaves.at(pages.leaves.size() / 2);
        QVERIFY(damagePage(file, page, damage));
        TempProject other(QStringLiteral("other.db"));
        const int otherWell = db()->well()->id();
        const QByteArray bytes = fileBytes(file);
        QSignalSpy changed(db(), &MwdDatabase::currentWellChanged);

        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("."));
        QVERIFY(!db()->open(file));
        // SQLite's reason, not its check's line about pages and routines.
        const QString refusal = QStringLiteral("The project file is damaged (The project file \"%1\" cannot be opened: "
                                               "database disk image is malformed)")
                                    .arg(QDir::toNativeSeparators(file));
        QCOMPARE(db()->lastError(), refusal);
        QCOMPARE(db()->fileName(), other.filePath());
        QCOMPARE(db()->well()->id(), otherWell);
        QCOMPARE(changed.count(), 0);
        QVERIFY(fileBytes(file) == bytes);
        QVERIFY(hasNothingBeside(file));
    }

    // Another program's commit between two reads of the check is not seen by the later
    // read: the check judges the file as it was at one moment, not a mix of two. Here the
    // file is a project of one well at either moment, its well only replaced.
    void checkJudgesTheFileAtOneMomentWhileAnotherCommits()
    {
        const QString file = m_dir.filePath(QStringLiteral("moment.db"));
        QFile::remove(file);
        QVERIFY(QFile::copy(m_well, file));
        const int wellId = committedValue(file, QStringLiteral("SELECT wlId FROM wl")).toInt();
        SqliteShell other(file);
        if (!other.isRunning())
            QSKIP(qPrintable(other.error()));
        // In the log's format, as an open project is: the other's commit does not wait for the check.
        QVERIFY2(other.run(QStringLiteral("PRAGMA journal_mode=WAL;")), qPrintable(other.error()));
        bool committed = false;
        pauseProjectFileCheckBetweenReads([&] {
            committed = other.run(QStringLiteral("BEGIN; CREATE TEMP TABLE w AS SELECT * FROM wl; UPDATE w SET wlId=wlId+1; "
                                                 "DELETE FROM wl; INSERT INTO wl SELECT * FROM w; COMMIT;"));
        });
        const ProjectFileCheck check = checkProjectFile(file, MwdDatabase::SchemaVersion);
        pauseProjectFileCheckBetweenReads({});
        QVERIFY2(committed, qPrintable(other.error()));
        QCOMPARE(committedValue(file, QStringLiteral("SELECT wlId FROM wl")).toInt(), wellId + 1);
        QCOMPARE(check.refusal, QString());
        QCOMPARE(check.wellId, wellId);
    }

    // A part of the file that stops reading while it is open (damaged under the program):
    // the table is not shown in part, the operator is told once, and from then on the file
    // takes no write: no save is announced that a fresh opening would not find, no setting
    // is kept as stored, and no backup is made of it as if it were whole.
    void partThatStopsReadingKeepsTheFileFromWritesAndIsTold()
    {
        TempProject made;
        const QString file = made.path(QStringLiteral("read only.db"));
        QVERIFY(QFile::copy(m_well, file));
        QVERIFY(db()->open(file));
        const int small = TempProject::addLoggingTable(QStringLiteral("Small"), 2, {QStringLiteral("RES")});
        QVERIFY(small != -1);
        QVERIFY(testsupport::cutLog()); // every page in the file itself
        const Pages pages = pagesOf(file, QStringLiteral("nv"));
        QVERIFY(damagePage(file, pages.leaves.at(pages.leaves.size() / 2), PageDamage::Zeroed));

        QSignalSpy told(db(), &MwdDatabase::damageFound);
        QSignalSpy refused(MwdTables::instance(), &MwdTables::tableRefused);
        QSignalSpy saved(db(), &MwdDatabase::rowsSaved);
        QSignalSpy failed(db(), &MwdDatabase::saveFailed);
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("."));
        QCOMPARE(MwdTables::instance()->table(m_loggingTrack), nullptr);
        QCOMPARE(refused.count(), 1);
        QCOMPARE(told.count(), 1);
        const QString said = told.at(0).at(0).toString();
        QVERIFY2(said.startsWith(QStringLiteral("Part of the project file cannot be read: The project file is damaged")),
                 qPrintable(said));
        QCOMPARE(db()->unreadablePart(), said);

        MwdTable* other = MwdTables::instance()->table(small);
        QVERIFY(other);
        MwdRecord record;
        record.values[1] = 100.0;
        other->appendRecord(record);
        QVERIFY(!other->save());
        QCOMPARE(other->unsavedCount(), 1);
        QCOMPARE(saved.count(), 0);
        QCOMPARE(failed.count(), 1);
        QCOMPARE(failed.at(0).at(0).toString(), said);
        QString error;
        QVERIFY(!MwdWellConfig::instance()->setValue("decoder/kept", 5, &error));
        QCOMPARE(error, said);
        QCOMPARE(told.count(), 1); // told once

        ProjectFileCopy backup(made.path(QStringLiteral("backup.db")));
        QVERIFY(!backup.step());
        QVERIFY(!backup.isComplete());
        QCOMPARE(backup.errorText(), said);
        QVERIFY(!db()->saveCopy(made.path(QStringLiteral("copy.db"))));

        db()->close();
        QCOMPARE(rowsOf(file, small), 0);
        QVERIFY(!db()->open(file));
        QVERIFY2(db()->lastError().startsWith(QStringLiteral("The project file is damaged")), qPrintable(db()->lastError()));
    }

    // A program killed with commits in the log beside its file; the log then damaged. A
    // log that does not give back every commit is kept beside the file under a name of its
    // own, the operator is told, and the project opens as far as the log reads: what is
    // saved into it then is found by a fresh opening. A whole log, or one whose tail a
    // commit cut short, opens without a word and leaves nothing beside.
    void logThatDoesNotReadBackWholeIsKeptAndTold_data()
    {
        QTest::addColumn<LogDamage>("damage");
        QTest::addColumn<Index>("index");
        QTest::addColumn<bool>("whole");
        QTest::newRow("whole log") << LogDamage::None << Index::Kept << true;
        QTest::newRow("whole log without its index") << LogDamage::None << Index::Gone << true;
        QTest::newRow("torn tail") << LogDamage::TornTail << Index::Kept << true;
        QTest::newRow("header changed") << LogDamage::HeaderChanged << Index::Kept << false;
        QTest::newRow("salt changed") << LogDamage::SaltChanged << Index::Kept << false;
        QTest::newRow("zeroed") << LogDamage::Zeroed << Index::Kept << false;
        QTest::newRow("cut to its header") << LogDamage::CutToHeader << Index::Kept << false;
        QTest::newRow("a middle frame changed") << LogDamage::MiddleFrameChanged << Index::Kept << false;
        QTest::newRow("a middle frame changed, without its index") << LogDamage::MiddleFrameChanged << Index::Gone << false;
        QTest::newRow("cut in half") << LogDamage::CutInHalf << Index::Kept << false;
        QTest::newRow("header changed, without its index") << LogDamage::HeaderChanged << Index::Gone << false;
        QTest::newRow("emptied, its index kept") << LogDamage::Emptied << Index::Kept << false;
    }
    void logThatDoesNotReadBackWholeIsKeptAndTold()
    {
        QFETCH(LogDamage, damage);
        QFETCH(Index, index);
        QFETCH(bool, whole);
        TempProject made;
        const QString file = made.path(QStringLiteral("killed.db"));
        const QByteArray log = killedWithDamagedLog(m_well, m_loggingTrack, file, damage, index);
        QVERIFY(QFileInfo::exists(file + "-wal"));
        TempProject other(QStringLiteral("other.db"));

        QSignalSpy told(db(), &MwdDatabase::damageFound);
        if (!whole)
            QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("does not read back whole"));
        QVERIFY2(db()->open(file), qPrintable(db()->lastError()));
        const int found = MwdTables::instance()->table(m_loggingTrack)->rowCount();
        QCOMPARE(told.count(), whole ? 0 : 1);
        const QStringList kept = keptLogsBeside(file);
        if (whole) {
            QCOMPARE(found, kLoggingRows + kCommitsInLog);
            QCOMPARE(kept, QStringList());
        } else {
            QVERIFY(found < kLoggingRows + kCommitsInLog);
            QCOMPARE(kept.size(), 1);
            const QString keptPath = QFileInfo(file).dir().filePath(kept.at(0));
            QVERIFY(fileBytes(keptPath) == log);
            const QString said = told.at(0).at(0).toString();
            QVERIFY2(said.startsWith(QStringLiteral("The log \"%1\" beside the project file does not read back whole: ")
                                         .arg(QDir::toNativeSeparators(file + "-wal"))),
                     qPrintable(said));
            QVERIFY2(said.endsWith(QStringLiteral("the log is kept as \"%1\".").arg(QDir::toNativeSeparators(keptPath))),
                     qPrintable(said));
        }

        // What is announced now, a fresh opening finds.
        QSignalSpy saved(db(), &MwdDatabase::rowsSaved);
        MwdTable* table = MwdTables::instance()->table(m_loggingTrack);
        for (int i = 0; i < 10; ++i) {
            MwdRecord record;
            record.values[1] = 9000.0 + i;
            table->appendRecord(record);
        }
        QVERIFY(table->save());
        QCOMPARE(saved.count(), 1);
        db()->close();
        QCOMPARE(rowsOf(file, m_loggingTrack), found + 10);
        QCOMPARE(keptLogsBeside(file), kept);
        QVERIFY(db()->open(file));
        QCOMPARE(MwdTables::instance()->table(m_loggingTrack)->rowCount(), found + 10);
    }

    // The log's reader takes in the frames SQLite itself takes in from the same damaged
    // log, so that what it judges lost is what opening does not find.
    void logReaderReadsWhatSqliteReads_data()
    {
        QTest::addColumn<LogDamage>("damage");
        const QList<std::pair<const char*, LogDamage>> damages{
            {"whole", LogDamage::None},         {"torn tail", LogDamage::TornTail},
            {"header changed", LogDamage::HeaderChanged}, {"salt changed", LogDamage::SaltChanged},
            {"zeroed", LogDamage::Zeroed},      {"cut to its header", LogDamage::CutToHeader},
            {"a middle frame changed", LogDamage::MiddleFrameChanged}, {"cut in half", LogDamage::CutInHalf},
            {"emptied", LogDamage::Emptied}};
        for (const auto& [name, damage] : damages)
            QTest::newRow(name) << damage;
    }
    void logReaderReadsWhatSqliteReads()
    {
        QFETCH(LogDamage, damage);
        TempProject made;
        const QString file = made.path(QStringLiteral("killed.db"));
        const QByteArray log = killedWithDamagedLog(m_well, m_loggingTrack, file, damage, Index::Gone);
        QVERIFY(QFileInfo::exists(file + "-wal"));
        QBuffer bytes;
        bytes.setData(log);
        QVERIFY(bytes.open(QIODevice::ReadOnly));
        const LogReplay replay = replayOf(bytes, {});

        const qint64 read = framesSqliteReads(file);
        QVERIFY(read >= 0);
        QCOMPARE(replay.framesRead, read);
    }

    // A log that does not read back whole is kept before the file opens; where its copy
    // cannot be made (its disk full), the file is refused with the system's reason, and
    // left with its log as it was found, without the index reading it made beside it.
    void logThatCannotBeKeptRefusesTheFileAsItWasFound()
    {
        QTemporaryDir dir;
        testsupport::SmallFilesystem disk(dir.filePath(QStringLiteral("disk")), 4 << 20);
        if (!disk.mounted())
            QSKIP(qPrintable(disk.error()));
        TempProject made;
        const QString killed = made.path(QStringLiteral("killed.db"));
        const QByteArray log = killedWithDamagedLog(m_well, m_loggingTrack, killed, LogDamage::MiddleFrameChanged, Index::Gone);
        QVERIFY(log.size() > 256 * 1024);
        const QString file = disk.filePath(QStringLiteral("well.db"));
        QVERIFY(QFile::copy(killed, file) && QFile::copy(killed + "-wal", file + "-wal"));
        TempProject other(QStringLiteral("other.db"));
        const QByteArray bytes = fileBytes(file);
        disk.fill(128 * 1024); // room for the index reading makes, not for the log's copy

        const QString refusal = QStringLiteral("The log \"%1\" beside the project file does not read back whole, and it "
                                               "cannot be kept beside it: No space left on device")
                                    .arg(QDir::toNativeSeparators(file + "-wal"));
        QTest::ignoreMessage(QtCriticalMsg, qPrintable(refusal));
        QVERIFY(!db()->open(file));
        QCOMPARE(db()->lastError(), refusal);
        QCOMPARE(db()->fileName(), other.filePath());
        QVERIFY(fileBytes(file) == bytes);
        QVERIFY(fileBytes(file + "-wal") == log);
        QVERIFY(!QFile::exists(file + "-shm"));
        QCOMPARE(keptLogsBeside(file), QStringList());
    }

private:
    QTemporaryDir m_dir;
    QString m_well;
    int m_loggingTrack = -1;
};

VELMORA_TEST_MAIN(TestProjectDamage)
#include "tst_project_damage.moc"
