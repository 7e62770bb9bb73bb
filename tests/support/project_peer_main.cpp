// Another program of the suite's own project library, for tests that need a second
// process on a project file: project_peer <command> <file> [track id]
//   append <file> <track>  opens the project and appends a row to the logging table of
//                          that track without pause, writing "announced N" after each
//                          save the library announced (N rows stored by it so far),
//                          until it is killed;
//   new <file>             makes a new project there: "made", or "refused" and why;
//   open <file>            opens the project there and closes it: "opened", or
//                          "refused" and why;
//   locks <file>           tries, as another program would, the write lock on the
//                          file's lock bytes and on its log index's first-user byte,
//                          and asks (F_GETLK) for a lock on the byte a program of the
//                          suite holds its open project by:
//                          "file free|held index free|held|none hold free|held".
#include "project/MwdDatabase.h"
#include "project/MwdRecord.h"
#include "project/MwdTable.h"
#include "project/MwdTables.h"
#include "project/ProjectFileHold.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

namespace {

void say(const QString& line)
{
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

int append(const QString& file, int trackId)
{
    MwdDatabase* database = MwdDatabase::instance();
    if (!database->open(file)) {
        say(QStringLiteral("refused\t") + database->lastError());
        return 1;
    }
    MwdTable* table = MwdTables::instance()->table(trackId);
    if (!table) {
        say(QStringLiteral("no table %1").arg(trackId));
        return 1;
    }
    int stored = 0;
    QObject::connect(database, &MwdDatabase::rowsSaved, [&] {
        stored = table->rowCount() - table->unsavedCount();
        say(QStringLiteral("announced %1").arg(stored));
    });
    for (double depth = 1;; ++depth) {
        MwdRecord record;
        record.values[1] = depth;
        table->appendRecords({record});
        QCoreApplication::processEvents();
    }
}

int makeNew(const QString& file)
{
    MwdDatabase* database = MwdDatabase::instance();
    if (database->create(file)) {
        say(QStringLiteral("made"));
        database->close();
        return 0;
    }
    say(QStringLiteral("refused\t") + database->lastError());
    return 1;
}

int openAndClose(const QString& file)
{
    MwdDatabase* database = MwdDatabase::instance();
    if (database->open(file)) {
        say(QStringLiteral("opened"));
        database->close();
        return 0;
    }
    say(QStringLiteral("refused\t") + database->lastError());
    return 1;
}

// "free" when this process could take a write lock on the bytes, "held" when another
// process holds a lock there, "none" when there is no such file.
QString lockOf(const QString& file, off_t start, off_t length)
{
    const int descriptor = ::open(QFile::encodeName(file).constData(), O_RDWR | O_CLOEXEC);
    if (descriptor == -1)
        return QStringLiteral("none");
    struct flock range {};
    range.l_type = F_WRLCK;
    range.l_whence = SEEK_SET;
    range.l_start = start;
    range.l_len = length;
    const bool taken = ::fcntl(descriptor, F_SETLK, &range) == 0;
    ::close(descriptor);
    return taken ? QStringLiteral("free") : QStringLiteral("held");
}

// "held" when a lock of another process covers the bytes, asked without taking one.
QString holdOf(const QString& file)
{
    const int descriptor = ::open(QFile::encodeName(file).constData(), O_RDONLY | O_CLOEXEC);
    if (descriptor == -1)
        return QStringLiteral("none");
    struct flock range {};
    range.l_type = F_WRLCK;
    range.l_whence = SEEK_SET;
    range.l_start = ProjectFileHold::FirstByte;
    range.l_len = ProjectFileHold::Bytes;
    const bool asked = ::fcntl(descriptor, F_GETLK, &range) == 0;
    ::close(descriptor);
    if (!asked)
        return QStringLiteral("unknown");
    return range.l_type == F_UNLCK ? QStringLiteral("free") : QStringLiteral("held");
}

int locks(const QString& file)
{
    // SQLite's lock bytes of a database file, and the byte of its log index that the
    // first program to open the log holds alone, and every later one shares.
    constexpr off_t kFileLockBytes = 0x40000000;
    constexpr off_t kFileLockLength = 512 + 2;
    constexpr off_t kIndexFirstUserByte = 128;
    say(QStringLiteral("file %1 index %2 hold %3")
            .arg(lockOf(file, kFileLockBytes, kFileLockLength),
                 lockOf(file + QStringLiteral("-shm"), kIndexFirstUserByte, 1), holdOf(file)));
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    const QString command = arguments.value(1);
    const QString file = arguments.value(2);
    if (command == QLatin1String("append") && arguments.size() == 4)
        return append(file, arguments.value(3).toInt());
    if (command == QLatin1String("new") && arguments.size() == 3)
        return makeNew(file);
    if (command == QLatin1String("open") && arguments.size() == 3)
        return openAndClose(file);
    if (command == QLatin1String("locks") && arguments.size() == 3)
        return locks(file);
    say(QStringLiteral("usage: project_peer append <file> <track> | new <file> | open <file> | locks <file>"));
    return 2;
}
