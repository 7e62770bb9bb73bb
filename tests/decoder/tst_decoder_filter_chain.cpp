/*
 * Checks the decoder filter chain and its settings record against fixed expectations. Settings are
 * expected to parse from JSON key by key with per-key fallbacks. Each configuration must report a
 * given delay and filter designs, and outputs must match a golden file. The anonymous-namespace
 * helpers read that file, feed a slowly varying test signal, and build settings that switch only
 * the three normal stages. Most tests feed two chains the same samples and compare settings(),
 * delay(), level() or outputs. Any state that setSettings, setPulseWidth or restart leaves behind,
 * or wrongly clears, then shows up as a difference.
 */
#include "decoder/DecoderFilterChain.h"

#include "tests/support/TestMain.h"
#include "tests/support/TestPaths.h"

#include <QtTest>

#include <cmath>
#include <limits>
#include <vector>

namespace {

// One golden line holds the input sample, the expected outputs of the normal and experimental
// chains, and the expected level after that sample.
struct GoldenSample {
    double input;
    double normal;
    double experimental;
    double level;
};

// Written by golden/make_filterchain_golden.py, independently of this code.
std::vector<GoldenSample> readGolden()
{
    // A file that cannot be opened yields an empty vector, which goldenPulse rejects through its
    // size check instead of passing with no samples.
    QFile file(testsupport::testDataPath("decoder/golden/filterchain_pulse.txt"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    std::vector<GoldenSample> samples;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine().trimmed();
        // Blank lines and lines starting with '#' are skipped.
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        const QList<QByteArray> f = line.split(' ');
        if (f.size() == 4)
            samples.push_back({f[0].toDouble(), f[1].toDouble(), f[2].toDouble(), f[3].toDouble()});
    }
    return samples;
}

// Feeds count samples of base plus a sine of amplitude 0.3 advancing 0.05 rad per sample, so the
// first input is exactly base. The sequence depends only on count and base, so two chains in the
// same state give equal vectors.
std::vector<double> run(DecoderFilterChain& chain, int count, double base = 4.0)
{
    std::vector<double> out;
    for (int i = 0; i < count; ++i)
        out.push_back(chain.process(base + 0.3 * std::sin(0.05 * i)));
    return out;
}

// Only the three enable flags are set; the delay rows rely on fromJson filling every other key
// with its default.
QJsonObject onlyEnabled(bool dc, bool lp, bool match)
{
    return {{"dc_enable", dc}, {"lp_enable", lp}, {"match_enable", match}};
}

} // namespace

// Lets QTest data columns carry QJsonObject values.
Q_DECLARE_METATYPE(QJsonObject)

class DecoderFilterChainTest : public QObject {
    Q_OBJECT

private slots:
    void settingsDefaultsAndRoundTrip()
    {
        const DecoderFilterSettings defaults;
        // An empty object must parse to the default-constructed record.
        QCOMPARE(DecoderFilterSettings::fromJson({}), defaults);
        const QJsonObject json = defaults.toJson();
        QCOMPARE(json.size(), 10);
        QCOMPARE(json.value("match_width").toDouble(), 2.0);

        DecoderFilterSettings changed;
        changed.experimental = true;
        changed.dcFeedback = 0.9;
        changed.matchMu = 0.2;
        changed.lpEnable = false;
        // The round trip covers a bool switched on, a bool switched off and two changed numbers.
        QCOMPARE(DecoderFilterSettings::fromJson(changed.toJson()), changed);
    }

    void settingsFallBackKeyByKey_data()
    {
        QTest::addColumn<QJsonObject>("json");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QJsonValue>("expected");
        // Each row names one key whose value fromJson must replace by that key's default, or keep
        // when usable. For example, the string "2" for pw gives the default 1.0, not 2.
        QTest::newRow("pw as text") << QJsonObject{{"pw", "2"}} << "pw" << QJsonValue(1.0);
        QTest::newRow("bool as number") << QJsonObject{{"lp_enable", 0}} << "lp_enable" << QJsonValue(true);
        QTest::newRow("number as bool") << QJsonObject{{"match_mu", true}} << "match_mu" << QJsonValue(0.15);
        // A bad value in one key must not reset the other keys.
        QTest::newRow("other keys kept") << QJsonObject{{"pw", "x"}, {"dc_feedback", 0.9}} << "dc_feedback"
                                         << QJsonValue(0.9);
        // Zero, a negative rate and a denormal 1e-310 all fall back, while a normal positive 0.5
        // is kept.
        QTest::newRow("zero pulse width") << QJsonObject{{"pw", 0}} << "pw" << QJsonValue(1.0);
        QTest::newRow("negative rate") << QJsonObject{{"fs", -50}} << "fs" << QJsonValue(50.0);
        QTest::newRow("denormal pulse width") << QJsonObject{{"pw", 1e-310}} << "pw" << QJsonValue(1.0);
        QTest::newRow("usable pulse width") << QJsonObject{{"pw", 0.5}} << "pw" << QJsonValue(0.5);
    }
    void settingsFallBackKeyByKey()
    {
        QFETCH(QJsonObject, json);
        QFETCH(QString, key);
        QFETCH(QJsonValue, expected);
        QCOMPARE(DecoderFilterSettings::fromJson(json).toJson().value(key), expected);
    }

    void delay_data()
    {
        QTest::addColumn<QJsonObject>("json");
        QTest::addColumn<quint64>("delay");
        // The normal delays fit half the FIR tap counts less 14 when a FIR stage is on. Defaults
        // give 511 + 50 - 14 = 548, low pass alone 511 - 14 = 497, matched alone 50 - 14 = 36, and
        // DC alone 0.
        QTest::newRow("defaults") << QJsonObject{} << quint64{548};
        QTest::newRow("dc only") << onlyEnabled(true, false, false) << quint64{0};
        QTest::newRow("low pass only") << onlyEnabled(false, true, false) << quint64{497};
        QTest::newRow("matched only") << onlyEnabled(false, false, true) << quint64{36};
        // The experimental chain reports 127 whatever the pulse width.
        QTest::newRow("experimental") << QJsonObject{{"experimental", true}} << quint64{127};
        QTest::newRow("experimental pw 0.5") << QJsonObject{{"experimental", true}, {"pw", 0.5}} << quint64{127};
        QTest::newRow("experimental pw 3") << QJsonObject{{"experimental", true}, {"pw", 3.0}} << quint64{127};
    }
    void delay()
    {
        QFETCH(QJsonObject, json);
        QFETCH(quint64, delay);
        // The constructor and setSettings on a default chain must give the same delay.
        QCOMPARE(DecoderFilterChain(json).delay(), delay);
        DecoderFilterChain chain;
        chain.setSettings(json);
        QCOMPARE(chain.delay(), delay);
    }

    void defaultFilters()
    {
        DecoderFilterChain chain;
        QCOMPARE(chain.lowPass().tapCount(), 1023u);
        QCOMPARE(chain.lowPass().cutoff(), 1.0);
        QCOMPARE(chain.matchedFilter().tapCount(), 101u);
        // The level starts at 4.0, the same value as run's default base.
        QCOMPARE(chain.level(), 4.0);
    }

    void highPassEqualsClosedForm()
    {
        DecoderFilterChain chain(QJsonObject{{"experimental", true}});
        const ExperimentalFilter::Section& s = chain.experimentalFilter().highPass();
        // The experimental high-pass biquad must match fixed coefficients to 1e-8. The numerator
        // is symmetric with b1 = -2 b0, hence the doubled tolerance on b[1].
        QVERIFY(qAbs(s.b[0] - 0.98675978) < 1e-8);
        QVERIFY(qAbs(s.b[1] + 2 * 0.98675978) < 2e-8);
        QVERIFY(qAbs(s.b[2] - 0.98675978) < 1e-8);
        QCOMPARE(s.a[0], 1.0);
        QVERIFY(qAbs(s.a[1] + 1.97334425) < 1e-8);
        QVERIFY(qAbs(s.a[2] - 0.97369487) < 1e-8);
        QCOMPARE(chain.experimentalFilter().lowPassCutoff(), 0.04);
        // The high-pass cutoff is compared to 1e-15 rather than exactly.
        QVERIFY(qAbs(chain.experimentalFilter().highPassCutoff() - 0.006) < 1e-15);
    }

    void goldenPulse_data()
    {
        QTest::addColumn<bool>("experimental");
        QTest::newRow("normal") << false;
        QTest::newRow("experimental") << true;
    }
    void goldenPulse()
    {
        QFETCH(bool, experimental);
        const std::vector<GoldenSample> golden = readGolden();
        // Requiring 1800 samples also fails the test when the golden file is missing or
        // unreadable.
        QCOMPARE(golden.size(), std::size_t{1800});
        DecoderFilterChain chain(QJsonObject{{"experimental", experimental}});
        for (std::size_t i = 0; i < golden.size(); ++i) {
            const double y = chain.process(golden[i].input);
            const double expected = experimental ? golden[i].experimental : golden[i].normal;
            // Output and level are both checked per sample to 1e-9. The first mismatch fails with
            // all four values printed to 17 significant digits, enough to tell doubles apart.
            if (qAbs(y - expected) > 1e-9 || qAbs(chain.level() - golden[i].level) > 1e-9)
                QFAIL(qPrintable(QString("sample %1: %2 / level %3, expected %4 / %5")
                                     .arg(i).arg(y, 0, 'g', 17).arg(chain.level(), 0, 'g', 17)
                                     .arg(expected, 0, 'g', 17).arg(golden[i].level, 0, 'g', 17)));
        }
    }

    void levelFollowsStepWithTimeConstant200()
    {
        DecoderFilterChain chain;
        for (int i = 0; i < 200; ++i)
            chain.process(5.0);
        // From the initial level 4.0, the gap to a 5.0 input must shrink by 0.995 per sample.
        // After 200 samples it is 0.995^200 ≈ 0.367, about e^-1, which is why the time constant is
        // 200.
        QVERIFY(qAbs(chain.level() - (5.0 - std::pow(0.995, 200))) < 1e-12);
    }

    void emptySettingsRestoreDefaultsKeepLevel()
    {
        DecoderFilterChain chain(QJsonObject{{"dc_feedback", 0.8}, {"lp_cutoff", 2.0}, {"match_enable", false}});
        run(chain, 100, 6.0);
        const double level = chain.level();
        // Empty settings must reset every key, including match_enable back on and feedback 0.97,
        // while the level measured under the old settings is kept.
        chain.setSettings({});
        QCOMPARE(chain.settings(), DecoderFilterSettings{}.toJson());
        QCOMPARE(chain.level(), level);
        QCOMPARE(chain.dcFilter().feedback(), 0.97);
        QVERIFY(chain.matchedFilter().isEnabled());
        QCOMPARE(chain.delay(), quint64{548});
    }

    void unchangedSettingsKeepFilterStates()
    {
        DecoderFilterChain chain;
        DecoderFilterChain reference;
        run(chain, 400);
        run(reference, 400);
        // Passing back the current settings must not reset any filter state, so the next 200
        // outputs equal those of a chain never reconfigured.
        chain.setSettings(chain.settings());
        QCOMPARE(run(chain, 200), run(reference, 200));
    }

    void pulseWidthRedesignsNormalChain()
    {
        DecoderFilterChain chain;
        // Width 2 must give lp_cutoff 1/pw = 0.5 and match_width 2*pw = 4. The matched filter then
        // has 201 taps and the delay is 511 + 100 - 14 = 597.
        QVERIFY(chain.setPulseWidth(2.0));
        const QJsonObject s = chain.settings();
        QCOMPARE(s.value("pw").toDouble(), 2.0);
        QCOMPARE(s.value("lp_cutoff").toDouble(), 0.5);
        QCOMPARE(s.value("match_width").toDouble(), 4.0);
        QCOMPARE(chain.lowPass().cutoff(), 0.5);
        QCOMPARE(chain.matchedFilter().tapCount(), 201u);
        QCOMPARE(chain.delay(), quint64{(1023 + 201) / 2 - 14});
    }

    // The configuration only offers positive widths, but a width <= 0 must
    // not reach the designs (1/pw, 2*pw): it is ignored.
    void nonPositivePulseWidthIgnored_data()
    {
        QTest::addColumn<double>("pw");
        QTest::newRow("zero") << 0.0;
        QTest::newRow("negative") << -1.0;
        // The rows add NaN and infinity, which setPulseWidth must also reject by returning false.
        QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN();
        QTest::newRow("infinite") << std::numeric_limits<double>::infinity();
    }
    void nonPositivePulseWidthIgnored()
    {
        QFETCH(double, pw);
        // Runs for both implementations. A rejected width must leave settings, delay and filter
        // state unchanged, shown by the next 100 outputs.
        for (const bool experimental : {false, true}) {
            DecoderFilterChain chain(QJsonObject{{"experimental", experimental}});
            DecoderFilterChain reference(QJsonObject{{"experimental", experimental}});
            run(chain, 300);
            run(reference, 300);
            QVERIFY(!chain.setPulseWidth(pw));
            QCOMPARE(chain.settings(), reference.settings());
            QCOMPARE(chain.delay(), reference.delay());
            QCOMPARE(run(chain, 100), run(reference, 100));
        }
        // A bare settings record must reject the same widths and stay at its defaults.
        DecoderFilterSettings settings;
        QVERIFY(!settings.setPulseWidth(pw));
        QCOMPARE(settings, DecoderFilterSettings{});
    }

    void experimentalPulseWidthRedesignsAndClears()
    {
        DecoderFilterChain chain(QJsonObject{{"experimental", true}});
        const double normalCutoff = chain.lowPass().cutoff();
        run(chain, 37);
        // The samples fed first move the experimental low-pass index off 0, so the clearing after
        // setPulseWidth can be seen.
        QVERIFY(chain.experimentalFilter().lowPass().index() != 0);
        QVERIFY(chain.setPulseWidth(2.0));
        const ExperimentalFilter& f = chain.experimentalFilter();
        QCOMPARE(f.pulseWidth(), 2.0);
        // The new width must redesign the experimental filter and clear its low-pass index and
        // both high-pass state values, while the delay stays 127.
        QCOMPARE(f.lowPass().index(), 0);
        QCOMPARE(f.highPass().s1, 0.0);
        QCOMPARE(f.highPass().s2, 0.0);
        QCOMPARE(chain.delay(), quint64{127});
        // The normal filters are left as they were.
        QCOMPARE(chain.lowPass().cutoff(), normalCutoff);
    }

    void restartForgetsTheSignalBefore_data()
    {
        QTest::addColumn<QJsonObject>("json");
        QTest::newRow("default") << QJsonObject();
        QTest::newRow("no DC removal") << onlyEnabled(false, true, true);
        QTest::newRow("matched filter only") << onlyEnabled(false, false, true);
        QTest::newRow("experimental") << QJsonObject{{"experimental", true}};
    }
    // After a break the chain gives, from the first sample on, what it gives
    // for a signal that was always what came after the break: nothing of the
    // samples before reaches an output. The level goes on.
    void restartForgetsTheSignalBefore()
    {
        QFETCH(QJsonObject, json);
        // A chain driven at 9.0 and restarted at 5.0 must match a fresh chain restarted at 5.0 for
        // each of 1200 samples, while its level stays where the 9.0 input left it.
        DecoderFilterChain broken(json);
        run(broken, 700, 9.0);
        const double level = broken.level();
        broken.restart(5.0);
        QCOMPARE(broken.level(), level);
        DecoderFilterChain fresh(json);
        fresh.restart(5.0);
        const std::vector<double> after = run(broken, 1200, 5.0);
        const std::vector<double> always = run(fresh, 1200, 5.0);
        QCOMPARE(after, always);
        // "Always": as after a long constant input.
        DecoderFilterChain steady(json);
        // Checks that restart(5.0) leaves the chain in the state 3000 constant samples of 5.0
        // reach. The next outputs must agree to 1e-9, and the difference is printed on failure.
        for (int i = 0; i < 3000; ++i)
            steady.process(5.0);
        DecoderFilterChain restarted(json);
        run(restarted, 300, 9.0);
        restarted.restart(5.0);
        const double difference = steady.process(5.0) - restarted.process(5.0);
        QVERIFY2(std::fabs(difference) < 1e-9, qPrintable(QString::number(difference)));
    }

    void degenerateDesignsKeepOutputFinite_data()
    {
        QTest::addColumn<QJsonObject>("json");
        QTest::addColumn<std::uint32_t>("taps");
        // Each row gives the matched tap count the chain must end with. Mu of 0 or 1e-6 keeps the
        // default 101, a negative width gives 4 and a huge width gives 16384. The low-pass row
        // leaves the matched filter at 101.
        QTest::newRow("mu zero") << QJsonObject{{"match_mu", 0}} << 101u;
        QTest::newRow("mu underflows") << QJsonObject{{"match_mu", 1e-6}} << 101u;
        QTest::newRow("negative width") << QJsonObject{{"match_width", -2.0}} << 4u;
        QTest::newRow("huge width") << QJsonObject{{"match_width", 1e300}} << 16384u;
        QTest::newRow("low-pass phase overflows") << QJsonObject{{"lp_cutoff", 1e307}} << 101u;
    }
    void degenerateDesignsKeepOutputFinite()
    {
        QFETCH(QJsonObject, json);
        QFETCH(std::uint32_t, taps);
        DecoderFilterChain built(json);
        DecoderFilterChain changed;
        changed.setSettings(json);
        // Both the constructor path and the setSettings path are checked, and all 300 outputs must
        // be finite.
        for (DecoderFilterChain* chain : {&built, &changed}) {
            QCOMPARE(chain->matchedFilter().tapCount(), taps);
            const std::vector<double> out = run(*chain, 300);
            QVERIFY(std::all_of(out.begin(), out.end(), [](double v) { return std::isfinite(v); }));
        }
    }
};

VELMORA_TEST_GUILESS_MAIN(DecoderFilterChainTest)
#include "tst_decoder_filter_chain.moc"
