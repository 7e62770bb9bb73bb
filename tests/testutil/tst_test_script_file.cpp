// Test script files: the destination field, the CBOR layout, lenient reading,
// round trips and the built-in presets.
#include "tests/support/TestMain.h"
#include "testutil/TestScriptFile.h"
#include "testutil/ToolEngine.h"

#include <QCborArray>
#include <QDir>
#include <QFile>
#include <QtTest>

using testutil::readTestScript;
using testutil::ToolConfig;
using testutil::ToolDataRow;
using testutil::ToolEngine;
using testutil::writeTestScript;

namespace {

// Reads a whole Qt resource file and returns an empty array if it cannot be opened, so a missing
// preset fails the later checks instead of stopping the test.
QByteArray resource(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Encodes a map the same way a test script file is stored, so rows can start from a script map and
// then edit single keys.
QByteArray cbor(const QCborMap& map)
{
    return map.toCborValue().toCbor();
}

// Builds the map of a complete configuration, with every field set, through ToolConfig's own
// encoder. Each row of readsLeniently starts from a fresh copy and then breaks one key.
QCborMap fullMap()
{
    ToolConfig config;
    config.addr = "20";
    config.request = "Ax?";
    config.expr = "x := Ax";
    config.cols = {"x"};
    config.poll_ms = 1500;
    config.poll_mode = ToolConfig::Period;
    return config.toCbor();
}

} // namespace

class TestScriptFileTest : public QObject {
    Q_OBJECT
private slots:
    // The rows show the rule for the destination: four underscores, then the address padded with
    // '#' or cut to two characters. For example, "5" becomes "____5#", and "123" loses its last
    // digit to give "____12".
    void destination_data()
    {
        QTest::addColumn<QByteArray>("addr");
        QTest::addColumn<QByteArray>("destination");
        QTest::newRow("two digits") << QByteArray("20") << QByteArray("____20");
        QTest::newRow("one digit") << QByteArray("5") << QByteArray("____5#");
        QTest::newRow("empty") << QByteArray() << QByteArray("____##");
        QTest::newRow("three digits") << QByteArray("123") << QByteArray("____12");
    }

    void destination()
    {
        QFETCH(QByteArray, addr);
        QFETCH(QByteArray, destination);
        ToolConfig config;
        config.addr = addr;
        QCOMPARE(config.destination(), destination);
    }

    // Pins the stored layout of one preset byte for byte. The key order must be addr, request,
    // poll_mode at the start and rows at the end. The address is stored as a byte string. The
    // 35-byte request needs a CBOR header with a one-byte length. Any change to the encoder's key
    // order or value types breaks this test.
    void dirPollPresetBytes()
    {
        const QByteArray bytes = resource(QStringLiteral(":/config/dir poll.qbs"));
        const QByteArray request = "Ax?;Ay?;Az?;Mx?;My?;Mz?;Temp?;AcqS!";
        QVERIFY(bytes.startsWith(QByteArray::fromHex("A7646164647242") + "20" + QByteArray::fromHex("67") + "request"
                                 + QByteArray::fromHex("5823") + request + QByteArray::fromHex("69") + "poll_mode"
                                 + QByteArray::fromHex("01")));
        QVERIFY(bytes.contains(QByteArray::fromHex("67") + "poll_ms" + QByteArray::fromHex("192710")));
        // Finds the expr key by its CBOR text-string header. The value starts right after the one
        // header byte and four key bytes, which is why the offset is 5.
        const qsizetype expr = bytes.indexOf(QByteArray::fromHex("64") + "expr");
        QVERIFY(expr > 0);
        QCOMPARE(quint8(bytes.at(expr + 5)) >> 5, 2); // a byte string
        // The preset's column list must be an array of eleven entries, and its stored row list
        // must be empty.
        QVERIFY(bytes.contains(QByteArray::fromHex("64") + "cols" + QByteArray::fromHex("8B")));
        QVERIFY(bytes.endsWith(QByteArray::fromHex("64") + "rows" + QByteArray::fromHex("80")));
    }

    // Each preset computes its columns from a reply that answers its request.
    void presetsEvaluate_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("column");
        QTest::addColumn<double>("value");
        // A bracketed list of fourteen numbers, shared by the three presets whose replies carry an
        // array value.
        const QByteArray fourteen = "|10 20 30 40 50 60 70 80 90 100 110 120 130 140|";
        QTest::newRow("dir poll") << "dir poll" << QByteArray("Ax:0;Ay:0.6;Az:0.8;Mx:0.2;My:0;Mz:0.4;Temp:25")
                                  << "Inc" << 36.87;
        QTest::newRow("gamma") << "gamma UVK poll" << QByteArray("GamaCPS:12;GamaHV:800;GamaHK:40;GamaTemp:85")
                               << "PWM" << 40.0;
        QTest::newRow("nearbit AMK") << "nearbit AMK poll" << QByteArray("AbiRaw:" + fourteen) << "GamaDn" << 14.0;
        QTest::newRow("nearbit ZTK") << "nearbit ZTK poll" << QByteArray("ABI:" + fourteen) << "Voltage" << 11.0;
        QTest::newRow("orientor") << "orientor UVK listen" << QByteArray("SENS:[0,0.6,0.8]") << "HSg" << 90.0;
        QTest::newRow("resa") << "resa VIKBP poll" << QByteArray("ResVal:" + fourteen + ";ResCct:1") << "PHe" << 1.2;
        QTest::newRow("RSS angles") << "RSS HX-195 angles"
                                    << QByteArray("rssTF:1;rssGHS:2;rssMHS:3;rssInc:4;rssBt:5;rssGt:6;rssVLat:7;rssVLon:8")
                                    << "Lon" << 8.0;
        QTest::newRow("RSS raw") << "RSS HX-195 raw sens" << QByteArray("rssRDir:|1 2 3 4 5 6|;rssInc:7;rssGHS:8;rssMHS:9")
                                 << "Ax" << 4.0;
        QTest::newRow("RSS") << "RSS HX-195 sens" << QByteArray("rssCDir:|1 2 3 4 5 6|;rssInc:7;rssGHS:8;rssMHS:9")
                             << "Mz" << 3.0;
    }

    // Loads the named preset from resources, checks it stores no rows, and runs its expression on
    // one reply. It then looks up the expected column by name, so reordering a preset's columns
    // does not break the row. QCOMPARE on doubles is fuzzy, so values such as 36.87 match a
    // computed result only up to Qt's relative tolerance.
    void presetsEvaluate()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, reply);
        QFETCH(QString, column);
        QFETCH(double, value);
        const std::optional<testutil::TestScript> preset =
            readTestScript(resource(QStringLiteral(":/config/%1.qbs").arg(name)));
        QVERIFY(preset);
        QVERIFY(preset->rows.isEmpty());
        ToolEngine engine(preset->config);
        ToolDataRow row(reply, QDateTime::currentDateTime());
        QCOMPARE(engine.evaluate(row), ToolEngine::Valid);
        const qsizetype index = preset->config.cols.indexOf(column);
        QVERIFY(index >= 0);
        QCOMPARE(row.values[std::size_t(index)], value);
    }

    // Every stored preset must decode and then encode back to identical bytes. The count of nine
    // must be updated whenever a preset file is added or removed.
    void presetsRoundTrip()
    {
        const QStringList names = QDir(QStringLiteral(":/config")).entryList({QStringLiteral("*.qbs")});
        QCOMPARE(names.size(), 9);
        for (const QString& name : names) {
            const QByteArray bytes = resource(QStringLiteral(":/config/") + name);
            const std::optional<testutil::TestScript> preset = readTestScript(bytes);
            QVERIFY(preset);
            QCOMPARE(writeTestScript(preset->config, preset->rows), bytes);
        }
    }

    // Each row changes one key of a valid map and checks that reading still succeeds with a
    // fallback value. A missing period and mode give 3000 and 0. An address stored as text, not
    // bytes, gives an empty address. A float period is truncated, as 2500.9 becomes 2500. A period
    // of 2^40 is clamped to the int maximum. A mode that is text or NaN becomes 0.
    void readsLeniently_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QByteArray>("addr");
        QTest::addColumn<int>("pollMs");
        QTest::addColumn<int>("pollMode");
        QTest::addColumn<QStringList>("cols");
        QTest::addColumn<int>("rows");

        QCborMap map = fullMap();
        QTest::newRow("complete") << cbor(map) << QByteArray("20") << 1500 << 1 << QStringList{"x"} << 0;
        map = fullMap();
        map.remove(QStringLiteral("poll_ms"));
        map.remove(QStringLiteral("poll_mode"));
        QTest::newRow("no period or mode") << cbor(map) << QByteArray("20") << 3000 << 0 << QStringList{"x"} << 0;
        map = fullMap();
        map[QStringLiteral("addr")] = QStringLiteral("20");
        QTest::newRow("address as text") << cbor(map) << QByteArray() << 1500 << 1 << QStringList{"x"} << 0;
        map = fullMap();
        map[QStringLiteral("poll_ms")] = 2500.9;
        map[QStringLiteral("poll_mode")] = QStringLiteral("1");
        QTest::newRow("period as float, mode as text") << cbor(map) << QByteArray("20") << 2500 << 0 << QStringList{"x"} << 0;
        map = fullMap();
        map[QStringLiteral("poll_ms")] = qint64(1) << 40;
        map[QStringLiteral("poll_mode")] = qQNaN();
        QTest::newRow("period beyond int, mode not a number")
            << cbor(map) << QByteArray("20") << std::numeric_limits<int>::max() << 0 << QStringList{"x"} << 0;
        map = fullMap();
        // A column that is not text keeps its position as an empty name, so later columns keep
        // their indices.
        map[QStringLiteral("cols")] = QCborArray{QStringLiteral("a"), 5, QStringLiteral("Температура")};
        QTest::newRow("a column that is no text") << cbor(map) << QByteArray("20") << 1500 << 1
                                                  << QStringList{"a", "", "Температура"} << 0;
        map = fullMap();
        map[QStringLiteral("cols")] = QStringLiteral("a");
        map[QStringLiteral("rows")] = QCborMap();
        QTest::newRow("columns and rows no arrays") << cbor(map) << QByteArray("20") << 1500 << 1 << QStringList{} << 0;
        map = fullMap();
        // Each element of the rows array counts as a row whatever its type, so three elements give
        // three rows.
        map[QStringLiteral("rows")] = QCborArray{QCborMap{{QStringLiteral("mb"), QByteArray("x:1")}}, 7, QCborMap()};
        QTest::newRow("rows of any kind") << cbor(map) << QByteArray("20") << 1500 << 1 << QStringList{"x"} << 3;
        // A map holding only the rows key is still a test script and gets every default.
        QTest::newRow("rows alone") << cbor(QCborMap{{QStringLiteral("rows"), QCborArray{}}}) << QByteArray() << 3000 << 0
                                    << QStringList{} << 0;
    }

    void readsLeniently()
    {
        QFETCH(QByteArray, bytes);
        const std::optional<testutil::TestScript> script = readTestScript(bytes);
        QVERIFY(script);
        QTEST(script->config.addr, "addr");
        QTEST(script->config.poll_ms, "pollMs");
        QTEST(script->config.poll_mode, "pollMode");
        QTEST(script->config.cols, "cols");
        QTEST(int(script->rows.size()), "rows");
    }

    // A row without dt gets an invalid time. A message stored as text instead of bytes is read as
    // empty, not converted.
    void rowsWithoutTimeOrMessage()
    {
        QCborMap map = fullMap();
        map[QStringLiteral("rows")] = QCborArray{QCborMap{{QStringLiteral("mb"), QByteArray("x:1")}},
                                                 QCborMap{{QStringLiteral("dt"), QCborValue(QDateTime::currentDateTime())},
                                                          {QStringLiteral("mb"), QStringLiteral("x:1")}}};
        const std::optional<testutil::TestScript> script = readTestScript(cbor(map));
        QVERIFY(script);
        QVERIFY(!script->rows[0].time.isValid());
        QCOMPARE(script->rows[0].message, QByteArray("x:1"));
        QVERIFY(script->rows[1].time.isValid());
        QVERIFY(script->rows[1].message.isEmpty());
    }

    // Any file reads as some CBOR item: saving it again would replace it.
    void bytesThatAreNoTestScript_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("a text file") << QByteArray("hello world");
        QTest::newRow("a number") << QCborValue(42).toCbor();
        QTest::newRow("an array") << QCborValue(QCborArray{1, 2}).toCbor();
        QTest::newRow("an empty map") << QCborValue(QCborMap()).toCbor();
        QTest::newRow("a map of other keys") << QCborValue(QCborMap{{QStringLiteral("name"), 1}}).toCbor();
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("truncated") << QByteArray::fromHex("A7646164");
        QTest::newRow("break without a container") << QByteArray::fromHex("FF");
        QTest::newRow("byte string longer than the file") << QByteArray::fromHex("5BFFFFFFFFFFFFFFFF00");
    }

    void bytesThatAreNoTestScript()
    {
        QFETCH(QByteArray, bytes);
        QVERIFY(!readTestScript(bytes));
    }

    // Values outside the usual range, such as a negative period and mode 2, must survive
    // unchanged. So must a message with an embedded NUL and a 0xFF byte, built with an explicit
    // length of 6, and a time with milliseconds. An empty message with an invalid time must
    // survive as well. Writing the read script again must give the same bytes.
    void roundTrip()
    {
        ToolConfig config;
        config.addr = "7";
        config.request = "Ax?;AcqS!";
        config.expr = "# Gt\nGt := Ax;\n";
        config.cols = {"Gt", "Ψ", ""};
        config.poll_ms = -5;
        config.poll_mode = 2;
        const QDateTime time(QDate(2024, 3, 5), QTime(6, 7, 8, 912));
        QList<ToolDataRow> rows{ToolDataRow(QByteArray("Ax:1\0\xff", 6), time), ToolDataRow("", QDateTime())};
        const QByteArray bytes = writeTestScript(config, rows);
        const std::optional<testutil::TestScript> script = readTestScript(bytes);
        QVERIFY(script);
        QCOMPARE(script->config, config);
        QCOMPARE(script->rows.size(), 2);
        QCOMPARE(script->rows[0].message, rows[0].message);
        QCOMPARE(script->rows[0].time, time);
        QVERIFY(!script->rows[1].time.isValid());
        QCOMPARE(writeTestScript(script->config, script->rows), bytes);
    }
};

VELMORA_TEST_GUILESS_MAIN(TestScriptFileTest)
#include "tst_test_script_file.moc"
