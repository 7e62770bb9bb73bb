/*
 * Checks that log plot settings read from JSON take defaults for missing or mistyped values and
 * bring out-of-range ones into range, and that writing them out and reading back gives the same
 * JSON. PlotSheet holds the sheet-wide settings and its columns, each PlotColumn holds its curves,
 * and each PlotCurve holds its range, pen and points. Helpers build curve JSON for the item named
 * GR_API on track 4, a column with scale 1, which the log-range test treats as logarithmic, and
 * points with given values at depths counting up from 1000. Curves are addressed by a column index
 * and a curve index, where PlotItemKey::None stands for no curve.
 */
#include "logs/plot/PlotSheet.h"
#include "tests/support/TestMain.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

#include <limits>

namespace {

QJsonObject curveJson(double xmin, double xmax, bool xauto = true)
{
    // The item colour carries a non-opaque alpha, which penDefaultsOfTheirPlace expects the curve
    // pen to drop.
    return {{"item", QJsonObject{{"name", "GR_API"}, {"track", 4}, {"color", int(0x80ff0000)}}},
            {"xmin", xmin},
            {"xmax", xmax},
            {"xauto", xauto}};
}

PlotColumn logColumn(std::initializer_list<QJsonObject> curves)
{
    QJsonArray array;
    for (const QJsonObject& curve : curves)
        array.append(curve);
    return PlotColumn::fromJson(QJsonObject{{"scale", 1}, {"curves", array}});
}

QList<QPointF> valuesAt(std::initializer_list<double> values)
{
    QList<QPointF> points;
    double depth = 1000;
    // x is the plotted value and y the depth, so the automatic range is taken over the x values.
    for (double value : values)
        points.append(QPointF(value, depth++));
    return points;
}

} // namespace

// The log plot settings and their JSON: lenient reading, complete writing.
class PlotSheetTest : public QObject {
    Q_OBJECT
private slots:
    void emptyObjectGivesDefaults()
    {
        // An empty object gives two linear columns with no curves; reading a null QJsonValue must
        // write the same JSON.
        const PlotSheet sheet = PlotSheet::fromJson(QJsonObject());
        QCOMPARE(sheet.scale, 200);
        QCOMPARE(sheet.sort_column, 1);
        QCOMPARE(sheet.font, QStringLiteral("Arial"));
        QCOMPARE(sheet.gap, 30.0);
        QVERIFY(sheet.tvdss_on_md);
        QCOMPARE(sheet.pageSize, int(QPageSize::A4));
        QCOMPARE(sheet.columns.size(), size_t(2));
        for (const PlotColumn& column : sheet.columns) {
            QCOMPARE(column.scale, int(PlotColumn::Linear));
            QCOMPARE(column.major, 1);
            QCOMPARE(column.minor, 10);
            QCOMPARE(column.logbase, 10.0);
            QVERIFY(column.curves.empty());
        }
        QCOMPARE(PlotSheet::fromJson(QJsonValue()).toJson(), sheet.toJson());
    }

    void columnCount_data()
    {
        QTest::addColumn<QJsonValue>("columns");
        QTest::addColumn<int>("count");
        // A missing or empty list, or one that is not an array, gives the two default columns,
        // while each entry of a non-empty array makes a column even when it is a number or a
        // string.
        QTest::newRow("empty array") << QJsonValue(QJsonArray()) << 2;
        QTest::newRow("not an array") << QJsonValue(QJsonObject()) << 2;
        QTest::newRow("one column") << QJsonValue(QJsonArray{QJsonObject()}) << 1;
        QTest::newRow("three columns") << QJsonValue(QJsonArray{1, "x", QJsonObject()}) << 3;
    }

    void columnCount()
    {
        QFETCH(QJsonValue, columns);
        QFETCH(int, count);
        QCOMPARE(int(PlotSheet::fromJson(QJsonObject{{"columns", columns}}).columns.size()), count);
    }

    void pageSize_data()
    {
        QTest::addColumn<QJsonValue>("name");
        QTest::addColumn<int>("id");
        QTest::newRow("A3") << QJsonValue("A3") << int(QPageSize::A3);
        QTest::newRow("A2") << QJsonValue("A2") << int(QPageSize::A2);
        QTest::newRow("A1") << QJsonValue("A1") << int(QPageSize::A1);
        // Only the exact names A3, A2 and A1 are read; lower case, other names, A0 and numbers
        // fall back to A4, and the size read survives a write and read back.
        QTest::newRow("lower case") << QJsonValue("a3") << int(QPageSize::A4);
        QTest::newRow("other size") << QJsonValue("Letter") << int(QPageSize::A4);
        QTest::newRow("A0") << QJsonValue("A0") << int(QPageSize::A4);
        QTest::newRow("number") << QJsonValue(6) << int(QPageSize::A4);
    }

    void pageSize()
    {
        QFETCH(QJsonValue, name);
        QFETCH(int, id);
        const PlotSheet sheet = PlotSheet::fromJson(QJsonObject{{"page_size", name}});
        QCOMPARE(sheet.pageSize, id);
        QCOMPARE(PlotSheet::fromJson(sheet.toJson()).pageSize, id);
    }

    // Pens given only a colour take the width of their place: 1 for major ticks, 0.4 dotted for
    // minor ticks, 2 for the border, and 1.5 solid for a curve. A curve's pen takes its item's
    // colour made opaque, and minor ticks without a pen default to grey 99.
    void penDefaultsOfTheirPlace()
    {
        const QJsonObject noWidth{{"color", "#123456"}};
        const PlotSheet sheet = PlotSheet::fromJson(QJsonObject{
            {"pen", QJsonObject{{"majorTicks", noWidth}, {"minorTicks", noWidth}, {"border", noWidth}}},
            {"columns", QJsonArray{QJsonObject{{"curves", QJsonArray{curveJson(0, 1)}}}}}});
        QCOMPARE(sheet.majorTicks.width, 1.0);
        QCOMPARE(sheet.minorTicks.width, 0.4);
        QCOMPARE(sheet.minorTicks.style, int(Qt::DotLine));
        QCOMPARE(sheet.border.width, 2.0);
        QCOMPARE(sheet.majorTicks.color, QColor(0x12, 0x34, 0x56));
        const PlotCurve& curve = sheet.columns[0].curves[0];
        QCOMPARE(curve.pen.width, 1.5);
        QCOMPARE(curve.pen.style, int(Qt::SolidLine));
        QCOMPARE(curve.pen.color, QColor(255, 0, 0)); // the item's colour, opaque
        QCOMPARE(PlotSheet::fromJson(QJsonObject()).minorTicks.color, QColor(99, 99, 99));
    }

    void settingsThatWouldHangAreHeld_data()
    {
        QTest::addColumn<QJsonObject>("json");
        // The read values come in the order scale, major, minor, logbase, filterNum, xauto; a
        // filterNum of -1 marks rows with no curve to check.
        QTest::addColumn<QList<double>>("read"); // scale, major, minor, logbase, filterNum, xauto
        const auto sheet = [](int scale, const QJsonObject& column) {
            return QJsonObject{{"scale", scale}, {"columns", QJsonArray{column}}};
        };
        const QJsonObject curve{{"xauto", false}, {"xmin", 1}, {"xmax", 9}, {"filterNum", 3}};
        QTest::newRow("as stored") << sheet(500, {{"major", 4}, {"minor", 5}, {"logbase", 3.0}, {"curves", QJsonArray{curve}}})
                                   << QList<double>{500, 4, 5, 3, 3, 0};
        // Out-of-range values are brought into range: scale 0 reads as 5 and 2000000000 as 500000,
        // major 0 as 1 and minor -4 as 0, grid counts of 1000 as 10, and log bases of 1 or 0 as 2.
        QTest::newRow("scale zero") << sheet(0, {}) << QList<double>{5, 1, 10, 10, -1, -1};
        QTest::newRow("huge scale") << sheet(2000000000, {}) << QList<double>{500000, 1, 10, 10, -1, -1};
        QTest::newRow("grid counts") << sheet(200, {{"major", 0}, {"minor", -4}}) << QList<double>{200, 1, 0, 10, -1, -1};
        QTest::newRow("dense grid") << sheet(200, {{"major", 1000}, {"minor", 1000}}) << QList<double>{200, 10, 10, 10, -1, -1};
        QTest::newRow("log base 1") << sheet(200, {{"logbase", 1.0}}) << QList<double>{200, 1, 10, 2, -1, -1};
        QTest::newRow("log base 0") << sheet(200, {{"logbase", 0.0}}) << QList<double>{200, 1, 10, 2, -1, -1};
        QJsonObject wide = curve;
        wide["filterNum"] = 100000;
        // A filterNum of 100000 reads as 16, and an infinite xmax turns the curve's range
        // automatic.
        QTest::newRow("wide filter") << sheet(200, {{"curves", QJsonArray{wide}}}) << QList<double>{200, 1, 10, 10, 16, 0};
        QJsonObject infinite = curve;
        infinite["xmax"] = std::numeric_limits<double>::infinity();
        QTest::newRow("infinite range") << sheet(200, {{"curves", QJsonArray{infinite}}})
                                        << QList<double>{200, 1, 10, 10, 3, 1};
        // Numbers given as strings are not read as numbers, so the defaults 200, 1, 10 and 10
        // stand.
        QTest::newRow("wrong types") << QJsonObject{{"scale", "300"}, {"columns", QJsonArray{QJsonObject{{"major", "7"}}}}}
                                     << QList<double>{200, 1, 10, 10, -1, -1};
    }

    void settingsThatWouldHangAreHeld()
    {
        QFETCH(QJsonObject, json);
        QFETCH(QList<double>, read);
        const PlotSheet sheet = PlotSheet::fromJson(json);
        const PlotColumn& column = sheet.columns.front();
        QCOMPARE(sheet.scale, int(read[0]));
        QCOMPARE(column.major, int(read[1]));
        QCOMPARE(column.minor, int(read[2]));
        QCOMPARE(column.logbase, read[3]);
        // Rows without a curve skip the curve checks, since front() on an empty list is not
        // allowed.
        if (read[4] >= 0) {
            QCOMPARE(column.curves.front().filterNum, int(read[4]));
            QCOMPARE(column.curves.front().xauto, read[5] != 0);
        }
    }

    void automaticRange_data()
    {
        QTest::addColumn<QList<QPointF>>("points");
        QTest::addColumn<bool>("xauto");
        QTest::addColumn<double>("xmin");
        QTest::addColumn<double>("xmax");
        // The rows expect the extreme values widened and rounded outward: -2.5 and 197.5 become -4
        // and 199, 0.2 and 2000 become -10 and 2010, and three values of 5 get 4 to 6. No points
        // give 0 to 0, and a fixed range keeps its stored 3 to 7 while the points are still set.
        QTest::newRow("0.2 to 2000") << valuesAt({0.2, 700, 2000}) << true << -10.0 << 2010.0;
        QTest::newRow("all equal") << valuesAt({5, 5, 5}) << true << 4.0 << 6.0;
        QTest::newRow("halves away from zero") << valuesAt({-2.5, 197.5}) << true << -4.0 << 199.0;
        QTest::newRow("no points") << QList<QPointF>() << true << 0.0 << 0.0;
        QTest::newRow("fixed range") << valuesAt({0.2, 2000}) << false << 3.0 << 7.0;
        // Extremes of both signs near the largest double: their distance overflows, the range does not.
        QTest::newRow("both signs near the largest double") << valuesAt({-1.7e308, 1.7e308}) << true << -1.717e308
                                                            << 1.717e308;
        // At the largest doubles the range must come back as those same finite values, since no
        // margin fits beyond them.
        const double largest = std::numeric_limits<double>::max();
        QTest::newRow("the largest doubles") << valuesAt({-largest, largest}) << true << -largest << largest;
    }

    void automaticRange()
    {
        QFETCH(QList<QPointF>, points);
        QFETCH(bool, xauto);
        QFETCH(double, xmin);
        QFETCH(double, xmax);
        PlotCurve curve = PlotCurve::fromJson(curveJson(3, 7, xauto));
        curve.setData(points);
        // setData keeps the points as given whether or not the range is automatic.
        QCOMPARE(curve.points, points);
        QCOMPARE(curve.xmin, xmin);
        QCOMPARE(curve.xmax, xmax);
    }

    void logarithmicColumnsShareOneRange()
    {
        // Appending to a log column with a fixed range gives the new curve that range, 1 to 100,
        // and turns its xauto off; inserting before the first curve instead makes the new curve's
        // 0.2 to 2000 the range of every curve.
        PlotColumn appended = logColumn({curveJson(1, 100, false)});
        appended.insertCurve(PlotItemKey::None, curveJson(0.2, 2000));
        QCOMPARE(appended.curves.size(), size_t(2));
        for (const PlotCurve& curve : appended.curves) {
            QCOMPARE(curve.xmin, 1.0);
            QCOMPARE(curve.xmax, 100.0);
            QVERIFY(!curve.xauto);
        }

        PlotColumn inserted = logColumn({curveJson(1, 100, false)});
        inserted.insertCurve(0, curveJson(0.2, 2000));
        for (const PlotCurve& curve : inserted.curves) {
            QCOMPARE(curve.xmin, 0.2);
            QCOMPARE(curve.xmax, 2000.0);
        }

        // A range starting at 0 cannot be shown on a log scale; after unifyLogRanges both curves
        // get the fixed range 1 to 200.
        PlotColumn invalid = logColumn({curveJson(0, 100), curveJson(5, 10)});
        invalid.unifyLogRanges();
        for (const PlotCurve& curve : invalid.curves) {
            QCOMPARE(curve.xmin, 1.0);
            QCOMPARE(curve.xmax, 200.0);
            QVERIFY(!curve.xauto);
        }

        // Without a scale the column stays linear, so unifyLogRanges leaves the curve's range and
        // xauto as they were.
        PlotColumn linear = PlotColumn::fromJson(QJsonObject{{"curves", QJsonArray{curveJson(0, 100)}}});
        linear.unifyLogRanges();
        QCOMPARE(linear.curves[0].xmin, 0.0);
        QVERIFY(linear.curves[0].xauto);
    }

    void curvesAreAddressedByKeys()
    {
        const QJsonArray twoCurves{curveJson(0, 1), curveJson(2, 3)};
        PlotSheet sheet = PlotSheet::fromJson(QJsonObject{
            {"columns", QJsonArray{QJsonObject{{"curves", twoCurves}}, QJsonObject(), QJsonObject{{"major", 7}}}}});
        // containsCurve matches the track and the item name case-sensitively; curveAt gives null
        // for a curve index past the end or for either index None.
        QVERIFY(sheet.containsCurve(4, "GR_API"));
        QVERIFY(!sheet.containsCurve(4, "gr_api"));
        QVERIFY(!sheet.containsCurve(5, "GR_API"));
        QCOMPARE(sheet.curveAt({0, 1})->xmin, 2.0);
        QVERIFY(!sheet.curveAt({0, 2}));
        QVERIFY(!sheet.curveAt({0, PlotItemKey::None}));
        QVERIFY(!sheet.curveAt({PlotItemKey::None, 0}));

        // Inserting with curve None appends to the column; an insert or remove naming a missing
        // column changes nothing.
        sheet.insert({1, PlotItemKey::None}, curveJson(5, 6));
        QCOMPARE(sheet.columns[1].curves.size(), size_t(1));
        sheet.insert({7, 0}, curveJson(5, 6)); // no such column
        sheet.remove({5, 0});
        QCOMPARE(sheet.columns.size(), size_t(3));
        sheet.remove({0, 0});
        QCOMPARE(sheet.columns[0].curves.size(), size_t(1));
        QCOMPARE(sheet.columns[0].curves[0].xmin, 2.0);
        // Removing with curve None, or with a curve index past the column's curves, removes the
        // whole column, so the column that got the inserted curve moves from index 1 to 0.
        sheet.remove({2, PlotItemKey::None});
        QCOMPARE(sheet.columns.size(), size_t(2));
        QCOMPARE(sheet.columns[1].curves.size(), size_t(1));
        sheet.remove({0, 9}); // past the curves: the whole column
        QCOMPARE(sheet.columns.size(), size_t(1));
        QCOMPARE(sheet.columns[0].curves[0].xmin, 5.0);
    }

    void writtenSettingsReadBack()
    {
        const QJsonObject stored{
            {"scale", 500}, {"sort_column", 2}, {"font", "Liberation Serif"}, {"gap", 12.5}, {"tvdss_on_md", false},
            {"comment", "Run 3\nreamed"}, {"page_size", "A2"},
            {"pen", QJsonObject{{"majorTicks", QJsonObject{{"color", "#ff0000"}, {"width", 3}, {"style", 2}}},
                                {"border", QJsonObject{{"color", "#00ff00"}, {"width", 0.5}, {"style", 4}}}}},
            {"columns", QJsonArray{QJsonObject{{"scale", 1}, {"major", 3}, {"minor", 9}, {"logbase", 2.5},
                                               {"curves", QJsonArray{QJsonObject{
                                                   {"item", QJsonObject{{"name", "RES"}, {"track", 9}}},
                                                   {"xauto", false}, {"wrap", false}, {"xmin", 0.5}, {"xmax", 2000},
                                                   {"filter", true}, {"filterNum", 7}, {"showLabel", true},
                                                   {"dataPointSize", 4.5},
                                                   {"pen", QJsonObject{{"color", "#80102030"}, {"width", 2.25}, {"style", 3}}}}}}},
                                   QJsonObject{{"scale", 7}}}}};
        // Writing must be stable: reading the written JSON back and writing it again gives the
        // same object.
        const QJsonObject written = PlotSheet::fromJson(stored).toJson();
        QCOMPARE(PlotSheet::fromJson(written).toJson(), written);
        QCOMPARE(written.value("font").toString(), QStringLiteral("Liberation Serif"));
        QCOMPARE(written.value("page_size").toString(), QStringLiteral("A2"));
        const QJsonObject curve = written["columns"][0]["curves"][0].toObject();
        QCOMPARE(curve.value("filterNum").toInt(), 7);
        QCOMPARE(curve.value("dataPointSize").toDouble(), 4.5);
        // The pen colour keeps its RGB but loses the alpha, and the key lists, which QJsonObject
        // gives in sorted order, show that every setting is written, the comment included.
        QCOMPARE(curve["pen"]["color"].toString(), QStringLiteral("#102030")); // alpha is not kept
        QCOMPARE(written["columns"][1]["scale"].toInt(), 7);
        QCOMPARE(written.keys(), (QStringList{"columns", "comment", "font", "gap", "page_size", "pen", "scale",
                                             "sort_column", "tvdss_on_md"}));
        QCOMPARE(curve.keys(), (QStringList{"dataPointSize", "filter", "filterNum", "item", "pen", "showLabel", "wrap",
                                           "xauto", "xmax", "xmin"}));
    }

    void itemJsonMakesAFreshCurve()
    {
        // itemJson carries the item alone, so a curve read from it has default settings: automatic
        // range, no filter and xmax 0, whatever the source curve held.
        PlotCurve curve = PlotCurve::fromJson(curveJson(3, 9, false));
        curve.filter = true;
        const PlotCurve fresh = PlotCurve::fromJson(curve.itemJson());
        QCOMPARE(fresh.item, curve.item);
        QVERIFY(fresh.xauto);
        QVERIFY(!fresh.filter);
        QCOMPARE(fresh.xmax, 0.0);
    }
};

VELMORA_TEST_MAIN(PlotSheetTest)
#include "tst_plot_sheet.moc"
