/*
 * Table-driven checks of how numbers become text. valueToText rounds to the given decimals, gives
 * an empty string for the null marker and for non-finite values, and uses the shortest text that
 * reads back for very large magnitudes. countText shows counts in locale form, switching to
 * exponent form for huge values. angleToText adds two decimals and a degree sign, normalizeAngle
 * folds any angle into [0, 360), and joinTrimmed joins trimmed parts with a space and a hyphen.
 */
#include "tests/support/TestMain.h"

#include <QLocale>
#include <QtTest>

#include <cmath>
#include <limits>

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
        // MwdNullValue marks a missing reading, so it shows as empty text rather than as a number.
        QTest::newRow("absent") << MwdNullValue << 3 << QString();
        QTest::newRow("rounded") << 1.23456 << 2 << "1.23";
        QTest::newRow("no decimals") << 1234.4 << 0 << "1234";
        QTest::newRow("padded") << -2.5 << 3 << "-2.500";
        QTest::newRow("close to absent") << -999.24 << 2 << "-999.24";
        // -1e-13 rounds to zero at two decimals and must show without a minus sign, as -0.0 in the
        // next row does.
        QTest::newRow("tiny negative") << -1e-13 << 2 << "0.00";
        QTest::newRow("negative zero") << -0.0 << 1 << "0.0";
        // -0.006 is 0.6 hundredths below zero, which rounds to one hundredth, giving -0.01.
        QTest::newRow("rounds away from zero") << -0.006 << 2 << "-0.01";
        // Shown as the exports write them: absent, not "nan" or "inf".
        QTest::newRow("no number") << std::numeric_limits<double>::quiet_NaN() << 2 << QString();
        QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << 2 << QString();
        QTest::newRow("minus infinite") << -std::numeric_limits<double>::infinity() << 2 << QString();
        // Not 309 digits: the shortest text that reads back as the value.
        QTest::newRow("near the largest double") << 1.7e308 << 2 << "1.7e+308";
        QTest::newRow("minus 1e20") << -1e20 << 2 << "-1e+20";
        // All sixteen digits are needed to read back this value, so no exponent form is shorter.
        // 1e15 in the next row does have a shorter exponent form.
        QTest::newRow("every digit kept") << 1234567890123456.0 << 2 << "1234567890123456";
        QTest::newRow("1e15") << 1e15 << 2 << "1e+15";
        QTest::newRow("just below 1e15") << 999999999999999.9 << 1 << "999999999999999.9";
    }
    void valueText()
    {
        QFETCH(double, value);
        QFETCH(int, decimals);
        QFETCH(QString, text);
        QCOMPARE(valueToText(value, decimals), text);
    }

    void countText_data()
    {
        QTest::addColumn<double>("mantissa");
        QTest::addColumn<int>("exponent");
        QTest::addColumn<QString>("text");
        // Expected texts are built with QLocale, so the rows hold under any locale's digit
        // grouping and signs.
        QTest::newRow("whole") << 12345.0 << 0 << QLocale().toString(qint64(12345));
        QTest::newRow("30 billion") << 3.0 << 10 << QLocale().toString(qint64(30000000000));
        QTest::newRow("in powers of ten") << 1.0 << 21 << QLocale().toString(1e21, 'g', 3);
        // Beyond the largest double: a step of 1e-320 m over 200 m, a span of 3.4e308 m every 5 cm.
        QTest::newRow("2e+322") << 2.0 << 322 << "2" + QLocale().exponential() + QLocale().positiveSign() + "322";
        QTest::newRow("6.8e+309") << 6.8 << 309
                                  << QLocale().toString(6.8) + QLocale().exponential() + QLocale().positiveSign() + "309";
        // 9.996 rounded to three significant digits is 10.0, so the mantissa carries into the
        // exponent: 1e+401.
        QTest::newRow("rounded to ten") << 9.996 << 400 << "1" + QLocale().exponential() + QLocale().positiveSign() + "401";
    }
    void countText()
    {
        QFETCH(double, mantissa);
        QFETCH(int, exponent);
        QFETCH(QString, text);
        // The product is formed in long double, so mantissas and exponents past the double range
        // are passed in without first becoming infinite in double.
        QCOMPARE(::countText(static_cast<long double>(mantissa) * std::pow(10.0L, exponent)), text);
    }

    void angleText_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("absent") << MwdNullValue << QString();
        QTest::newRow("rounded") << 12.345 << QString::fromUtf8("12.35\u00B0");
        QTest::newRow("zero") << 0.0 << QString::fromUtf8("0.00\u00B0");
        QTest::newRow("no number") << std::numeric_limits<double>::quiet_NaN() << QString();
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
        // Each result must lie in [0, 360) in addition to matching the expected value.
        QVERIFY(result >= 0.0 && result < 360.0);
    }

    void joinTrimmedParts()
    {
        QCOMPARE(joinTrimmed(QStringLiteral("  North Field "), QStringLiteral("Pad 4\t"), QStringLiteral(" 12A")),
                 QStringLiteral("North Field Pad 4-12A"));
        // Empty parts still keep their separators: a space after the first part and a hyphen
        // before the third, giving " -".
        QCOMPARE(joinTrimmed(QString(), QString(), QString()), QStringLiteral(" -"));
    }
};

VELMORA_TEST_GUILESS_MAIN(ValueTextTest)
#include "tst_value_text.moc"
