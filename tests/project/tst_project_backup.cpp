// A backup of a big project file stopped part-way, by Cancel or by the program
// quitting, in either stage (the copy, the archive): the old archive stays,
// no partial archive or temporary copy is left, and the reason is told.
#include "project/gui/ProjectBackup.h"
#include "tests/support/ProjectFixture.h"
#include "tests/support/SmallFilesystem.h"
#include "tests/support/TestMain.h"

#include <QDir>
#include <QProgressDialog>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using testsupport::fileBytes;
using testsupport::sqlExec;
using testsupport::TempProject;

namespace {

constexpr int kProjectMiB = 64; // random bytes: the archive takes a while to deflate
constexpr int kCopyStage = 1000; // the progress bar's share of each stage

enum class StopBy { Nothing, Cancel, Quit };

struct BackupRun {
    BackupOutcome outcome = BackupOutcome::Failed;
    QString error;
};

// Runs a backup from the application's own event loop, as the program does,
// and stops it once its progress bar reaches stopAt.
BackupRun runBackup(const QString& archive, int stopAt, StopBy stopBy)
{
    QWidget window;
    BackupRun run;
    QTimer watcher;
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        auto* progress = window.findChild<QProgressDialog*>();
        if (stopBy == StopBy::Nothing || !progress || progress->value() < stopAt)
            return;
        watcher.stop();
        if (stopBy == StopBy::Cancel)
            progress->cancel();
        else
            QCoreApplication::exit(0); // what every way of quitting comes to
    });
    QTimer::singleShot(0, [&] {
        watcher.start(1);
        run.outcome = writeProjectBackup(&window, archive, QStringLiteral("well.db"), &run.error);
        watcher.stop();
        QCoreApplication::exit(0);
    });
    QCoreApplication::exec();
    return run;
}

} // namespace

Q_DECLARE_METATYPE(StopBy)
Q_DECLARE_METATYPE(BackupOutcome)

class ProjectBackupTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(m_project.isOpen());
        QVERIFY(sqlExec(QStringLiteral("CREATE TABLE pad(b BLOB)")));
        QVERIFY(sqlExec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                                       "INSERT INTO pad SELECT randomblob(1048576) FROM n")
                            .arg(kProjectMiB)));
    }

    void stoppedBackupKeepsTheOldArchive_data()
    {
        QTest::addColumn<int>("stopAt");
        QTest::addColumn<StopBy>("stopBy");
        QTest::addColumn<BackupOutcome>("outcome");
        QTest::addColumn<QString>("reason");
        const QString cancelled = QStringLiteral("cancelled by the operator");
        const QString closing = QStringLiteral("the program is closing");
        const int copying = kCopyStage / 4;
        const int archiving = kCopyStage + kCopyStage / 10;
        QTest::newRow("not stopped") << 0 << StopBy::Nothing << BackupOutcome::Written << QString();
        QTest::newRow("cancel while copying") << copying << StopBy::Cancel << BackupOutcome::Cancelled << cancelled;
        QTest::newRow("cancel while archiving") << archiving << StopBy::Cancel << BackupOutcome::Cancelled << cancelled;
        QTest::newRow("quit while copying") << copying << StopBy::Quit << BackupOutcome::Failed << closing;
        QTest::newRow("quit while archiving") << archiving << StopBy::Quit << BackupOutcome::Failed << closing;
    }

    void stoppedBackupKeepsTheOldArchive()
    {
        QFETCH(int, stopAt);
        QFETCH(StopBy, stopBy);
        QFETCH(BackupOutcome, outcome);
        QFETCH(QString, reason);
        QTemporaryDir temporaries; // where the temporary copy goes
        QTemporaryDir archives;
        QVERIFY(temporaries.isValid() && archives.isValid());
        qputenv("TMPDIR", QFile::encodeName(temporaries.path()));
        const QString archive = archives.filePath(QStringLiteral("backup.zip"));
        const QByteArray old("the archive of the last backup");
        QFile oldFile(archive);
        QVERIFY(oldFile.open(QIODevice::WriteOnly) && oldFile.write(old) == old.size());
        oldFile.close();

        const BackupRun run = runBackup(archive, stopAt, stopBy);
        qunsetenv("TMPDIR");

        QCOMPARE(run.outcome, outcome);
        QVERIFY2(run.error.endsWith(reason), qPrintable(run.error));
        const QStringList archiveFolder = QDir(archives.path()).entryList(QDir::Files | QDir::Hidden);
        QCOMPARE(archiveFolder, QStringList{QStringLiteral("backup.zip")});
        QCOMPARE(fileBytes(archive) == old, outcome != BackupOutcome::Written);
        const QDir::Filters everything = QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot;
        QCOMPARE(QDir(temporaries.path()).entryList(everything), QStringList());
    }

    // The temporary copy is made where temporary files go, on another disk than the
    // project's or the archive's: that disk full is named, in the operator's words first.
    void backupWhoseTemporaryDiskIsFullNamesThatDisk()
    {
        QTemporaryDir dir;
        const QString temporaries = dir.filePath(QStringLiteral("temporaries"));
        testsupport::SmallFilesystem scratch(temporaries, 1 << 20);
        if (!scratch.mounted())
            QSKIP(qPrintable(scratch.error()));
        qputenv("TMPDIR", QFile::encodeName(temporaries));
        const QString archive = dir.filePath(QStringLiteral("backup.zip"));

        const BackupRun run = runBackup(archive, 0, StopBy::Nothing);
        qunsetenv("TMPDIR");

        QCOMPARE(run.outcome, BackupOutcome::Failed);
        const QString said = QStringLiteral("Cannot copy the project file: the disk of the temporary copy \"%1")
                                 .arg(QDir::toNativeSeparators(temporaries));
        QVERIFY2(run.error.startsWith(said) && run.error.endsWith(QStringLiteral("\" is full (database or disk is full)")),
                 qPrintable(run.error));
        QVERIFY(!QFile::exists(archive));
        const QDir::Filters everything = QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot;
        QTRY_COMPARE(QDir(temporaries).entryList(everything), QStringList());
    }

private:
    TempProject m_project;
};

VELMORA_TEST_MAIN(ProjectBackupTest)
#include "tst_project_backup.moc"
