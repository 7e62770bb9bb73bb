// The signal generator against words worked out by hand from the telemetry
// rules, so that it and the decoder cannot share a mistake unseen.
#include "tests/support/MudPulseGenerator.h"
#include "tests/support/TestMain.h"

#include <QtTest>

using namespace testsupport;

Q_DECLARE_METATYPE(std::vector<int>)

class MudPulseGeneratorTest : public QObject {
    Q_OBJECT
private slots:
    void wordDigits_data();
    void wordDigits();
    void pulsesSitInTheirSlots();
};

void MudPulseGeneratorTest::wordDigits_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<double>("value");
    QTest::addColumn<std::vector<int>>("lengths");
    QTest::addColumn<std::vector<int>>("digits");
    // 45 of 180 in 11 bits: 512; with the parity bit 1024 = 2,0,0,0 (no odd digit).
    QTest::newRow("inclination") << "Inc:11:P" << 45.0 << std::vector<int>{12, 12, 12, 12} << std::vector<int>{2, 0, 0, 0};
    // 200 of 360 in 6 bits, exclusive: 36; 72 = 10 01 000 has one odd digit, so parity 1: 73.
    QTest::newRow("tool face") << "aTFA:6:P" << 200.0 << std::vector<int>{8, 8, 12} << std::vector<int>{2, 1, 1};
    // Header 1 with parity: 0b0010 as two 2-bit digits.
    QTest::newRow("header") << "SSq:u3:p" << 1.0 << std::vector<int>{8, 8} << std::vector<int>{0, 2};
    // One data bit padded to a 2-bit symbol.
    QTest::newRow("flag") << "Bat2" << 1.0 << std::vector<int>{8} << std::vector<int>{1};
    // 27 of 51.1 in 6 bits, inclusive: round(33.29) = 33 = 100 001.
    QTest::newRow("battery") << "BatV:6" << 27.0 << std::vector<int>{12, 12} << std::vector<int>{4, 1};
}

void MudPulseGeneratorTest::wordDigits()
{
    QFETCH(QString, item);
    QFETCH(double, value);
    QFETCH(std::vector<int>, lengths);
    QFETCH(std::vector<int>, digits);
    const MudPulseItem parsed = mudPulseItem(item.toStdString());
    const auto symbols = mudPulseSymbols(parsed, mudPulseCode(parsed, value));
    std::vector<int> gotLengths;
    std::vector<int> gotDigits;
    for (const MudPulseSymbol& symbol : symbols) {
        gotLengths.push_back(symbol.length);
        gotDigits.push_back(symbol.digit);
    }
    QCOMPARE(gotLengths, lengths);
    QCOMPARE(gotDigits, digits);
}

void MudPulseGeneratorTest::pulsesSitInTheirSlots()
{
    MudPulseTool tool;
    tool.pulseWidth = 1.0;
    MudPulseSignal signal;
    signal.offLevel = signal.onLevel = 0.0;
    signal.pulseAmplitude = 1.0;
    signal.shape = MudPulseSignal::Shape::Peaked;
    MudPulseGenerator generator(tool, signal);
    generator.quiet(1.0);
    const double sync = generator.sync();
    generator.word("SSq:u3:p", 1.0); // digits 0, 2 in two 8-slot windows
    const std::vector<float> samples = generator.samples();

    // Sync pulses 6 slots apart, the header 28 slots after the first.
    QCOMPARE(sync, 75.0);
    for (int j = 0; j < 4; ++j)
        QCOMPARE(samples[size_t(sync) + size_t(150 * j)], 1.0f);
    const double header = sync + 28 * 25;
    QCOMPARE(generator.words().front().start, header);
    QCOMPARE(samples[size_t(header + 8 * 25 - 25)], 1.0f);      // digit 0: one slot before the end
    QCOMPARE(samples[size_t(header + 16 * 25 - 3 * 25)], 1.0f); // digit 2: three slots before the end
    QCOMPARE(generator.position(), header + 16 * 25);
    QVERIFY(generator.tool().configurationText().find("PW1:1;NSyP:3;") != std::string::npos);
}

VELMORA_TEST_GUILESS_MAIN(MudPulseGeneratorTest)
#include "tst_mudpulsegenerator.moc"
