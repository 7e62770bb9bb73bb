// A curve's points in blocks: every way the plot changes them gives the points
// one plain list would hold, across the edges of the blocks.
#include "logs/plot/PlotPoints.h"
#include "tests/support/TestMain.h"

#include <QtTest>

#include <algorithm>

namespace {

// Rows are sized against the block length, so Block, Block + 1 and 3 * Block + 17 points land
// exactly on, just past and well past a block's edge.
constexpr qsizetype Block = PlotPoints::BlockPoints;

// Iterating begin() to end() yields the points in their held order, so comparing this list with a
// QList checks both content and order.
QList<QPointF> listOf(const PlotPoints& points)
{
    return QList<QPointF>(points.begin(), points.end());
}

// Points at axis values 0, 1, 2, … with value i.
QList<QPointF> ascending(qsizetype count, qsizetype from = 0)
{
    QList<QPointF> points;
    // Both coordinates equal i, so ascending(Block, count / 3) continues right where a list
    // truncated to count / 3 points ends.
    for (qsizetype i = from; i < from + count; ++i)
        points << QPointF(double(i), double(i));
    return points;
}

} // namespace

class PlotPointsTest : public QObject {
    Q_OBJECT
private slots:
    void holdsWhatAListHolds_data()
    {
        QTest::addColumn<qsizetype>("count");
        QTest::newRow("none") << qsizetype(0);
        QTest::newRow("a few") << qsizetype(5);
        QTest::newRow("one block") << Block;
        QTest::newRow("past a block") << Block + 1;
        QTest::newRow("three blocks and some") << 3 * Block + 17;
    }

    // The copy taken before truncate and append must still match the original at the end, so
    // changing one PlotPoints never shows in its copies. For "a few" (5 points): mid(2) holds 3
    // points, truncate(1) leaves point 0, and appending Block points from 1 on gives Block + 1
    // points.
    void holdsWhatAListHolds()
    {
        QFETCH(qsizetype, count);
        const QList<QPointF> list = ascending(count);
        PlotPoints points(list);
        QCOMPARE(points.size(), count);
        QCOMPARE(listOf(points), list);
        QCOMPARE(QList<QPointF>(points.crbegin(), points.crend()), QList<QPointF>(list.crbegin(), list.crend()));
        QCOMPARE(points.mid(count / 2), list.mid(count / 2));
        const PlotPoints copy = points;
        QVERIFY(copy == points);
        points.truncate(count / 3);
        QCOMPARE(listOf(points), list.first(count / 3));
        points.append(ascending(Block, count / 3));
        QCOMPARE(listOf(points), list.first(count / 3) + ascending(Block, count / 3));
        QCOMPARE(listOf(copy), list);
    }

    // A relog's points go after the points of their axis value, wherever
    // they fall: as a stable sort of all of them by axis value places them.
    void insertedPointsTakeTheirPlaces_data()
    {
        // firstPut is the index the first inserted point ends at. In "a little way back", 97.5
        // goes after the held 97 at index 98, and the inserted 98 goes after the held 98. In
        // "across a block's edge", Block - 1.5 lands at Block - 1, after the held Block - 2.
        QTest::addColumn<qsizetype>("held");
        QTest::addColumn<QList<QPointF>>("inserted");
        QTest::addColumn<qsizetype>("firstPut");
        QTest::newRow("in order") << qsizetype(10) << ascending(3, 10) << qsizetype(10);
        QTest::newRow("a little way back") << qsizetype(100) << QList<QPointF>{{-1, 97.5}, {-2, 98}} << qsizetype(98);
        QTest::newRow("equal axis values keep their order")
            << qsizetype(10) << QList<QPointF>{{-1, 4}, {-2, 4}, {-3, 9}} << qsizetype(5);
        QTest::newRow("before the first") << qsizetype(10) << QList<QPointF>{{-1, -5}} << qsizetype(0);
        QTest::newRow("across a block's edge")
            << 2 * Block + 3 << QList<QPointF>{{-1, Block - 1.5}, {-2, 2.0 * Block + 1}} << Block - 1;
    }

    void insertedPointsTakeTheirPlaces()
    {
        QFETCH(qsizetype, held);
        QFETCH(QList<QPointF>, inserted);
        QFETCH(qsizetype, firstPut);
        PlotPoints points(ascending(held));
        QCOMPARE(points.insertInOrder(inserted), firstPut);
        QList<QPointF> expected = ascending(held) + inserted;
        // Held points come first in expected, so the stable sort keeps each held point before
        // inserted ones of equal axis value, which is the placement insertInOrder must match.
        std::stable_sort(expected.begin(), expected.end(), [](QPointF a, QPointF b) { return a.y() < b.y(); });
        QCOMPARE(listOf(points), expected);
    }

    // A point among points of its axis value goes before the last of them
    // that its caller names (those of rows after its own), never past the first.
    void pointAmongEqualsStandsBeforeTheLaterOnes_data()
    {
        QTest::addColumn<QList<double>>("held"); // axis values; the values count from 0
        QTest::addColumn<double>("axisValue");
        QTest::addColumn<qsizetype>("equalsAfter");
        QTest::addColumn<qsizetype>("at");
        // The three 2s sit at indices 2 to 4: equalsAfter 0 puts the point at 5, 2 puts it at 5 -
        // 2 = 3, and 9 stops at the first equal, index 2. Value 1.5 has no equals and goes at 2.
        const QList<double> held{0, 1, 2, 2, 2, 3};
        QTest::newRow("after all of them") << held << 2.0 << qsizetype(0) << qsizetype(5);
        QTest::newRow("before the last two") << held << 2.0 << qsizetype(2) << qsizetype(3);
        QTest::newRow("no further than the first") << held << 2.0 << qsizetype(9) << qsizetype(2);
        QTest::newRow("at the end") << QList<double>{0, 5, 5} << 5.0 << qsizetype(1) << qsizetype(2);
        QTest::newRow("none equal") << held << 1.5 << qsizetype(3) << qsizetype(2);
        QList<double> acrossBlocks;
        // The first Block - 5 points count up and the last 15 all equal Block, so 12 equals after
        // gives Block - 2, before the block's edge while the run of equals starts at Block - 5.
        for (qsizetype i = 0; i < Block + 10; ++i)
            acrossBlocks << (i < Block - 5 ? double(i) : double(Block));
        QTest::newRow("equals across a block's edge")
            << acrossBlocks << double(Block) << qsizetype(12) << Block + 10 - 12;
    }

    void pointAmongEqualsStandsBeforeTheLaterOnes()
    {
        QFETCH(QList<double>, held);
        QFETCH(double, axisValue);
        QFETCH(qsizetype, equalsAfter);
        QFETCH(qsizetype, at);
        QList<QPointF> list;
        for (qsizetype i = 0; i < held.size(); ++i)
            list << QPointF(double(i), held[i]);
        PlotPoints points(list);
        qsizetype asked = 0;
        // The callback is asked once when held points share the axis value and not at all
        // otherwise; its argument goes unused here.
        const qsizetype put = points.insertInOrder({{-1, axisValue}}, [&](qsizetype) {
            ++asked;
            return equalsAfter;
        });
        QCOMPARE(put, at);
        QCOMPARE(asked, held.contains(axisValue) ? 1 : 0);
        list.insert(at, QPointF(-1, axisValue));
        QCOMPARE(listOf(points), list);
    }
};

VELMORA_TEST_MAIN(PlotPointsTest)
#include "tst_plot_points.moc"
