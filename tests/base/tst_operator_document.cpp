/*
 * Checks that OperatorDocument::read gives back the bytes of a regular file no larger than a bound
 * and refuses anything else with a reason text. makeDocument builds each kind inside a fresh
 * temporary folder. The data rows pair each kind with its expected reason, and the test requires
 * the optional to be set exactly when that reason is empty.
 */
#include "base/OperatorDocument.h"
#include "tests/support/TestMain.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

namespace {

// 1 MiB (1,048,576 bytes), the limit named in the oversize reason.
constexpr qint64 bound = qint64(1) << 20;

// Makes what the operator named: a file of `bytes` (sparse beyond its first
// ones), a pipe, a folder, a link to a device, or nothing.
QString makeDocument(const QTemporaryDir& dir, const QString& kind, qint64 bytes)
{
    // Every kind uses the same name, so each row's temporary folder holds one thing.
    const QString path = dir.filePath(QStringLiteral("named"));
    if (kind == QLatin1String("file")) {
        QFile file(path);
        // resize grows the file past its five written bytes without writing them, so the 16 GiB
        // row takes no disk space for data.
        if (!file.open(QIODevice::WriteOnly) || file.write("hello") != 5 || !file.resize(bytes))
            return {};
    } else if (kind == QLatin1String("fifo")) {
        if (mkfifo(QFile::encodeName(path).constData(), 0600) != 0)
            return {};
    } else if (kind == QLatin1String("folder")) {
        if (!QDir(dir.path()).mkdir(QStringLiteral("named")))
            return {};
    } else if (kind == QLatin1String("link")) {
        if (!QFile::link(QStringLiteral("/dev/zero"), path))
            return {};
    } else if (kind != QLatin1String("missing")) {
        // An unknown kind is taken as a path itself, so "/dev/zero" reaches the reader unchanged.
        return kind;
    }
    // "missing" lands here with nothing made at the path.
    return path;
}

} // namespace

// Whatever the operator names, the program reads a bounded document or says why.
class TestOperatorDocument : public QObject {
    Q_OBJECT
private slots:
    void readsOnlyBoundedRegularFiles_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("error");
        QTest::newRow("a small file") << "file" << qint64(5) << "";
        // The bound itself is accepted, and one byte more is not.
        QTest::newRow("a file of the bound") << "file" << bound << "";
        QTest::newRow("a file one byte over") << "file" << bound + 1 << "The file is larger than 1 MiB.";
        QTest::newRow("a file far over") << "file" << (qint64(1) << 34) << "The file is larger than 1 MiB.";
        QTest::newRow("/dev/zero") << "/dev/zero" << qint64(0) << "It is not a regular file.";
        QTest::newRow("a pipe") << "fifo" << qint64(0) << "It is not a regular file.";
        QTest::newRow("a folder") << "folder" << qint64(0) << "It is not a regular file.";
        QTest::newRow("a link to a device") << "link" << qint64(0) << "It is not a regular file.";
        // A missing path is reported in the C library's words for that error rather than in a
        // sentence of the program's.
        QTest::newRow("nothing there") << "missing" << qint64(0) << "No such file or directory";
    }

    void readsOnlyBoundedRegularFiles()
    {
        QFETCH(QString, kind);
        QFETCH(qint64, bytes);
        QFETCH(QString, error);
        QTemporaryDir dir;
        const QString path = makeDocument(dir, kind, bytes);
        // An empty path means setup failed, so the row stops before the reader is blamed.
        QVERIFY(!path.isEmpty());
        QString reason;
        const std::optional<QByteArray> read = OperatorDocument::read(path, bound, &reason);
        QCOMPARE(reason, error);
        // Success and an empty reason must agree both ways.
        QCOMPARE(read.has_value(), error.isEmpty());
        if (read) {
            QCOMPARE(read->size(), bytes);
            // The first five bytes are the ones written before the resize.
            QVERIFY(read->startsWith("hello"));
        }
    }
};

VELMORA_TEST_MAIN(TestOperatorDocument)
#include "tst_operator_document.moc"
