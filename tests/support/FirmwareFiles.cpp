/*
 * Builds test firmware files by running the make_firmware.py script under python3, and stores the
 * test key as a user setting.
 */
#include "tests/support/FirmwareFiles.h"

#include "tests/support/TestPaths.h"

#include <QProcess>
#include <QSettings>

namespace testsupport {

bool makeFirmwareFile(const QString& path, const QStringList& arguments, QString* error)
{
    QStringList all{testDataPath(QStringLiteral("support/make_firmware.py")), QStringLiteral("--out"), path};
    // The test key is added only when the caller names no --key; it goes before the caller's
    // arguments.
    if (!arguments.contains(QStringLiteral("--key")))
        all << QStringLiteral("--key") << QString::fromLatin1(firmwareTestKey);
    all << arguments;
    QProcess script;
    script.setProcessChannelMode(QProcess::MergedChannels);
    script.start(QStringLiteral("python3"), all);
    // Success needs the script to finish within 60 seconds, exit normally and return 0; anything
    // else fails.
    const bool done = script.waitForFinished(60000) && script.exitStatus() == QProcess::NormalExit && script.exitCode() == 0;
    if (!done && error)
        *error = QString::fromLocal8Bit(script.readAll()) + script.errorString();
    return done;
}

void storeFirmwareTestKey()
{
    QSettings().setValue(QStringLiteral("firmware/key"), QString::fromLatin1(firmwareTestKey));
}

} // namespace testsupport
