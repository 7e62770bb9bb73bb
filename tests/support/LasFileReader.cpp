/*
 * Reads a LAS file through the python reader script and returns the JSON object it prints on
 * standard output.
 */
#include "tests/support/LasFileReader.h"

#include "tests/support/TestPaths.h"

#include <QDebug>
#include <QJsonDocument>
#include <QProcess>
#include <QStandardPaths>

namespace testsupport {

QJsonObject readLasFile(const QString& file)
{
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (python.isEmpty())
        return {};
    QProcess reader;
    reader.start(python, {sourceDir() + QStringLiteral("/tests/support/las_reader.py"), file});
    // A 60-second timeout or nonzero exit yields an empty object, with the script's standard error
    // logged.
    if (!reader.waitForFinished(60000) || reader.exitCode() != 0) {
        qWarning().noquote() << reader.readAllStandardError();
        return {};
    }
    return QJsonDocument::fromJson(reader.readAllStandardOutput()).object();
}

} // namespace testsupport
