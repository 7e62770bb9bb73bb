#include "base/KeptFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <mutex>

#include <sys/stat.h>

namespace {

// Written files may be of any thread (an archive is written off the GUI thread).
std::mutex& keptMutex()
{
    static std::mutex mutex;
    return mutex;
}

QStringList& keptPaths()
{
    static QStringList paths;
    return paths;
}

QStringList keptNow()
{
    const std::lock_guard lock(keptMutex());
    return keptPaths();
}

// Links a writer follows before it reaches a file; a longer chain the system refuses too.
constexpr int kMostLinksFollowed = 40;

// The file a write at the path reaches: links to it followed (a whole-file write puts
// its file where the link leads), and links to its folder resolved, for a file that
// need not exist.
QString writtenPath(const QString& path)
{
    QFileInfo file(path);
    for (int links = 0; links < kMostLinksFollowed && file.isSymLink(); ++links)
        file.setFile(file.symLinkTarget());
    const QString folder = QFileInfo(file.absolutePath()).canonicalFilePath();
    return folder.isEmpty() ? file.absoluteFilePath() : QDir(folder).filePath(file.fileName());
}

bool sameFile(const QString& a, const QString& b)
{
    struct stat first {};
    struct stat second {};
    return ::stat(QFile::encodeName(a).constData(), &first) == 0 && ::stat(QFile::encodeName(b).constData(), &second) == 0
        && first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

} // namespace

void KeptFiles::keep(const QStringList& paths)
{
    const std::lock_guard lock(keptMutex());
    keptPaths() = paths;
}

QString KeptFiles::owner()
{
    return keptNow().value(0);
}

QString KeptFiles::keptAt(const QString& path)
{
    const QStringList kept = keptNow();
    if (kept.isEmpty() || path.isEmpty())
        return {};
    const QString written = writtenPath(path);
    for (const QString& file : kept) {
        if (written == writtenPath(file) || sameFile(written, file))
            return file;
    }
    return {};
}

QString KeptFiles::refusalToWrite(const QString& path)
{
    const QStringList kept = keptNow();
    const QString taken = keptAt(path);
    if (taken.isEmpty())
        return {};
    const QString name = QDir::toNativeSeparators(path);
    if (taken == kept.value(0))
        return tr("\"%1\" is the project open now: nothing else can be written in its place. Please choose another "
                  "file name.")
            .arg(name);
    return tr("\"%1\" is one of the files the open project \"%2\" keeps beside it while it is open: nothing else can "
              "be written in its place. Please choose another file name.")
        .arg(name, QDir::toNativeSeparators(kept.value(0)));
}

QString KeptFiles::refusalToRead(const QString& path)
{
    const QStringList kept = keptNow();
    const QString taken = keptAt(path);
    if (taken.isEmpty())
        return {};
    const QString name = QDir::toNativeSeparators(path);
    if (taken == kept.value(0))
        return tr("\"%1\" is the project open now: it is not read as another file. Please choose another file.")
            .arg(name);
    return tr("\"%1\" is one of the files the open project \"%2\" keeps beside it while it is open: it is not read "
              "as another file. Please choose another file.")
        .arg(name, QDir::toNativeSeparators(kept.value(0)));
}
