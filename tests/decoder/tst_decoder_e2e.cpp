// The whole road: a synthetic standpipe signal written into a running decoder
// thread's raw ring, the decoded values read from its logger.
#include "decoder/PressureDecoder.h"
#include "decoder/DecoderFilterSettings.h"

#include "tests/support/DecoderTestClocks.h"
#include "tests/support/RecordingLogger.h"
#include "tests/support/MudPulseGenerator.h"
#include "tests/support/TestMain.h"
#include "tests/support/ToolWellSettings.h"

#include <QElapsedTimer>
#include <QtTest>

#include <algorithm>
#include <cmath>

using namespace testsupport;

namespace {

const MudPulseValues sentValues{
    {"Inc", {45.0}},  {"Azm", {180.0}}, {"DipA", {62.5}},
    {"Grav", {1.0}},  {"MagF", {0.55}}, {"Bat2", {1.0}},
    {"BatV", {27.0}}, {"aTFA", {10.0, 95.0, 200.0, 300.0, 355.0}}, {"Gama", {50.0, 120.0, 33.0}},
};

struct Recording;

struct RunningDecoder {
    explicit RunningDecoder(const MudPulseTool& tool)
    {
        storeToolSettings(*logger, tool);
        decoder = std::make_unique<PressureDecoder>(logger, nullptr, clock);
        clock->follow(&decoder->filteredRing());
        decoder->start();
    }

    // Chunks of 1 to 63 samples, as the receiver's sample answers bring them.
    // In lockstep each chunk waits for the decoder's pass, as live samples do,
    // so that the pump rules see the level change; otherwise the feeder only
    // stays within a ring of the decoder.
    // afterBreak: the samples from `from` on do not go on from those before.
    bool feed(const std::vector<float>& samples, size_t from, size_t to, bool lockstep, bool afterBreak = false)
    {
        size_t chunk = 1;
        for (size_t pos = from; pos < to;) {
            const size_t size = std::min(chunk, to - pos);
            if (decoder->rawRing().count() + size - decoder->filteredRing().count() > 60000) {
                QThread::usleep(200);
                continue;
            }
            decoder->rawRing().append(std::span<const float>(samples.data() + pos, size), afterBreak && pos == from);
            pos += size;
            chunk = (chunk + 17) % 63 + 1;
            if (lockstep && !caughtUp())
                return false;
        }
        return caughtUp();
    }
    // Live pace while the pumps change, fast replay of the frame in between.
    bool feedRecording(const std::vector<float>& samples, const Recording& recording);
    bool caughtUp()
    {
        return QTest::qWaitFor([&] { return decoder->filteredRing().count() == decoder->rawRing().count(); }, 20000);
    }

    std::shared_ptr<RecordingLogger> logger = std::make_shared<RecordingLogger>();
    std::shared_ptr<SignalDecoderClock> clock = std::make_shared<SignalDecoderClock>();
    std::unique_ptr<PressureDecoder> decoder;
};

struct Recording {
    MudPulseGenerator generator;
    size_t frameStart;
    size_t frameEnd;
};

Recording recording(const MudPulseSignal& signal, int toolFaceRounds, bool withSurvey = true)
{
    MudPulseGenerator generator(MudPulseTool{}, signal);
    generator.pumpsOff(10.0);
    generator.rampUp(8.0);
    generator.quiet(20.0);
    const auto frameStart = size_t(generator.position());
    generator.frame(sentValues, toolFaceRounds, withSurvey);
    generator.quiet(5.0);
    const auto frameEnd = size_t(generator.position());
    generator.rampDown(8.0);
    generator.pumpsOff(10.0);
    return {generator, frameStart, frameEnd};
}

bool RunningDecoder::feedRecording(const std::vector<float>& samples, const Recording& recording)
{
    return feed(samples, 0, recording.frameStart, true) && feed(samples, recording.frameStart, recording.frameEnd, false)
        && feed(samples, recording.frameEnd, samples.size(), true);
}

// The words after the sync, as sent and as decoded, value by value; the last
// `fullQualityWords` must be at 100. Quality starts lower even without noise:
// the sync is timed by the middle of the first pulse's threshold crossings,
// the words by the filtered peak, and the DC removal makes each pulse
// lopsided. With 1.5 s pulses of 0.4 mA and the 0.083 mA threshold the middle
// lies 4.5 samples (0.12 slot) before the peak, so the first words read every
// digit 0.12 slot off: quality 88. The timing correction (0.015 per symbol,
// kept from word to word) swings past by as much again (quality 89 to 94
// around words 10 to 33) and settles after about 45 words. Without the DC
// removal the two timings agree within 0.013 slot and every word is at 100.
void compareWords(const MudPulseGenerator& generator, const RecordingLogger& logger, size_t fullQualityWords)
{
    const auto decoded = logger.completeWords();
    const auto& sent = generator.words();
    compareDecodedWords(sent, decoded);
    if (QTest::currentTestFailed())
        return;
    for (size_t i = 0; i < sent.size(); ++i) {
        const auto requested = sentValues.find(sent[i].name);
        if (requested != sentValues.end() && requested->second.size() == 1)
            QVERIFY(std::fabs(sent[i].value - requested->second.front()) <= sent[i].resolution);
        if (i + fullQualityWords >= sent.size())
            QCOMPARE(decoded[i].quality, 100u);
        else
            QVERIFY(decoded[i].quality >= 75);
    }
}

} // namespace

class DecoderEndToEndTest : public QObject {
    Q_OBJECT
private slots:
    void cleanSignalDecodes();
    void noisySignalDecodes();
    void resyncReplaysPattern();
    void lostSamplesStartTheSyncSearchAnew();
    void noWrongWordAcrossABreak_data();
    void noWrongWordAcrossABreak();
    void noWrongWordWhenSamplingStartsAmidTheSignal_data();
    void noWrongWordWhenSamplingStartsAmidTheSignal();
    void inclinationFromSurveyChoosesToolFace_data();
    void inclinationFromSurveyChoosesToolFace();
    void noWrongWordWhateverTheFirstSample_data();
    void noWrongWordWhateverTheFirstSample();
};

void DecoderEndToEndTest::cleanSignalDecodes()
{
    const Recording signal = recording(MudPulseSignal{}, 3);
    const MudPulseGenerator& generator = signal.generator;
    RunningDecoder running(generator.tool());
    QVERIFY(running.feedRecording(generator.samples(), signal));
    QVERIFY(QTest::qWaitFor([&] { return running.logger->infos().contains("Pumps Down"); }));
    const RecordingLogger& logger = *running.logger;

    const QStringList infos = logger.infos();
    QCOMPARE(infos.front(), QString("Pumps Up"));
    QVERIFY2(infos.contains("Decoding Survey sequence #1...") && infos.contains("Decoding T/L sequence #1..."),
             qPrintable(infos.join('|')));
    QCOMPARE(infos.back(), QString("Pumps Down"));
    QVERIFY(logger.errors().isEmpty());

    std::vector<DecodedValue> syncs;
    for (const DecodedValue& value : logger.valuesNamed("Sync"))
        if (value.value == 1.0)
            syncs.push_back(value);
    QCOMPARE(syncs.size(), size_t(1));
    QCOMPARE(syncs[0].layout, Q_UINT64_C(0x466665));
    QCOMPARE(syncs[0].slot, 37.5);
    // The filtered pattern lies one filter delay behind the raw one.
    const double delay = double(running.decoder->filterDelay());
    QVERIFY2(std::fabs(double(syncs[0].startSample) - generator.syncCentres()[0] - delay) < 40,
             qPrintable(QString("%1 vs %2").arg(syncs[0].startSample).arg(generator.syncCentres()[0] + delay)));

    compareWords(generator, logger, 40); // the last T/L round
    const auto toolFaces = logger.completeValues("aTFA");
    QCOMPARE(toolFaces.size(), size_t(60));
    QCOMPARE(toolFaces[0].parameterId, 8u); // Inc 45 is above IncT
    QVERIFY(!running.decoder->pumpsOn());
}

void DecoderEndToEndTest::noisySignalDecodes()
{
    // Pulses of 0.4 mA in Gaussian noise of 0.1 mA (amplitude ratio 4, 12 dB),
    // on a baseline that drifts by 0.5 mA.
    MudPulseSignal signal;
    signal.noiseSigma = 0.1;
    signal.seed = 20261212;
    signal.driftAmplitude = 0.5;
    const Recording noisy = recording(signal, 2);
    const MudPulseGenerator& generator = noisy.generator;
    RunningDecoder running(generator.tool());
    QVERIFY(running.feedRecording(generator.samples(), noisy));
    QVERIFY(QTest::qWaitFor([&] { return running.logger->infos().contains("Pumps Down"); }));
    compareWords(generator, *running.logger, 0);
}

void DecoderEndToEndTest::resyncReplaysPattern()
{
    const Recording signal = recording(MudPulseSignal{}, 1);
    const MudPulseGenerator& generator = signal.generator;
    RunningDecoder running(generator.tool());
    const std::vector<float> samples = generator.samples();
    const size_t surveyEnd = size_t(generator.words()[8].start + 200 * generator.slot());
    QVERIFY(running.feed(samples, 0, signal.frameStart, true));
    QVERIFY(running.feed(samples, signal.frameStart, surveyEnd, false));
    const auto firstSync = running.logger->valuesNamed("Sync");
    QVERIFY(!firstSync.empty());
    const uint64_t syncStart = firstSync.back().startSample;

    running.decoder->pushDecoderCommand(DecoderCommand::Resync, syncStart - 100);
    QVERIFY(QTest::qWaitFor([&] { return !running.decoder->hasCommandsInHand(); }));
    running.decoder->rawRing().append(std::span<const float>(samples.data() + surveyEnd, 10));
    QVERIFY(QTest::qWaitFor([&] { return running.logger->completeValues("Inc").size() == 2; }));
    std::vector<uint64_t> starts;
    for (const DecodedValue& value : running.logger->valuesNamed("Sync"))
        if (value.value == 1.0)
            starts.push_back(value.startSample);
    QCOMPARE(starts, (std::vector<uint64_t>{syncStart, syncStart}));
    QVERIFY(running.logger->infos().contains("Resynchronization"));
}

// The receiver's line drops in the middle of a T/L word and its samples go on
// 137 samples (2.7 s) later: the word cut there and the rest of its frame are
// not decoded, and the next frame's sync starts decoding again, word for word.
void DecoderEndToEndTest::lostSamplesStartTheSyncSearchAnew()
{
    MudPulseGenerator generator;
    generator.pumpsOff(10.0);
    generator.rampUp(8.0);
    generator.quiet(20.0);
    const auto frameStart = size_t(generator.position());
    generator.frame(sentValues, 1, false);
    const size_t secondFrame = generator.words().size();
    generator.frame(sentValues, 1, false);
    generator.quiet(5.0);
    const auto frameEnd = size_t(generator.position());
    generator.rampDown(8.0);
    generator.pumpsOff(10.0);
    const std::vector<float> samples = generator.samples();

    // Headers "SSq" and "TSq", then the T/L words: the 12th is cut in its middle.
    const size_t cutWord = 2 + 11;
    const MudPulseSentWord& cut = generator.words()[cutWord];
    const auto lostFrom = size_t(cut.start + 16 * generator.slot());
    const size_t lostTo = lostFrom + 137;
    QVERIFY(lostTo < size_t(generator.words()[cutWord + 1].start));

    RunningDecoder running(generator.tool());
    QVERIFY(running.feed(samples, 0, frameStart, true));
    QVERIFY(running.feed(samples, frameStart, lostFrom, false));
    QVERIFY(running.feed(samples, lostTo, frameEnd, false, true));
    QVERIFY(running.feed(samples, frameEnd, samples.size(), true));
    QVERIFY(QTest::qWaitFor([&] { return running.logger->infos().contains("Pumps Down"); }));
    const RecordingLogger& logger = *running.logger;

    std::vector<MudPulseSentWord> expected(generator.words().begin(), generator.words().begin() + cutWord);
    expected.insert(expected.end(), generator.words().begin() + secondFrame, generator.words().end());
    compareDecodedWords(expected, logger.completeWords());
    QCOMPARE(logger.errors(), QStringList{"Pressure signal lost and found again: waiting for the next sync"});
    QCOMPARE(logger.infos().count("Synchronized..."), 2);
    // The break reports the sync lost between the two accepted ones.
    QStringList syncs;
    for (const DecodedValue& value : logger.valuesNamed("Sync"))
        syncs << QString::number(value.value);
    QCOMPARE(syncs.join(' '), QStringLiteral("0 1 0 1 0"));   // pumps up, sync, break, sync, pumps down
}

namespace {

// Survey frames of a tool that looks for the next sync after each: `count`
// of them, 2 s apart, with values of their own.
struct ResyncingFrames {
    MudPulseGenerator generator;
    std::vector<size_t> frameStarts; // the sample each frame's sync begins at
};

ResyncingFrames resyncingFrames(int count = 2)
{
    MudPulseTool tool;
    tool.resync = true;
    tool.surveyText = "Inc:11:P Azm:11:P";
    ResyncingFrames frames{MudPulseGenerator(tool), {}};
    MudPulseGenerator& generator = frames.generator;
    generator.pumpsOff(2.0);
    generator.rampUp(2.0);
    generator.quiet(10.0);
    for (int frame = 0; frame < count; ++frame) {
        generator.quiet(2.0);
        frames.frameStarts.push_back(size_t(generator.position()));
        generator.sync();
        generator.word(tool.surveyHeaderItem(), tool.surveySequence);
        generator.sequence(tool.surveyText, {{"Inc", {45.0 + 10 * frame}}, {"Azm", {180.0 + 30 * frame}}});
    }
    generator.quiet(15.0); // the last word is read a filter delay later
    return frames;
}

// Of the complete words a decoder gave, those with a quality above 0 (the
// session stores them as valid) that are not the word sent at their place;
// and the sent words from `mustHaveFrom` on that did not come. The samples
// from `cut` on came `gap` samples early, and the decoder reads `delay`
// samples behind the raw signal.
struct WordCheck {
    QStringList wrong;
    QStringList missing;
};

WordCheck checkWords(const std::vector<MudPulseSentWord>& sent, const std::vector<DecodedValue>& decoded, size_t cut,
                     size_t gap, double delay, double slot, size_t mustHaveFrom)
{
    const auto decodedAt = [&](const MudPulseSentWord& word) {
        return (word.start >= double(cut) ? word.start - double(gap) : word.start) + delay;
    };
    WordCheck check;
    std::vector<bool> came(sent.size(), false);
    for (const DecodedValue& value : decoded) {
        if (value.quality == 0)
            continue;
        const auto at = std::find_if(sent.begin(), sent.end(), [&](const MudPulseSentWord& word) {
            return std::fabs(decodedAt(word) - double(value.startSample)) < 3 * slot;
        });
        if (at == sent.end() || at->name != value.name || std::fabs(at->value - value.value) >= 1e-6) {
            check.wrong << QString("%1 %2 at %3").arg(value.name.c_str()).arg(value.value).arg(value.startSample);
            continue;
        }
        came[size_t(at - sent.begin())] = true;
    }
    for (size_t i = mustHaveFrom; i < sent.size(); ++i)
        if (!came[i])
            check.missing << QString("%1 %2").arg(sent[i].name.c_str()).arg(sent[i].value);
    return check;
}

} // namespace

void DecoderEndToEndTest::noWrongWordAcrossABreak_data()
{
    QTest::addColumn<int>("gap");
    for (const int gap : {15, 22, 137, 1000})
        QTest::newRow(qPrintable(QString("%1 samples lost").arg(gap))) << gap;
}

// The receiver's line breaks off and comes back `gap` samples later, at every
// slot from before the second frame's sync to past its confirmation, and at
// every sixteenth slot through the first frame. No word the decoder gives with
// a quality above 0 is other than the word sent at its place: no pulse from
// before a break joins one after it into a sync. A frame wholly after the
// break is decoded word for word.
void DecoderEndToEndTest::noWrongWordAcrossABreak()
{
    QFETCH(int, gap);
    const ResyncingFrames frames = resyncingFrames();
    const MudPulseGenerator& generator = frames.generator;
    const std::vector<float> samples = generator.samples();
    const double slot = generator.slot();
    const std::vector<MudPulseSentWord>& sent = generator.words();
    const size_t secondFrame = sent.size() / 2;

    std::vector<size_t> cuts;
    for (double at = double(frames.frameStarts[0]); at < double(frames.frameStarts[1]); at += 16 * slot)
        cuts.push_back(size_t(at));
    const double secondSync = generator.syncCentres()[1];
    for (int k = -3; k <= 31; ++k)
        cuts.push_back(size_t(secondSync + k * slot));

    QStringList faults;
    int faultyCuts = 0;
    for (const size_t cut : cuts) {
        auto logger = toolWellLogger(generator.tool());
        PressureDecoder decoder(logger);
        // Timed by its own samples: fed at once, as a replay is.
        decoder.setTimedBySignal(true);
        decoder.start();
        decoder.rawRing().append(std::span<const float>(samples).first(cut));
        decoder.rawRing().append(std::span<const float>(samples).subspan(cut + size_t(gap)), true);
        QVERIFY(QTest::qWaitFor([&] { return decoder.filteredRing().count() == decoder.rawRing().count(); }, 60000));
        const bool secondFrameWhole = cut + size_t(gap) < frames.frameStarts[1];
        const WordCheck check = checkWords(sent, logger->completeWords(), cut, size_t(gap), double(decoder.filterDelay()),
                                           slot, secondFrameWhole ? secondFrame : sent.size());
        if (!check.wrong.isEmpty())
            faults << QString("cut at %1: stored as valid %2").arg(cut).arg(check.wrong.join(", "));
        if (!check.missing.isEmpty())
            faults << QString("cut at %1: not decoded %2").arg(cut).arg(check.missing.join(", "));
        faultyCuts += !check.wrong.isEmpty() || !check.missing.isEmpty();
    }
    QVERIFY2(faults.isEmpty(), qPrintable(QString("%1 of %2 cuts:\n").arg(faultyCuts).arg(cuts.size()) + faults.join('\n')));
}

void DecoderEndToEndTest::noWrongWordWhenSamplingStartsAmidTheSignal_data()
{
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("step");
    QTest::newRow("from 1,100 samples before a sync to 300 after") << 1100 << 23;
    QTest::newRow("265 to 255 samples before") << 265 << 1;
    QTest::newRow("100 to 85 samples before") << 100 << 1;
}

// The program starts sampling while the pumps already run and the tool
// sends: its first sample, `before` down to `before` - 10 or - 15 samples (or
// every `step` samples down to 300 after) from the second frame's sync, is
// the start of a signal the filters and the sync search know nothing before.
// No word comes as valid other than the word sent at its place, and the last
// frame, wholly after the start, is decoded word for word.
void DecoderEndToEndTest::noWrongWordWhenSamplingStartsAmidTheSignal()
{
    QFETCH(int, before);
    QFETCH(int, step);
    const ResyncingFrames frames = resyncingFrames(3);
    const MudPulseGenerator& generator = frames.generator;
    const std::vector<float> samples = generator.samples();
    const std::vector<MudPulseSentWord>& sent = generator.words();
    const auto sync = int64_t(frames.frameStarts[1]);
    const int64_t last = step == 1 ? sync - before + (before > 200 ? 10 : 15) : sync + 300;

    QStringList faults;
    int faultyStarts = 0;
    int starts = 0;
    for (int64_t start = sync - before; start <= last; start += step, ++starts) {
        auto logger = toolWellLogger(generator.tool());
        PressureDecoder decoder(logger);
        decoder.setTimedBySignal(true);
        decoder.start();
        decoder.rawRing().append(std::span<const float>(samples).subspan(size_t(start)));
        QVERIFY(QTest::qWaitFor([&] { return decoder.filteredRing().count() == decoder.rawRing().count(); }, 60000));
        const WordCheck check = checkWords(sent, logger->completeWords(), 0, size_t(start),
                                           double(decoder.filterDelay()), generator.slot(), sent.size() / 3 * 2);
        if (!check.wrong.isEmpty())
            faults << QString("start at %1: stored as valid %2").arg(start - sync).arg(check.wrong.join(", "));
        if (!check.missing.isEmpty())
            faults << QString("start at %1: not decoded %2").arg(start - sync).arg(check.missing.join(", "));
        if (!logger->errors().isEmpty())
            faults << QString("start at %1: told %2").arg(start - sync).arg(logger->errors().join(", "));
        faultyStarts += !check.wrong.isEmpty() || !check.missing.isEmpty() || !logger->errors().isEmpty();
    }
    QVERIFY2(faults.isEmpty(), qPrintable(QString("%1 of %2 starts:\n").arg(faultyStarts).arg(starts) + faults.join('\n')));
}

void DecoderEndToEndTest::inclinationFromSurveyChoosesToolFace_data()
{
    QTest::addColumn<bool>("otherProject");
    QTest::addColumn<uint>("toolFaceId");
    // Inc 2 is below IncT 5: magnetic tool faces.
    QTest::newRow("same project") << false << 9u;
    // Another well knows no inclination yet: gravity tool faces, as before any survey.
    QTest::newRow("another project opened") << true << 8u;
}

void DecoderEndToEndTest::inclinationFromSurveyChoosesToolFace()
{
    QFETCH(bool, otherProject);
    QFETCH(uint, toolFaceId);
    const Recording signal = recording(MudPulseSignal{}, 1, false);
    RunningDecoder running(signal.generator.tool());
    running.decoder->updateInclination(2.0);
    if (otherProject)
        running.decoder->reloadSettings();
    QVERIFY(running.feedRecording(signal.generator.samples(), signal));
    QVERIFY(running.logger->infos().contains("No Survey sequence"));
    const auto toolFaces = running.logger->completeValues("aTFA");
    QCOMPARE(toolFaces.size(), size_t(20));
    for (const DecodedValue& value : toolFaces)
        QCOMPARE(value.parameterId, toolFaceId);
}

void DecoderEndToEndTest::noWrongWordWhateverTheFirstSample_data()
{
    QTest::addColumn<int>("filters"); // DC removal 1, low pass 2, matched filter 4; 8 the experimental chain
    QTest::addColumn<bool>("decodes");
    QTest::newRow("DC removal, low pass and matched filter") << 7 << true;
    QTest::newRow("DC removal and low pass") << 3 << true;
    QTest::newRow("DC removal and matched filter") << 5 << true;
    QTest::newRow("DC removal alone") << 1 << false;
    QTest::newRow("low pass and matched filter") << 6 << false;
    QTest::newRow("low pass alone") << 2 << false;
    QTest::newRow("matched filter alone") << 4 << false;
    QTest::newRow("no filter") << 0 << false;
    QTest::newRow("experimental") << 8 << false;
}

// The optimised build begins at every sample; the sanitised one, whose filters
// run some fifty times slower, at every 11th, so that its run stays short.
#ifdef NDEBUG
constexpr size_t kStartStep = 1;
#else
constexpr size_t kStartStep = 11;
#endif

// The program's first sample comes at every sample from one sync to the sync
// two frames later, and every 7th over the 1,500 samples before: the pumps are
// up 130 samples later, amid whatever pulse is sent then. With each filter
// setting the operator can choose, no word comes with a quality above 0 other
// than the word sent at its place; where the filters let the decoder read the
// signal at all, the last frame comes word for word. Worked off without the
// thread, so that a start costs what filtering and decoding it cost.
void DecoderEndToEndTest::noWrongWordWhateverTheFirstSample()
{
    QFETCH(int, filters);
    QFETCH(bool, decodes);
    MudPulseTool tool;
    tool.pulseWidth = 0.5;
    tool.resync = true;
    tool.surveyText = "Inc:11:P Azm:11:P";
    MudPulseGenerator generator(tool);
    generator.pumpsOff(2.0);
    generator.rampUp(2.0);
    generator.quiet(30.0);
    for (int frame = 0; frame < 4; ++frame) {
        generator.quiet(1.0);
        generator.sync();
        generator.word(tool.surveyHeaderItem(), tool.surveySequence);
        generator.sequence(tool.surveyText, {{"Inc", {45.99 + frame}}, {"Azm", {169.98 + 30 * frame}}});
    }
    generator.quiet(15.0); // the last word is read a filter delay later
    const std::vector<float> samples = generator.samples();
    const std::vector<MudPulseSentWord>& sent = generator.words();
    const std::vector<double>& syncs = generator.syncCentres();

    DecoderFilterSettings settings;
    settings.setPulseWidth(tool.pulseWidth);
    settings.dcEnable = (filters & 1) != 0;
    settings.lpEnable = (filters & 2) != 0;
    settings.matchEnable = (filters & 4) != 0;
    settings.experimental = filters == 8;

    std::vector<size_t> starts;
    for (auto start = size_t(syncs[0] - 1500); start < size_t(syncs[0]); start += 7 * kStartStep)
        starts.push_back(start);
    for (auto start = size_t(syncs[0]); start < size_t(syncs[2]); start += kStartStep)
        starts.push_back(start);

    QStringList faults;
    int faultyStarts = 0;
    for (const size_t start : starts) {
        auto logger = toolWellLogger(tool);
        logger->setValue("filter", settings.toJson(), AbstractLogger::Json);
        PressureDecoder decoder(logger);
        decoder.rawRing().append(std::span<const float>(samples).subspan(start));
        decoder.workOffSignal();
        const WordCheck check = checkWords(sent, logger->completeWords(), 0, start, double(decoder.filterDelay()),
                                           generator.slot(), decodes ? sent.size() / 4 * 3 : sent.size());
        if (!check.wrong.isEmpty())
            faults << QString("start at %1: stored as valid %2").arg(double(start) - syncs[0]).arg(check.wrong.join(", "));
        if (!check.missing.isEmpty())
            faults << QString("start at %1: not decoded %2").arg(double(start) - syncs[0]).arg(check.missing.join(", "));
        faultyStarts += !check.wrong.isEmpty() || !check.missing.isEmpty();
    }
    QVERIFY2(faults.isEmpty(), qPrintable(QString("%1 of %2 starts:\n").arg(faultyStarts).arg(starts.size())
                                          + faults.mid(0, 20).join('\n')));
}

VELMORA_TEST_GUILESS_MAIN(DecoderEndToEndTest)
#include "tst_decoder_e2e.moc"
