/*
 * Checks the shared variable catalogue and tool registry against fixed expectations. For the
 * catalogue it covers lookups by name or LAS mnemonic, each variable's texts, decimals, colour and
 * WITS code, and the order in which tools fill it. For the registry it covers tool lookups by key
 * and by bus address, the scan addresses, the resistivity kinds and the firmware-string checks.
 * Every slot reads the same process-wide objects returned by varCatalog() and
 * toolRegistryInstance(). fillVarCatalog is called twice to show that refilling does not grow the
 * catalogue.
 */
#include "downhole/FirmwareVersion.h"
#include "downhole/GammaTool.h"
#include "downhole/RssUvk120v1Tool.h"
#include "downhole/ToolRegistry.h"
#include "downhole/VarCatalog.h"
#include "tests/support/TestMain.h"

#include <QtTest>

namespace {

// Builds the string with the view's explicit length, because a std::string_view such as a tool key
// need not end in a null byte.
QString latin1(std::string_view text)
{
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

} // namespace

// The tool registry lookups and the variable catalogue.
class TestDownholeRegistry : public QObject {
    Q_OBJECT
private slots:
    // Each row gives the text looked up and the name of the entry it should find, or a null string
    // when nothing may match.
    void catalogueLookups_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("found");
        // Matching ignores case and tries both the variable name and its LAS mnemonic: "svyinc"
        // reaches Inc through its mnemonic SVYINC.
        QTest::newRow("LAS mnemonic") << "svyinc" << "Inc";
        QTest::newRow("gamma mnemonic") << "gr" << "GR_API";
        QTest::newRow("name any case") << "gr_api" << "GR_API";
        QTest::newRow("depth by name") << "md" << "MD";
        QTest::newRow("depth by mnemonic") << "dept" << "MD";
        // The result is the entry's name exactly as stored, so the TORQA mnemonic yields the
        // spelling "Torgue" from the rows below.
        QTest::newRow("torque as stored") << "TORQA" << "Torgue";
        QTest::newRow("rss name as mnemonic") << "RSS_TF" << "rss_TF";
        // Only whole names or mnemonics match, so "GR_", a prefix of GR_API, finds nothing.
        QTest::newRow("prefix only") << "GR_" << QString();
        QTest::newRow("unknown") << "XYZ" << QString();
    }
    void catalogueLookups()
    {
        QFETCH(QString, text);
        QFETCH(QString, found);
        // The lookup takes a std::string, so the Latin-1 bytes of the QString are converted first.
        const QByteArray bytes = text.toLatin1();
        const VarDesc* desc = findVarDescByNameOrLas(varCatalog(), bytes.toStdString());
        QCOMPARE(desc ? QString::fromStdString(desc->name) : QString(), found);
    }

    void catalogueDescriptions()
    {
        // findVarDesc ignores case on names ("rop" finds ROP) but does not try mnemonics: "GR" is
        // only the LAS mnemonic of GR_API, so it gives null.
        QCOMPARE(findVarDesc(varCatalog(), "rop")->las_name, std::string("ROP"));
        QCOMPARE(findVarDesc(varCatalog(), "GR"), nullptr);
        QCOMPARE(varDescription("inc"), std::string_view("Survey Inclination"));
        QCOMPARE(QString(varDescriptionLatin1("GR_API")), QStringLiteral("Gamma Ray 1 reading"));
        QVERIFY(varDescription("none").empty());
        // The second argument is used only for unknown names: Gt answers its own 4 decimals
        // although 2 is passed, while "none" falls back to 3.
        QCOMPARE(varDecimals("Gt", 2), 4);
        QCOMPARE(varDecimals("rss_dTF", 2), 3);
        QCOMPARE(varDecimals("none", 3), 3);
        const QJsonObject json = varDescToJson(*findVarDesc(varCatalog(), "GR_API"));
        // The stored colour 0xFF004000 (4278206464) comes out of the JSON as the signed 32-bit
        // value 4278206464 − 2^32 = −16760832.
        QCOMPARE(json.value("color").toInteger(), -16760832);
        QCOMPARE(json.value("wits").toInt(), 824);
        QCOMPARE(json.value("las_unit").toString(), QStringLiteral("API"));
    }

    // Filled once, tool by tool in registry order.
    void catalogueFollowsRegistryOrder()
    {
        // Counts are the sizes of the blocks each tool adds, in registry order, summing to 132.
        fillVarCatalog();
        const VarCatalog& catalog = varCatalog();
        QCOMPARE(catalog.size(), size_t(9 + 2 + 21 + 16 + 16 + 17 + 24 + 12 + 15));
        // Each index is the running sum of the block sizes above: 9, 9+2=11, 11+21=32, 32+16=48,
        // and so on up to 105+12=117. The last pair checks index 131, the final entry of the
        // 15-entry block.
        const std::pair<size_t, const char*> firsts[] = {
            {0, "Date"},    {9, "GR_API"},   {11, "Inc"},       {32, "P06H"},      {48, "CCP1"},
            {64, "RTSX"},   {81, "PL_VK"},   {105, "rssInc"},   {117, "rss_State"}, {131, "rss_EC"},
        };
        for (const auto& [index, name] : firsts)
            QCOMPARE(catalog.at(index).name, std::string(name));
        // A second fill must leave the size unchanged rather than append every block again.
        fillVarCatalog();
        QCOMPARE(varCatalog().size(), catalog.size());
    }

    // The expected rows cover the general block, both gamma entries, most directional entries and
    // a few RSS entries, field by field.
    void catalogueRows_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("las");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<uint>("color");
        QTest::addColumn<int>("wits");
        QTest::addColumn<QString>("desc");
        // The variable name doubles as the data tag, so a failure names the entry.
        const auto row = [](const char* name, const char* las, const char* unit, int decimals, uint color, int wits,
                            const char* desc) {
            QTest::newRow(name) << name << las << unit << decimals << color << wits << desc;
        };
        row("Date", "DATE", "SEC", 2, 0, 0, "Date (Unix Timestamp)");
        row("MD", "DEPT", "M", 2, 0, 0, "Measured Depth");
        row("TVD", "TVD", "M", 2, 0, 0, "Vertical Depth");
        row("TVDSS", "TVDSS", "M", 2, 0, 0, "True Vertical Depth Sub Sea");
        row("Pressure", "SPPA", "KPA", 2, 0, 121, "Standpipe Pressure");
        row("ROP", "ROP", "M/HR", 2, 0, 113, "Rate of Penetration");
        row("Hookload", "HKLA", "KDN", 2, 0, 0, "Hookload");
        row("WOB", "WOB", "KDN", 2, 0, 0, "Weight-on-Bit");
        row("Torgue", "TORQA", "KNM", 2, 0, 0, "Rotary Torque");
        // The colour is held in a uint column because 0xFF004000 does not fit a positive int.
        row("GR_API", "GR", "API", 2, 0xFF004000, 824, "Gamma Ray 1 reading");
        row("GR_CPS", "GRCNT", "CPS", 2, 0xFF004000, 0, "Gamma Ray 1 reading");
        row("Inc", "SVYINC", "DEG", 2, 0, 0, "Survey Inclination");
        row("AZraw", "SVYAZU", "DEG", 2, 0, 0, "Survey Azimuth (uncorrected)");
        row("AZwrk", "SVYAZC", "DEG", 2, 0, 0, "Survey Azimuth (corrected)");
        row("MHS", "SVYMTF", "DEG", 1, 0, 0, "Survey Magnetic Toolface");
        row("GHS", "SVYGTF", "DEG", 1, 0, 0, "Survey Gravity Toolface");
        row("TFA", "TFA", "DEG", 1, 0, 850, "Survey Automatic Toolface");
        row("+N/-S", "SVYNS", "M", 2, 0, 0, "Survey North-South Position");
        row("+E/-W", "SVYEW", "M", 2, 0, 0, "Survey East-West Position");
        row("DLS", "SVYDLS", "DGHM", 2, 0, 0, "Survey Dog Leg Severity");
        row("Gt", "SVYGTOT", "G", 4, 0, 0, "Survey Gravity (G)");
        row("Bt", "SVYBTOT", "GAUSS", 2, 0, 0, "Survey Magnetic Field");
        row("Dip", "SVYDIP", "DEG", 2, 0, 0, "Survey Magnetic DIP angle");
        row("RInc", "RINC", "DEG", 2, 0, 0, "Rotation Inclination");
        row("RAzm", "RAZM", "DEG", 2, 0, 0, "Rotation Azimuth");
        row("Vib", "VIB", "G", 2, 0, 851, "Vibration");
        row("LVib", "LVIB", "G", 2, 0, 0, "Lateral Vibration");
        row("ZVib", "ZVIB", "G", 2, 0, 0, "Axial Vibration");
        row("Shk", "SHK", "G", 2, 0, 852, "Shock");
        row("LShk", "LSHK", "G", 2, 0, 0, "Lateral Shock");
        row("ZShk", "ZSHK", "G", 2, 0, 0, "Axial Shock");
        row("Td", "MFTP", "DEGC", 1, 0, 836, "Downhole Fluid Temp (pipe)");
        row("rssImax", "rssImax", "Amp", 1, 0, 0, "RSS Max Motor Current");
        row("dMaxRPM", "dMaxRPM", "RPM", 0, 0, 0, "RSS Delta Max Collar RPM");
        row("rss_SF", "rss_SF", "RAT", 0, 0, 0, "RSS Intensivity");
        row("rss_dPz", "rss_dPz", "BAR", 1, 0, 0, "RSS Diff Pressure");
        row("rss_BF", "rss_BF", "DEG", 0, 0, 0, "RSS Actual Bit-Force Direction");
    }
    void catalogueRows()
    {
        QFETCH(QString, name);
        const QByteArray bytes = name.toLatin1();
        // The view gets the byte count explicitly rather than relying on a terminating null.
        const VarDesc* desc = findVarDesc(varCatalog(), std::string_view(bytes.data(), size_t(bytes.size())));
        QVERIFY(desc);
        QCOMPARE(QString::fromStdString(desc->name), name);
        QTEST(QString::fromStdString(desc->las_name), "las");
        QTEST(QString::fromStdString(desc->las_unit), "unit");
        QTEST(int(desc->decimals), "decimals");
        QTEST(uint(desc->color), "color");
        QTEST(int(desc->wits), "wits");
        QTEST(QString::fromStdString(desc->desc), "desc");
    }

    void appendEmptiesTheSource()
    {
        VarCatalog catalog;
        // The source holds one copy of the GR_API entry to be moved in.
        VarCatalog more{*findVarDesc(varCatalog(), "GR_API")};
        appendToVarCatalog(catalog, std::move(more));
        QCOMPARE(catalog.size(), size_t(1));
        // The append takes the source by rvalue and is expected to leave it empty, not merely in
        // some moved-from state.
        QVERIFY(more.empty()); // NOLINT(bugprone-use-after-move): the source is left empty on purpose
    }

    void lookupsByKey()
    {
        tool::ToolRegistry& registry = tool::toolRegistryInstance();
        // Repeated lookups return the same instance, and keys compare case-sensitively, so
        // "GAMA_UVK" and the empty key give null.
        tool::AbstractTool* gamma = tool::findToolByName(registry, "gama_uvk");
        QVERIFY(gamma);
        QCOMPARE(tool::findToolByName(registry, "gama_uvk"), gamma);
        QCOMPARE(tool::findToolByName(registry, "GAMA_UVK"), nullptr);
        QCOMPARE(tool::findToolByName(registry, ""), nullptr);
        QCOMPARE(gamma->info().display, std::string_view("Gamma Module"));
        // Instances come back in registry order: 11 tools, with the gamma module second and
        // nearbit_amk_v1 last.
        const std::vector<tool::AbstractTool*> all = tool::allToolInstances(registry);
        QCOMPARE(all.size(), size_t(11));
        QCOMPARE(all.at(1), gamma);
        QCOMPARE(all.back()->info().key, std::string_view("nearbit_amk_v1"));
    }

    void lookupsByBusId_data()
    {
        // Each row pairs a bus address with the key of the tool expected to answer it, or a null
        // string for none. The address has a four-character prefix followed by a two-digit bus
        // number.
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("key");
        QTest::newRow("WPR device named exactly") << "WPRx23" << "res_wpr";
        // Longer addresses are expected to resolve by their first six characters, so
        // "WPRx23Diag01" behaves like "WPRx23".
        QTest::newRow("WPR device, long address") << "WPRx23Diag01" << "res_wpr";
        // A prefix no tool claims at bus 23 falls back to res_ctf, just as any prefix at bus 22
        // other than "rssa" falls back to rss_dt.
        QTest::newRow("other device at 23") << "Xyzw23" << "res_ctf";
        QTest::newRow("any at 23") << "____23" << "res_ctf";
        QTest::newRow("Korvet") << "bRes23" << "res_korvet";
        QTest::newRow("RSS 120") << "rssa22" << "rss_uvk120v1";
        QTest::newRow("any at 22") << "____22" << "rss_dt";
        QTest::newRow("probe") << "Dirx20" << "dir_std";
        QTest::newRow("surface") << "abcd01" << "sg_base";
        QTest::newRow("long address") << "Gama25WCom01" << "gama_uvk";
        QTest::newRow("no such address") << "abcd77" << QString();
        // Five characters cannot hold a prefix and a bus number, so nothing is found.
        QTest::newRow("too short") << "Gama2" << QString();
    }
    void lookupsByBusId()
    {
        QFETCH(QString, address);
        QFETCH(QString, key);
        const tool::AbstractTool* found = tool::findToolByQBusId(address.toStdString());
        QCOMPARE(found ? latin1(found->info().key) : QString(), key);
    }

    // Every row is served by its own class, which describes itself as its row does.
    void instancesMatchTheirRows()
    {
        // The descriptor rows and the instances are produced from the same registry and are
        // compared index by index.
        tool::ToolRegistry& registry = tool::toolRegistryInstance();
        const std::vector<tool::ToolDesc> rows = tool::toolInfoList(registry.entries);
        const std::vector<tool::AbstractTool*> tools = tool::allToolInstances(registry);
        QCOMPARE(tools.size(), rows.size());
        QStringList corrected;
        QStringList withMemory;
        for (size_t i = 0; i < rows.size(); ++i) {
            const tool::ToolDesc& info = tools[i]->info();
            QCOMPARE(latin1(info.key), latin1(rows[i].key));
            QCOMPARE(latin1(info.display), latin1(rows[i].display));
            QCOMPARE(latin1(info.qbus), latin1(rows[i].qbus));
            QCOMPARE(info.type, rows[i].type);
            // These two lists record which tools create a memory object and which carry a borehole
            // correction, in registry order.
            if (tools[i]->createMemory())
                withMemory << latin1(info.key);
            if (tools[i]->correction)
                corrected << latin1(info.key);
        }
        // Only the gamma tool and the four resistivity tools have a correction; dir_std is the one
        // extra tool that creates a memory object.
        QCOMPARE(corrected, (QStringList{"gama_uvk", "res_korvet", "res_ctf", "res_wpr", "res_verer"}));
        QCOMPARE(withMemory, (QStringList{"gama_uvk", "dir_std", "res_korvet", "res_ctf", "res_wpr", "res_verer"}));
        // Positions 1 and 8 must hold these concrete classes, not just any tool with the matching
        // descriptor.
        QVERIFY(dynamic_cast<tool::GammaTool*>(tools[1]));
        QVERIFY(dynamic_cast<tool::RssUvk120v1Tool*>(tools[8]));
    }

    void scanAddresses()
    {
        // The scan list uses the "____" prefix, which lookupsByBusId shows reaching a fallback
        // tool, with bus numbers 01 and 22 to 26 in ascending order.
        QCOMPARE(tool::toolScanAddresses(),
                 (std::vector<std::string>{"____01", "____22", "____23", "____24", "____25", "____26"}));
    }

    void resistivityKinds()
    {
        const auto kinds = tool::resistivityToolKinds();
        // Four kinds, each paired with a number; the first is numbered 2 and the last 5.
        QCOMPARE(kinds.size(), 4);
        QCOMPARE(kinds.first(), qMakePair(2, QStringLiteral("Resistivity Korvet")));
        QCOMPARE(kinds.last(), qMakePair(5, QStringLiteral("Resistivity Centerfire")));
    }

    void firmwareVersions()
    {
        // The CV2 version may appear anywhere in the string, yet "CV2.401B" on its own counts as
        // not CV2 while "CV2.401B - R10" passes.
        QVERIFY(!isNotCv2Firmware(QStringLiteral("DPU CV2.409 build 3")));
        QVERIFY(!isNotCv2Firmware(QStringLiteral("CV2.401B - R10")));
        QVERIFY(isNotCv2Firmware(QStringLiteral("CV2.401B")));
        // The version is compared part by part as numbers: V1.5.10 passes and V1.5.9 fails,
        // although "1.5.10" sorts before "1.5.9" as text.
        QVERIFY(!isNotUvDpuFirmware(QStringLiteral("x uvDPU V1.5.10 y")));
        QVERIFY(isNotUvDpuFirmware(QStringLiteral("uvDPU V1.5.9")));
    }
};

// Builds a main() that runs this test class without a GUI application.
VELMORA_TEST_GUILESS_MAIN(TestDownholeRegistry)
#include "tst_downhole_registry.moc"
