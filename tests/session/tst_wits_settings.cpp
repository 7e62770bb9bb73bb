/*
 * Checks how WitsSettings reads from and writes to JSON. Every value that is missing or has the
 * wrong type falls back to its default. When no routes are stored, the default routes come from
 * the global variable catalogue, so most tests first install their own catalogue through
 * CatalogSwap. Routes that carry no usable WITS code are dropped, and they are reported through
 * the optional list that fromJson fills. What toJson writes must read back through fromJson as an
 * equal value, both directly and through compact JSON text.
 */
#include "downhole/VarCatalog.h"
#include "session/WitsSettings.h"
#include "tests/support/TestMain.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

namespace {

// Builds a catalogue entry with only a name and a WITS code set; those are the only fields the
// route defaults are built from here.
VarDesc variable(const char* name, int wits)
{
    VarDesc desc;
    desc.name = name;
    desc.wits = wits;
    return desc;
}

QJsonObject parse(const char* text)
{
    // Text that is not a JSON object yields an empty object, which fromJson treats like nothing
    // stored.
    return QJsonDocument::fromJson(text).object();
}

// A catalogue of the test's own for as long as it lives.
class CatalogSwap {
public:
    // std::exchange installs the test's catalogue in the global slot and keeps the one it
    // replaces; the destructor moves it back, so no test sees another's variables.
    explicit CatalogSwap(VarCatalog mine) : saved(std::exchange(varCatalog(), std::move(mine))) {}
    ~CatalogSwap() { varCatalog() = std::move(saved); }

private:
    VarCatalog saved;
};

} // namespace

class WitsSettingsTest : public QObject {
    Q_OBJECT
private slots:
    void emptyObjectGivesEveryDefault();
    void defaultRoutesSendOneChannelPerCode();
    void transportNames_data();
    void transportNames();
    void routeKeysDefault();
    void routesWithoutAWitsCodeAreRefused_data();
    void routesWithoutAWitsCodeAreRefused();
    void storedRoutesReplaceTheDefaults();
    void writtenSettingsReadBackTheSame();
    void wrongTypesKeepDefaults();
    void activityCodesAreTheWitsTable();
};

void WitsSettingsTest::emptyObjectGivesEveryDefault()
{
    CatalogSwap catalog({variable("GR_API", 824), variable("Td", 836)});
    // An empty object, a null, a number and an array all have to give the same full set of
    // defaults.
    for (const QJsonValue& stored : {QJsonValue(QJsonObject()), QJsonValue(), QJsonValue(7), QJsonValue(QJsonArray{1})}) {
        const WitsSettings settings = WitsSettings::fromJson(stored);
        QCOMPARE(settings.wellId, QStringLiteral("0000"));
        QCOMPARE(settings.stkNum, QStringLiteral("00"));
        QCOMPARE(settings.actCod, 0);
        QCOMPARE(settings.surveyDirOnly, true);
        QCOMPARE(settings.appendEol, false);
        QCOMPARE(settings.device.transport, WitsTransport::None);
        QCOMPARE(settings.device.remoteUdp, QStringLiteral("127.0.0.1:9002"));
        QCOMPARE(settings.device.remoteTcp, QStringLiteral("127.0.0.1:9001"));
        QCOMPARE(settings.device.serverPort, 9999);
        QCOMPARE(settings.device.serialName, QStringLiteral("COM1"));
        // With no routes stored, every catalogue variable becomes a route, in catalogue order, and
        // each one sends automatically.
        QCOMPARE(settings.routes, (QList<WitsRoute>{{"GR_API", 824, true}, {"Td", 836, true}}));
    }
}

void WitsSettingsTest::defaultRoutesSendOneChannelPerCode()
{
    CatalogSwap catalog({variable("GR_API", 824), variable("Inc", 0), variable("GR_CPS", 824), variable("ROP", 113)});
    // An empty route array still gives the defaults. Inc has code 0 and gets no route. GR_CPS
    // shares 824 with GR_API, which comes first, so its route is kept but does not send
    // automatically. This leaves one sending channel per code.
    QCOMPARE(WitsSettings::fromJson(parse(R"({"route": []})")).routes,
             (QList<WitsRoute>{{"GR_API", 824, true}, {"GR_CPS", 824, false}, {"ROP", 113, true}}));
    // A route value that is an object rather than an array is ignored, so the three default routes
    // remain.
    QCOMPARE(WitsSettings::fromJson(parse(R"({"route": {"name": "x"}})")).routes.size(), 3);
}

void WitsSettingsTest::transportNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("transport");
    QTest::newRow("none") << "none" << int(WitsTransport::None);
    QTest::newRow("serial") << "serial" << int(WitsTransport::Serial);
    QTest::newRow("udp") << "udp" << int(WitsTransport::Udp);
    // Names are matched regardless of case: "TCP" selects the TCP client and "Server" selects the
    // listening server.
    QTest::newRow("TCP in capitals is the client") << "TCP" << int(WitsTransport::TcpClient);
    QTest::newRow("Server") << "Server" << int(WitsTransport::TcpServer);
    QTest::newRow("unknown name") << "modem" << int(WitsTransport::None);
    QTest::newRow("empty") << "" << int(WitsTransport::None);
}

void WitsSettingsTest::transportNames()
{
    QFETCH(QString, name);
    QFETCH(int, transport);
    const QJsonObject stored{{"device", QJsonObject{{"transport", name}}}};
    QCOMPARE(int(WitsSettings::fromJson(stored).device.transport), transport);
    // The name written back is always lower case, and any name that mapped to None is written as
    // "none".
    QCOMPARE(witsTransportName(WitsTransport(transport)), name.isEmpty() || name == "modem" ? QStringLiteral("none") : name.toLower());
}

void WitsSettingsTest::routeKeysDefault()
{
    // A missing name reads as empty, a missing auto as true and a missing code as 0. Only the
    // first route keeps a usable code.
    QList<RefusedWitsRoute> refused;
    const WitsSettings settings = WitsSettings::fromJson(
        parse(R"({"route": [{"name": "GR", "code": 824}, {"name": "Td", "auto": false}, {}]})"), &refused);
    QCOMPARE(settings.routes, (QList<WitsRoute>{{"GR", 824, true}}));
    // Without a code, code 0: no WITS code.
    const QJsonValue none(QJsonValue::Undefined);
    // Each refusal holds the route as it was read together with the stored code value; an absent
    // key is kept as Undefined, so the text shown for it is empty.
    QCOMPARE(refused, (QList<RefusedWitsRoute>{{{"Td", 0, false}, none}, {{"", 0, true}, none}}));
    QCOMPARE(refused.front().storedCodeText(), QString());
}

void WitsSettingsTest::routesWithoutAWitsCodeAreRefused_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("kept");
    // Only 109 and 9999 are kept. Five digits, a negative value, a zero item and the two codes
    // named as header depth are refused.
    QTest::newRow("109, record 1 item 9") << 109 << true;
    QTest::newRow("9999, record 99 item 99") << 9999 << true;
    QTest::newRow("10000 has five digits") << 10000 << false;
    QTest::newRow("12345 has five digits") << 12345 << false;
    QTest::newRow("100 has no item") << 100 << false;
    QTest::newRow("108 is the header's depth") << 108 << false;
    QTest::newRow("2108 is the header's depth") << 2108 << false;
    QTest::newRow("negative") << -824 << false;
}

// A receiver reads four digits, record then item: a route it would misread
// is not kept, and whoever reads the settings is told which.
void WitsSettingsTest::routesWithoutAWitsCodeAreRefused()
{
    QFETCH(int, code);
    QFETCH(bool, kept);
    CatalogSwap catalog({variable("GR_API", 824)});
    // The valid GR route comes first, so the expected list shows the stored order kept and only X
    // missing when it is refused.
    const QJsonObject stored{{"route", QJsonArray{QJsonObject{{"name", "GR"}, {"code", 824}},
                                                  QJsonObject{{"name", "X"}, {"code", code}}}}};
    QList<RefusedWitsRoute> refused;
    const WitsSettings settings = WitsSettings::fromJson(stored, &refused);
    const WitsRoute gamma{"GR", 824, true};
    const WitsRoute route{"X", code, true};
    const QList<WitsRoute> routes = kept ? QList<WitsRoute>{gamma, route} : QList<WitsRoute>{gamma};
    QCOMPARE(settings.routes, routes);
    // The refused route keeps its default auto of true, and the stored code comes back as the JSON
    // number it was.
    const QList<RefusedWitsRoute> told = kept ? QList<RefusedWitsRoute>() : QList<RefusedWitsRoute>{{route, QJsonValue(code)}};
    QCOMPARE(refused, told);
}

void WitsSettingsTest::storedRoutesReplaceTheDefaults()
{
    CatalogSwap catalog({variable("GR_API", 824)});
    // One stored route replaces all the catalogue defaults, even though Td is not in the
    // catalogue.
    const WitsSettings settings = WitsSettings::fromJson(parse(R"({"route": [{"name": "Td", "code": 836, "auto": true}]})"));
    QCOMPARE(settings.routes, (QList<WitsRoute>{{"Td", 836, true}}));
}

void WitsSettingsTest::writtenSettingsReadBackTheSame()
{
    CatalogSwap catalog({variable("GR_API", 824), variable("GR_CPS", 824)});
    const WitsSettings defaults = WitsSettings::fromJson(QJsonObject());
    const QJsonObject written = defaults.toJson().toObject();
    // toJson writes every key even for defaults. There are seven at the top level: WELLID, STKNUM,
    // ACTCOD, survey_dir_only, append_eol, device and route. The device object has five.
    QCOMPARE(written.keys().size(), 7);
    QCOMPARE(written.value("device").toObject().keys().size(), 5);
    // Two routes, one for each catalogue variable; the second sends automatically only as false
    // because it shares code 824.
    QCOMPARE(written.value("route").toArray().size(), 2);
    QCOMPARE(WitsSettings::fromJson(written), defaults);

    WitsSettings changed = defaults;
    changed.wellId = "W-7";
    changed.stkNum = "7";
    changed.actCod = 25;
    changed.surveyDirOnly = false;
    changed.appendEol = true;
    changed.device = {WitsTransport::TcpServer, "rig:7000", "host:7001", 10000, "/dev/ttyUSB0"};
    changed.routes = {{"TFA", 1109, true}, {"Gamma", 824, false}};
    // Through the text a project file stores.
    const QByteArray text = QJsonDocument(changed.toJson().toObject()).toJson(QJsonDocument::Compact);
    QCOMPARE(WitsSettings::fromJson(QJsonDocument::fromJson(text).object()), changed);
}

void WitsSettingsTest::wrongTypesKeepDefaults()
{
    // Every value has the wrong JSON type, including the string "2" for ACTCOD, which is not
    // converted. Each one keeps its default.
    const WitsSettings settings = WitsSettings::fromJson(parse(
        R"({"WELLID": 12, "STKNUM": null, "ACTCOD": "2", "survey_dir_only": 0, "append_eol": "yes",
            "device": {"transport": 4, "server_port": "10000", "remote_udp": [], "serial_name": {}},
            "route": [{"name": 5, "code": 824.5, "auto": "no"}]})"));
    QCOMPARE(settings.wellId, QStringLiteral("0000"));
    QCOMPARE(settings.stkNum, QStringLiteral("00"));
    QCOMPARE(settings.actCod, 0);
    QCOMPARE(settings.surveyDirOnly, true);
    QCOMPARE(settings.appendEol, false);
    QCOMPARE(settings.device, WitsDeviceSettings());
    // A route of code 0 is no WITS route; none is left, and none is sent.
    QCOMPARE(settings.routes, QList<WitsRoute>());
}

void WitsSettingsTest::activityCodesAreTheWitsTable()
{
    // The table has 35 entries, and each entry's code equals its position, from 0 to 34.
    const QList<QPair<int, QString>> codes = witsActivityCodes();
    QCOMPARE(codes.size(), 35);
    for (int i = 0; i < codes.size(); ++i)
        QCOMPARE(codes[i].first, i);
    QCOMPARE(codes[2].second, QStringLiteral("Drilling"));
    QCOMPARE(codes[20].second, QStringLiteral("Drill Cement and/or Float Equipment"));
    QCOMPARE(codes[34].second, QStringLiteral("Short Trip Out"));
}

VELMORA_TEST_GUILESS_MAIN(WitsSettingsTest)
#include "tst_wits_settings.moc"
