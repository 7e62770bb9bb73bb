#include "tests/support/TestMain.h"

#include <QtTest>

#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/Sound.h"

namespace {

// A stand-in sound player: records how it was called, then waits on a FIFO
// until the test lets it go, so a caller that waited for it would hang.
const char playerScript[] = "#!/bin/sh\n"
                            "printf '%s\\n' \"${0##*/}\" \"$@\" > \"$VELMORA_SOUND_LOG.tmp\"\n"
                            "/bin/mv \"$VELMORA_SOUND_LOG.tmp\" \"$VELMORA_SOUND_LOG\"\n"
                            "read line < \"$VELMORA_SOUND_GATE\"\n";

// Writes the script and makes it executable by its owner; returns false if the file cannot be
// created or its permissions cannot be set.
bool installPlayer(const QString& dir, const QString& name)
{
    QFile script(QDir(dir).filePath(name));
    if (!script.open(QIODevice::WriteOnly))
        return false;
    script.write(playerScript);
    script.close();
    return script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// A log that does not exist yet reads as empty, so the retry below keeps waiting until the player
// has moved its log into place.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class SoundTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { savedPath = qgetenv("PATH"); }
    void cleanup() { qputenv("PATH", savedPath); }

    void playsWithFirstPlayerWithoutWaiting_data()
    {
        QTest::addColumn<QStringList>("players");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("call");
        QTest::newRow("pulse before alsa") << QStringList{"aplay", "paplay"} << "pumps_on.wav"
                                           << QByteArray("paplay\n--\npumps_on.wav\n");
        QTest::newRow("pipewire before alsa") << QStringList{"aplay", "pw-play"} << "synthri.wav"
                                              << QByteArray("pw-play\n--\nsynthri.wav\n");
        QTest::newRow("alsa only, dash in name") << QStringList{"aplay"} << "-pumps off.wav"
                                                 << QByteArray("aplay\n--\n-pumps off.wav\n");
    }
    void playsWithFirstPlayerWithoutWaiting()
    {
        QFETCH(QStringList, players);
        QFETCH(QString, file);
        QFETCH(QByteArray, call);
        QTemporaryDir tmp;
        QVERIFY(tmp.isValid());
        for (const QString& player : players)
            QVERIFY(installPlayer(tmp.path(), player));
        const QString log = tmp.filePath(QStringLiteral("call.log"));
        const QByteArray gate = QFile::encodeName(tmp.filePath(QStringLiteral("gate")));
        // The gate is a FIFO, and the player's read blocks on it until the test writes.
        QCOMPARE(::mkfifo(gate.constData(), 0600), 0);
        qputenv("PATH", QFile::encodeName(tmp.path()));
        qputenv("VELMORA_SOUND_LOG", QFile::encodeName(log));
        qputenv("VELMORA_SOUND_GATE", gate);

        playSoundFile(file); // returns while the player still waits on the gate

        // The retry waits up to 20 seconds for the log, which the script writes in one rename so
        // it is never seen half written.
        QTRY_COMPARE_WITH_TIMEOUT(readAll(log), call, 20000);
        // Opening a FIFO for writing waits for a reader; the player has already opened it, since
        // it writes its log first.
        const int fd = ::open(gate.constData(), O_WRONLY);
        QVERIFY(fd >= 0);
        // The newline ends the player's read, so the script exits.
        QCOMPARE(::write(fd, "\n", 1), ssize_t(1));
        ::close(fd);
    }

    void withoutPlayerNothingHappens()
    {
        QTemporaryDir tmp;
        QVERIFY(tmp.isValid());
        qputenv("PATH", QFile::encodeName(tmp.path()));
        playSoundFile(QStringLiteral("/nonexistent/pumps_on.wav"));
        playSoundFile(QString());
        // Neither a missing file nor an empty name creates anything in the PATH folder when no
        // player is found.
        QVERIFY(QDir(tmp.path()).isEmpty());
    }

private:
    // PATH as it was at the start, restored after each test.
    QByteArray savedPath;
};

VELMORA_TEST_GUILESS_MAIN(SoundTest)
#include "tst_sound.moc"
