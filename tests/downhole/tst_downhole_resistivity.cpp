/*
 * Tests the four resistivity tools through the shared registry: how many catalogue variables each
 * contributes and their texts, how decode turns generic GVn values into named values, and the
 * Korvet telemetry format. It also tests each borehole correction's compute over channel ids,
 * loaded settings and raw values a float or a formula cannot handle. The corrections are shared
 * singletons, so tests that load settings either load them per row or restore the defaults with a
 * null value before leaving. Expected numbers are reference values to six significant digits and
 * are checked with nearlyEqual.
 */
#include "base/NullValue.h"
#include "downhole/ToolRegistry.h"
#include "downhole/VarCatalog.h"
#include "tests/support/TestMain.h"

#include <QtTest>

#include <cmath>
#include <limits>

namespace {

tool::AbstractTool* toolOf(const QString& key)
{
    return tool::findToolByName(tool::toolRegistryInstance(), key.toStdString());
}

QString text(std::string_view bytes)
{
    return QString::fromLatin1(bytes.data(), qsizetype(bytes.size()));
}

// Equal to six significant digits, as the reference values are given.
bool nearlyEqual(double actual, double expected)
{
    // Zero and MwdNullValue must match exactly; a relative tolerance would be zero or meaningless
    // for them.
    if (expected == 0 || expected == MwdNullValue)
        return actual == expected;
    // The tolerance is relative: for 8.39405 the result may differ by up to about 4.2e-5.
    return std::fabs(actual - expected) <= 5e-6 * std::fabs(expected);
}

// The same order in which the registry lists these tools.
const QStringList kResistivityTools{"res_korvet", "res_ctf", "res_wpr", "res_verer"};

// Values a correction may be handed from a damaged row or a hand-edited setting.
const double kOddValues[] = {std::numeric_limits<double>::quiet_NaN(),
                             std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity(),
                             1e300,
                             -1e300,
                             std::numeric_limits<double>::denorm_min(),
                             -std::numeric_limits<double>::denorm_min(),
                             std::numeric_limits<double>::min(),
                             0.0,
                             -0.0,
                             1e-300,
                             4096.0};

} // namespace

// The four resistivity tools: their catalogue entries, telemetry decoding and
// borehole corrections.
class TestDownholeResistivity : public QObject {
    Q_OBJECT
private slots:
    void catalogueEntries_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        // The counts match the blocks these tools add to the catalogue in the registry test: 24,
        // 16, 17 and 16 entries.
        QTest::newRow("VERER") << "res_verer" << 24 << "PL_VK" << "ROAHE";
        QTest::newRow("Korvet") << "res_korvet" << 16 << "P06H" << "RA10L";
        QTest::newRow("WPR, status word first") << "res_wpr" << 17 << "RTSX" << "RACECSLX";
        QTest::newRow("Centerfire") << "res_ctf" << 16 << "CCP1" << "R41AH";
    }
    void catalogueEntries()
    {
        QFETCH(QString, key);
        const std::vector<VarDesc> variables = toolOf(key)->variables();
        QTEST(int(variables.size()), "count");
        QTEST(QString::fromStdString(variables.front().name), "first");
        QTEST(QString::fromStdString(variables.back().name), "last");
    }

    void catalogueTexts_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("las");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("desc");
        const auto row = [](const char* name, const char* las, const char* unit, int decimals, const char* desc) {
            QTest::newRow(name) << name << las << unit << decimals << desc;
        };
        row("P06H", "PH06H", "DEG", 4, "Phase Difference 0.6m 1.8MHz");
        row("RP06H", "RP06H", "OHMM", 2, "Resistivity reading 0.6m 1.8MHz (phase)");
        row("A10L", "ATT10L", "ATT", 4, "Attenuation 1.0m 400KHz");
        row("PLE_VK", "PLE", "DEG", 4, "Phase Difference 1.3m 0.88MHz");
        row("ROAH", "ROAH", "OHMM", 2, "Resistivity reading 1.2m 3.5MHz (attenuation)");
        row("AHD_VK", "AHD", "ATT", 4, "Attenuation 2.3m 3.5MHz");
        // The status word has no unit and no decimals.
        row("RTSX", "RTSX", "", 0, "WPR Status Word");
        row("PDBSLX", "PDBSLX", "DEG", 4, "Phase Difference 400KHz Short");
        row("RACECHX", "RACECHX", "OHMM", 2, "Resistivity reading 2MHz Long (attenuation)");
        row("R41PH", "R41PH", "OHMM", 2, "Resistivity reading 2MHz Long (phase)");
    }
    void catalogueTexts()
    {
        QFETCH(QString, name);
        const VarDesc* desc = findVarDesc(varCatalog(), name.toStdString());
        QVERIFY(desc);
        QTEST(QString::fromStdString(desc->las_name), "las");
        QTEST(QString::fromStdString(desc->las_unit), "unit");
        QTEST(int(desc->decimals), "decimals");
        QTEST(QString::fromStdString(desc->desc), "desc");
    }

    // The diagnostics put a phase channel and its attenuation in one row by their codes.
    void everyPhasePairHasItsAttenuation()
    {
        for (const QString& key : kResistivityTools) {
            const std::vector<tool::CorrectionPair> pairs = toolOf(key)->correction->pairs();
            QVERIFY(!pairs.empty());
            for (const tool::CorrectionPair& phase : pairs) {
                // A code with any bit of 0xF00 set is an attenuation channel, so only phase codes
                // are checked.
                if ((phase.code & 0xF00) != 0)
                    continue;
                // The partner code keeps the low byte and sets 0x100: phase code 0x023 expects
                // attenuation 0x123.
                const uint32_t wanted = (phase.code & 0xFF) | 0x100;
                const auto partner = std::count_if(pairs.begin(), pairs.end(),
                                                   [&](const tool::CorrectionPair& p) { return p.code == wanted; });
                // Exactly one partner must exist, since both zero and two would break the pairing
                // by code.
                QVERIFY2(partner == 1, qPrintable(key + ": " + text(phase.input)));
            }
        }
    }

    void decodesGenericVariables_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("generic");
        QTest::addColumn<double>("raw");
        QTest::addColumn<QString>("name"); // empty: nothing appended
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("shown");
        // VERER divides by 100 and shows three decimals: 1234 becomes 12.34, shown as "12.340".
        QTest::newRow("VERER GV6") << "res_verer" << "GV6" << 1234.0 << "PL_VK" << 12.34 << "12.340";
        QTest::newRow("VERER GV7") << "res_verer" << "GV7" << -5.0 << "PH_VK" << -0.05 << "-0.050";
        // Decoding matches the GV name exactly, so "gv6" adds nothing, even though
        // genericVarFormat accepts lower case.
        QTest::newRow("VERER lower case") << "res_verer" << "gv6" << 1234.0 << "" << 0.0 << "";
        QTest::newRow("VERER other") << "res_verer" << "GV5" << 1234.0 << "" << 0.0 << "";
        // Korvet code 2048 decodes to 0, and each channel has its own scale: GV1 at code 0 gives
        // −53.018045, while GV3 at code 4095 gives 52.935070.
        QTest::newRow("Korvet centre code") << "res_korvet" << "GV0" << 2048.0 << "P06H" << 0.0 << "0.000";
        // A raw value above the top code, 4095.9, is still decoded and not clamped.
        QTest::newRow("Korvet top code, high") << "res_korvet" << "GV0" << 4095.9 << "P06H" << 119.712369 << "119.712";
        QTest::newRow("Korvet top code, low") << "res_korvet" << "GV3" << 4095.0 << "P10L" << 52.935070 << "52.935";
        QTest::newRow("Korvet code 0, low") << "res_korvet" << "GV1" << 0.0 << "P06L" << -53.018045 << "-53.018";
        // A NaN raw value appends nothing.
        QTest::newRow("Korvet NaN") << "res_korvet" << "GV2" << qQNaN() << "" << 0.0 << "";
        QTest::newRow("Korvet GV4") << "res_korvet" << "GV4" << 2048.0 << "" << 0.0 << "";
        // WPR values pass through unchanged and are shown with four decimals, even for the status
        // word.
        QTest::newRow("WPR status") << "res_wpr" << "GV0" << 17.0 << "RTSX" << 17.0 << "17.0000";
        QTest::newRow("WPR short phase") << "res_wpr" << "GV1" << 1.23456 << "PDBSHX" << 1.23456 << "1.2346";
        QTest::newRow("WPR long phase") << "res_wpr" << "GV2" << 2.5 << "PDBLX" << 2.5 << "2.5000";
        QTest::newRow("WPR GV3") << "res_wpr" << "GV3" << 2.5 << "" << 0.0 << "";
        QTest::newRow("Centerfire decodes nothing") << "res_ctf" << "GV0" << 1.0 << "" << 0.0 << "";
    }
    void decodesGenericVariables()
    {
        QFETCH(QString, key);
        QFETCH(QString, generic);
        QFETCH(double, raw);
        QFETCH(QString, name);
        // One generic value with a placeholder text; decode may append a named value after it.
        std::vector<VarValue> values{{generic.toStdString(), raw, "x"}};
        toolOf(key)->decode(values);
        if (name.isEmpty()) {
            QCOMPARE(values.size(), size_t(1));
            return;
        }
        QCOMPARE(values.size(), size_t(2));
        QCOMPARE(values[0].name, generic.toStdString()); // the generic value stays first, unchanged
        QCOMPARE(QString::fromStdString(values[1].name), name);
        QFETCH(double, value);
        QVERIFY2(nearlyEqual(values[1].value, value), qPrintable(QString::number(values[1].value, 'g', 17)));
        QTEST(QString::fromStdString(values[1].text), "shown");
    }

    void korvetTelemetryLayout()
    {
        tool::AbstractTool* korvet = toolOf("res_korvet");
        // GV0 to GV3 are 12-bit unsigned in any case; GV4 and VERER's GV6 have no format.
        QCOMPARE(korvet->genericVarFormat("GV0"), std::string("u12"));
        QCOMPARE(korvet->genericVarFormat("gv3"), std::string("u12"));
        QCOMPARE(korvet->genericVarFormat("GV4"), std::string());
        QCOMPARE(toolOf("res_verer")->genericVarFormat("GV6"), std::string());
    }

    void vererResistivity_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<double>("raw");
        QTest::addColumn<double>("resistivity");
        // VERER ids run from 0 to 11. Phase results need a raw value above zero, and a formula
        // result below zero is returned as 0.
        QTest::newRow("phase 10") << 6 << 10.0 << 10.5186;
        QTest::newRow("phase 0") << 6 << 0.0 << MwdNullValue;
        QTest::newRow("phase negative") << 7 << -1.0 << MwdNullValue;
        QTest::newRow("phase giving a negative r") << 9 << 1e6 << 0.0;
        // Attenuation is piecewise in two segments. At the first segment's maximum 0.8884 it gives
        // 4.86531, and just above that it drops to 4.63300 on the second segment. Below the
        // minimum it gives 0, and above the second maximum it gives MwdNullValue.
        QTest::newRow("attenuation below min") << 0 << 0.5 << 0.0;
        QTest::newRow("attenuation first segment") << 0 << 0.7 << 1.26193;
        QTest::newRow("attenuation at first max") << 0 << 0.8884 << 4.86531;
        QTest::newRow("attenuation just above first max") << 0 << 0.88840001 << 4.63300;
        QTest::newRow("attenuation second segment") << 0 << 0.95 << 11.6651;
        QTest::newRow("attenuation above second max") << 0 << 0.995 << MwdNullValue;
        QTest::newRow("attenuation NaN") << 0 << qQNaN() << MwdNullValue;
        QTest::newRow("id 12") << 12 << 10.0 << MwdNullValue;
        QTest::newRow("id -1") << -1 << 10.0 << MwdNullValue;
    }
    void vererResistivity()
    {
        QFETCH(int, id);
        QFETCH(double, raw);
        QFETCH(double, resistivity);
        const double r = toolOf("res_verer")->correction->compute(raw, id);
        QVERIFY2(nearlyEqual(r, resistivity), qPrintable(QString::number(r, 'g', 17)));
    }

    void korvetResistivity_data()
    {
        QTest::addColumn<QString>("bhc");
        QTest::addColumn<int>("id");
        QTest::addColumn<double>("raw");
        QTest::addColumn<double>("resistivity");
        // Empty settings mean zero bias and zero offset for every channel.
        QTest::newRow("P06H 10 degrees") << "{}" << 0 << 10.0 << 8.39405;
        QTest::newRow("A06H 3 dB") << "{}" << 4 << 3.0 << 1.35290;
        QTest::newRow("A10L 1 dB") << "{}" << 7 << 1.0 << 1.66503;
        // A raw value equal to the bias gives the 10000 ceiling, while one below it gives
        // MwdNullValue.
        QTest::newRow("raw at the bias") << R"({"P10L":{"bias":2.5}})" << 3 << 2.5 << 10000.0;
        QTest::newRow("raw below the bias") << R"({"P10L":{"bias":2.5}})" << 3 << 2.4999 << MwdNullValue;
        // With bias 1, raw 11 inverts like raw 10 without a bias (8.39405), and the offset then
        // adds 0.5: 8.89405.
        QTest::newRow("bias and offset")
            << R"({"P06H":{"bias":1,"offset":0.5}})" << 0 << 11.0 << 8.89405;
        // At the bias the ceiling is returned as is; the offset of 7 is not added.
        QTest::newRow("at the bias, no offset") << R"({"A06H":{"bias":3,"offset":7}})" << 4 << 3.0 << 10000.0;
        QTest::newRow("id 8") << R"({"P06H":{"bias":1}})" << 8 << 10.0 << MwdNullValue;
        QTest::newRow("negative id") << "{}" << -1 << 10.0 << MwdNullValue;
        QTest::newRow("NaN") << "{}" << 4 << qQNaN() << MwdNullValue;
        QTest::newRow("infinity") << "{}" << 0 << qInf() << MwdNullValue;
    }
    void korvetResistivity()
    {
        QFETCH(QString, bhc);
        QFETCH(int, id);
        QFETCH(double, raw);
        QFETCH(double, resistivity);
        tool::AbstractBoreholeCorrection& calc = *toolOf("res_korvet")->correction;
        // Each row loads its own settings, so no bias or offset carries over from the row before.
        calc.load(QJsonDocument::fromJson(bhc.toUtf8()).object());
        const double r = calc.compute(raw, id);
        QVERIFY2(nearlyEqual(r, resistivity), qPrintable(QString::number(r, 'g', 17)));
    }

    // Settings missing channels or fields, or holding other types, give zeros.
    void korvetSettingsDefaultToZero()
    {
        tool::AbstractBoreholeCorrection& calc = *toolOf("res_korvet")->correction;
        // The second load replaces the first entirely, so the bias of 5 no longer applies.
        calc.load(QJsonDocument::fromJson(R"({"P06H":{"bias":5}})").object());
        // A string bias, an array offset and a channel that is not an object all read as zero. Raw
        // 0 therefore sits at bias 0 and gives 10000.
        calc.load(QJsonDocument::fromJson(R"({"P06H":{"bias":"5","offset":[1]},"A06H":3})").object());
        QCOMPARE(calc.compute(0, 0), 10000.0);
        // A null settings value behaves like empty settings.
        calc.load(QJsonValue());
        QCOMPARE(calc.compute(0, 0), 10000.0);
    }

    void centerfireResistivity_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<double>("raw");
        QTest::addColumn<double>("resistivity");
        // Centerfire ids run from 0 to 7; id 7 is CCP4 and id 0 is CCA1. The CCP4 row applies an
        // offset first and then clamps.
        QTest::newRow("CCP4 0.07, offset then clamp") << 7 << 0.07 << 2499.46;
        QTest::newRow("CCA1 1") << 0 << 1.0 << 0.413114;
        // Zero lies inside the CCA1 input range. Inputs of 1000 and above all give 0.00997229, and
        // −inf gives the lower-limit result 999.824.
        QTest::newRow("CCA1 0 is not clamped") << 0 << 0.0 << 105.161;
        QTest::newRow("CCA1 1000 at the upper limit") << 0 << 1000.0 << 0.00997229;
        QTest::newRow("CCA1 2000 at the upper limit") << 0 << 2000.0 << 0.00997229;
        QTest::newRow("CCA1 -inf at the lower limit") << 0 << -qInf() << 999.824;
        QTest::newRow("NaN") << 3 << qQNaN() << MwdNullValue;
        QTest::newRow("id 8") << 8 << 1.0 << MwdNullValue;
        QTest::newRow("id -1") << -1 << 1.0 << MwdNullValue;
    }
    void centerfireResistivity()
    {
        QFETCH(int, id);
        QFETCH(double, raw);
        QFETCH(double, resistivity);
        const double r = toolOf("res_ctf")->correction->compute(raw, id);
        QVERIFY2(nearlyEqual(r, resistivity), qPrintable(QString::number(r, 'g', 17)));
    }

    // A stored row keeps a number or -999.25, never NaN or an infinity; the
    // Korvet inversions end for any input (the WPR library's answers are tested
    // with its stand-in).
    void everyResultIsUsable()
    {
        // res_wpr is left out because its results come from the library.
        for (const QString key : {"res_korvet", "res_ctf", "res_verer"}) {
            tool::AbstractBoreholeCorrection& calc = *toolOf(key)->correction;
            // Extreme biases near the double limits are loaded to push the inversions to their
            // edges.
            calc.load(QJsonDocument::fromJson(R"({"P06H":{"bias":1e308},"A06H":{"bias":-1e308}})").object());
            for (const tool::CorrectionPair& pair : calc.pairs()) {
                for (const double raw : kOddValues) {
                    const double r = calc.compute(raw, pair.id);
                    // Every pair id, with every odd input, must give a finite result.
                    QVERIFY2(std::isfinite(r), qPrintable(QStringLiteral("%1 %2 of %3").arg(key, text(pair.input)).arg(raw)));
                }
            }
            // Restores the defaults so the extreme biases do not reach later tests.
            calc.load(QJsonValue());
        }
    }
};

// Builds a main() that runs this test class without a GUI application.
VELMORA_TEST_GUILESS_MAIN(TestDownholeResistivity)
#include "tst_downhole_resistivity.moc"
