#include <QtTest>

#include <QBuffer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTemporaryFile>

#include "base/BackupZip.h"

namespace {

// The content of one archive entry as the system's unzip reads it.
QByteArray unzipEntry(const QString& archive, const QString& entry)
{
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), archive, entry});
    if (!unzip.waitForFinished(30000) || unzip.exitCode() != 0)
        return "<unzip failed: " + unzip.readAllStandardError() + ">";
    return unzip.readAllStandardOutput();
}

} // namespace

class BackupZipTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("unzip")).isEmpty())
            QFAIL("unzip is needed (scripts/packages.txt)");
    }

    void archiveHoldsEntries()
    {
        QTemporaryDir tmp;
        QVERIFY(tmp.isValid());
        // A database-like file: long runs compress, random bytes are stored.
        QByteArray database = QByteArray("SQLite format 3").append('\0');
        database.append(QByteArray(200000, 'x'));
        for (int i = 0; i < 70000; ++i)
            database.append(char(QRandomGenerator::global()->generate()));
        QFile source(tmp.filePath(QStringLiteral("copy.tmp")));
        QVERIFY(source.open(QIODevice::WriteOnly));
        source.write(database);
        source.close();

        QByteArray note("second entry");
        QBuffer buffer(&note);
        QVERIFY(buffer.open(QIODevice::ReadOnly));

        const QString archive = tmp.filePath(QStringLiteral("well7_2025-03-03-1405.zip"));
        {
            BackupZip zip(archive);
            QVERIFY(zip.addFile(QStringLiteral("well7.db"), &source));
            QVERIFY(!source.isOpen()); // left as it was found
            QVERIFY(zip.addFile(QStringLiteral("notes.txt"), &buffer));
            QVERIFY(zip.close());
        }
        QCOMPARE(unzipEntry(archive, QStringLiteral("well7.db")), database);
        QCOMPARE(unzipEntry(archive, QStringLiteral("notes.txt")), note);
        QVERIFY(QFileInfo(archive).size() < database.size()); // compressed
    }

    void openDeviceIsAddedWhole()
    {
        // A temporary copy just written through its own handle stands at its end.
        QTemporaryDir tmp;
        QVERIFY(tmp.isValid());
        QTemporaryFile copy(tmp.filePath(QStringLiteral("copy-XXXXXX")));
        QVERIFY(copy.open());
        const QByteArray content("SQLite format 3 and the rest of the copy");
        QCOMPARE(copy.write(content), qint64(content.size()));

        const QString archive = tmp.filePath(QStringLiteral("backup.zip"));
        {
            BackupZip zip(archive);
            QVERIFY(zip.addFile(QStringLiteral("well.db"), &copy));
            QVERIFY(zip.close());
        }
        QCOMPARE(unzipEntry(archive, QStringLiteral("well.db")), content);
    }

    void failuresAreReported()
    {
        QTemporaryDir tmp;
        QVERIFY(tmp.isValid());
        QByteArray content("data");
        QBuffer buffer(&content);

        BackupZip unwritable(tmp.filePath(QStringLiteral("missing-folder/backup.zip")));
        QVERIFY(!unwritable.addFile(QStringLiteral("well.db"), &buffer));
        QVERIFY(!unwritable.close());

        BackupZip zip(tmp.filePath(QStringLiteral("backup.zip")));
        QFile missing(tmp.filePath(QStringLiteral("no-such-copy.tmp")));
        QVERIFY(!zip.addFile(QStringLiteral("well.db"), &missing));
        QVERIFY(!zip.addFile(QStringLiteral("well.db"), nullptr));
        QVERIFY(zip.close());
    }
};

QTEST_GUILESS_MAIN(BackupZipTest)
#include "tst_backup_zip.moc"
