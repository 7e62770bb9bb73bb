/*
 * Checks the drawworks layer table, which turns a raw counter into a block height in metres by
 * following straight segments between (counter, height) layers, and turns a height back into a
 * counter. It also checks the table's JSON form and a text file format with one "counter;height"
 * pair per line. Each data-driven slot pairs with a _data slot whose rows it fetches, and compares
 * one call against the expected value. Tables built from invalid JSON are expected to fall back to
 * the default table. The file reader is expected to return every layer, or else to return nothing
 * along with an error that names the offending line.
 */
#include "session/DrawworksLayers.h"

#include "tests/support/DrawworksLayerPrinter.h"
#include "tests/support/TestMain.h"

#include <QJsonDocument>
#include <QtTest>

#include <limits>

using depth::DrawworksLayer;
using depth::DrawworksLayers;

namespace {

// Parses text into the value fromJson takes. Text that is not JSON parses to a null document whose
// object() is empty, so the "not JSON" row reaches fromJson as an empty object.
QJsonValue layersJson(const QByteArray& text)
{
    return QJsonDocument::fromJson(text).object();
}

} // namespace

// QTest runs each slot once per row of the slot with the same name plus _data.
class DrawworksLayersTest : public QObject {
    Q_OBJECT
private slots:
    void heightOfCounter_data();
    void heightOfCounter();
    void counterOfHeight_data();
    void counterOfHeight();
    void farCountersStayInRange();
    void tablesFromJson_data();
    void tablesFromJson();
    void jsonRoundTrip();
    void fileLines_data();
    void fileLines();
    void fileTextReadsBackExactly();
};

void DrawworksLayersTest::heightOfCounter_data()
{
    QTest::addColumn<int>("counter");
    QTest::addColumn<double>("height");
    // Between counter 10000 at 0 m and 11360 at 16 m, each count is 16/1360 m. So 10680, which is
    // 680 counts in, reads 8 m.
    QTest::newRow("inside the first layer") << 10680 << 8.0;
    QTest::newRow("on a layer") << 11360 << 16.0;
    QTest::newRow("inside a middle layer") << 11945 << 22.5;
    // Outside the table the end segments extend. 9320 lies 680 counts below 10000, giving -8 m.
    // Past 13586 at 40 m each count adds 11/1056 m, so 14642 reads 40 + 11 = 51 m.
    QTest::newRow("below the table") << 9320 << -8.0;
    QTest::newRow("beyond the table") << 14642 << 51.0;
    QTest::newRow("the first counter") << 10000 << 0.0;
}

void DrawworksLayersTest::heightOfCounter()
{
    QFETCH(int, counter);
    QFETCH(double, height);
    QCOMPARE(DrawworksLayers::defaultTable().height(counter), height);
}

void DrawworksLayersTest::counterOfHeight_data()
{
    QTest::addColumn<double>("height");
    QTest::addColumn<int>("counter");
    // counter() inverts height() over the same segments, rounds to a whole count and clamps to the
    // range 0 to INT32_MAX.
    QTest::newRow("8 m") << 8.0 << 10680;
    QTest::newRow("-8 m, below the table") << -8.0 << 9320;
    QTest::newRow("51 m, beyond the table") << 51.0 << 14642;
    QTest::newRow("-200 m clamps at 0") << -200.0 << 0;
    // Half of one 16/1360 m count above 0 m lies exactly between 10000 and 10001, and rounding
    // away from zero picks 10001.
    QTest::newRow("half a count rounds away from zero") << 16.0 / 1360.0 * 0.5 << 10001;
    // NaN has no counter and reads as 0, the low clamp.
    QTest::newRow("no number") << std::numeric_limits<double>::quiet_NaN() << 0;
}

void DrawworksLayersTest::counterOfHeight()
{
    QFETCH(double, height);
    QFETCH(int, counter);
    QCOMPARE(DrawworksLayers::defaultTable().counter(height), counter);
}

// A unit below its start reports 2^32 - 1, i.e. -1; counters far from the
// table would overflow a 32-bit difference.
void DrawworksLayersTest::farCountersStayInRange()
{
    // -1 is extrapolated along the first segment, 10001 counts below 10000. At the int32 extremes
    // the distance to the table is wider than int32 can hold, so the expected values are worked
    // out in double.
    const DrawworksLayers table = DrawworksLayers::defaultTable();
    const double perCount = 16.0 / 1360.0;
    QCOMPARE(table.height(-1), -10001 * perCount);
    QCOMPARE(table.height(std::numeric_limits<int32_t>::min()), (double(std::numeric_limits<int32_t>::min()) - 10000) * perCount);
    QCOMPARE(table.height(std::numeric_limits<int32_t>::max()),
             40.0 + 11.0 / 1056.0 * (double(std::numeric_limits<int32_t>::max()) - 13586));
    QCOMPARE(table.counter(1e300), std::numeric_limits<int32_t>::max());
    QCOMPARE(table.counter(-1e300), 0);
    // The span here is 2^32 - 1 counts and 0 lies 2^31 counts in, so the height is -1 + 2 * 2^31 /
    // (2^32 - 1) = 1 / (2^32 - 1). Taking that difference in 32 bits would not give it.
    const DrawworksLayers wide({{std::numeric_limits<int32_t>::min(), -1.0}, {std::numeric_limits<int32_t>::max(), 1.0}});
    QVERIFY(std::fabs(wide.height(0) - 1.0 / double(std::numeric_limits<uint32_t>::max())) < 1e-15);
}

void DrawworksLayersTest::tablesFromJson_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QList<DrawworksLayer>>("layers");
    // Rows that expect the defaults show fromJson refusing the table: fewer than two layers, a
    // falling counter or height, no layers array, or no JSON at all.
    const QList<DrawworksLayer> defaults = DrawworksLayers::defaultTable().layers();
    QTest::newRow("two rising layers")
        << QByteArray(R"({"layers":[{"x":100,"y":1.5},{"x":200,"y":3.25}]})")
        << QList<DrawworksLayer>{{100, 1.5}, {200, 3.25}};
    // Counters may repeat as long as they never fall.
    QTest::newRow("equal counters are accepted")
        << QByteArray(R"({"layers":[{"x":100,"y":1},{"x":100,"y":2},{"x":300,"y":4}]})")
        << QList<DrawworksLayer>{{100, 1.0}, {100, 2.0}, {300, 4.0}};
    QTest::newRow("missing members read as 0") << QByteArray(R"({"layers":[{},{"x":5,"y":1}]})")
                                               << QList<DrawworksLayer>{{0, 0.0}, {5, 1.0}};
    QTest::newRow("one layer") << QByteArray(R"({"layers":[{"x":100,"y":1}]})") << defaults;
    QTest::newRow("falling counters") << QByteArray(R"({"layers":[{"x":10000,"y":0},{"x":9000,"y":1}]})") << defaults;
    QTest::newRow("falling heights") << QByteArray(R"({"layers":[{"x":1,"y":5},{"x":2,"y":1}]})") << defaults;
    QTest::newRow("no layers") << QByteArray("{}") << defaults;
    QTest::newRow("layers no array") << QByteArray(R"({"layers":7})") << defaults;
    QTest::newRow("not JSON") << QByteArray("garbage") << defaults;
}

void DrawworksLayersTest::tablesFromJson()
{
    QFETCH(QByteArray, json);
    QFETCH(QList<DrawworksLayer>, layers);
    QCOMPARE(DrawworksLayers::fromJson(layersJson(json)).layers(), layers);
}

void DrawworksLayersTest::jsonRoundTrip()
{
    // A negative counter, one above 65535 and a height with many digits check that toJson keeps
    // every value exactly. The compact text pins the key names x and y and their order.
    const DrawworksLayers table({{-5, -1.125}, {0, 0.0}, {70000, 12.3456789}});
    QCOMPARE(QJsonDocument(table.toJson().toObject()).toJson(QJsonDocument::Compact),
             QByteArray(R"({"layers":[{"x":-5,"y":-1.125},{"x":0,"y":0},{"x":70000,"y":12.3456789}]})"));
    QCOMPARE(DrawworksLayers::fromJson(table.toJson()), table);
    // Inside a segment of equal counters the height is 0.
    QCOMPARE(DrawworksLayers::fromJson(layersJson(R"({"layers":[{"x":100,"y":1},{"x":100,"y":2}]})")).height(100), 0.0);
}

void DrawworksLayersTest::fileLines_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QList<DrawworksLayer>>("layers");
    QTest::addColumn<QString>("error"); // empty when the file is read
    // Each row gives the file bytes, the layers read and the error. A refused file gives no layers
    // plus the error text, and an accepted one gives an empty error.
    QTest::newRow("as written") << QByteArray("10000;0\n11360;16.25\n") << QList<DrawworksLayer>{{10000, 0.0}, {11360, 16.25}}
                                << QString();
    QTest::newRow("CR LF and blanks") << QByteArray(" 5 ; 1.5 \r\n6;2\r\n") << QList<DrawworksLayer>{{5, 1.5}, {6, 2.0}}
                                      << QString();
    QTest::newRow("lone CR") << QByteArray("12000;35.5\r13000;40\r") << QList<DrawworksLayer>{{12000, 35.5}, {13000, 40.0}}
                             << QString();
    QTest::newRow("byte order mark") << QByteArray("\xEF\xBB\xBF" "12000;35.5\n13000;40\n")
                                     << QList<DrawworksLayer>{{12000, 35.5}, {13000, 40.0}} << QString();
    QTest::newRow("empty lines skipped") << QByteArray("\n \n7;3\n\n") << QList<DrawworksLayer>{{7, 3.0}} << QString();
    QTest::newRow("more fields") << QByteArray("7;3;x;y\n") << QList<DrawworksLayer>{{7, 3.0}} << QString();
    QTest::newRow("no last line end") << QByteArray("7;3") << QList<DrawworksLayer>{{7, 3.0}} << QString();
    // An empty file is read, not refused, and yields an empty list with no error.
    QTest::newRow("empty") << QByteArray() << QList<DrawworksLayer>{} << QString();
    // A line that would read as 0 changes the calibration unseen: the file is refused, the line named.
    const QString layer = QStringLiteral(" is no layer: a line holds the counter, \";\" and the block height in metres");
    QTest::newRow("words") << QByteArray("a;b\n10;1\n") << QList<DrawworksLayer>{} << "Line 1: \"a;b\"" + layer;
    QTest::newRow("a header") << QByteArray("10;1\nCounter Height\n") << QList<DrawworksLayer>{}
                              << "Line 2: \"Counter Height\"" + layer;
    QTest::newRow("no height") << QByteArray("10;1\r\n\r\n20\r\n") << QList<DrawworksLayer>{} << "Line 3: \"20\"" + layer;
    // Counters must fit in 32 bits, and heights must be finite numbers.
    QTest::newRow("counter beyond 32 bits") << QByteArray("4294967296;1\n") << QList<DrawworksLayer>{}
                                            << "Line 1: \"4294967296;1\"" + layer;
    QTest::newRow("height no number") << QByteArray("1;2\r2;nan\r") << QList<DrawworksLayer>{} << "Line 2: \"2;nan\"" + layer;
    QTest::newRow("height beyond a double") << QByteArray("2;1e999\n") << QList<DrawworksLayer>{}
                                            << "Line 1: \"2;1e999\"" + layer;
    QTest::newRow("a sign before either, as people write it")
        << QByteArray("+5;+1.5\n-6;-2\n") << QList<DrawworksLayer>{{5, 1.5}, {-6, -2.0}} << QString();
    QTest::newRow("two signs") << QByteArray("+-5;1\n") << QList<DrawworksLayer>{} << "Line 1: \"+-5;1\"" + layer;
    QTest::newRow("LF CR numbered as an editor shows it")
        << QByteArray("1;1\n\r2;2\n\rx;3\n\r") << QList<DrawworksLayer>{} << "Line 3: \"x;3\"" + layer;
    // The refusal quotes the start of the line: a box as wide as the line took a minute to show.
    const QString cut = QString(40, u'7') + QChar(0x2026);
    // Only the first 40 characters of the line are quoted, followed by an ellipsis.
    QTest::newRow("a line of a mebibyte without end")
        << QByteArray(1 << 20, '7') << QList<DrawworksLayer>{} << "Line 1: \"" + cut + "\"" + layer;
    // Each NUL byte is quoted as a visible symbol rather than a raw NUL, and the quote is cut at
    // 40 characters the same way.
    QTest::newRow("a line of NULs")
        << QByteArray(1 << 20, '\0') << QList<DrawworksLayer>{}
        << "Line 1: \"" + QString(40, QChar(0x2400)) + QChar(0x2026) + "\"" + layer;
}

void DrawworksLayersTest::fileLines()
{
    QFETCH(QByteArray, text);
    QFETCH(QList<DrawworksLayer>, layers);
    QFETCH(QString, error);
    QString told;
    // The error comes back through the out pointer. The optional is empty exactly when an error is
    // told.
    const std::optional<QList<DrawworksLayer>> read = depth::readDrawworksLayersFile(text, &told);
    QCOMPARE(told, error);
    QCOMPARE(read.has_value(), error.isEmpty());
    QCOMPARE(read.value_or(QList<DrawworksLayer>{}), layers);
}

void DrawworksLayersTest::fileTextReadsBackExactly()
{
    // 0.1 + 0.2 is not 0.3 in double, so the text must carry enough digits to read back the same
    // bits.
    const QList<DrawworksLayer> layers{{10000, 0.0}, {11360, 16.0}, {12530, 29.25}, {13586, 0.1 + 0.2}};
    const QByteArray text = depth::drawworksLayersFileText(layers);
    // Whole heights print without a fraction, every layer ends with LF, and no header is written.
    QCOMPARE(text, QByteArray("10000;0\n11360;16\n12530;29.25\n13586;0.30000000000000004\n"));
    QCOMPARE(depth::readDrawworksLayersFile(text).value_or(QList<DrawworksLayer>{}), layers);
}

VELMORA_TEST_GUILESS_MAIN(DrawworksLayersTest)
#include "tst_drawworks_layers.moc"
