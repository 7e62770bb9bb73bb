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

} // namespace

QString proposedProjectPath(const QString& folder, const QString& serial, QDate date)
{
    constexpr int lastCounter = 9998;
    const QString stem = folder + QDir::separator() + QStringLiteral("sn") + serialForFileName(serial)
        + u'_' + date.toString(QStringLiteral("yyyy-MM-dd"));
    QString candidate;
    for (int n = 0; n <= lastCounter; ++n) {
        candidate = stem + (n > 0 ? QStringLiteral("(%1)").arg(n) : QString()) + QStringLiteral(".tamk");
        if (!QFileInfo::exists(candidate))
            break;
    }
    return candidate;
}

void registerFileAssociation()
{
}

} // namespace memutil
