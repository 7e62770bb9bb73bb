// Any bytes opened as a project file while another project is open, some with a log
// and its index beside them as a program killed while it wrote leaves them: refused
// cleanly, left byte for byte as they were, the log included, with nothing made
// beside them left and the other project still open (a file any table or index of
// which does not read whole among them), or read whole (well, tracks, logging rows,
// survey stations), a log that does not read back whole kept under a name of its own
// first, and kept open while rows are saved, the log beside the file is deleted or
// renamed and renewed, the file itself is renamed, a checkpoint copies the log into
// it, New is asked for over the open project's own files and over a file held open,
// and the project is closed and opened again: the rows read back are exactly those
// the saves said were stored. Some inputs are opened from a read-only folder.
//
// Layout: the file's bytes, then, when the input ends so, up to 31 operation
// bytes, "OPS" and one byte whose low five bits count them, whose bit 5 puts the
// file in the read-only folder and whose bit 6 puts a log and its index beside it:
// then the file's bytes are followed by the log's, the index's, and their sizes (four
// bytes and two, least significant first), just before the operations. Without that
// end the input is the file alone.
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzFiles.h"
#include "fuzz/FuzzProject.h"
#include "project/LogReplay.h"
#include "project/MwdDatabase.h"
#include "project/MwdTable.h"
#include "project/MwdTables.h"
#include "project/MwdWell.h"
#include "wellpath/wpSurveyTrack.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <QUuid>
#include <QtEndian>

#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <utility>

#include <sched.h>
#include <sys/mount.h>

namespace {

QGuiApplication& application()
{
    static int argc = 1;
    static char name[] = "fuzz_project_file";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(argc, argv);
    return app;
}

QTemporaryDir& workDir()
{
    static QTemporaryDir dir;
    return dir;
}

// The project open as each input is opened, made once; a refused input leaves it open.
QString openProject()
{
    static const QString file = workDir().filePath(QStringLiteral("open.db"));
    static const bool created = MwdDatabase::instance()->create(file);
    MwdDatabase* db = MwdDatabase::instance();
    if (!created || (db->fileName() != file && !db->open(file)))
        std::abort();
    return file;
}

// A folder that nothing can be written to, root included: a tmpfs of its own in a
// mount namespace of this thread's, made writable only while an input is put there.
// Empty where this process may not mount.
class ReadOnlyFolder {
public:
    ReadOnlyFolder() : m_path(workDir().filePath(QStringLiteral("read-only")))
    {
        QDir().mkpath(m_path);
        m_mounted = unshare(CLONE_NEWNS) == 0 && mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0
            && mount("tmpfs", QFile::encodeName(m_path).constData(), "tmpfs", 0, "size=16m") == 0;
    }
    bool isUsable() const { return m_mounted; }
    QString path() const { return m_path; }
    bool setWritable(bool writable)
    {
        const unsigned long flags = MS_REMOUNT | (writable ? 0 : MS_RDONLY);
        return mount(nullptr, QFile::encodeName(m_path).constData(), nullptr, flags, "size=16m") == 0;
    }

private:
    QString m_path;
    bool m_mounted = false;
};

ReadOnlyFolder& readOnlyFolder()
{
    static ReadOnlyFolder folder;
    return folder;
}

// The copies of logs that did not read back whole, kept beside the file.
QStringList keptLogsBeside(const QString& file)
{
    const QFileInfo info(file);
    QStringList kept;
    for (const QString& name : info.dir().entryList({info.fileName() + QStringLiteral("-wal.not-read-back-*")}, QDir::Files))
        kept << info.dir().filePath(name);
    return kept;
}

void removeBeside(const QString& file)
{
    for (const char* suffix : {"", "-wal", "-shm", "-journal", ".moved", ".moved-wal", ".moved-shm", "-wal.moved"})
        QFile::remove(file + QLatin1String(suffix));
    for (const QString& kept : keptLogsBeside(file))
        QFile::remove(kept);
}

// The files SQLite keeps beside a project file, as New names them.
constexpr const char* kOwnSuffixes[] = {"", "-wal", "-shm", "-journal"};

// The rows of a track and whether the file reads whole, through a connection of its own.
struct ReadBack {
    int rows = -1;
    bool intact = false;
};

ReadBack readBack(const QString& file, int trackId)
{
    const QString name = QUuid::createUuid().toString();
    ReadBack result;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(file);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        QSqlQuery query(db);
        if (db.open() && query.exec(QStringLiteral("PRAGMA integrity_check")) && query.next())
            result.intact = query.value(0).toString() == QLatin1String("ok");
        if (query.exec(QStringLiteral("SELECT count(*) FROM nv WHERE trackId=%1").arg(trackId)) && query.next())
            result.rows = query.value(0).toInt();
    }
    QSqlDatabase::removeDatabase(name);
    return result;
}

// Whether SQLite's check of the open file finds it whole.
bool checkSays(const QString& pragma)
{
    QSqlQuery check;
    const bool whole = check.exec(pragma) && check.next() && check.value(0).toString() == QLatin1String("ok");
    check.finish();
    return whole;
}

// Reads every table and survey track the file holds, as opening it in the program does.
void readEverything()
{
    for (const MwdTrackHeader& header : MwdTables::instance()->headers()) {
        if (MwdTable* table = MwdTables::instance()->table(header.trackId))
            table->save();
    }
    for (const MwdSurveys::Entry& entry : MwdSurveys::instance()->list())
        MwdSurveys::instance()->track(entry.trackId);
}

// Waits, a second and a half at most, for the checkpointer's next round to copy the
// log into the file, which changes the file.
void waitForCheckpoint(const QString& file)
{
    const QDateTime before = QFileInfo(file).fileTime(QFile::FileModificationTime);
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 1500 && QFileInfo(file).fileTime(QFile::FileModificationTime) == before)
        QThread::msleep(5);
}

// The project open on the input, the operations done to it, and the rows its saves stored.
class Session {
public:
    // foundIntact: the file read whole as it was opened; a damaged input stays damaged.
    Session(const QString& file, int trackId, bool foundIntact)
        : m_file(file), m_trackId(trackId), m_foundIntact(foundIntact)
    {
    }

    void run(uint8_t op)
    {
        const int argument = op >> 3;
        switch (op & 7) {
        case 0: append(argument + 1); break;
        case 1: QFile::remove(m_file + QStringLiteral("-wal")); break;
        case 2: QFile::rename(m_file + QStringLiteral("-wal"), m_file + QStringLiteral("-wal.moved")); break;
        // A lost log is renewed between transactions, from the event loop.
        case 3: QCoreApplication::processEvents(); break;
        case 4:
            // One wait an input: each takes up to a round of the checkpointer.
            if (!std::exchange(m_waited, true))
                waitForCheckpoint(m_file);
            break;
        case 5: renameFile(); break;
        case 6:
            switch (argument & 3) {
            case 0: save(); break;
            case 1: reopen(); break;
            case 2: newOverOwnFile(kOwnSuffixes[(argument >> 2) & 3]); break;
            case 3: newOverAFileHeldHere(); break;
            }
            break;
        case 7: QFile::remove(m_file); break;
        }
    }

    // Closed: what the saves stored is in the file, whole, under the name it has now.
    void close()
    {
        MwdDatabase::instance()->close();
        QCoreApplication::processEvents();
        if (!QFileInfo::exists(m_file))
            return; // deleted: nothing to read back
        fuzzRequire(!QFileInfo::exists(m_file + QStringLiteral("-wal")));
        if (!m_foundIntact)
            return; // a damaged input reads back as damaged: nothing to compare
        const ReadBack back = readBack(m_file, m_trackId);
        fuzzRequire(back.intact && back.rows == m_saved);
    }

private:
    MwdTable* table() const { return MwdTables::instance()->table(m_trackId); }

    void append(int rows)
    {
        MwdTable* fuzzTable = table();
        if (!fuzzTable)
            return;
        for (int i = 0; i < rows; ++i) {
            MwdRecord record;
            record.values[1] = ++m_depth;
            fuzzTable->appendRecord(record);
        }
        save();
    }

    void save()
    {
        MwdTable* fuzzTable = table();
        if (!fuzzTable)
            return;
        const bool saved = fuzzTable->save();
        // A refused save keeps its rows for the next one and says why: the log alone
        // when it is the log that is gone from beside the file.
        fuzzRequire(saved == (fuzzTable->unsavedCount() == 0));
        const MwdDatabase* database = MwdDatabase::instance();
        if (!saved && QFileInfo::exists(m_file) && !database->lostLogPath().isEmpty())
            fuzzRequire(database->lastError().startsWith(QStringLiteral("The log \"")));
        fuzzRequire(saved || !database->lastError().isEmpty());
        m_saved = fuzzTable->rowCount() - fuzzTable->unsavedCount();
    }

    // Renamed away, then back: while away no commit is taken.
    void renameFile()
    {
        const QString away = m_file + QStringLiteral(".moved");
        if (!QFile::rename(m_file, away))
            return;
        append(1);
        QFile::rename(away, m_file);
    }

    // New over one of the open project's own files is refused before anything is
    // closed: the project stays open and saves on.
    void newOverOwnFile(const char* suffix)
    {
        MwdDatabase* database = MwdDatabase::instance();
        if (database->fileName() != m_file)
            return;
        fuzzRequire(!database->create(m_file + QLatin1String(suffix)));
        fuzzRequire(database->fileName() == m_file && !database->lastError().isEmpty());
        save();
    }

    // New over a file another connection of this program holds open is refused too,
    // without a descriptor of its own that would drop that connection's locks.
    void newOverAFileHeldHere()
    {
        MwdDatabase* database = MwdDatabase::instance();
        const QString open = database->fileName();
        const QString held = workDir().filePath(QStringLiteral("held.db"));
        sqlite3* holder = nullptr;
        if (sqlite3_open(QFile::encodeName(held).constData(), &holder) != SQLITE_OK
            || sqlite3_exec(holder, "CREATE TABLE IF NOT EXISTS h(x); BEGIN; SELECT count(*) FROM h;", nullptr, nullptr,
                            nullptr)
                != SQLITE_OK)
            std::abort();
        fuzzRequire(!database->create(held));
        fuzzRequire(database->fileName() == open);
        sqlite3_exec(holder, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(holder);
    }

    // Opened again: the rows not saved are let go, as the program does after asking.
    void reopen()
    {
        MwdDatabase* database = MwdDatabase::instance();
        database->close();
        if (!QFileInfo::exists(m_file) || !database->open(m_file))
            return;
        const MwdTable* fuzzTable = table();
        fuzzRequire(fuzzTable && fuzzTable->rowCount() == m_saved);
    }

    QString m_file;
    int m_trackId;
    bool m_foundIntact;
    int m_saved = 0;
    int m_depth = 0;
    bool m_waited = false;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    application();
    silenceQtMessages();
    const bool hasOps = size >= 4 && std::memcmp(data + size - 4, "OPS", 3) == 0;
    const size_t control = hasOps ? data[size - 1] : 0;
    const size_t opCount = hasOps ? std::min(control & 31, size - 4) : 0;
    const size_t opsAt = size - opCount - (hasOps ? 4 : 0);
    size_t fileSize = opsAt;
    QByteArray log;
    QByteArray index;
    const bool withLog = (control & 64) != 0 && opsAt >= 6;
    if (withLog) {
        const size_t indexSize = std::min<size_t>(qFromLittleEndian<uint16_t>(data + opsAt - 2), opsAt - 6);
        const size_t logSize = std::min<size_t>(qFromLittleEndian<uint32_t>(data + opsAt - 6), opsAt - 6 - indexSize);
        fileSize = opsAt - 6 - indexSize - logSize;
        log = QByteArray(reinterpret_cast<const char*>(data) + fileSize, qsizetype(logSize));
        index = QByteArray(reinterpret_cast<const char*>(data) + fileSize + logSize, qsizetype(indexSize));
    }
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(fileSize));
    const bool readOnly = (control & 32) != 0 && readOnlyFolder().isUsable();

    MwdDatabase* db = MwdDatabase::instance();
    const QString open = openProject();
    const int openWell = db->well()->id();
    const QString folder = readOnly ? readOnlyFolder().path() : workDir().path();
    const QString file = QDir(folder).filePath(QStringLiteral("input.db"));
    if (readOnly && !readOnlyFolder().setWritable(true))
        std::abort();
    removeBeside(file);
    fuzzWriteFile(file, bytes);
    if (withLog)
        fuzzWriteFile(file + QStringLiteral("-wal"), log);
    if (!index.isEmpty())
        fuzzWriteFile(file + QStringLiteral("-shm"), index);
    if (readOnly && !readOnlyFolder().setWritable(false))
        std::abort();
    // What opening judges of the log before anything reads it.
    QBuffer logBytes(&log);
    logBytes.open(QIODevice::ReadOnly);
    const LogReplay replay = withLog ? replayOf(logBytes, index.left(96)) : LogReplay();

    if (!db->open(file)) {
        // Refused: the file and its log as they were found, with nothing made beside them
        // left (the index is its readers' shared memory: it is only kept), and the project
        // open before still open. (Only a disk too full for the log's index refuses a file
        // after that project was closed.)
        fuzzRequire(!db->lastError().isEmpty());
        fuzzRequire(db->fileName() == open && db->well()->id() == openWell);
        fuzzRequire(fuzzFileBytes(file) == bytes);
        fuzzRequire(QFileInfo::exists(file + QStringLiteral("-wal")) == withLog);
        fuzzRequire(!withLog || fuzzFileBytes(file + QStringLiteral("-wal")) == log);
        fuzzRequire(QFileInfo::exists(file + QStringLiteral("-shm")) == !index.isEmpty());
        fuzzRequire(!QFileInfo::exists(file + QStringLiteral("-journal")));
        return 0;
    }
    // A log that does not give back every commit was kept, byte for byte, before any of
    // it was read into the file.
    const QStringList kept = keptLogsBeside(file);
    fuzzRequire(kept.size() == (replay.isWhole() ? 0 : 1));
    fuzzRequire(kept.isEmpty() || fuzzFileBytes(kept.first()) == log);
    // Opened, every table and index of the file reads: one that does not is refused.
    fuzzRequire(checkSays(QStringLiteral("PRAGMA quick_check")));
    readEverything();
    fuzzRequire(db->unreadablePart().isEmpty());
    const bool foundIntact = checkSays(QStringLiteral("PRAGMA integrity_check"));
    const int trackId = readOnly ? -1 : addFuzzTable(QStringLiteral("Fuzz"), {"Date", "MD", "TVD"});
    if (trackId == -1) {
        db->close();
        return 0;
    }
    Session session(file, trackId, foundIntact);
    for (size_t i = 0; i < opCount; ++i)
        session.run(data[fileSize + i]);
    session.close();
    return 0;
}
