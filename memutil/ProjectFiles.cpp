#include "memutil/ProjectFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace memutil {

QString recordedDataFolder(bool create)
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + QDir::separator()
        + QStringLiteral("Recorded Tool Data");
    if (create && !QFileInfo::exists(folder))
        QDir().mkpath(folder);
    return folder;
}

namespace {

// The serial number comes from the tool: it must not reach another folder
// ("../x") or make a name the file system refuses.
QString serialForFileName(const QString& serial)
{
    if (serial.isEmpty())
        return QStringLiteral("NONE");
    QString safe = serial;
    for (QChar& c : safe)
        if (!(c.isLetterOrNumber() || c == u'-' || c == u'_' || c == u'.'))
            c = u'_';
    return safe;
}

QString serialStem(const QString& folder, const QString& serial)
{
    return folder + QDir::separator() + QStringLiteral("sn") + serialForFileName(serial);
}

// The counter stops at 9998, whose name is given even when it exists.
QString firstFreeName(const QString& stem, const QString& suffix)
{
    constexpr int lastCounter = 9998;
    QString candidate;
    for (int n = 0; n <= lastCounter; ++n) {
        candidate = stem + (n > 0 ? QStringLiteral("(%1)").arg(n) : QString()) + suffix;
        if (!QFileInfo::exists(candidate))
            break;
    }
    return candidate;
}

} // namespace

QString proposedProjectPath(const QString& folder, const QString& serial, QDate date)
{
    return firstFreeName(serialStem(folder, serial) + u'_' + date.toString(QStringLiteral("yyyy-MM-dd")),
                         QStringLiteral(".tamk"));
}

QString proposedExportFolder(const QString& folder, const QString& serial)
{
    return firstFreeName(serialStem(folder, serial), QString());
}

void registerFileAssociation()
{
}

} // namespace memutil
