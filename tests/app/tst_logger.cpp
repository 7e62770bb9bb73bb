// The logger's per-well settings: the two stored forms and what is refused.
#include "app/Logger.h"

#include "tests/support/ProjectFixture.h"
#include "tests/support/TestMain.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QtTest>

// Each test that touches values opens its own TempProject before building the Logger, so it starts
// from a fresh project; eventTypesAreDistinct needs none because it only compares the event type
// numbers.
class LoggerTest : public QObject {
    Q_OBJECT
private slots:
    void jsonValueOfAbsentKeyIsNull();
    void jsonObjectsAndArraysRoundTrip_data();
    void jsonObjectsAndArraysRoundTrip();
    void jsonKindStoresNothingElse_data();
    void jsonKindStoresNothingElse();
    void rawValuesPassUnchanged();
    void unknownKindReadsAndWritesNothing();
    void eventTypesAreDistinct();
};

void LoggerTest::jsonValueOfAbsentKeyIsNull()
{
    testsupport::TempProject project;
    QVERIFY(project.isOpen());
    Logger logger(nullptr);
    // An absent key reads differently by kind: Json gives a valid QVariant holding a null
    // QJsonValue, while Raw gives an invalid QVariant.
    const QVariant value = logger.value("nothing", AbstractLogger::Json);
    QVERIFY(value.isValid());
    QCOMPARE(value.metaType(), QMetaType::fromType<QJsonValue>());
    QVERIFY(value.value<QJsonValue>().isNull());
    QVERIFY(!logger.value("nothing", AbstractLogger::Raw).isValid());
}

void LoggerTest::jsonObjectsAndArraysRoundTrip_data()
{
    QTest::addColumn<QVariant>("given");
    QTest::addColumn<QJsonValue>("expected");
    // Four inputs must all read back as the same QJsonValue: a QJsonObject, a QJsonArray, a
    // QJsonValue wrapping an object, and a QVariantMap. The map row expects {"k": 2.5} to come
    // back as a JSON object.
    const QJsonObject object{{"a", 1}, {"b", QJsonArray{1, 2}}};
    QTest::newRow("object") << QVariant::fromValue(object) << QJsonValue(object);
    QTest::newRow("array") << QVariant::fromValue(QJsonArray{1, "x"}) << QJsonValue(QJsonArray{1, "x"});
    QTest::newRow("json value holding an object") << QVariant::fromValue(QJsonValue(object)) << QJsonValue(object);
    QTest::newRow("variant map") << QVariant(QVariantMap{{"k", 2.5}}) << QJsonValue(QJsonObject{{"k", 2.5}});
}

void LoggerTest::jsonObjectsAndArraysRoundTrip()
{
    QFETCH(QVariant, given);
    QFETCH(QJsonValue, expected);
    testsupport::TempProject project;
    Logger logger(nullptr);
    logger.setValue("filter", given, AbstractLogger::Json);
    QCOMPARE(logger.value("filter", AbstractLogger::Json).value<QJsonValue>(), expected);
    // Stored as compact JSON text.
    QVERIFY(!logger.value("filter", AbstractLogger::Raw).toByteArray().contains(' '));
}

void LoggerTest::jsonKindStoresNothingElse_data()
{
    QTest::addColumn<QVariant>("given");
    // These are values the Json kind refuses: a number, a string whose text happens to be JSON,
    // and an invalid QVariant.
    QTest::newRow("number") << QVariant(42);
    QTest::newRow("string") << QVariant(QStringLiteral("{\"a\":2}"));
    QTest::newRow("invalid") << QVariant();
}

void LoggerTest::jsonKindStoresNothingElse()
{
    QFETCH(QVariant, given);
    testsupport::TempProject project;
    Logger logger(nullptr);
    const QJsonObject kept{{"kept", true}};
    // An object is stored first, so the check can tell that a refused write leaves the earlier
    // value in place rather than clearing the key.
    logger.setValue("pressure", QVariant::fromValue(kept), AbstractLogger::Json);
    logger.setValue("pressure", given, AbstractLogger::Json);
    QCOMPARE(logger.value("pressure", AbstractLogger::Json).value<QJsonValue>(), QJsonValue(kept));
}

void LoggerTest::rawValuesPassUnchanged()
{
    testsupport::TempProject project;
    Logger logger(nullptr);
    // The Raw kind keeps the bytes exactly as given, newline included.
    logger.setValue("tensor", QByteArray("NSyP=3\nPW=1.5"), AbstractLogger::Raw);
    QCOMPARE(logger.value("tensor", AbstractLogger::Raw).toByteArray(), QByteArray("NSyP=3\nPW=1.5"));
    // Text that is no object or array reads as null in the JSON form.
    QVERIFY(logger.value("tensor", AbstractLogger::Json).value<QJsonValue>().isNull());
}

void LoggerTest::unknownKindReadsAndWritesNothing()
{
    testsupport::TempProject project;
    Logger logger(nullptr);
    // The key is seeded through Raw. Kind 7 is neither Raw nor Json, so the write with it is
    // dropped, it reads as invalid, and the Raw bytes "{}" stay.
    logger.setValue("wits", QByteArray("{}"), AbstractLogger::Raw);
    logger.setValue("wits", QVariant::fromValue(QJsonObject{{"x", 1}}), 7);
    QVERIFY(!logger.value("wits", 7).isValid());
    QCOMPARE(logger.value("wits", AbstractLogger::Raw).toByteArray(), QByteArray("{}"));
}

void LoggerTest::eventTypesAreDistinct()
{
    // A QSet drops duplicates, so a size of 4 for these four types proves that no two of them are
    // equal.
    const QSet<int> types{Logger::Message::type, Logger::DecodedEvent::type, Logger::PressureEvent::type,
                          Logger::PumpsEvent::type};
    QCOMPARE(types.size(), 4);
    for (int type : types)
        QVERIFY(type >= QEvent::User);
    QVERIFY(Logger::Message::type > Logger::DecodedEvent::type);   // registered from the top down, in order
    QVERIFY(Logger::DecodedEvent::type > Logger::PressureEvent::type);
}

VELMORA_TEST_MAIN(LoggerTest)
#include "tst_logger.moc"
