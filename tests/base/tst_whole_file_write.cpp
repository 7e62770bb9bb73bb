/*
 * Tests all-or-nothing file replacement. writeWholeFile takes bytes or a writer callback, replaces
 * the target only when the whole write succeeds, and can report the system's reason in an error
 * string. ScratchFile gives a path beside the target for a library to write; that file replaces
 * the target only when replaceTarget is called and is removed otherwise. writePdfFile paints
 * through a callback with the same guarantee. FileSizeLimit, held for a scope, makes larger writes
 * fail, and each test then checks the old contents and that no stray files remain.
 */
#include "base/PdfFileWrite.h"
#include "base/WholeFileWrite.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/TestMain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include <sys/stat.h>

using testsupport::FileSizeLimit;

namespace {

QByteArray contents(const QString& path)
{
    QFile file(path);
    // A marker text makes an unreadable or missing file compare unequal instead of matching empty
    // contents.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// Pages of lines and words: some kilobytes of PDF.
bool paintPages(QPdfWriter& writer)
{
    QPainter painter;
    if (!painter.begin(&writer))
        return false;
    // Three pages of 60 lines each give enough output to exceed the 2000-byte limit and to pass
    // the size check on a finished PDF.
    for (int page = 0; page < 3; ++page) {
        if (page > 0)
            writer.newPage();
        for (int line = 0; line < 60; ++line)
            painter.drawText(100, 200 + line * 150, QStringLiteral("page %1, line %2").arg(page).arg(line));
    }
    // end() reports whether painting finished, so a failure inside the PDF writer reaches the
    // caller as false.
    return painter.end();
}

QStringList filesIn(const QTemporaryDir& dir)
{
    // Hidden is included so a hidden leftover file would also be counted.
    return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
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
        // The shorter second write must leave no tail of the longer first one.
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
            // 1000 bytes against a 100-byte limit; the limit ends at the closing brace, before the
            // error text is checked.
            QVERIFY(!writeWholeFile(path, QByteArray(1000, 'x'), &error));
        }
        QVERIFY2(error.contains(QLatin1String("too large")), qPrintable(error));
        QCOMPARE(contents(path), QByteArray("kept"));
        // Only a.txt is left, so no temporary sibling survives the failed write.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("a.txt")});
    }

    void failingWriterKeepsTheOldFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("a.txt"));
        QVERIFY(writeWholeFile(path, QByteArray("kept")));
        // The callback writes part of the data and then reports failure; that partial output must
        // not reach the target.
        QVERIFY(!writeWholeFile(path, [](QIODevice& device) {
            device.write("half");
            return false;
        }));
        QCOMPARE(contents(path), QByteArray("kept"));
    }

    // A library's file is put over the old one only when asked; otherwise the scratch goes.
    void scratchFileReplacesOnlyWhenAsked()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("report.xlsx"));
        QVERIFY(writeWholeFile(path, QByteArray("old")));
        // Owner read-write plus group read is set on the old file, so the test can check that the
        // replacement keeps these permissions.
        QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup));
        {
            ScratchFile scratch(path);
            QVERIFY(QFileInfo(scratch.path()).dir() == QDir(dir.path()));
            // The scope ends without replaceTarget, so the scratch file must be removed and the
            // target left as it was.
            QVERIFY(writeWholeFile(scratch.path(), QByteArray("unfinished")));
        }
        QCOMPARE(contents(path), QByteArray("old"));
        QCOMPARE(filesIn(dir), QStringList{QStringLiteral("report.xlsx")});
        {
            ScratchFile scratch(path);
            QVERIFY(writeWholeFile(scratch.path(), QByteArray("new")));
            QVERIFY(scratch.replaceTarget());
        }
        QCOMPARE(contents(path), QByteArray("new"));
        QCOMPARE(filesIn(dir), QStringList{QStringLiteral("report.xlsx")});
        // ReadUser and WriteUser equal the owner bits for the current user, so this is the same
        // mode as set above, carried over to the new file.
        QCOMPARE(QFileInfo(path).permissions(),
                 QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser
                     | QFileDevice::ReadGroup);
    }

    void scratchFileInAMissingFolderSaysWhy()
    {
        QTemporaryDir dir;
        ScratchFile scratch(dir.filePath(QStringLiteral("missing/report.xlsx")));
        // An empty path means no scratch file could be made. replaceTarget then fails with a
        // non-empty reason.
        QVERIFY(scratch.path().isEmpty());
        QString error;
        QVERIFY(!scratch.replaceTarget(&error));
        QVERIFY(!error.isEmpty());
    }

    // A PDF cut short by the disk, or one whose painting failed, never replaces the old one.
    void pdfIsWrittenWholeOrNotAtAll_data()
    {
        // With 0 the unique_ptr below stays null, so no limit applies.
        QTest::addColumn<qint64>("sizeLimit"); // 0: none
        QTest::addColumn<bool>("paintFails");
        QTest::addColumn<QString>("reason");
        QTest::newRow("written") << qint64(0) << false << QString();
        QTest::newRow("disk full") << qint64(2000) << false << QStringLiteral("too large");
        QTest::newRow("painting failed") << qint64(0) << true << QStringLiteral("could not be finished");
    }

    void pdfIsWrittenWholeOrNotAtAll()
    {
        QFETCH(qint64, sizeLimit);
        QFETCH(bool, paintFails);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("plot.pdf"));
        QVERIFY(writeWholeFile(path, QByteArray("old")));
        QString error;
        bool written = false;
        {
            std::unique_ptr<FileSizeLimit> full(sizeLimit > 0 ? new FileSizeLimit(rlim_t(sizeLimit)) : nullptr);
            // paintPages still runs in full in the failure row, so the failure comes from the
            // callback's result and not from missing output.
            written = writePdfFile(path, [&](QPdfWriter& writer) { return paintPages(writer) && !paintFails; }, &error);
        }
        // In every row the folder holds only plot.pdf, whether or not the write succeeded.
        QCOMPARE(filesIn(dir), QStringList{QStringLiteral("plot.pdf")});
        if (reason.isEmpty()) {
            QVERIFY2(written, qPrintable(error));
            QVERIFY(contents(path).startsWith("%PDF-"));
            QVERIFY(contents(path).trimmed().endsWith("%%EOF"));
            // A finished file starts with the PDF header, ends with the end-of-file marker, and is
            // larger than the 2000 bytes the disk-full row allows.
            QVERIFY(contents(path).size() > 2000);
            return;
        }
        QVERIFY(!written);
        QVERIFY2(error.contains(reason), qPrintable(error));
        QCOMPARE(contents(path), QByteArray("old"));
    }

    // A device is written, never replaced by a plain file.
    void deviceIsWrittenInPlace()
    {
        // /dev/full accepts writes to be attempted but fails each one for lack of space.
        if (!QFileInfo::exists(QStringLiteral("/dev/full")))
            QSKIP("no /dev/full");
        QString error;
        QVERIFY(!writeWholeFile(QStringLiteral("/dev/full"), QByteArray("x"), &error));
        QVERIFY2(error.contains(QLatin1String("space")), qPrintable(error));
        // Afterwards the path must still be a character device, not a regular file put in its
        // place.
        struct stat info {};
        QCOMPARE(stat("/dev/full", &info), 0);
        QVERIFY(S_ISCHR(info.st_mode));
    }
};

VELMORA_TEST_MAIN(TestWholeFileWrite)
#include "tst_whole_file_write.moc"
