#include "base/ExactSum.h"
#include "tests/support/TestMain.h"

#include <QtTest>

#include <cmath>

// Sums kept exactly and rounded once: a plain running sum gives each of these wrong.
class ExactSumTest : public QObject {
    Q_OBJECT
private slots:
    void roundsTheExactSumOnce_data()
    {
        QTest::addColumn<QList<double>>("values");
        QTest::addColumn<double>("sum");
        const double two53 = std::ldexp(1.0, 53);
        QTest::newRow("a large value swallows none") << QList<double>{1.0, 1e100, 1.0, -1e100} << 2.0;
        QTest::newRow("tenths") << QList<double>(10, 0.1) << 1.0;
        // Halfway cases decided by a partial far below them.
        QTest::newRow("tie broken down") << QList<double>{two53, -0.5, -std::ldexp(1.0, -54)} << two53 - 1.0;
        QTest::newRow("tie broken up") << QList<double>{two53, 1.0, std::ldexp(1.0, -100)} << two53 + 2.0;
        QTest::newRow("tie broken up, above 2^53") << QList<double>{two53 + 10.0, 1.0, std::ldexp(1.0, -100)}
                                                   << two53 + 12.0;
        QTest::newRow("tie broken up, below 2^53") << QList<double>{two53 - 4.0, 0.5, std::ldexp(1.0, -54)}
                                                   << two53 - 3.0;
        QList<double> harmonic;
        for (int n = 1; n <= 1000; ++n)
            harmonic << 1.0 / n;
        QTest::newRow("harmonic") << harmonic << 0x1.df11f45f4e61ap+2;
        QTest::newRow("nothing") << QList<double>{} << 0.0;
    }
    void roundsTheExactSumOnce()
    {
        QFETCH(QList<double>, values);
        QFETCH(double, sum);
        ExactSum forward;
        ExactSum backward;
        for (qsizetype i = 0; i < values.size(); ++i) {
            forward.add(values[i]);
            backward.add(values[values.size() - 1 - i]);
        }
        // Exactly: QCOMPARE would let a unit in the last place pass.
        QVERIFY2(forward.value() == sum, qPrintable(QString::number(forward.value(), 'g', 17)));
        QVERIFY2(backward.value() == sum, qPrintable(QString::number(backward.value(), 'g', 17)));
    }

    // Taken away again, a huge value leaves the small ones as they were, and a
    // product is added whole.
    void valuesTakenAwayLeaveNoTrace()
    {
        ExactSum sum;
        sum.add(1e20);
        for (double v : {1.0, 2.0, 3.5})
            sum.add(v);
        sum.subtract(1e20);
        QVERIFY(sum.value() == 6.5);
        sum.addProduct(3.0, 0.1); // 0.30000000000000001665 exactly, not 0.1 * 3 rounded
        sum.subtract(0.1);
        sum.subtract(0.1);
        sum.subtract(0.1);
        QVERIFY(sum.value() == 6.5);
    }

    // One sum added to another scaled by a power of two: every partial goes over
    // whole, so a value the sum's rounded total would lose is kept.
    void sumAddedScaled()
    {
        ExactSum large;
        large.add(std::ldexp(1.0, -20));
        large.add(std::ldexp(1.0, -100));
        ExactSum whole;
        whole.add(-std::ldexp(1.0, 10));
        whole.add(large, 30);
        QVERIFY(whole.value() == std::ldexp(1.0, -70));
        ExactSum none;
        QVERIFY(none.isZero());
        whole.add(none, 30);
        QVERIFY(whole.value() == std::ldexp(1.0, -70));
    }
};

VELMORA_TEST_MAIN(ExactSumTest)
#include "tst_exact_sum.moc"
