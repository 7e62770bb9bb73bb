#pragma once

// Test programs hold several test classes: one per test source, each run on
// its own by naming its source (ctest passes the name, e.g. "tst_las_import").
// These stand in for QTEST_MAIN and QTEST_GUILESS_MAIN; initMain() of the
// class still runs before the application exists.

#include <QtTest>

namespace testsupport {

using TestMainFunction = int (*)(int argc, char** argv);

// Registers the test of the source file `sourcePath` (its __FILE__).
bool registerTestMain(const char* sourcePath, TestMainFunction run);

// What a test that skipped part of itself and failed nothing exits with:
// ctest (SKIP_RETURN_CODE, set by velmora_test()) then reports it skipped,
// never passed, for what it could not set up was not tested.
constexpr int SkippedExitCode = 77;

// The exit status of a test run that had `failures` (QTest::qExec's result).
int exitStatus(int failures);

} // namespace testsupport

#define VELMORA_TEST_CONCAT2(a, b) a##b
#define VELMORA_TEST_CONCAT(a, b) VELMORA_TEST_CONCAT2(a, b)

#define VELMORA_TEST_REGISTER(TestObject, ...)                                                       \
    static const bool VELMORA_TEST_CONCAT(velmoraTestRegistered, __COUNTER__) =                      \
        testsupport::registerTestMain(__FILE__, [](int argc, char** argv) -> int {                   \
            QT_PREPEND_NAMESPACE(QTest::Internal::callInitMain)<TestObject>();                       \
            __VA_ARGS__                                                                              \
            TestObject tc;                                                                           \
            QTEST_SET_MAIN_SOURCE_PATH                                                               \
            return testsupport::exitStatus(QTest::qExec(&tc, argc, argv));                           \
        });

#define VELMORA_TEST_MAIN(TestObject) VELMORA_TEST_REGISTER(TestObject, QTEST_MAIN_SETUP())
#define VELMORA_TEST_GUILESS_MAIN(TestObject) \
    VELMORA_TEST_REGISTER(TestObject, QTEST_QAPP_SETUP(QCoreApplication))
