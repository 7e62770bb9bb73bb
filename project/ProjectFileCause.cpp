#include "project/ProjectFileCause.h"

#include "project/MwdDatabase.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>

namespace {

constexpr char kCannotBeOpenedOrMade[] =
    QT_TRANSLATE_NOOP("MwdDatabase", "The project file cannot be opened or made: it cannot be read, or its folder is "
                                     "missing or cannot be written to");

struct CommonCause {
    const char* sqlite; // SQLite's text of the result code, as it gives it in any language
    const char* said;
};

constexpr char kReadOnly[] =
    QT_TRANSLATE_NOOP("MwdDatabase", "The project file cannot be written to: it, its folder or its disk is read-only");

constexpr char kDamaged[] = QT_TRANSLATE_NOOP("MwdDatabase", "The project file is damaged");
constexpr char kLocked[] = QT_TRANSLATE_NOOP("MwdDatabase", "Another program holds the project file locked");

constexpr CommonCause kCommonCauses[] = {
    {"database or disk is full", QT_TRANSLATE_NOOP("MwdDatabase", "The disk of the project file is full")},
    {"attempt to write a readonly database", kReadOnly},
    {"database is locked", kLocked},
    {"database table is locked", kLocked},
    {"disk I/O error", QT_TRANSLATE_NOOP("MwdDatabase", "The disk of the project file could not be read or written")},
    {"unable to open database file", kCannotBeOpenedOrMade},
    {"database disk image is malformed", kDamaged},
    // Its list of tables does not read (a page count or text encoding in the header changed).
    {"malformed database schema", kDamaged},
    // A schema format number in the header that no SQLite writes.
    {"unsupported file format", kDamaged},
};

// What SQLite says of a commit refused because the file is gone: it names no cause of its own.
bool namesOnlyTheRefusal(const QString& error)
{
    return error.contains(QLatin1String("constraint failed")) || error.contains(QLatin1String("readonly database"));
}

} // namespace

QString commonFailureCause(const QString& error)
{
    for (const CommonCause& cause : kCommonCauses) {
        if (error.contains(QLatin1String(cause.sqlite)))
            return QStringLiteral("%1 (%2)").arg(MwdDatabase::tr(cause.said), error);
    }
    return error;
}

bool isLockedCause(const QString& error)
{
    for (const CommonCause& cause : kCommonCauses) {
        if (cause.said == kLocked && error.contains(QLatin1String(cause.sqlite)))
            return true;
    }
    return false;
}

QString layoutCause(const QString& reason)
{
    return QStringLiteral("%1 (%2)").arg(MwdDatabase::tr("The project file is not laid out as a project"), reason);
}

QString missingFileCause(const QString& reason)
{
    return QStringLiteral("%1 (%2)").arg(MwdDatabase::tr("The project file cannot be found"), reason);
}

QString fileCannotBeMadeCause(const QString& reason)
{
    return QStringLiteral("%1 (%2)").arg(MwdDatabase::tr(kCannotBeOpenedOrMade), reason);
}

QString newFileCause(const QString& fileName, const QString& reason)
{
    return MwdDatabase::tr("The project file \"%1\" cannot be made: %2").arg(QDir::toNativeSeparators(fileName), reason);
}

QString readOnlyCause()
{
    return MwdDatabase::tr(kReadOnly);
}

QString laterFormatCause()
{
    return MwdDatabase::tr("The project file is of a later format, which this program can read but cannot write to");
}

QString folderCause(const QString& path)
{
    return MwdDatabase::tr("\"%1\" is a folder, not a project file").arg(QDir::toNativeSeparators(path));
}

QString projectFailureCause(const QString& error)
{
    if (error.isEmpty())
        return error;
    const MwdDatabase* database = MwdDatabase::instance();
    // A file that could not be opened or made is not gone: it never was.
    const bool open = QSqlDatabase::database(QLatin1String(QSqlDatabase::defaultConnection), false).isOpen();
    const QString name = open ? database->fileName() : QString();
    if (!name.isEmpty() && !QFileInfo::exists(name)) {
        const QString gone = QDir::toNativeSeparators(name);
        if (namesOnlyTheRefusal(error))
            return MwdDatabase::tr("The project file \"%1\" is gone (deleted or moved)").arg(gone);
        return MwdDatabase::tr("The project file \"%1\" is gone (deleted or moved): %2").arg(gone, error);
    }
    // The commit was refused for the log alone: SQLite's word for that refusal names no cause.
    const QString log = database->lostLogPath();
    if (!log.isEmpty())
        return MwdDatabase::tr("The log \"%1\" beside the project file is gone (deleted or moved)")
            .arg(QDir::toNativeSeparators(log));
    return commonFailureCause(error);
}
