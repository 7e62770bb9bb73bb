/*
 * Tests the vrdsp filters at a 50 Hz sample rate: the DC blocker, the generic FIR delay line, the
 * windowed-sinc lowpass and the Gaussian matched filter. Helpers feed a fixed sine around an
 * offset, so two filters with the same history give identical outputs. The tests check three
 * things: a redesign that leaves the coefficients unchanged keeps the delay line, a real change
 * resets it, and a refused design keeps the previous one.
 */
#include "decoder/FilterDC.h"
#include "decoder/FilterFIR.h"
#include "decoder/FilterFirLowpass.h"
#include "decoder/FilterFirMatch.h"
#include "tests/support/TestMain.h"

#include <QtTest>

#include <cmath>
#include <limits>
#include <numeric>
#include <vector>

namespace {

constexpr double fs = 50.0;

double tapSum(const vrdsp::FilterFIR& f)
{
    return std::accumulate(f.taps().begin(), f.taps().end(), 0.0);
}

// Each sample is start + sin(0.3·i), a fixed sequence, so equal filter states give exactly equal
// outputs.
std::vector<double> run(vrdsp::Filter& f, int count, double start = 1.0)
{
    std::vector<double> out;
    for (int i = 0; i < count; ++i)
        out.push_back(f.process(start + std::sin(0.3 * i)));
    return out;
}

bool allFinite(const std::vector<double>& values)
{
    return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

// Two matched filters designed alike that have seen the same samples: one is
// then changed, the other shows what it would have given unchanged.
struct MatchedTwins {
    vrdsp::FilterFirMatch changed{fs};
    vrdsp::FilterFirMatch reference{fs};

    MatchedTwins(double mu, int samples)
    {
        for (vrdsp::FilterFirMatch* f : {&changed, &reference}) {
            f->design(2.0, mu);
            run(*f, samples);
        }
    }
    // Exact equality over 200 outputs holds only if changed kept both its taps and its delay-line
    // contents.
    bool agreeFromNowOn() { return run(changed, 200) == run(reference, 200); }
};

} // namespace

class VrdspFilters : public QObject {
    Q_OBJECT

private slots:
    void dcBlockerDecaysByFeedback()
    {
        vrdsp::FilterDC dc(fs);
        dc.reset(0.0);
        const double c = 2.5;
        QCOMPARE(dc.process(c), c);
        // From a zero history, a constant input decays by the default feedback 0.97 each sample:
        // 2.5, then 2.425, then about 2.352.
        QCOMPARE(dc.process(c), c * 0.97);
        QCOMPARE(dc.process(c), c * 0.97 * 0.97);

        dc.setFeedback(0.5);
        dc.reset(c);
        // reset(c) primes the history with c, so a steady c is removed at once whatever the
        // feedback.
        QCOMPARE(dc.process(c), 0.0);
    }

    void firIndexWrapsAndOrdersTaps()
    {
        vrdsp::FilterFIR fir(fs);
        const std::vector<double> taps{1.0, 2.0, 3.0, 4.0, 5.0};
        fir.setCoefficients(taps);
        QCOMPARE(fir.tapCount(), 5u);

        // An impulse comes out as the taps in order; the index runs down and wraps.
        const std::vector<std::int32_t> indexes{0, 4, 3, 2, 1, 0, 4};
        for (std::size_t i = 0; i < indexes.size(); ++i) {
            QCOMPARE(fir.index(), indexes[i]);
            const double y = fir.process(i == 0 ? 1.0 : 0.0);
            QCOMPARE(y, i < taps.size() ? taps[i] : 0.0);
        }

        fir.reset(-2.0);
        QCOMPARE(fir.index(), 0);
        // After reset(−2) every line entry holds −2, so each output is −2 times the tap sum 15,
        // from the first sample on.
        for (int i = 0; i < 12; ++i)
            QCOMPARE(fir.process(-2.0), -2.0 * 15.0);
    }

    void firTapCountIsClamped_data()
    {
        QTest::addColumn<std::uint32_t>("requested");
        QTest::addColumn<std::uint32_t>("expected");
        // Requested counts are clamped to the range 4..16384.
        QTest::newRow("zero") << 0u << 4u;
        QTest::newRow("three") << 3u << 4u;
        QTest::newRow("lowest") << 4u << 4u;
        QTest::newRow("low pass") << 1023u << 1023u;
        QTest::newRow("highest") << 16384u << 16384u;
        QTest::newRow("above") << 20000u << 16384u;
    }
    void firTapCountIsClamped()
    {
        QFETCH(std::uint32_t, requested);
        QFETCH(std::uint32_t, expected);
        vrdsp::FilterFIR fir(fs);
        fir.setTaps(requested);
        QCOMPARE(fir.tapCount(), expected);
        QCOMPARE(fir.taps().size(), std::size_t{expected});
        fir.reset(1.0);
        fir.process(1.0); // touches both copies of the line
    }

    void lowpassDesign()
    {
        vrdsp::FilterFirLowpass lp(fs);
        QCOMPARE(lp.tapCount(), 1023u);
        // The default design has 1023 taps and a cutoff of fs/10 = 5 Hz.
        QCOMPARE(lp.cutoff(), fs / 10.0);

        lp.design(1.0);
        // The taps are normalised to sum to 1.
        QVERIFY(qAbs(tapSum(lp) - 1.0) < 1e-12);
        // The half-sample window and the sinc centre at 511.5 make the taps
        // slightly asymmetric; that is the design.
        QVERIFY(lp.taps()[0] != lp.taps()[1022]);

        lp.design(0.05);
        QVERIFY(std::all_of(lp.taps().begin(), lp.taps().end(), [](double t) { return t == 0.0; }));
        QCOMPARE(run(lp, 5), std::vector<double>(5, 0.0));
    }

    void lowpassSameCutoffKeepsLine()
    {
        vrdsp::FilterFirLowpass lp(fs);
        vrdsp::FilterFirLowpass reference(fs);
        lp.design(1.0);
        reference.design(1.0);
        run(lp, 300);
        run(reference, 300);

        lp.design(1.0 * (1.0 + 1e-13)); // equal within a relative 1e-12
        QCOMPARE(lp.cutoff(), 1.0);
        // A cutoff within a relative 1e-12 keeps the old cutoff and the filled delay line, so
        // outputs still match the untouched reference.
        QCOMPARE(run(lp, 50, 2.0), run(reference, 50, 2.0));

        lp.design(1.5);
        // A real cutoff change resets the index and clears the line: a zero input after 300
        // nonzero samples gives 0.
        QCOMPARE(lp.index(), 0);
        QCOMPARE(lp.process(0.0), 0.0);
    }

    void matchedDesign()
    {
        vrdsp::FilterFirMatch match(fs);
        QVERIFY(match.design(2.0, 0.15));
        // A width of 2.0 s at 50 Hz is 100 samples, made odd to 101 taps.
        QCOMPARE(match.tapCount(), 101u);
        QCOMPARE(match.mu(), 0.15);
        // The tap sum of 3.133 is expected for every length, as matchedLength also checks.
        QVERIFY(qAbs(tapSum(match) - 3.133) < 1e-12);
        // Taps sample the Gaussian from −1 up to 1 − 2/n: the last one is
        // nearer the centre than the first.
        QVERIFY(match.taps()[100] > match.taps()[0]);
        const double ratio = match.taps()[1] / match.taps()[0];
        const double x0 = -1.0;
        const double x1 = -1.0 + 2.0 / 101.0;
        // Adjacent taps must keep the Gaussian ratio exp((x0² − x1²)/(2·mu²)) for the sample
        // spacing of 2/101.
        QVERIFY(qAbs(ratio - std::exp((x0 * x0 - x1 * x1) / (2 * 0.15 * 0.15))) < 1e-9 * ratio);
    }

    void matchedLength_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<std::uint32_t>("taps");
        QTest::newRow("default") << 2.0 << 101u;
        QTest::newRow("odd already") << 1.02 << 51u;
        // 0.04 s is 2 samples, made odd to 3, then raised to the minimum of 4; zero, negative and
        // NaN widths also end at 4, while huge and infinite ones are capped at 16384.
        QTest::newRow("three samples") << 0.04 << 4u;
        QTest::newRow("zero") << 0.0 << 4u;
        QTest::newRow("negative") << -3.0 << 4u;
        QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN() << 4u;
        QTest::newRow("huge") << 1e12 << 16384u;
        QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << 16384u;
    }
    void matchedLength()
    {
        QFETCH(double, width);
        QFETCH(std::uint32_t, taps);
        vrdsp::FilterFirMatch match(fs);
        QVERIFY(match.design(width, 0.15));
        QCOMPARE(match.tapCount(), taps);
        QVERIFY(qAbs(tapSum(match) - 3.133) < 1e-9);
    }

    void matchedUnchangedDesignKeepsLine()
    {
        MatchedTwins twins(0.15, 70);
        QVERIFY(twins.changed.design(2.0, 0.15));
        QVERIFY(twins.agreeFromNowOn());

        // The same length with a new mu still counts as a redesign and resets the index.
        QVERIFY(twins.changed.design(2.0, 0.2)); // same length, new mu: redesigned
        QCOMPARE(twins.changed.index(), 0);
    }

    // A mu whose taps do not sum to a finite, non-zero value would put NaN
    // into every later output; it is refused and the previous design kept.
    void matchedRefusesDegenerateMu_data()
    {
        QTest::addColumn<double>("mu");
        QTest::newRow("zero") << 0.0;
        QTest::newRow("every tap underflows") << 1e-5;
        QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN();
        QTest::newRow("infinite") << std::numeric_limits<double>::infinity();
    }
    void matchedRefusesDegenerateMu()
    {
        QFETCH(double, mu);

        vrdsp::FilterFirMatch fresh(fs);
        // A fresh filter that refuses the mu still ends with fallbackMu and 101 taps, and its
        // output stays finite.
        QVERIFY(!fresh.design(2.0, mu));
        QCOMPARE(fresh.mu(), vrdsp::FilterFirMatch::fallbackMu);
        QCOMPARE(fresh.tapCount(), 101u);
        QVERIFY(allFinite(run(fresh, 200)));

        MatchedTwins twins(0.2, 30);
        QVERIFY(!twins.changed.design(2.0, mu));
        // Refusal also holds when the width changes too: mu, tap count and delay line all stay as
        // they were with mu 0.2.
        QVERIFY(!twins.changed.design(3.0, mu));
        QCOMPARE(twins.changed.mu(), 0.2);
        QCOMPARE(twins.changed.tapCount(), 101u);
        QVERIFY(twins.agreeFromNowOn());
    }
};

VELMORA_TEST_GUILESS_MAIN(VrdspFilters)
#include "tst_vrdsp_filters.moc"
