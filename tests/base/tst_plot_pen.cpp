/*
 * Checks how PlotPen reads and writes JSON and how it becomes a drawing pen. fromJson takes a JSON
 * value and separate defaults for colour, width and style. Each key that is missing, of the wrong
 * type or out of range falls back to its own default, while the other keys are still read. toJson
 * stores the colour without alpha, along with the width and the style as an integer, and toQPen
 * scales the width by its argument.
 */
#include "base/PlotPen.h"
#include "tests/support/TestMain.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

namespace {

// (Outside the test class: moc misreads a '#' inside a raw string in a class.)
const QByteArray allStored = R"({"color":"#1a2b3c","width":2.5,"style":2})";

// Input that is not an object, such as "[1,2]" or broken JSON, becomes an undefined value, so
// fromJson also gets the case of no object.
QJsonValue parsed(const char* json)
{
    const QJsonDocument document = QJsonDocument::fromJson(json);
    return document.isObject() ? QJsonValue(document.object()) : QJsonValue();
}

} // namespace

class PlotPenTest : public QObject {
    Q_OBJECT
private slots:
    void readsLeniently_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QColor>("color");
        QTest::addColumn<double>("width");
        QTest::addColumn<int>("style");
        // Defaults of these rows: colour (99, 99, 99, alpha 40), width 0.4, dots.
        QTest::newRow("all stored") << allStored << QColor(0x1a2b3c)
                                    << 2.5 << 2;
        // The default comes back opaque: the default colour's alpha of 40 is dropped even when
        // nothing was stored.
        QTest::newRow("nothing stored: the default without alpha") << QByteArray("{}") << QColor(99, 99, 99) << 0.4 << 3;
        QTest::newRow("not an object") << QByteArray("[1,2]") << QColor(99, 99, 99) << 0.4 << 3;
        // All three keys have the wrong type, and each one falls back to its own default.
        QTest::newRow("wrong types") << QByteArray(R"({"color":5,"width":"2","style":"dash"})") << QColor(99, 99, 99)
                                     << 0.4 << 3;
        QTest::newRow("colour name") << QByteArray(R"({"color":"red"})") << QColor(Qt::red) << 0.4 << 3;
        // A string that names no colour gives an invalid QColor rather than the default.
        QTest::newRow("unreadable colour") << QByteArray(R"({"color":"no colour"})") << QColor() << 0.4 << 3;
        // Style must be a whole number: 1.5 falls back to 3, which is Qt::DotLine.
        QTest::newRow("fractional style") << QByteArray(R"({"style":1.5})") << QColor(99, 99, 99) << 0.4 << 3;
        // Style 0, Qt::NoPen, is accepted, so a plot line can be hidden.
        QTest::newRow("no pen") << QByteArray(R"({"style":0})") << QColor(99, 99, 99) << 0.4 << 0;
        // Style 6, Qt::CustomDashLine, is refused because no dash pattern is stored.
        QTest::newRow("custom dash has no pattern") << QByteArray(R"({"style":6})") << QColor(99, 99, 99) << 0.4 << 3;
        QTest::newRow("beyond the pen styles") << QByteArray(R"({"style":99})") << QColor(99, 99, 99) << 0.4 << 3;
        // Only styles 0 to 5 are read; 99 and -1 both fall back to the default.
        QTest::newRow("negative style") << QByteArray(R"({"style":-1})") << QColor(99, 99, 99) << 0.4 << 3;
    }
    void readsLeniently()
    {
        QFETCH(QByteArray, json);
        QFETCH(QColor, color);
        QFETCH(double, width);
        QFETCH(int, style);
        const PlotPen pen = PlotPen::fromJson(parsed(json.constData()), QColor(99, 99, 99, 40), 0.4, Qt::DotLine);
        QCOMPARE(pen.color, color);
        QCOMPARE(pen.width, width);
        QCOMPARE(pen.style, style);
    }

    void writesEveryKey()
    {
        const PlotPen pen {QColor(0xAB, 0xCD, 0xEF, 128), 1.25, Qt::DashDotLine};
        const QJsonObject json = pen.toJson();
        // The colour is written as "#abcdef" even though its alpha is 128; style 4 is
        // Qt::DashDotLine.
        QCOMPARE(json, QJsonObject({{"color", "#abcdef"}, {"width", 1.25}, {"style", 4}}));
        // Every default differs from the stored values, so a key that was not read back would
        // show.
        const PlotPen back = PlotPen::fromJson(json, Qt::black, 9.0, Qt::SolidLine);
        QCOMPARE(back.color, QColor(0xAB, 0xCD, 0xEF)); // no alpha is stored
        QCOMPARE(back.width, 1.25);
        QCOMPARE(back.style, int(Qt::DashDotLine));
    }

    void makesTheDrawingPen()
    {
        const QPen pen = PlotPen {QColor(10, 20, 30), 1.5, Qt::DashLine}.toQPen(2.0);
        QCOMPARE(pen.color(), QColor(10, 20, 30));
        QCOMPARE(pen.brush().style(), Qt::SolidPattern);
        // The width is the stored width times the scale: 1.5 × 2.0 = 3.0.
        QCOMPARE(pen.widthF(), 3.0);
        QCOMPARE(pen.style(), Qt::DashLine);
        // Square caps and bevel joins match the pens of the style combo box.
        QCOMPARE(pen.capStyle(), Qt::SquareCap);
        QCOMPARE(pen.joinStyle(), Qt::BevelJoin);
        // A style set in code outside the line styles draws solid.
        QCOMPARE((PlotPen {Qt::red, 1.0, 42}.toQPen(1.0).style()), Qt::SolidLine);
    }
};

VELMORA_TEST_MAIN(PlotPenTest)
#include "tst_plot_pen.moc"
