#include <QtTest>
#include <QSettings>
#include "tests/support/TestPaths.h"
class SelfTest : public QObject {
    Q_OBJECT
private slots:
    void home() { QVERIFY(qgetenv("HOME").contains("test-home")); QVERIFY(QFile::exists(testsupport::testDataPath("CMakeLists.txt"))); }
};
QTEST_MAIN(SelfTest)
#include "tst_selftest.moc"
