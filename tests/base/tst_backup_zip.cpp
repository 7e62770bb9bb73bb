/*
 * Writes archives through BackupZip and reads them back with the system's unzip program, so the
 * results are checked by an independent reader. A BackupZip is built on a target path and takes
 * entries from QIODevices through addFile. An optional callback is told the bytes read so far and
 * stops the entry by returning false. close finishes the archive. The tests cover compression,
 * devices handed over open or closed, progress told block by block, reported failures, and an
 * existing archive at the path surviving any new one that does not complete.
 */
#include "tests/support/TestMain.h"

#include <QtTest>

#include <algorithm>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTemporaryFile>

#include "base/BackupZip.h"
#include "tests/support/FileSizeLimit.h"

namespace {

// The content of one archive entry as the system's unzip reads it.
QByteArray unzipEntry(const QString& archive, const QString& entry)
{
    // unzip -p writes the entry's bytes to standard output, so they can be compared with what was
    // added; a failure returns a marked text carrying stderr, which shows up in the failed
    // comparison.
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
        // The test fails rather than skips without unzip, since every check of archive content
        // depends on it.
        if (QStandardPaths::findExecutable(QStringLiteral("unzip")).isEmpty())
            QFAIL("unzip is needed (scripts/packages.txt)");
    }

    void archiveHoldsEntries()
    {
        QTemporaryDir tmp;
        QVERIFY(tmp.isValid());
        // A database-like file: long runs compress, random bytes are stored.
        QByteArray database = QByteArray("SQLite format 3").append('\0');
        // 200000 repeated bytes deflate well while the 70000 random ones do not, so the archive
        // ends up smaller than the database only if the run was compressed.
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
            // source is handed over closed, so addFile must open it to read and then close it
            // again, as the next check shows.
            QVERIFY(zip.addFile(QStringLiteral("well7.db"), &source));
            QVERIFY(!source.isOpen()); // left as it was found
            // buffer is handed over already open for reading, unlike source above.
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
            // copy stands at its end after the write, so addFile must read from the start rather
            // than from the current position, or the entry would come out empty.
            QVERIFY(zip.addFile(QStringLiteral("well.db"), &copy));
            QVERIFY(zip.close());
        }
        QCOMPARE(unzipEntry(archive, QStringLiteral("well.db")), content);
    }

    // The archive of that name stays byte for byte until a new one is complete:
    // not replaced by one that failed, was never closed, or was stopped part-way.
    void oldArchiveStaysUntilTheNewIsComplete()
    {
        QTemporaryDir tmp;
        QVERIFY(tmp.isValid());
        const QString archive = tmp.filePath(QStringLiteral("backup.zip"));
        QByteArray first("the first backup");
        QBuffer firstBuffer(&first);
        {
            BackupZip zip(archive);
            QVERIFY(zip.addFile(QStringLiteral("well.db"), &firstBuffer));
            QVERIFY(zip.close());
        }
        QFile written(archive);
        QVERIFY(written.open(QIODevice::ReadOnly));
        const QByteArray before = written.readAll();
        written.close();

        // Random bytes do not deflate: the new archive outgrows the limit half-way.
        QByteArray second;
        for (int i = 0; i < 300000; ++i)
            second.append(char(QRandomGenerator::global()->generate()));
        QBuffer secondBuffer(&second);
        {
            // The archive is written under a 100000-byte file size limit while it lasts, against
            // 300000 random bytes that will not shrink below it.
            testsupport::FileSizeLimit full(100000);
            BackupZip zip(archive);
            // The failure may show at addFile or only at close, so either returning false passes;
            // the error text must then mention the size.
            QVERIFY(!zip.addFile(QStringLiteral("well.db"), &secondBuffer) || !zip.close());
            QVERIFY2(zip.errorString().contains(QLatin1String("too large")), qPrintable(zip.errorString()));
        }
        {
            // Destroyed without close, this archive must also leave the old one in place.
            BackupZip unfinished(archive); // never closed
            QVERIFY(unfinished.addFile(QStringLiteral("well.db"), &secondBuffer));
        }
        QByteArray big(8 * 1024 * 1024, 'q');
        QBuffer bigBuffer(&big);
        qint64 lastTold = 0;
        {
            BackupZip stopped(archive); // stopped part-way by its progress, then closed
            // Returning false once 2 MiB have been read stops the entry. lastTold must then equal
            // exactly 2 MiB, which shows that the counts land on that boundary and that nothing is
            // read or reported after the stop.
            QVERIFY(!stopped.addFile(QStringLiteral("well.db"), &bigBuffer, [&](qint64 read) {
                lastTold = read;
                return read < 2 * 1024 * 1024;
            }));
            QVERIFY(!stopped.errorString().isEmpty());
            QVERIFY(!stopped.close());
        }
        QCOMPARE(lastTold, qint64(2 * 1024 * 1024)); // nothing read past the stop
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(written.readAll(), before);
        // Only backup.zip remains in the folder, so none of the three unfinished archives left a
        // file of its own behind.
        QCOMPARE(QDir(tmp.path()).entryList(QDir::Files), QStringList{QStringLiteral("backup.zip")});
    }

    // An entry is read in blocks, and the bytes read are told as they go, not
    // only once the entry is whole.
    void bigEntryIsCountedAsItGoes()
    {
        QTemporaryDir tmp;
        QVERIFY(tmp.isValid());
        // 5 MiB and 17 bytes, so the last block is short and the final count must still reach the
        // full size.
        QByteArray content(5 * 1024 * 1024 + 17, 'z');
        QBuffer buffer(&content);
        QList<qint64> told;
        const QString archive = tmp.filePath(QStringLiteral("big.zip"));
        {
            BackupZip zip(archive);
            QVERIFY(zip.addFile(QStringLiteral("big.db"), &buffer, [&](qint64 read) {
                told.append(read);
                return true;
            }));
            QVERIFY(zip.close());
        }
        // At least five reports, with the first under a quarter of the content, show that counts
        // come per block; the counts must rise strictly with no repeats and end at the full size.
        QVERIFY2(told.size() >= 5, qPrintable(QString::number(told.size())));
        QVERIFY(told.first() < content.size() / 4);
        QVERIFY(std::is_sorted(told.begin(), told.end()) && std::adjacent_find(told.begin(), told.end()) == told.end());
        QCOMPARE(told.last(), qint64(content.size()));
        QCOMPARE(unzipEntry(archive, QStringLiteral("big.db")), content);
    }

    void failuresAreReported()
    {
        QTemporaryDir tmp;
        QVERIFY(tmp.isValid());
        QByteArray content("data");
        QBuffer buffer(&content);

        // The folder does not exist, so the entry fails and close reports the failure too.
        BackupZip unwritable(tmp.filePath(QStringLiteral("missing-folder/backup.zip")));
        QVERIFY(!unwritable.addFile(QStringLiteral("well.db"), &buffer));
        QVERIFY(!unwritable.close());

        BackupZip zip(tmp.filePath(QStringLiteral("backup.zip")));
        QFile missing(tmp.filePath(QStringLiteral("no-such-copy.tmp")));
        // A missing source file or a null device fails only that entry, and the archive, holding
        // no entries, still closes successfully.
        QVERIFY(!zip.addFile(QStringLiteral("well.db"), &missing));
        QVERIFY(!zip.addFile(QStringLiteral("well.db"), nullptr));
        QVERIFY(zip.close());
    }
};

VELMORA_TEST_GUILESS_MAIN(BackupZipTest)
#include "tst_backup_zip.moc"
