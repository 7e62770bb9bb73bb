/*
 * Plays a sound file by running the first player program found on the path, detached and with all
 * three standard streams on the null device.
 */
#include "base/Sound.h"

#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

namespace {

QString findSoundPlayer()
{
    for (const char* name : {"paplay", "pw-play", "aplay"}) {
        const QString program = QStandardPaths::findExecutable(QString::fromLatin1(name));
        if (!program.isEmpty())
            return program;
    }
    return {};
}

} // namespace

void playSoundFile(const QString& path)
{
    const QString player = findSoundPlayer();
    if (player.isEmpty() || path.isEmpty())
        return;
    QProcess process;
    process.setProgram(player);
    // "--" keeps a file name that starts with a dash from being read as an option.
    process.setArguments({QStringLiteral("--"), path});
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    // The started player outlives the local QProcess and is never waited on, so no result comes
    // back.
    process.startDetached();
}
