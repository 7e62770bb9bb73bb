/*
 * Checks that OperatorFile reads or opens a named path only if it is a regular file within a byte
 * bound and not a file the open project keeps; otherwise it gives a reason that says what the path
 * is. makeNamed builds each kind in a fresh temporary folder and registers kept files through
 * KeptFiles::keep. Each row is checked through both read and open with the same expected reason. A
 * named pipe is among the rows, so a reader that blocked on opening it would stall the run.
 */
#include "base/KeptFiles.h"
#include "base/OperatorFile.h"
#include "tests/support/TestMain.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// 1 MiB, the size the oversize reason names.
constexpr qint64 bound = qint64(1) << 20;

// Makes what the operator named: a file of `bytes` (sparse beyond its first
// ones), a pipe, a folder, a socket, a link to a device, a file the open project
// keeps (or a link to it), or nothing.
QString makeNamed(const QTemporaryDir& dir, const QString& kind, qint64 bytes)
{
    const QString path = dir.filePath(QStringLiteral("named"));
    const QByteArray name = QFile::encodeName(path);
    // The kept kinds start as an ordinary five-byte file and are registered only after that.
    if (kind == QLatin1String("file") || kind == QLatin1String("kept") || kind == QLatin1String("link to kept")) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write("hello") != 5 || !file.resize(bytes))
            return {};
        if (kind == QLatin1String("file"))
            return path;
        // The project file comes first in the list, and the expected reason names it as the
        // project and the other path as the kept file.
        KeptFiles::keep({dir.filePath(QStringLiteral("project.db")), path});
        const QString link = dir.filePath(QStringLiteral("link"));
        // "kept" returns the file itself, while "link to kept" returns a symbolic link to it, or
        // an empty path if the link could not be made.
        return kind == QLatin1String("kept") ? path : QFile::link(path, link) ? link : QString();
    }
    if (kind == QLatin1String("fifo")) {
        if (mkfifo(name.constData(), 0600) != 0)
            return {};
    } else if (kind == QLatin1String("folder")) {
        if (!QDir(dir.path()).mkdir(QStringLiteral("named")))
            return {};
    } else if (kind == QLatin1String("socket")) {
        const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // sun_path must hold the name plus a terminating zero, which the zeroed address supplies
        // after the copy.
        if (listener < 0 || size_t(name.size()) >= sizeof address.sun_path)
            return {};
        std::copy(name.begin(), name.end(), address.sun_path);
        // Here `bound` is the bind result, not the size limit. Binding leaves a socket node at the
        // path after the descriptor is closed, and that node is all the row needs.
        const bool bound = ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        ::close(listener);
        if (!bound)
            return {};
    } else if (kind == QLatin1String("link")) {
        if (!QFile::link(QStringLiteral("/dev/zero"), path))
            return {};
    } else if (kind != QLatin1String("missing")) {
        return kind;
    }
    return path;
}

} // namespace

// Whatever the operator names, the program reads a bounded regular file that is none
// of the open project's own, or says why, without waiting on what it was given.
class TestOperatorFile : public QObject {
    Q_OBJECT
private slots:
    // Empties the kept list after each row, so a path kept in one row cannot refuse a file in the
    // next.
    void cleanup() { KeptFiles::keep({}); }

    void readsOnlyBoundedRegularFiles_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("error");
        QTest::newRow("a small file") << "file" << qint64(5) << "";
        QTest::newRow("a file of the bound") << "file" << bound << "";
        QTest::newRow("a file one byte over") << "file" << bound + 1 << "The file is larger than 1 MiB.";
        QTest::newRow("a file far over") << "file" << (qint64(1) << 34) << "The file is larger than 1 MiB.";
        QTest::newRow("/dev/zero") << "/dev/zero" << qint64(0) << "It is a device, not a regular file.";
        QTest::newRow("a pipe") << "fifo" << qint64(0) << "It is a named pipe, not a regular file.";
        QTest::newRow("a folder") << "folder" << qint64(0) << "It is a folder, not a file.";
        QTest::newRow("a socket") << "socket" << qint64(0) << "It is a socket, not a regular file.";
        // The link is followed, so this row gets the device reason and not one about links.
        QTest::newRow("a link to a device") << "link" << qint64(0) << "It is a device, not a regular file.";
        QTest::newRow("nothing there") << "missing" << qint64(0) << "No such file or directory";
        QTest::newRow("a file the open project keeps") << "kept" << qint64(5) << "kept";
        // Reached through a link, the file is still refused as kept.
        QTest::newRow("a link to a file the open project keeps") << "link to kept" << qint64(5) << "kept";
    }

    void readsOnlyBoundedRegularFiles()
    {
        QFETCH(QString, kind);
        QFETCH(qint64, bytes);
        QFETCH(QString, error);
        QTemporaryDir dir;
        const QString path = makeNamed(dir, kind, bytes);
        QVERIFY(!path.isEmpty());
        // The reason quotes the path as given, so for the link row it names the link, not the file
        // it points to.
        if (error == QLatin1String("kept"))
            error = QStringLiteral("\"%1\" is one of the files the open project \"%2\" keeps beside it while it is "
                                   "open: it is not read as another file. Please choose another file.")
                        .arg(path, dir.filePath(QStringLiteral("project.db")));
        QString reason;
        const std::optional<QByteArray> read = OperatorFile::read(path, bound, &reason);
        QCOMPARE(reason, error);
        QCOMPARE(read.has_value(), error.isEmpty());
        if (read) {
            QCOMPARE(read->size(), bytes);
            QVERIFY(read->startsWith("hello"));
        }
        // Opened for a reader of its own, the same.
        QFile file;
        // Clears the reason from the read call, so the comparison sees only what open set.
        reason.clear();
        // open returns true exactly when no reason is expected.
        QCOMPARE(OperatorFile::open(file, path, bound, &reason), error.isEmpty());
        QCOMPARE(reason, error);
        QCOMPARE(file.isOpen(), error.isEmpty());
        // A freshly opened file reads from its start, where the five bytes were written.
        if (file.isOpen())
            QCOMPARE(file.read(5), QByteArray("hello"));
    }

    void boundsAreNamedInTheirUnit_data()
    {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("text");
        // 16 << 30 bytes are 16 GiB, and each row is a whole number of its unit.
        QTest::newRow("gibibytes") << (qint64(16) << 30) << "16 GiB";
        QTest::newRow("mebibytes") << (qint64(4) << 20) << "4 MiB";
        QTest::newRow("kibibytes") << (qint64(64) << 10) << "64 KiB";
        // 1000 is below 1024, so it stays in bytes.
        QTest::newRow("bytes") << qint64(1000) << "1000 bytes";
    }

    void boundsAreNamedInTheirUnit()
    {
        QFETCH(qint64, bytes);
        QFETCH(QString, text);
        QCOMPARE(OperatorFile::sizeText(bytes), text);
    }
};

VELMORA_TEST_MAIN(TestOperatorFile)
#include "tst_operator_file.moc"
