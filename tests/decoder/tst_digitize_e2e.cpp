// A well situation recorded and decoded again: a synthetic signal runs
// through a decoder's raw ring while the tool bar records it; the file is
// then replayed through the tool bar into a fresh session whose well holds
// another tool configuration, the operator takes the file's, and the decoder
// reports the values that were sent.
#include "decoder/gui/DigitizeToolBar.h"

#include "base/Settings.h"
#include "decoder/PressureDecoder.h"
#include "decoder/RawPressureFile.h"
#include "decoder/RawRingGate.h"
#include "session/SessionManager.h"
#include "tests/support/DecoderTestClocks.h"
#include "tests/support/ModalAnswerer.h"
#include "tests/support/MudPulseGenerator.h"
#include "tests/support/RecordingLogger.h"
#include "tests/support/TestMain.h"
#include "tests/support/ToolWellSettings.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <cmath>

using namespace testsupport;

namespace {

constexpr size_t kChunk = 63;   // samples of a full sample answer

const MudPulseValues sentValues{
    {"Inc", {45.0}},  {"Azm", {180.0}}, {"DipA", {62.5}},
    {"Grav", {1.0}},  {"MagF", {0.55}}, {"Bat2", {1.0}},
    {"BatV", {27.0}}, {"aTFA", {10.0, 95.0, 200.0, 300.0, 355.0}}, {"Gama", {50.0, 120.0, 33.0}},
};

MudPulseGenerator wellSituation()
{
    MudPulseGenerator generator;
    generator.pumpsOff(10.0);
    generator.rampUp(8.0);
    generator.quiet(20.0);
    generator.frame(sentValues, 1, true);
    generator.quiet(5.0);
    generator.rampDown(8.0);
    generator.pumpsOff(10.0);
    return generator;
}

QTimer* holdTicks(DigitizeToolBar& bar)
{
    auto* timer = bar.findChild<QTimer*>("tickTimer");
    timer->blockSignals(true);
    return timer;
}

bool caughtUp(PressureDecoder& decoder)
{
    return QTest::qWaitFor([&] { return decoder.filteredRing().count() == decoder.rawRing().count(); }, 20000);
}

// Two short pumping periods, each with a frame sent 12 s after the pumps
// started, and between them a pause of the pumps of 18 s.
MudPulseGenerator quickSurveys()
{
    MudPulseTool tool;
    tool.surveyText = "Inc:11:P";
    tool.toolFaceText = "aTFA:6:P";
    MudPulseGenerator generator(tool);
    generator.pumpsOff(10.0);
    for (int period = 0; period < 2; ++period) {
        generator.rampUp(2.0);
        generator.quiet(10.0);
        generator.frame({{"Inc", {45.0 + period}}, {"aTFA", {10.0 + 100 * period}}}, 1, true);
        generator.quiet(2.0);
        generator.rampDown(2.0);
        generator.pumpsOff(16.0);
    }
    return generator;
}

QStringList pumpNotices(const RecordingLogger& logger)
{
    return logger.infos().filter(QRegularExpression("^Pumps "));
}

// The decoder of a session until it has taken every sample and seen the pumps stop twice.
bool decodedToTheEnd(const RecordingLogger& logger, PressureDecoder& decoder)
{
    return caughtUp(decoder) && QTest::qWaitFor([&] { return pumpNotices(logger).count("Pumps Down") == 2; }, 20000);
}

// A fresh session replaying a recording, on the computer's clock as in the field.
struct Replay {
    explicit Replay(const MudPulseTool& tool)
        : logger(toolWellLogger(tool))
        , session(logger)
        , decoder(*session.pressureDecoder())
        , player(session.digitizeLinks())
    {
        decoder.start();
        holdTicks(player);
    }

    std::shared_ptr<RecordingLogger> logger;
    SessionManager session;
    PressureDecoder& decoder;
    DigitizeToolBar player;
};

// A replay opened in the player, played to its end at the decoder's pace.
void playToTheEnd(DigitizeToolBar& player, PressureDecoder& decoder)
{
    while (player.mode() == DigitizeToolBar::Replaying) {
        player.onTimer();
        if (decoder.rawRing().count() - decoder.filteredRing().count() > SampleRing::size / 2)
            QVERIFY(caughtUp(decoder));
    }
}

void compareWordForWord(const std::vector<DecodedValue>& replayed, const std::vector<DecodedValue>& lived)
{
    QCOMPARE(replayed.size(), lived.size());
    for (size_t i = 0; i < lived.size(); ++i) {
        QCOMPARE(replayed[i].name, lived[i].name);
        QCOMPARE(replayed[i].value, lived[i].value);
        QCOMPARE(replayed[i].quality, lived[i].quality);
        QCOMPARE(replayed[i].startSample, lived[i].startSample);
    }
}

// Two frames of tool faces and gamma; the receiver's line drops in the middle
// of the first frame's 12th T/L word and its samples go on 137 samples later.
struct LineBreakSituation {
    MudPulseGenerator generator;
    size_t frameStart; // the pumps run from here on
    size_t frameEnd;
    size_t lostFrom;
    size_t lostTo;
    size_t cutWord;
    size_t secondFrame; // the first word of the second frame
};

LineBreakSituation lineBreakSituation()
{
    MudPulseTool tool;
    tool.toolFaceText = "10{aTFA:6:P;Gama:8:P}";
    LineBreakSituation situation{MudPulseGenerator(tool), 0, 0, 0, 0, 2 + 11, 0};
    MudPulseGenerator& generator = situation.generator;
    generator.pumpsOff(10.0);
    generator.rampUp(8.0);
    generator.quiet(20.0);
    situation.frameStart = size_t(generator.position());
    const MudPulseValues values{{"aTFA", {10.0, 95.0, 200.0, 300.0, 355.0}},
                                {"Gama", {10.0, 20.0, 30.0, 40.0, 50.0, 60.0, 70.0, 80.0, 90.0, 100.0}}};
    generator.frame(values, 1, false);
    situation.secondFrame = generator.words().size();
    generator.frame(values, 1, false);
    generator.quiet(5.0);
    situation.frameEnd = size_t(generator.position());
    generator.rampDown(8.0);
    generator.pumpsOff(10.0);
    situation.lostFrom = size_t(generator.words()[situation.cutWord].start + 16 * generator.slot());
    situation.lostTo = situation.lostFrom + 137;
    return situation;
}

} // namespace

class DigitizeEndToEndTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { setSettingValue("qbus_network", R"({"mode":0})"); }
    void recordedSituationDecodesAgain();
    void replayDecodesAsTheLiveFeed();
    void replayOfABreakDecodesAsTheLiveRun();
};

void DigitizeEndToEndTest::recordedSituationDecodesAgain()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("situation.vrraw");
    const MudPulseGenerator generator = wellSituation();
    const std::vector<float> samples = generator.samples();
    ModalAnswerer answers;

    std::string recordedConfiguration;
    {
        SessionManager live(toolWellLogger(generator.tool()));
        PressureDecoder& decoder = *live.pressureDecoder();
        decoder.start();
        DigitizeToolBar recorder(live.digitizeLinks());
        holdTicks(recorder);
        answers.chooseNextFile(path);
        recorder.record();
        QCOMPARE(recorder.mode(), DigitizeToolBar::Recording);
        for (size_t at = 0, chunk = 0; at < samples.size(); at += kChunk, ++chunk) {
            decoder.rawRing().append(std::span<const float>(samples).subspan(at, std::min(kChunk, samples.size() - at)));
            if (chunk % 5 == 4)
                recorder.onTimer();
        }
        recorder.onTimer();
        recorder.stop();
        recordedConfiguration = decoder.toolConfiguration();
    }

    MudPulseTool other;
    other.pulseWidth = 1.0;
    other.syncIntervals = 4;
    auto logger = toolWellLogger(other);
    auto clock = std::make_shared<SignalDecoderClock>();
    SessionManager session(logger, nullptr, clock);
    PressureDecoder& decoder = *session.pressureDecoder();
    clock->follow(&decoder.filteredRing());
    decoder.start();
    DigitizeToolBar player(session.digitizeLinks());
    holdTicks(player);

    answers.clickNext(QMessageBox::Yes);
    QVERIFY(player.openReplayFile(path));
    QCOMPARE(answers.pending(), 0);
    QCOMPARE(logger->value("tensor", AbstractLogger::Raw).toByteArray(), QByteArray::fromStdString(recordedConfiguration));

    player.onTimer();   // announces the file
    // Samples come 80 to a tick; until the pumps are seen on, each tick waits
    // for the decoder, as live samples would.
    while (!decoder.pumpsOn()) {
        QVERIFY(player.mode() == DigitizeToolBar::Replaying);
        QVERIFY(decoder.rawRing().count() < uint64_t(40 * 50));
        player.onTimer();
        QVERIFY(caughtUp(decoder));
    }
    // From then on the pace does not matter, as long as the replay stays
    // within a ring of the decoder.
    while (player.mode() == DigitizeToolBar::Replaying) {
        player.onTimer();
        if (decoder.rawRing().count() - decoder.filteredRing().count() > SampleRing::size / 2)
            QVERIFY(caughtUp(decoder));
    }
    // The configuration line ends the header: every recorded sample is replayed.
    QCOMPARE(decoder.rawRing().count(), uint64_t(samples.size()));
    QVERIFY(caughtUp(decoder));
    QVERIFY(QTest::qWaitFor([&] { return logger->infos().contains("Pumps Down"); }, 20000));

    compareDecodedWords(generator.words(), logger->completeWords());
}

// The replay comes 16 times as fast as the signal and faster: its pump rules
// must still see every pumps-on and the pause, as a live feed in real time does.
void DigitizeEndToEndTest::replayDecodesAsTheLiveFeed()
{
    const MudPulseGenerator generator = quickSurveys();
    const std::vector<float> samples = generator.samples();

    auto liveLogger = toolWellLogger(generator.tool());
    std::string configuration;
    {
        auto clock = std::make_shared<SignalDecoderClock>();
        SessionManager live(liveLogger, nullptr, clock);
        PressureDecoder& decoder = *live.pressureDecoder();
        clock->follow(&decoder.filteredRing());
        decoder.start();
        configuration = decoder.toolConfiguration();
        // Each sample answer waits for the decoder, as samples in real time do.
        for (size_t at = 0; at < samples.size(); at += kChunk) {
            live.rawRingGate()->appendLive(std::span<const float>(samples).subspan(at, std::min(kChunk, samples.size() - at)));
            QVERIFY(caughtUp(decoder));
        }
        QVERIFY(decodedToTheEnd(*liveLogger, decoder));
    }
    compareDecodedWords(generator.words(), liveLogger->completeWords());
    QCOMPARE(pumpNotices(*liveLogger), (QStringList{"Pumps Up", "Pumps Down", "Pumps Up", "Pumps Down"}));

    QTemporaryDir dir;
    const QString path = dir.filePath("quick.vrraw");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Text));
    file.write(rawPressureHeaderText({"Velmora", "4.59", std::nullopt, 50, 0, configuration}).c_str());
    file.write(rawPressureSampleText(samples).c_str());
    file.close();

    Replay replay(generator.tool());
    QVERIFY(replay.player.openReplayFile(path));
    playToTheEnd(replay.player, replay.decoder);
    if (QTest::currentTestFailed())
        return;
    const auto& replayLogger = replay.logger;
    PressureDecoder& decoder = replay.decoder;
    QCOMPARE(decoder.rawRing().count(), uint64_t(samples.size()));
    QVERIFY(decodedToTheEnd(*replayLogger, decoder));
    QCOMPARE(pumpNotices(*replayLogger), pumpNotices(*liveLogger));

    compareWordForWord(replayLogger->completeWords(), liveLogger->completeWords());
}

// A recording made while the receiver's line broke off keeps the break: its
// replay into a fresh session decodes word for word as the live run did,
// which stored no word of the frame cut there and every word from the next
// sync on, and the replay tells of the break as the live run did.
void DigitizeEndToEndTest::replayOfABreakDecodesAsTheLiveRun()
{
    const LineBreakSituation situation = lineBreakSituation();
    const MudPulseGenerator& generator = situation.generator;
    const std::vector<float> samples = generator.samples();
    QVERIFY(situation.lostTo < size_t(generator.words()[situation.cutWord + 1].start));
    QTemporaryDir dir;
    const QString path = dir.filePath("break.vrraw");
    ModalAnswerer answers;

    auto liveLogger = toolWellLogger(generator.tool());
    {
        auto clock = std::make_shared<SignalDecoderClock>();
        SessionManager live(liveLogger, nullptr, clock);
        PressureDecoder& decoder = *live.pressureDecoder();
        clock->follow(&decoder.filteredRing());
        decoder.start();
        DigitizeToolBar recorder(live.digitizeLinks());
        holdTicks(recorder);
        answers.chooseNextFile(path);
        recorder.record();
        QCOMPARE(recorder.mode(), DigitizeToolBar::Recording);
        recorder.onTimer(); // announces the file
        // Sample answers as the link writes them; while the pumps change each
        // waits for the decoder, as samples in real time do.
        const auto feed = [&](size_t from, size_t to, bool lockstep, bool afterBreak) {
            for (size_t at = from; at < to; at += kChunk) {
                live.rawRingGate()->appendLive(std::span<const float>(samples).subspan(at, std::min(kChunk, to - at)),
                                               afterBreak && at == from);
                if (lockstep && !caughtUp(decoder))
                    return false;
                recorder.onTimer();
            }
            return true;
        };
        QVERIFY(feed(0, situation.frameStart, true, false));
        QVERIFY(feed(situation.frameStart, situation.lostFrom, false, false));
        QVERIFY(feed(situation.lostTo, situation.frameEnd, false, true));
        QVERIFY(feed(situation.frameEnd, samples.size(), true, false));
        QVERIFY(caughtUp(decoder));
        QVERIFY(QTest::qWaitFor([&] { return liveLogger->infos().contains("Pumps Down"); }, 20000));
        recorder.onTimer();
        recorder.stop();
    }
    std::vector<MudPulseSentWord> stored(generator.words().begin(), generator.words().begin() + qsizetype(situation.cutWord));
    stored.insert(stored.end(), generator.words().begin() + qsizetype(situation.secondFrame), generator.words().end());
    compareDecodedWords(stored, liveLogger->completeWords());
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(liveLogger->errors(), QStringList{"Pressure signal lost and found again: waiting for the next sync"});

    Replay replay(generator.tool());
    QVERIFY(replay.player.openReplayFile(path));
    playToTheEnd(replay.player, replay.decoder);
    if (QTest::currentTestFailed())
        return;
    const auto& replayLogger = replay.logger;
    PressureDecoder& decoder = replay.decoder;
    QCOMPARE(decoder.rawRing().count(), uint64_t(samples.size() - (situation.lostTo - situation.lostFrom)));
    QVERIFY(caughtUp(decoder));
    QVERIFY(QTest::qWaitFor([&] { return replayLogger->infos().contains("Pumps Down"); }, 20000));

    compareWordForWord(replayLogger->completeWords(), liveLogger->completeWords());
    QCOMPARE(replayLogger->errors(), liveLogger->errors());
}

VELMORA_TEST_MAIN(DigitizeEndToEndTest)
#include "tst_digitize_e2e.moc"
