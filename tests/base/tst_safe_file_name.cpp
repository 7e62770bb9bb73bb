#include "tests/support/TestMain.h"

#include <QtTest>

#include "base/SafeFileName.h"

// The file names a file dialog proposes, made from the names of other things.
class SafeFileNameTest : public QObject {
    Q_OBJECT
private slots:
    void suggestedNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("suggested");
        QTest::newRow("plain") << "Gamma" << "Gamma";
        QTest::newRow("slashes") << "Одна/строка\\b" << "Одна_строка_b";
        QTest::newRow("quotes, read as a list of names") << "\"Gamma ray\" run 2" << "_Gamma ray_ run 2";
        QTest::newRow("control characters") << "a\tb\nc" << "a_b_c";
        QTest::newRow("blanks and dots kept") << " . " << " . ";
        QTest::newRow("long, cut to 200 bytes") << QString(300, u'w') << QString(200, u'w');
        QTest::newRow("two-byte letters cut whole") << QString(150, u'ж') << QString(100, u'ж');
        // 🜁 is four bytes in two halves: the cut takes both or neither.
        QTest::newRow("a character of two halves") << QString(197, u'w') + QStringLiteral("🜁🜁")
                                                   << QString(197, u'w');
    }
    void suggestedNames()
    {
        QFETCH(QString, name);
        QFETCH(QString, suggested);
        QCOMPARE(suggestedFileName(name), suggested);
    }
};

VELMORA_TEST_GUILESS_MAIN(SafeFileNameTest)
#include "tst_safe_file_name.moc"
