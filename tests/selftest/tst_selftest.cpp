/*
 * Checks the test environment: HOME points into a test-home folder and the test data path finds
 * CMakeLists.txt.
 */
#include "tests/support/TestMain.h"

#include <QtTest>
#include <QSettings>
#include "tests/support/TestPaths.h"
class SelfTest : public QObject {
    Q_OBJECT
private slots:
    void home() { QVERIFY(qgetenv("HOME").contains("test-home")); QVERIFY(QFile::exists(testsupport::testDataPath("CMakeLists.txt"))); }
};
VELMORA_TEST_MAIN(SelfTest)
#include "tst_selftest.moc"
