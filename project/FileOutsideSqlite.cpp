#include "project/FileOutsideSqlite.h"

#include "base/IoErrorText.h"
#include "base/WholeFileWrite.h"
#include "project/FileIdentity.h"
#include "project/MwdDatabase.h"
#include "project/ProjectFileHold.h"

#include <QFile>

#include <sqlite3.h>

namespace {

constexpr qint64 kCopyBlockBytes = 1 << 20;

} // namespace

bool isHeldByThisProcess(const QString& path)
{
    // A hold's own lock goes with no other descriptor's close.
    return FileIdentity::of(path).isHeldOpen(&ProjectFileHold::isHoldDescriptor);
}

bool openOutsideSqlite(QFile& file, QIODevice::OpenMode mode, QString* error)
{
    if (isHeldByThisProcess(file.fileName())) {
        *error = MwdDatabase::tr("this program has it open");
        return false;
    }
    if (file.open(mode))
        return true;
    *error = ioErrorText(file.errorString());
    return false;
}

bool copyOutsideSqlite(const QString& source, const QString& target, QString* error)
{
    QFile from(source);
    if (!openOutsideSqlite(from, QIODevice::ReadOnly, error))
        return false;
    // The first failed read or write keeps its reason: the file's own is gone by the time
    // the copy is given up.
    QString reason;
    const bool copied = writeWholeFile(target, [&](QFileDevice& out) {
        WholeWrites whole(out);
        while (!from.atEnd()) {
            const QByteArray block = from.read(kCopyBlockBytes);
            if (block.isEmpty()) {
                reason = ioErrorText(from.errorString());
                return false;
            }
            if (whole.write(block) != block.size()) {
                reason = whole.errorString();
                return false;
            }
        }
        return true;
    }, error);
    if (!copied && !reason.isEmpty())
        *error = reason;
    return copied;
}

QByteArray headerThroughSqlite(sqlite3* connection, qint64 bytes)
{
    sqlite3_file* file = nullptr;
    if (!connection || sqlite3_file_control(connection, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file
        || !file->pMethods)
        return {};
    QByteArray header(bytes, '\0');
    // A file shorter than asked for reads as far as it goes, the rest zeros.
    const int result = file->pMethods->xRead(file, header.data(), int(bytes), 0);
    return result == SQLITE_OK ? header : QByteArray();
}
