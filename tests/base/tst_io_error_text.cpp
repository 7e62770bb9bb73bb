// The causes of failed file and device operations as the operator reads them:
// in English as the C library words them, in another language through the
// program's catalogue, and any other text as it came.
#include "base/IoErrorText.h"
#include "tests/support/TestMain.h"

#include <QFile>
#include <QTranslator>
#include <QtTest>

#include <cerrno>

namespace {

// A catalogue that gives every cause back marked, as a translation would.
class MarkingCatalogue : public QTranslator {
public:
    QString translate(const char* context, const char* source, const char*, int) const override
    {
        return qstrcmp(context, "IoErrorText") == 0 ? QStringLiteral("<%1>").arg(QLatin1String(source)) : QString();
    }
    bool isEmpty() const override { return false; }
};

} // namespace

class IoErrorTextTest : public QObject {
    Q_OBJECT
private slots:
    void commonCausesGoThroughTheCatalogue_data()
    {
        QTest::addColumn<int>("errnum");
        for (const int errnum : {ENOENT, EACCES, EPERM, ENOSPC, EDQUOT, EROFS, EFBIG, EIO, EISDIR, ENOTDIR, ENAMETOOLONG,
                                 EMFILE, ENFILE, EBUSY, ENODEV, ENXIO})
            QTest::addRow("%s", qPrintable(qt_error_string(errnum))) << errnum;
    }
    void commonCausesGoThroughTheCatalogue()
    {
        QFETCH(int, errnum);
        const QString system = qt_error_string(errnum);
        QCOMPARE(ioErrorText(system), system);
        QCOMPARE(ioErrorText(errnum), system);
        MarkingCatalogue catalogue;
        QCoreApplication::installTranslator(&catalogue);
        const QString given = ioErrorText(system);
        const QString ofCode = ioErrorText(errnum);
        QCoreApplication::removeTranslator(&catalogue);
        QCOMPARE(given, QStringLiteral("<%1>").arg(system));
        QCOMPARE(ofCode, given);
    }

    // QFile's words for a file without a name are in no catalogue of Qt's.
    void aFileWithoutANameIsSaidByTheProgram()
    {
        QFile unnamed;
        QVERIFY(!unnamed.open(QIODevice::ReadOnly));
        QCOMPARE(ioErrorText(unnamed.errorString()), unnamed.errorString());
        MarkingCatalogue catalogue;
        QCoreApplication::installTranslator(&catalogue);
        const QString said = ioErrorText(unnamed.errorString());
        QCoreApplication::removeTranslator(&catalogue);
        QCOMPARE(said, QStringLiteral("<No file name specified>"));
    }

    void otherTextsStayAsTheyCame()
    {
        MarkingCatalogue catalogue;
        QCoreApplication::installTranslator(&catalogue);
        const QString kept = ioErrorText(QStringLiteral("Writing canceled by application"));
        QCoreApplication::removeTranslator(&catalogue);
        QCOMPARE(kept, QStringLiteral("Writing canceled by application"));
    }
};

VELMORA_TEST_GUILESS_MAIN(IoErrorTextTest)
#include "tst_io_error_text.moc"
