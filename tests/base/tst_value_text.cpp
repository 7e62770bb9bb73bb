#include "tests/support/TestMain.h"

#include <QtTest>

#include "base/NullValue.h"
#include "base/ValueText.h"

class ValueTextTest : public QObject {
    Q_OBJECT
private slots:
    void valueText_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("text");
        QTest::newRow("absent") << MwdNullValue << 3 << QString();
        QTest::newRow("rounded") << 1.23456 << 2 << "1.23";
        QTest::newRow("no decimals") << 1234.4 << 0 << "1234";
        QTest::newRow("padded") << -2.5 << 3 << "-2.500";
        QTest::newRow("close to absent") << -999.24 << 2 << "-999.24";
        QTest::newRow("tiny negative") << -1e-13 << 2 << "0.00";
        QTest::newRow("negative zero") << -0.0 << 1 << "0.0";
        QTest::newRow("rounds away from zero") << -0.006 << 2 << "-0.01";
    }
    void valueText()
    {
        QFETCH(double, value);
        QFETCH(int, decimals);
        QFETCH(QString, text);
        QCOMPARE(valueToText(value, decimals), text);
    }

    void angleText_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("absent") << MwdNullValue << QString();
        QTest::newRow("rounded") << 12.345 << QString::fromUtf8("12.35\u00B0");
        QTest::newRow("zero") << 0.0 << QString::fromUtf8("0.00\u00B0");
    }
    void angleText()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(angleToText(value), text);
    }

    void normalize_data()
    {
        QTest::addColumn<double>("degrees");
        QTest::addColumn<double>("normalized");
        QTest::newRow("negative") << -10.0 << 350.0;
        QTest::newRow("two turns") << 720.0 << 0.0;
        QTest::newRow("inside") << 359.5 << 359.5;
        QTest::newRow("full turn") << 360.0 << 0.0;
        QTest::newRow("many negative turns") << -725.0 << 355.0;
        // fmod leaves a tiny negative remainder; adding 360 would give 360 itself.
        QTest::newRow("tiny negative") << -1e-20 << 0.0;
    }
    void normalize()
    {
        QFETCH(double, degrees);
        QFETCH(double, normalized);
        const double result = normalizeAngle(degrees);
        QCOMPARE(result, normalized);
        QVERIFY(result >= 0.0 && result < 360.0);
    }

    void joinTrimmedParts()
    {
        QCOMPARE(joinTrimmed(QStringLiteral("  North Field "), QStringLiteral("Pad 4\t"), QStringLiteral(" 12A")),
                 QStringLiteral("North Field Pad 4-12A"));
        QCOMPARE(joinTrimmed(QString(), QString(), QString()), QStringLiteral(" -"));
    }
};

VELMORA_TEST_GUILESS_MAIN(ValueTextTest)
#include "tst_value_text.moc"
