/*
 * Tests TensorPressureDecoder against pulse trains built by MudPulseGenerator, reading results
 * from the RecordingLogger the decoder reports to. Each test first renders a sample vector, then
 * builds a Rig configured from the same tool description and feeds it the samples, sometimes in
 * pieces. It then checks the logged values, info and error lines, and the decoder state. The cases
 * cover sync detection and its interval limits, digit timing and quality, parity and ECC words,
 * survey and tool-face sequences, forced sync, and configuration values the decoder must refuse.
 */
#include "decoder/TensorPressureDecoder.h"

#include "tests/support/RecordingLogger.h"
#include "tests/support/MudPulseGenerator.h"
#include "tests/support/TestMain.h"

#include <QSignalSpy>
#include <QtTest>

#include <cmath>

using namespace testsupport;

namespace {

// Pulses fed straight to the detector: no baseline, peaked so that the highest
// sample of a window marks the pulse centre.
MudPulseSignal directSignal()
{
    MudPulseSignal signal;
    signal.offLevel = 0.0;
    signal.onLevel = 0.0;
    signal.pulseAmplitude = 1.0;
    signal.shape = MudPulseSignal::Shape::Peaked;
    return signal;
}

// Pulse width 1.0 gives a 25-sample slot (slotLength is 25 × pulseWidth), so the 28-slot sync
// pattern spans the 700 samples several tests expect.
MudPulseTool fastTool()
{
    MudPulseTool tool;
    tool.pulseWidth = 1.0;
    return tool;
}

// Named values that generator.frame encodes; aTFA and Gama carry several entries for their
// repeated words.
const MudPulseValues surveyValues{
    {"Inc", {45.0}}, {"Azm", {180.0}}, {"DipA", {62.5}}, {"Grav", {1.0}},       {"MagF", {0.55}},
    {"Bat2", {1.0}}, {"BatV", {27.0}}, {"aTFA", {10.0, 95.0, 200.0, 300.0}}, {"Gama", {50.0, 120.0}},
};

// Pairs the decoder with the logger it writes to, configured from the tool text the generator used
// so both sides agree on pulse width and sequences.
struct Rig {
    explicit Rig(const MudPulseTool& tool) { decoder.setConfiguration(tool.configurationText()); }

    void feed(const std::vector<float>& samples, uint64_t from = 0, uint64_t to = UINT64_MAX)
    {
        // The end is clamped to the vector size, and an empty or inverted range sends nothing; the
        // absolute start index is passed on so split calls continue one timeline.
        to = std::min<uint64_t>(to, samples.size());
        if (from < to)
            decoder.processSamples(from, std::span<const float>(samples.data() + from, to - from));
    }
    std::vector<DecodedValue> syncs() const
    {
        std::vector<DecodedValue> accepted;
        // Only Sync reports whose value is exactly 1.0 count as accepted syncs; other Sync entries
        // are dropped.
        for (const DecodedValue& value : logger->valuesNamed("Sync"))
            if (value.value == 1.0)
                accepted.push_back(value);
        return accepted;
    }

    // The logger must stay declared before decoder: members initialise in declaration order and
    // decoder takes the logger at construction.
    std::shared_ptr<RecordingLogger> logger = std::make_shared<RecordingLogger>();
    TensorPressureDecoder decoder{logger};
};

// Every word the generator sent after the sync, compared with what was decoded.
void verifyWords(const MudPulseGenerator& generator, const std::vector<DecodedValue>& decoded, size_t skipSent = 0)
{
    const auto& sent = generator.words();
    // decoded may be longer than sent, and extra decoded entries are ignored; the first skipSent
    // sent words have no decoded counterpart, so decoded[i - skipSent] pairs with sent[i].
    QVERIFY2(decoded.size() + skipSent >= sent.size(), qPrintable(QString("decoded %1 of %2").arg(decoded.size()).arg(sent.size() - skipSent)));
    for (size_t i = skipSent; i < sent.size(); ++i) {
        const DecodedValue& value = decoded[i - skipSent];
        QCOMPARE(value.name, sent[i].name);
        // A word passes if it is within half its resolution step, i.e. it rounds to the sent
        // value; 1e-9 absorbs floating error at an exact half step.
        QVERIFY2(std::fabs(value.value - sent[i].value) <= sent[i].resolution * 0.5 + 1e-9,
                 qPrintable(QString("%1: %2 for %3").arg(sent[i].name.c_str()).arg(value.value).arg(sent[i].value)));
    }
}

} // namespace

class TensorPressureDecoderTest : public QObject {
    Q_OBJECT
private slots:
    void syncConfirmedAfterPattern();
    void laterPulseCancelsCandidate_data();
    void laterPulseCancelsCandidate();
    void syncIntervalLimits_data();
    void syncIntervalLimits();
    void digitPositions_data();
    void digitPositions();
    void parityWordReportsEverySymbol();
    void oddParityIsStoredAndAdvances();
    void surveyHeaderCases_data();
    void surveyHeaderCases();
    void resyncAfterSurvey_data();
    void resyncAfterSurvey();
    void toolFaceKind_data();
    void toolFaceKind();
    void gammaUsesHighLimit();
    void eccCheckBitsTrailData();
    void overrideSyncStartsFrame();
    void configurationRefusals_data();
    void configurationRefusals();
    void zeroSyncIntervalsNeverSync();
    void refusedWidthLeavesOverrideSyncInPlace();
    void unparsableSequenceStops();
};

void TensorPressureDecoderTest::syncConfirmedAfterPattern()
{
    MudPulseGenerator generator(fastTool(), directSignal());
    generator.quiet(2.0);
    const auto first = uint64_t(generator.sync());
    generator.quiet(5.0);
    const std::vector<float> samples = generator.samples();
    Rig rig(fastTool());

    // The sync is confirmed only when sample first+700 (28 slots of 25) is processed, so stopping
    // one sample short must log nothing.
    rig.feed(samples, 0, first + 700);
    QVERIFY(rig.syncs().empty());
    // That one extra sample triggers the report, which is dated back to the first sync pulse
    // rather than to the confirming sample.
    rig.feed(samples, first + 700, first + 701);
    const auto syncs = rig.syncs();
    QCOMPARE(syncs.size(), size_t(1));
    QCOMPARE(syncs[0].startSample, first);
    QCOMPARE(syncs[0].layout, Q_UINT64_C(0x466665));
    QCOMPARE(syncs[0].quality, 100u);
    QVERIFY(syncs[0].complete);
    // The reported slot is 25 samples, i.e. 25 × pulse width 1.0.
    QCOMPARE(syncs[0].slot, 25.0);
    QVERIFY(rig.logger->infos().contains("Synchronized..."));
    // Once sync is confirmed, the decoder moves straight on to expect the survey header.
    QCOMPARE(rig.decoder.state(), uint32_t(TensorPressureDecoder::SurveyHeader));
}

void TensorPressureDecoderTest::laterPulseCancelsCandidate_data()
{
    QTest::addColumn<int>("fifthPulse");
    QTest::addColumn<int>("syncStart");
    // Offsets are from the first sync pulse, and syncStart −1 means no sync is expected. A pulse
    // at 600 yields an accepted sync starting at first+150, while one at 520 cancels the
    // candidate. One at 760 arrives after confirmation at 700 and leaves the sync at first.
    QTest::newRow("pattern continues") << 600 << 150;
    QTest::newRow("stray pulse") << 520 << -1;
    QTest::newRow("after confirmation") << 760 << 0;
}

void TensorPressureDecoderTest::laterPulseCancelsCandidate()
{
    QFETCH(int, fifthPulse);
    QFETCH(int, syncStart);
    MudPulseGenerator generator(fastTool(), directSignal());
    generator.quiet(2.0);
    const double first = generator.sync();
    generator.pulse(first + fifthPulse);
    generator.quiet(30.0);
    Rig rig(fastTool());
    rig.feed(generator.samples());

    const auto syncs = rig.syncs();
    if (syncStart < 0) {
        QVERIFY(syncs.empty());
        return;
    }
    QVERIFY(!syncs.empty());
    // Only the earliest accepted sync is compared.
    QCOMPARE(syncs[0].startSample, uint64_t(first) + uint64_t(syncStart));
}

void TensorPressureDecoderTest::syncIntervalLimits_data()
{
    QTest::addColumn<QList<int>>("intervals");
    QTest::addColumn<bool>("found");
    // Slots of 20 samples.
    QTest::newRow("5.6 slots") << QList<int>{112, 112, 112} << true;
    QTest::newRow("5.5 slots") << QList<int>{110, 110, 110} << false;
    QTest::newRow("6.4 slots") << QList<int>{128, 128, 128} << true;
    QTest::newRow("6.5 slots") << QList<int>{130, 130, 130} << false;
    QTest::newRow("spread 0.33") << QList<int>{112, 120, 128} << true;
    QTest::newRow("spread 0.41") << QList<int>{110, 120, 130} << false;
}

void TensorPressureDecoderTest::syncIntervalLimits()
{
    QFETCH(QList<int>, intervals);
    QFETCH(bool, found);
    MudPulseTool tool;
    tool.pulseWidth = 0.8;
    MudPulseGenerator generator(tool, directSignal());
    double centre = 100.0;
    // Pulses are placed at absolute sample positions from 100 on, with no leading quiet.
    generator.pulse(centre);
    for (int interval : intervals)
        generator.pulse(centre += interval);
    generator.quiet(30.0);
    Rig rig(tool);
    rig.feed(generator.samples());
    QCOMPARE(!rig.syncs().empty(), found);
}

void TensorPressureDecoderTest::digitPositions_data()
{
    QTest::addColumn<double>("slotsBeforeEnd");
    QTest::addColumn<double>("value");
    QTest::addColumn<uint>("quality");
    // The header window starts 28 slots after the first sync pulse and lasts 12 slots. A pulse one
    // slot before its end reads 0, and each slot earlier adds 1, so 8 slots before the end reads
    // 7.
    QTest::newRow("one slot before the end") << 1.0 << 0.0 << 100u;
    QTest::newRow("two slots before the end") << 2.0 << 1.0 << 100u;
    QTest::newRow("four slots after the start") << 8.0 << 7.0 << 100u;
    // At 1.7 slots before the end the pulse is 0.3 slot later than the value-1 position: it still
    // reads 1, with quality near 70 (the test allows ±2).
    QTest::newRow("a third slot late") << 1.7 << 1.0 << 70u;
    // Nine slots before the end is three slots after the window start: the digit reads 8 but with
    // quality 0.
    QTest::newRow("in the guard slots") << 9.0 << 8.0 << 0u;
}

void TensorPressureDecoderTest::digitPositions()
{
    QFETCH(double, slotsBeforeEnd);
    QFETCH(double, value);
    QFETCH(uint, quality);
    MudPulseTool tool = fastTool();
    tool.headerCheck = "None"; // header "SSq:u3": one 12-slot symbol
    MudPulseGenerator generator(tool, directSignal());
    generator.quiet(2.0);
    const double first = generator.sync();
    // The end of the header window is 28 sync slots plus 12 symbol slots after the first pulse.
    const double windowEnd = first + (28 + 12) * generator.slot();
    generator.pulse(windowEnd - slotsBeforeEnd * generator.slot());
    generator.quiet(10.0);
    Rig rig(tool);
    rig.feed(generator.samples());

    const auto headers = rig.logger->completeValues("SSq");
    QCOMPARE(headers.size(), size_t(1));
    QCOMPARE(headers[0].value, value);
    QVERIFY2(std::abs(int(headers[0].quality) - int(quality)) <= 2, qPrintable(QString::number(headers[0].quality)));
    // The header is dated at its window start, 28 slots after the first sync pulse.
    QCOMPARE(headers[0].startSample, uint64_t(first + 28 * generator.slot()));
    QCOMPARE(headers[0].layout, Q_UINT64_C(0xC1));
}

void TensorPressureDecoderTest::parityWordReportsEverySymbol()
{
    MudPulseGenerator generator(fastTool(), directSignal());
    generator.quiet(2.0);
    generator.frame(surveyValues, 0);
    generator.quiet(5.0);
    Rig rig(fastTool());
    rig.feed(generator.samples());

    const auto reports = rig.logger->valuesNamed("Inc");
    QCOMPARE(reports.size(), size_t(8)); // a provisional and a window-end report per symbol
    for (size_t i = 0; i < reports.size(); ++i) {
        // Only the last of the eight reports is marked complete; the provisional ones precede it.
        QCOMPARE(reports[i].complete, i == reports.size() - 1);
        QCOMPARE(reports[i].layout, Q_UINT64_C(0xCCCC4));
        QCOMPARE(reports[i].parameterId, 0u);
    }
    // The tolerance is one step of the 180/2047 scale that Inc is decoded on.
    QVERIFY(std::fabs(reports.back().value - 45.0) <= 180.0 / 2047.0);
    QCOMPARE(reports.back().quality, 100u);
    verifyWords(generator, rig.logger->completeWords());
}

void TensorPressureDecoderTest::oddParityIsStoredAndAdvances()
{
    MudPulseGenerator generator(fastTool(), directSignal());
    generator.quiet(2.0);
    generator.sync();
    generator.word(generator.tool().surveyHeaderItem(), 1);
    // Four 12-slot symbols carry 3-bit digits 1, 2, 3 and 5.
    generator.symbols("Inc", {{12, 1}, {12, 2}, {12, 3}, {12, 5}}); // three odd digits
    generator.word("Azm:11:P", 180.0);
    generator.quiet(5.0);
    Rig rig(fastTool());
    rig.feed(generator.samples());

    const auto inclination = rig.logger->completeValues("Inc");
    QCOMPARE(inclination.size(), size_t(1));
    // Quality 0 flags the parity failure, but the value is still stored and Azm decodes next, so
    // the decoder moves past the bad word.
    QCOMPARE(inclination[0].quality, 0u);
    // The digits are packed three bits each: 512 + 128 + 24 + 5 = 669. Shifting right once drops
    // the parity bit, giving 334, and 334/2047·180 ≈ 29.37.
    const double expected = double(((1 << 9) + (2 << 6) + (3 << 3) + 5) >> 1) / 2047.0 * 180.0;
    QCOMPARE(inclination[0].value, expected);
    double stored = 0.0;
    QVERIFY(rig.decoder.lastValue("Inc", stored));
    QCOMPARE(stored, expected);
    const auto azimuth = rig.logger->completeValues("Azm");
    QCOMPARE(azimuth.size(), size_t(1));
    QCOMPARE(azimuth[0].value, 180.0);
}

void TensorPressureDecoderTest::surveyHeaderCases_data()
{
    QTest::addColumn<bool>("withSurvey");
    QTest::addColumn<int>("surveySequence");
    QTest::addColumn<QString>("info");
    QTest::addColumn<QString>("error");
    // The invalid number still logs "Decoding Survey sequence #1..." as well as the error, and the
    // words that follow are still checked.
    QTest::newRow("no survey") << false << 1 << "No Survey sequence" << QString();
    QTest::newRow("survey 1") << true << 1 << "Decoding Survey sequence #1..." << QString();
    QTest::newRow("invalid number") << true << 5 << "Decoding Survey sequence #1..."
                                    << "Invalid Survey sequence number: 5";
}

void TensorPressureDecoderTest::surveyHeaderCases()
{
    QFETCH(bool, withSurvey);
    QFETCH(int, surveySequence);
    QFETCH(QString, info);
    QFETCH(QString, error);
    MudPulseTool tool = fastTool();
    tool.surveySequence = surveySequence;
    MudPulseGenerator generator(tool, directSignal());
    generator.quiet(2.0);
    generator.frame(surveyValues, 1, withSurvey);
    generator.quiet(5.0);
    // The decoder keeps the default fastTool, so any survey number it reports comes from the
    // header the generator sent.
    Rig rig(fastTool());
    rig.feed(generator.samples());

    QVERIFY2(rig.logger->infos().contains(info), qPrintable(rig.logger->infos().join('|')));
    QCOMPARE(rig.logger->errors(), error.isEmpty() ? QStringList() : QStringList{error});
    QVERIFY(rig.logger->infos().contains("Decoding T/L sequence #1..."));
    verifyWords(generator, rig.logger->completeWords());
    // The T/L sequence that follows the header must yield 20 complete aTFA words.
    QCOMPARE(rig.logger->completeValues("aTFA").size(), size_t(20));
    QCOMPARE(rig.decoder.state(), uint32_t(TensorPressureDecoder::ToolFaceSequence));
}

void TensorPressureDecoderTest::resyncAfterSurvey_data()
{
    QTest::addColumn<bool>("resync");
    QTest::newRow("Resy on") << true;
    QTest::newRow("Resy off") << false;
}

void TensorPressureDecoderTest::resyncAfterSurvey()
{
    QFETCH(bool, resync);
    MudPulseTool tool = fastTool();
    // Resy is set on both generator and decoder through the same tool.
    tool.resync = resync;
    MudPulseGenerator generator(tool, directSignal());
    generator.quiet(2.0);
    generator.frame(surveyValues, 0);
    generator.quiet(5.0);
    generator.frame(surveyValues, 0);
    generator.quiet(5.0);
    Rig rig(tool);
    rig.feed(generator.samples());

    // With Resy the second frame is found by its own sync; without it the
    // decoder reads the second frame's pulses as T/L words.
    QCOMPARE(rig.syncs().size(), size_t(resync ? 2 : 1));
    QCOMPARE(rig.logger->completeValues("Inc").size(), size_t(resync ? 2 : 1));
    QCOMPARE(rig.logger->completeValues("aTFA").empty(), resync);
    // With Resy the decoder returns to waiting for sync after the survey; without it, it stays in
    // the T/L sequence.
    QCOMPARE(rig.decoder.state(),
             uint32_t(resync ? TensorPressureDecoder::WaitingForSync : TensorPressureDecoder::ToolFaceSequence));
}

void TensorPressureDecoderTest::toolFaceKind_data()
{
    QTest::addColumn<double>("inclination"); // < 0: none known
    QTest::addColumn<uint>("parameterId");
    // With IncT 5, a stored inclination below 5 selects parameterId 9; one at or above 5, or none
    // stored at all, selects 8.
    QTest::newRow("no inclination yet") << -1.0 << 8u;
    QTest::newRow("below IncT") << 2.0 << 9u;
    QTest::newRow("above IncT") << 45.0 << 8u;
    QTest::newRow("at IncT") << 5.0 << 8u;
}

void TensorPressureDecoderTest::toolFaceKind()
{
    QFETCH(double, inclination);
    QFETCH(uint, parameterId);
    MudPulseGenerator generator(fastTool(), directSignal()); // IncT 5
    generator.quiet(2.0);
    // The frame has no survey, so the only Inc the decoder knows is the one storeValue puts there
    // before feeding.
    generator.frame(surveyValues, 1, false);
    generator.quiet(5.0);
    Rig rig(fastTool());
    if (inclination >= 0)
        rig.decoder.storeValue("Inc", inclination);
    rig.feed(generator.samples());

    const auto toolFaces = rig.logger->completeValues("aTFA");
    QCOMPARE(toolFaces.size(), size_t(20));
    for (const DecodedValue& value : toolFaces)
        QCOMPARE(value.parameterId, parameterId);
}

void TensorPressureDecoderTest::gammaUsesHighLimit()
{
    MudPulseTool tool = fastTool();
    // Gamma is decoded on a 0..gammaHighLimit scale in 255 steps, so each step here is 100/255.
    tool.gammaHighLimit = 100;
    MudPulseGenerator generator(tool, directSignal());
    generator.quiet(2.0);
    generator.frame({{"aTFA", {0.0}}, {"Gama", {37.0, 99.0}}}, 1, false);
    generator.quiet(5.0);
    Rig rig(tool);
    rig.feed(generator.samples());

    const auto gamma = rig.logger->completeValues("Gama");
    QCOMPARE(gamma.size(), size_t(20));
    QVERIFY(std::fabs(gamma[0].value - 37.0) <= 100.0 / 255.0);
    QVERIFY(std::fabs(gamma[1].value - 99.0) <= 100.0 / 255.0);
    QCOMPARE(gamma[0].parameterId, 259u);
}

void TensorPressureDecoderTest::eccCheckBitsTrailData()
{
    MudPulseTool tool = fastTool();
    // The ECC header check and the E-marked survey items must still give every complete word at
    // quality 100.
    tool.headerCheck = "ECC";
    tool.surveyText = "Inc:10:E Azm:11:E Bat2:e";
    MudPulseGenerator generator(tool, directSignal());
    generator.quiet(2.0);
    generator.frame(surveyValues, 0);
    generator.quiet(5.0);
    Rig rig(tool);
    rig.feed(generator.samples());

    QVERIFY(rig.logger->infos().contains("Decoding Survey sequence #1..."));
    const auto words = rig.logger->completeWords();
    verifyWords(generator, words);
    for (const DecodedValue& value : words)
        QCOMPARE(value.quality, 100u);
}

void TensorPressureDecoderTest::overrideSyncStartsFrame()
{
    MudPulseGenerator generator(fastTool(), directSignal());
    generator.quiet(2.0);
    // forced marks where a sync would start; the generator writes no sync pulses, so the decoder
    // can only start the frame through overrideSync.
    const double forced = generator.position();
    // This leaves a gap of 28 slots (700 samples at 25 per slot), the length the sync pattern
    // would take, before the header word.
    generator.quiet(28 * generator.slot() / 50.0);
    generator.word(generator.tool().surveyHeaderItem(), 1);
    generator.sequence(generator.tool().surveyText, surveyValues);
    generator.quiet(5.0);
    Rig rig(fastTool());
    const std::vector<float> samples = generator.samples();
    // Samples are fed only up to the forced point; the gap is skipped by resuming at the sample
    // overrideSync returns.
    rig.feed(samples, 0, uint64_t(forced));

    const uint64_t firstWord = rig.decoder.overrideSync(uint64_t(forced));
    // The returned sample is the start of the first word, 700 samples after the forced sync.
    QCOMPARE(firstWord, uint64_t(forced) + 700);
    rig.feed(samples, firstWord);
    // The forced sync is logged as one accepted Sync like a detected one.
    QCOMPARE(rig.syncs().size(), size_t(1));
    verifyWords(generator, rig.logger->completeWords());
}

void TensorPressureDecoderTest::configurationRefusals_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("pulseWidth");
    QTest::addColumn<uint>("syncIntervals");
    QTest::addColumn<int>("widthSignals");
    // Each row applies text over the defaults PW1 1.5 and NSyP 3. A new accepted width emits one
    // pulseWidthChanged. An equal width or a refused one emits nothing and keeps 1.5.
    QTest::newRow("new width") << "PW1:2.0" << 2.0 << 3u << 1;
    QTest::newRow("same width") << "PW1:1.5" << 1.5 << 3u << 0;
    QTest::newRow("zero width kept") << "PW1:0" << 1.5 << 3u << 0;
    QTest::newRow("negative width kept") << "PW1:-1.0" << 1.5 << 3u << 0;
    QTest::newRow("huge width kept") << "PW1:2.6e16" << 1.5 << 3u << 0;
    QTest::newRow("tiny width kept") << "PW1:1.0e-300" << 1.5 << 3u << 0;
    // A width of 0.039 gives a 0.975-sample slot, under one sample, so it is refused. A width of
    // 0.04 gives exactly 1.0 and is accepted.
    QTest::newRow("slot under one sample kept") << "PW1:0.039" << 1.5 << 3u << 0;
    QTest::newRow("shortest width") << "PW1:0.04" << 0.04 << 3u << 1;
    QTest::newRow("longest width") << "PW1:60" << 60.0 << 3u << 1;
    QTest::newRow("width past the longest kept") << "PW1:60.001" << 1.5 << 3u << 0;
    // ModN selects the mode whose width applies, so mode 2 takes PW2; mode 7 has no width in the
    // text and falls to 1.0.
    QTest::newRow("other mode") << "ModN:2;PW2:0.8" << 0.8 << 3u << 1;
    QTest::newRow("mode without width") << "ModN:7" << 1.0 << 3u << 1;
    // NSyP is accepted from 0 to 7, and 8 and −1 leave 3 in place. The quoted text "5 pulses"
    // still yields 5.
    QTest::newRow("seven sync intervals") << "NSyP:7" << 1.5 << 7u << 0;
    QTest::newRow("too many sync intervals") << "NSyP:8" << 1.5 << 3u << 0;
    QTest::newRow("no sync intervals: never sync") << "NSyP:0" << 1.5 << 0u << 0;
    QTest::newRow("negative sync intervals") << "NSyP:-1" << 1.5 << 3u << 0;
    QTest::newRow("sync intervals as text") << "NSyP:\"5 pulses\"" << 1.5 << 5u << 0;
}

void TensorPressureDecoderTest::configurationRefusals()
{
    QFETCH(QString, text);
    QFETCH(double, pulseWidth);
    QFETCH(uint, syncIntervals);
    QFETCH(int, widthSignals);
    auto logger = std::make_shared<RecordingLogger>();
    TensorPressureDecoder decoder(logger);
    decoder.setConfiguration(""); // the built-in defaults: PW1 1.5, NSyP 3
    QSignalSpy spy(&decoder, &TensorPressureDecoder::pulseWidthChanged);
    decoder.setConfiguration(text.toStdString());
    QCOMPARE(decoder.pulseWidth(), pulseWidth);
    QCOMPARE(decoder.slotLength(), 25.0 * pulseWidth);
    QCOMPARE(decoder.syncIntervals(), syncIntervals);
    QCOMPARE(spy.size(), widthSignals);
    // The configuration text keeps a PW1 entry even when the new value was refused.
    QVERIFY(decoder.configurationText().find("PW1:") != std::string::npos);
}

void TensorPressureDecoderTest::zeroSyncIntervalsNeverSync()
{
    MudPulseGenerator generator(fastTool(), directSignal());
    generator.quiet(2.0);
    generator.frame(surveyValues, 0);
    generator.quiet(5.0);
    Rig rig(fastTool());
    // The appended NSyP:0 follows the tool text, and 0 sync intervals means no pattern is ever
    // confirmed.
    rig.decoder.setConfiguration(fastTool().configurationText() + ";NSyP:0");
    rig.feed(generator.samples());
    QVERIFY(rig.syncs().empty());
    QVERIFY(!rig.decoder.isDecoding());
    QVERIFY(rig.logger->completeWords().empty());
}

// A pulse width that no tool can use keeps the previous one, so that the
// forced sync still starts the frame where the pattern ends.
void TensorPressureDecoderTest::refusedWidthLeavesOverrideSyncInPlace()
{
    Rig rig(fastTool());
    // Both widths are refused, so the width stays 1.0 and the 25-sample slot puts the first word
    // 700 samples after the forced sync.
    for (const char* width : {"PW1:3.0e16", "PW1:1.0e-300"}) {
        rig.decoder.setConfiguration(fastTool().configurationText() + ";" + width);
        QCOMPARE(rig.decoder.pulseWidth(), 1.0);
        // The logger keeps entries across loop passes, so each pass checks only the words added
        // after this count.
        const size_t before = rig.logger->completeWords().size();
        QCOMPARE(rig.decoder.overrideSync(1000), Q_UINT64_C(1700));
        // Even silent samples from 1700 on must produce the header word SSq dated at 1700.
        rig.feed(std::vector<float>(3000, 0.0f), 1700);
        const std::vector<DecodedValue> words = rig.logger->completeWords();
        QVERIFY(words.size() > before);
        QCOMPARE(words[before].name, std::string("SSq"));
        QCOMPARE(words[before].startSample, Q_UINT64_C(1700));
    }
}

void TensorPressureDecoderTest::unparsableSequenceStops()
{
    MudPulseTool tool = fastTool();
    MudPulseGenerator generator(tool, directSignal());
    generator.quiet(2.0);
    generator.frame(surveyValues, 0);
    generator.quiet(5.0);
    // The generator has already rendered the valid frame, so only the decoder's tool gets the
    // unparsable survey text.
    tool.surveyText = "3{ }";
    Rig rig(tool);
    rig.feed(generator.samples());

    // The parse error surfaces when the survey sequence is reached, and decoding stops with no Inc
    // decoded.
    QCOMPARE(rig.logger->errors(), QStringList{"Failed to parse \"SSq1\" content. Empty loop at \"3{ }\""});
    QVERIFY(!rig.decoder.isDecoding());
    QVERIFY(rig.logger->completeValues("Inc").empty());
}

VELMORA_TEST_GUILESS_MAIN(TensorPressureDecoderTest)
#include "tst_tensorpressuredecoder.moc"
