/*
 * Finds the source tree from the VELMORA_SOURCE_DIR environment variable, or the built-in fallback
 * when that is unset or empty, and resolves fixture paths below its tests folder.
 */
#include "tests/support/TestPaths.h"

#include <QDir>

namespace testsupport {

QString sourceDir()
{
    const QByteArray fromEnv = qgetenv("VELMORA_SOURCE_DIR");
    return fromEnv.isEmpty() ? QStringLiteral(VELMORA_SOURCE_DIR_FALLBACK) : QString::fromLocal8Bit(fromEnv);
}

QStringList programSourceFolders()
{
    return {"app",   "base",     "boxserver", "comm",    "decoder", "downhole", "firmware", "geomag",
            "logs",  "memutil",  "platform",  "plot2d",  "project", "session",  "testutil", "wellpath"};
}

QString testDataPath(const QString& relative)
{
    // For example "golden/a.las" becomes <source>/tests/golden/a.las.
    return QDir(sourceDir()).filePath(QStringLiteral("tests/") + relative);
}

} // namespace testsupport
