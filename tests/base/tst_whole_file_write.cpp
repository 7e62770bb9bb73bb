#include "base/WholeFileWrite.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/TestMain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

using testsupport::FileSizeLimit;

namespace {

QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

} // namespace

// Files the suite replaces: whole or not at all, with the system's reason.
class TestWholeFileWrite : public QObject {
    Q_OBJECT
private slots:
    void replacesAndCreates()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("a.txt"));
        QVERIFY(writeWholeFile(path, QByteArray("first, and longer")));
        QVERIFY(writeWholeFile(path, QByteArray("second")));
        QCOMPARE(contents(path), QByteArray("second"));
    }

    void failedWriteKeepsTheOldFileAndSaysWhy()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("a.txt"));
        QVERIFY(writeWholeFile(path, QByteArray("kept")));
        QString error;
        {
            FileSizeLimit full(100);
            QVERIFY(!writeWholeFile(path, QByteArray(1000, 'x'), &error));
        }
        QVERIFY2(error.contains(QLatin1String("too large")), qPrintable(error));
        QCOMPARE(contents(path), QByteArray("kept"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("a.txt")});
    }

    void failingWriterKeepsTheOldFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("a.txt"));
        QVERIFY(writeWholeFile(path, QByteArray("kept")));
        QVERIFY(!writeWholeFile(path, [](QIODevice& device) {
            device.write("half");
            return false;
        }));
        QCOMPARE(contents(path), QByteArray("kept"));
    }

    // A device is written, never replaced by a plain file.
    void deviceIsWrittenInPlace()
    {
        if (!QFileInfo::exists(QStringLiteral("/dev/full")))
            QSKIP("no /dev/full");
        QString error;
        QVERIFY(!writeWholeFile(QStringLiteral("/dev/full"), QByteArray("x"), &error));
        QVERIFY2(error.contains(QLatin1String("space")), qPrintable(error));
        struct stat info {};
        QCOMPARE(stat("/dev/full", &info), 0);
        QVERIFY(S_ISCHR(info.st_mode));
    }
};

VELMORA_TEST_GUILESS_MAIN(TestWholeFileWrite)
#include "tst_whole_file_write.moc"
