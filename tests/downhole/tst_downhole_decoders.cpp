/*
 * Tests the tools that unpack generic telemetry variables into named values, plus the bit formats
 * and serial-number variables each tool reports. Each case puts one VarValue in a vector, lets the
 * registry's tool for a key decode it, and compares what is appended after it. Tools come from the
 * shared registry, so state such as the last tool face carries from one decode to the next. A DAO
 * reader set by a test is cleared after it.
 */
#include "downhole/CurrentDao.h"
#include "downhole/RssDtechTool.h"
#include "downhole/ToolRegistry.h"
#include "tests/support/TestMain.h"

#include <QtTest>

#include <cmath>
#include <limits>

namespace {

// The tests rely on each call returning the same registry tool, whose state persists between
// decodes.
tool::AbstractTool* toolOf(const char* key)
{
    return tool::findToolByName(tool::toolRegistryInstance(), key);
}

// Decode must append its results behind this element and leave the element's text "first" alone.
std::vector<VarValue> decoded(const char* key, const char* name, double value)
{
    std::vector<VarValue> values{{name, value, "first"}};
    toolOf(key)->decode(values);
    return values;
}

// "name=value text|name=value text" of the appended values, values in the shortest exact form.
QString appended(const std::vector<VarValue>& values)
{
    QStringList parts;
    for (size_t i = 1; i < values.size(); ++i)
        parts << QString::fromStdString(fmt::format("{}={} {}", values[i].name, values[i].value, values[i].text));
    return parts.join(QLatin1Char('|'));
}

// DAO reader used by toolFaceTurnsByCurrentDao: a fixed 10 degrees.
double dao10() { return 10.0; }

} // namespace

// The tools that unpack generic telemetry variables into named values.
class TestDownholeDecoders : public QObject {
    Q_OBJECT
private slots:
    // Runs after every test function, so a DAO reader set by one test does not turn the tool faces
    // of the next.
    void cleanup() { tool::setCurrentDaoReader(nullptr); }

    // The dt rows show the fields. In GV5, 1023 gives inclination 180 and 5 << 10 gives 5
    // downlinks, so inclination sits in the low ten bits. In GV6, state sits from bit 8, column in
    // bits 4 to 7 and row in bits 0 to 3.
    void decodesGenericVariables_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("name");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("result");

        QTest::newRow("120 state 30, force 75%") << "rss_uvk120v1" << "GV4" << 35.0 << "rss_State=30 30|rss_SF=75 75%";
        QTest::newRow("120 trip, 25%") << "rss_uvk120v1" << "GV4" << 0.0 << "rss_State=-1 <trip>|rss_SF=25 25%";
        QTest::newRow("120 stab, 100%") << "rss_uvk120v1" << "GV4" << 49.0 << "rss_State=-2 <stab>|rss_SF=100 100%";
        QTest::newRow("120 test, unknown force") << "rss_uvk120v1" << "GV4" << 94.0 << "rss_State=-3 <test>|rss_SF=-15 <unk>";
        QTest::newRow("120 unknown, regulated") << "rss_uvk120v1" << "GV4" << 79.0 << "rss_State=-15 <unk>|rss_SF=4 <reg>";
        QTest::newRow("120 state 330") << "rss_uvk120v1" << "GV4" << 13.0 << "rss_State=330 330|rss_SF=25 25%";
        QTest::newRow("120 speed zero") << "rss_uvk120v1" << "GV5" << 0.0 << "rss_dTF=0 0.000";
        // 64 has none of its low six bits set and reads as 0, like 0 itself.
        QTest::newRow("120 speed hidden one") << "rss_uvk120v1" << "GV5" << 9.0 << "rss_dTF=1.125 1.125";
        QTest::newRow("120 speed eighths") << "rss_uvk120v1" << "GV5" << 7.0 << "rss_dTF=0.875 0.875";
        QTest::newRow("120 speed exponent 6") << "rss_uvk120v1" << "GV5" << 63.0 << "rss_dTF=120 120.000";
        QTest::newRow("120 speed bits above 5 only") << "rss_uvk120v1" << "GV5" << 64.0 << "rss_dTF=0 0.000";
        QTest::newRow("120 alternator") << "rss_uvk120v1" << "GVA" << 3.0 << "rss_altRPM=1900 1900";
        QTest::newRow("120 inclination") << "rss_uvk120v1" << "GVB" << 905.0 << "rss_Inc=90.5 90.5";
        QTest::newRow("120 pressures") << "rss_uvk120v1" << "GVC" << double(40 << 8 | 200) << "rss_Pcomp=400 400|rss_dPz=6 6.0";
        QTest::newRow("120 tool face") << "rss_uvk120v1" << "GV6" << 16.0 << "rss_TF=90 90.0";
        QTest::newRow("120 bit force limited") << "rss_uvk120v1" << "GV7" << 15.0 << "rss_BF=330 330";
        QTest::newRow("120 bit force") << "rss_uvk120v1" << "GV7" << 2.0 << "rss_BF=60 60";
        // 4294967295 is 2^32 - 1 and 4294967297 is 2^32 + 1. Only the low 32 bits are kept, so the
        // second gives 1.
        QTest::newRow("120 error code") << "rss_uvk120v1" << "GV8" << 4294967295.0 << "rss_EC=4294967295 4294967295";
        QTest::newRow("120 error code low 32 bits") << "rss_uvk120v1" << "GV8" << 4294967297.0 << "rss_EC=1 1";
        QTest::newRow("120 times set") << "rss_uvk120v1" << "GV9" << 3.0 << "rss_Rbt=1 <2m|rss_DLT=1 10m";
        QTest::newRow("120 times clear") << "rss_uvk120v1" << "GV9" << 0.0 << "rss_Rbt=0 >2m|rss_DLT=0 5m";

        QTest::newRow("dt inclination") << "rss_dt" << "GV5" << 1023.0 << "rssInc=180 180.0|rssDLc=0 0";
        QTest::newRow("dt downlinks") << "rss_dt" << "GV5" << double(5 << 10) << "rssInc=0 0.0|rssDLc=5 5";
        QTest::newRow("dt magnetic") << "rss_dt" << "GV6" << double(0 << 8 | 2 << 4 | 0)
                                     << "rssState=0 Magnetic:  30 100%|rssSCo=2 2|rssSRo=0 0";
        QTest::newRow("dt gravity row 7") << "rss_dt" << "GV6" << double(1 << 8 | 11 << 4 | 7)
                                          << "rssState=1 Gravity: 345  60%|rssSCo=11 11|rssSRo=7 7";
        QTest::newRow("dt magnetic column 12") << "rss_dt" << "GV6" << double(0 << 8 | 12 << 4 | 3)
                                               << "rssState=0 Magnetic: row=3, col=12|rssSCo=12 12|rssSRo=3 3";
        QTest::newRow("dt hold right") << "rss_dt" << "GV6" << double(3 << 8 | 1 << 4 | 4)
                                       << "rssState=3 Inc Hold R:  14|rssSCo=1 1|rssSRo=4 4";
        QTest::newRow("dt neutral") << "rss_dt" << "GV6" << double(8 << 8 | 5 << 4 | 5) << "rssState=8 Neutral|rssSCo=5 5|rssSRo=5 5";
        QTest::newRow("dt unknown") << "rss_dt" << "GV6" << double(12 << 8 | 2 << 4 | 3)
                                    << "rssState=12 Unknown:  23|rssSCo=2 2|rssSRo=3 3";
        // The value keeps full precision while the text rounds to one decimal: 3.75 shows as 3.8
        // and 0.78125 as 0.8.
        QTest::newRow("dt generator") << "rss_dt" << "GV7" << double(3 << 5 | 31) << "rssVolts=82 82|rssImax=3.75 3.8";
        QTest::newRow("dt motor") << "rss_dt" << "GV8" << double(10 << 5 | 1) << "rssRPM=100 100|rssIavg=0.78125 0.8";
        QTest::newRow("dt errors") << "rss_dt" << "GV9" << double(7 << 7 | 1 << 4 | 15)
                                   << "TfPosErr=28 28|dMinRPM=10 10|dMaxRPM=70 70";

        QTest::newRow("195 turbine") << "rss_uvk195" << "GV0" << 4.0 << "taRPM=120 120";
        QTest::newRow("195 inclination folded") << "rss_uvk195" << "GV2" << 1100.0 << "rss_Inc=26.71875 27";
        QTest::newRow("195 flags") << "rss_uvk195" << "GV3" << double(1 << 4 | 2 << 2 | 3) << "rss_VL=3 3|rss_VA=2 2|rss_Rot=1 On";
        QTest::newRow("195 rotation off") << "rss_uvk195" << "GV3" << 0.0 << "rss_VL=0 0|rss_VA=0 0|rss_Rot=0 Off";

        QTest::newRow("near-bit gamma up") << "nearbit_amk_v1" << "GV5" << 123.0 << "GamUp=12.3 12.3";
        QTest::newRow("near-bit gamma down") << "nearbit_amk_v1" << "GV6" << 5.0 << "GamDn=0.5 0.5";
        QTest::newRow("near-bit rotating inc") << "nearbit_amk_v1" << "GV7" << 905.0 << "nbRInc=90.5 90.5";
        QTest::newRow("near-bit static inc") << "nearbit_amk_v1" << "GV8" << -12.0 << "nbSInc=-1.2 -1.2";

        // Negative values read their two's complement bits; fractions truncate toward zero.
        QTest::newRow("-1 all bits") << "rss_uvk120v1" << "GV7" << -1.0 << "rss_BF=330 330";
        // -2^63 converts exactly to the lowest 64-bit integer, whose low 32 bits are all zero, so
        // EC is 0.
        QTest::newRow("-2^63") << "rss_uvk120v1" << "GV8" << -9223372036854775808.0 << "rss_EC=0 0";
        QTest::newRow("-0.9 truncates to 0") << "rss_uvk120v1" << "GV9" << -0.9 << "rss_Rbt=0 >2m|rss_DLT=0 5m";
        QTest::newRow("2.9 truncates to 2") << "rss_uvk120v1" << "GV7" << 2.9 << "rss_BF=60 60";
        // 2^63 - 1024 is the largest double below 2^63. Its low ten bits are clear and bits 10 to
        // 12 set, so inclination reads 0 and the downlink count 7.
        QTest::newRow("largest below 2^63") << "rss_dt" << "GV5" << 9223372036854774784.0 << "rssInc=0 0.0|rssDLc=7 7";

        // Lower-case gv6, names other than GV plus one character, and variables a tool does not
        // define append nothing, though genericVarFormat accepts any case.
        QTest::newRow("lower-case name") << "rss_uvk120v1" << "gv6" << 16.0 << "";
        QTest::newRow("not a generic variable") << "rss_uvk120v1" << "Sync" << 16.0 << "";
        QTest::newRow("two-digit number") << "rss_dt" << "GV15" << 1.0 << "";
        QTest::newRow("dt has no GV4") << "rss_dt" << "GV4" << 1.0 << "";
        QTest::newRow("near-bit has no GV9") << "nearbit_amk_v1" << "GV9" << 1.0 << "";
        QTest::newRow("surface gear decodes nothing") << "sg_base" << "GV5" << 1.0 << "";
    }
    // Besides the appended values, the first element's own text must be unchanged.
    void decodesGenericVariables()
    {
        QFETCH(QString, key);
        QFETCH(QString, name);
        QFETCH(double, value);
        QFETCH(QString, result);
        const std::vector<VarValue> values = decoded(key.toLatin1().constData(), name.toLatin1().constData(), value);
        QCOMPARE(values.front().text, std::string("first"));
        QCOMPARE(appended(values), result);
    }

    // The bit-force direction turns by the tool face of the last GV6.
    void bitForceFollowsLastToolFace()
    {
        // dP1 30, dP2 60, dP3 90: the force points 330 degrees from the tool face.
        const double pressures = 10 | 20 << 6 | 30 << 12;
        // 10 + 20·64 + 30·4096 = 124170: three six-bit fields, each shown as three times its raw
        // value.
        QCOMPARE(pressures, 124170.0);
        // Tool face 90 (raw 16) turns the 330-degree direction to (90 + 330) mod 360 = 60; tool
        // face 0 leaves 330.
        decoded("rss_uvk120v1", "GV6", 16);
        QCOMPARE(appended(decoded("rss_uvk120v1", "GVD", pressures)),
                 QStringLiteral("rss_dP1=30 30|rss_dP2=60 60|rss_dP3=90 90|rss_BF_calc=60 60.0"));
        decoded("rss_uvk120v1", "GV6", 0);
        QCOMPARE(decoded("rss_uvk120v1", "GVD", pressures).back().text, std::string("330.0"));
        // Equal pressures: atan2(0, 0) is 0, so only the tool face is left.
        decoded("rss_uvk120v1", "GV6", 8);
        QCOMPARE(decoded("rss_uvk120v1", "GVD", 5 | 5 << 6 | 5 << 12).back().text, std::string("45.0"));
    }

    void toolFaceTurnsByCurrentDao()
    {
        // Raw 64 gives tool face 0; with the reader returning 10 the same raw gives 350, 10
        // degrees subtracted and wrapped into the circle.
        QCOMPARE(appended(decoded("rss_uvk195", "GV1", 64)), QStringLiteral("rss_TF=0 0"));
        tool::setCurrentDaoReader(&dao10);
        QCOMPARE(appended(decoded("rss_uvk195", "GV1", 64)), QStringLiteral("rss_TF=350 350"));
        QCOMPARE(appended(decoded("rss_uvk195", "GV1", 2)), QStringLiteral("rss_TF=1.25 1"));
    }

    // Values from the bus may be anything: bits are read only from values that
    // truncate to a 64-bit integer, and nothing is undefined (the sanitizer watches).
    void valuesOutsideTheIntegerRange_data()
    {
        QTest::addColumn<double>("value");
        QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN();
        QTest::newRow("+inf") << std::numeric_limits<double>::infinity();
        QTest::newRow("-inf") << -std::numeric_limits<double>::infinity();
        QTest::newRow("+1e300") << 1e300;
        QTest::newRow("-1e300") << -1e300;
        // 2^63 is one past the largest signed 64-bit integer, so it counts as out of range too.
        QTest::newRow("2^63") << 9223372036854775808.0;
    }
    void valuesOutsideTheIntegerRange()
    {
        QFETCH(double, value);
        struct BitVar {
            const char* key;
            const char* name;
        };
        const BitVar bitVars[] = {
            {"rss_uvk120v1", "GV4"}, {"rss_uvk120v1", "GV5"}, {"rss_uvk120v1", "GVC"}, {"rss_uvk120v1", "GVD"},
            {"rss_uvk120v1", "GV7"}, {"rss_uvk120v1", "GV8"}, {"rss_uvk120v1", "GV9"}, {"rss_uvk195", "GV1"},
            {"rss_uvk195", "GV3"},   {"rss_dt", "GV5"},       {"rss_dt", "GV6"},       {"rss_dt", "GV7"},
            {"rss_dt", "GV8"},       {"rss_dt", "GV9"},
        };
        // Each bit-field variable must leave only the input element.
        for (const BitVar& var : bitVars)
            QVERIFY2(decoded(var.key, var.name, value).size() == 1, var.name);

        // Scaled values pass the number through, whatever it is.
        for (const char* name : {"GVA", "GVB", "GV6"})
            QCOMPARE(decoded("rss_uvk120v1", name, value).size(), size_t(2));
        for (const char* name : {"GV0", "GV2"})
            QCOMPARE(decoded("rss_uvk195", name, value).size(), size_t(2));
        QCOMPARE(decoded("nearbit_amk_v1", "GV5", value).size(), size_t(2));
        decoded("rss_uvk120v1", "GV6", 0); // later rows see a sane tool face again
    }

    // Only element 0 is decoded; here it is Sync, so the GV4 behind it appends nothing.
    void onlyTheFirstElementIsDecoded()
    {
        std::vector<VarValue> values{{"Sync", 1, "1"}, {"GV4", 35, "35"}};
        toolOf("rss_uvk120v1")->decode(values);
        QCOMPARE(values.size(), size_t(2));
    }

    // The formats give bit widths: dt GV5's u13 holds its ten inclination bits plus the three
    // downlink bits the 2^63 - 1024 row reads. Names match in any case; undefined or two-digit
    // names and the 120 tool give an empty format.
    void genericVarFormats_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("format");
        QTest::newRow("dt GV5") << "rss_dt" << "GV5" << "u13";
        QTest::newRow("dt gv5 any case") << "rss_dt" << "gv5" << "u13";
        QTest::newRow("dt GV6") << "rss_dt" << "GV6" << "u12";
        QTest::newRow("dt GV7") << "rss_dt" << "Gv7" << "u8";
        QTest::newRow("dt GV8") << "rss_dt" << "GV8" << "u10";
        QTest::newRow("dt GV9") << "rss_dt" << "GV9" << "u10";
        QTest::newRow("dt GV4") << "rss_dt" << "GV4" << "";
        QTest::newRow("dt GV55") << "rss_dt" << "GV55" << "";
        QTest::newRow("120 has none") << "rss_uvk120v1" << "GV5" << "";
    }
    void genericVarFormats()
    {
        QFETCH(QString, key);
        QFETCH(QString, name);
        QFETCH(QString, format);
        QCOMPARE(QString::fromStdString(toolOf(key.toLatin1().constData())->genericVarFormat(name.toStdString())), format);
    }

    // Each tool lists the variables holding its serial numbers in order; the surface gear lists
    // none.
    void identityVariables_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("surface") << "sg_base" << QStringList();
        QTest::newRow("gamma") << "gama_uvk" << QStringList{"GamaSN"};
        QTest::newRow("probe") << "dir_std" << QStringList{"DSSN", "DMfg"};
        QTest::newRow("dt") << "rss_dt" << QStringList{"SN"};
        QTest::newRow("120") << "rss_uvk120v1" << QStringList{"RsSN"};
        QTest::newRow("195") << "rss_uvk195" << QStringList{"RsSN"};
        QTest::newRow("near-bit") << "nearbit_amk_v1" << QStringList{"AbiSN"};
        QTest::newRow("Korvet") << "res_korvet" << QStringList{"ResSn", "ResTSn"};
        QTest::newRow("Centerfire") << "res_ctf" << QStringList{"SN"};
        QTest::newRow("WPR") << "res_wpr" << QStringList{"apsSN", "wprSN"};
        QTest::newRow("VERER") << "res_verer" << QStringList{"ResSN"};
    }
    void identityVariables()
    {
        QFETCH(QString, key);
        QFETCH(QStringList, names);
        QStringList got;
        for (const std::string& name : toolOf(key.toLatin1().constData())->serialNumberVars())
            got << QString::fromStdString(name);
        QCOMPARE(got, names);
    }
};

VELMORA_TEST_GUILESS_MAIN(TestDownholeDecoders)
#include "tst_downhole_decoders.moc"
