#include "tests/support/SmallFilesystem.h"
#include "tests/support/TestMain.h"

#include <QTemporaryDir>
#include <QtTest>

using testsupport::SmallFilesystem;

// The full-disk fixture really fills: a write that does not fit fails, and one
// fits again once the filler is gone.
class SmallFilesystemTest : public QObject {
    Q_OBJECT
private slots:
    void fillsUpAndFreesAgain()
    {
        QTemporaryDir dir;
        SmallFilesystem disk(dir.filePath(QStringLiteral("small")), 256 * 1024);
        if (!disk.mounted())
            QSKIP(qPrintable(disk.error()));
        disk.fill();
        QFile file(disk.filePath(QStringLiteral("data")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        const QByteArray block(64 * 1024, 'x');
        QVERIFY(file.write(block) != block.size() || !file.flush());
        file.close();
        disk.free();
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(block), qint64(block.size()));
        QVERIFY(file.flush());
    }
};

VELMORA_TEST_MAIN(SmallFilesystemTest)
#include "tst_small_filesystem.moc"
