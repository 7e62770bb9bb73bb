#include "downhole/FirmwareVersion.h"
#include "downhole/ToolRegistry.h"
#include "downhole/VarCatalog.h"

#include <QtTest>

namespace {

VarDescRow inclinationRow()
{
    VarDescRow row;
    row.name = "Inc";
    std::strcpy(row.las_name, "SVYINC");
    std::strcpy(row.las_unit, "DEG");
    row.decimals = 2;
    row.desc = "Inclination";
    return row;
}

VarDescRow gammaRow()
{
    VarDescRow row;
    row.name = "GR_API";
    std::strcpy(row.las_name, "GR");
    std::strcpy(row.las_unit, "API");
    row.decimals = 1;
    row.color = 0xFF004000;
    row.wits = 823;
    row.desc = "Gamma ray";
    return row;
}

} // namespace

// The tool registry lookups and the variable catalogue.
class TestDownholeRegistry : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        VarDescRow plain;
        plain.name = "ROP";
        appendToVarCatalog(varCatalog(), {VarDesc(plain), VarDesc(inclinationRow()), VarDesc(gammaRow())});
    }

    void catalogueLookups_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("found");
        QTest::newRow("LAS mnemonic") << "svyinc" << "Inc";
        QTest::newRow("gamma mnemonic") << "gr" << "GR_API";
        QTest::newRow("name any case") << "gr_api" << "GR_API";
        QTest::newRow("prefix only") << "GR_" << QString();
        QTest::newRow("unknown") << "XYZ" << QString();
    }
    void catalogueLookups()
    {
        QFETCH(QString, text);
        QFETCH(QString, found);
        const QByteArray bytes = text.toLatin1();
        const VarDesc* desc = findVarDescByNameOrLas(varCatalog(), bytes.toStdString());
        QCOMPARE(desc ? QString::fromStdString(desc->name) : QString(), found);
    }

    void catalogueDescriptions()
    {
        QCOMPARE(findVarDesc(varCatalog(), "rop")->las_name, std::string("ROP"));
        QCOMPARE(findVarDesc(varCatalog(), "GR"), nullptr);
        QCOMPARE(varDescription("inc"), std::string_view("Inclination"));
        QCOMPARE(QString(varDescriptionLatin1("GR_API")), QStringLiteral("Gamma ray"));
        QVERIFY(varDescription("none").empty());
        QCOMPARE(varDecimals("GR_API", 2), 1);
        QCOMPARE(varDecimals("none", 3), 3);
        const QJsonObject json = varDescToJson(*findVarDesc(varCatalog(), "GR_API"));
        QCOMPARE(json.value("color").toInteger(), -16760832);
        QCOMPARE(json.value("wits").toInt(), 823);
        QCOMPARE(json.value("las_unit").toString(), QStringLiteral("API"));
    }

    void appendEmptiesTheSource()
    {
        VarCatalog catalog;
        VarCatalog more{VarDesc(gammaRow())};
        appendToVarCatalog(catalog, std::move(more));
        QCOMPARE(catalog.size(), size_t(1));
        QVERIFY(more.empty()); // NOLINT(bugprone-use-after-move): the source is left empty on purpose
    }

    void lookupsByKey()
    {
        tool::ToolRegistry& registry = tool::toolRegistryInstance();
        tool::AbstractTool* gamma = tool::findToolByName(registry, "gama_uvk");
        QVERIFY(gamma);
        QCOMPARE(tool::findToolByName(registry, "gama_uvk"), gamma);
        QCOMPARE(tool::findToolByName(registry, "GAMA_UVK"), nullptr);
        QCOMPARE(tool::findToolByName(registry, ""), nullptr);
        QCOMPARE(gamma->info().display, std::string_view("Gamma Module"));
        const std::vector<tool::AbstractTool*> all = tool::allToolInstances(registry);
        QCOMPARE(all.size(), size_t(11));
        QCOMPARE(all.at(1), gamma);
        QCOMPARE(all.back()->info().key, std::string_view("nearbit_amk_v1"));
    }

    void lookupsByBusId_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("key");
        QTest::newRow("WPR device") << "WPRx23" << "res_ctf";
        QTest::newRow("Korvet") << "bRes23" << "res_korvet";
        QTest::newRow("RSS 120") << "rssa22" << "rss_uvk120v1";
        QTest::newRow("any at 22") << "____22" << "rss_dt";
        QTest::newRow("probe") << "Dirx20" << "dir_std";
        QTest::newRow("surface") << "abcd01" << "sg_base";
        QTest::newRow("long address") << "Gama25WCom01" << "gama_uvk";
        QTest::newRow("no such address") << "abcd77" << QString();
        QTest::newRow("too short") << "Gama2" << QString();
    }
    void lookupsByBusId()
    {
        QFETCH(QString, address);
        QFETCH(QString, key);
        const tool::AbstractTool* found = tool::findToolByQBusId(address.toStdString());
        QCOMPARE(found ? QString::fromLatin1(found->info().key.data(), qsizetype(found->info().key.size())) : QString(), key);
    }

    void scanAddresses()
    {
        QCOMPARE(tool::toolScanAddresses(),
                 (std::vector<std::string>{"____01", "____22", "____23", "____24", "____25", "____26"}));
    }

    void resistivityKinds()
    {
        const auto kinds = tool::resistivityToolKinds();
        QCOMPARE(kinds.size(), 4);
        QCOMPARE(kinds.first(), qMakePair(2, QStringLiteral("Resistivity Korvet")));
        QCOMPARE(kinds.last(), qMakePair(5, QStringLiteral("Resistivity Centerfire")));
    }

    void firmwareVersions()
    {
        QVERIFY(!isNotCv2Firmware(QStringLiteral("DPU CV2.409 build 3")));
        QVERIFY(!isNotCv2Firmware(QStringLiteral("CV2.401B - R10")));
        QVERIFY(isNotCv2Firmware(QStringLiteral("CV2.401B")));
        QVERIFY(!isNotUvDpuFirmware(QStringLiteral("x uvDPU V1.5.10 y")));
        QVERIFY(isNotUvDpuFirmware(QStringLiteral("uvDPU V1.5.9")));
    }
};

QTEST_GUILESS_MAIN(TestDownholeRegistry)
#include "tst_downhole_registry.moc"
