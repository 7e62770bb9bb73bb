#include "decoder/PressureDecoder.h"

#include "decoder/DecoderFilterChain.h"
#include "tests/support/DecoderTestClocks.h"
#include "tests/support/RecordingLogger.h"
#include "tests/support/TestMain.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonValue>
#include <QtTest>

#include <thread>

namespace {

struct Rig {
    Rig()
    {
        decoder = std::make_unique<PressureDecoder>(logger, nullptr, clock);
    }
    ~Rig() { decoder.reset(); }

    void append(float value, size_t count)
    {
        const std::vector<float> samples(count, value);
        decoder->rawRing().append(samples);
    }
    // Every command carried out, not only taken off the queue, and every sample filtered.
    bool waitUntilIdle()
    {
        return QTest::qWaitFor([this] {
            return !decoder->hasCommandsInHand() && decoder->filteredRing().count() == decoder->rawRing().count();
        }, 20000);
    }
    // One chunk of samples, then the pass that checks the pumps.
    bool chunk(float value, size_t count, int64_t advanceMs)
    {
        const size_t reports = logger->pumpReports().size();
        clock->advanceMs(advanceMs);
        append(value, count);
        return QTest::qWaitFor([&] { return logger->pumpReports().size() > reports; });
    }

    std::shared_ptr<RecordingLogger> logger = std::make_shared<RecordingLogger>();
    std::shared_ptr<ManualDecoderClock> clock = std::make_shared<ManualDecoderClock>();
    std::unique_ptr<PressureDecoder> decoder;
};

QList<uint> commandTypes(const std::deque<DecoderCommand>& commands)
{
    QList<uint> types;
    for (const DecoderCommand& command : commands)
        types << command.type;
    return types;
}

} // namespace

class PressureDecoderTest : public QObject {
    Q_OBJECT
private slots:
    void sampleRingKeepsLastSamples_data();
    void sampleRingKeepsLastSamples();
    void sampleRingMarksBreaks();
    void constructionQueuesThresholds();
    void queueKeepsNewest128();
    void commandInFlightSurvivesFullQueue();
    void reloadSettingsOrder();
    void malformedSettingsGiveDefaults();
    void pulseWidthReachesChainInDecoderThread();
    void pumpRules();
    void noReportsWithoutSamples();
    void lastLevelReportedAfterBurst();
    void signalTimesReplayedSamples();
    void filterSettingsRefilterRing_data();
    void filterSettingsRefilterRing();
    void resyncAndOverridePositions();
    void writerThreadAcrossTheWrap();
    void destroyWhileRunning();
};

void PressureDecoderTest::sampleRingKeepsLastSamples_data()
{
    QTest::addColumn<int>("chunk");
    QTest::addColumn<int>("total");
    QTest::newRow("chunks across the wrap") << 63 << 140000;
    QTest::newRow("one append longer than the ring") << 70001 << 70001;
}

void PressureDecoderTest::sampleRingKeepsLastSamples()
{
    QFETCH(int, chunk);
    QFETCH(int, total);
    auto ring = std::make_unique<SampleRing>();
    std::vector<float> samples(static_cast<size_t>(total));
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = float(i);
    for (size_t pos = 0; pos < samples.size(); pos += size_t(chunk))
        ring->append(std::span<const float>(samples).subspan(pos, std::min(size_t(chunk), samples.size() - pos)));
    QCOMPARE(ring->count(), uint64_t(total));
    for (uint64_t n = uint64_t(total) - SampleRing::size; n < uint64_t(total); ++n)
        QCOMPARE(ring->at(n), float(n));
}

// A break is marked on the first sample after it, found where the decoder
// looks for it (across the ring's wrap too), and gone once its slot is
// written again. The first sample ever is a break, told or not: nothing
// before it goes on into it.
void PressureDecoderTest::sampleRingMarksBreaks()
{
    auto ring = std::make_unique<SampleRing>();
    ring->append(std::vector<float>(10, 1.0f));
    QCOMPARE(ring->nextBreak(0, ring->count()), uint64_t(0));
    QCOMPARE(ring->nextBreak(1, ring->count()), ring->count());
    ring->append(std::vector<float>(SampleRing::size - 15, 2.0f));
    const uint64_t first = ring->count();
    ring->append(std::vector<float>(3, 3.0f), true);
    const uint64_t second = ring->count();
    ring->append(std::vector<float>(70, 4.0f), true); // across the wrap
    QCOMPARE(ring->nextBreak(0, ring->count()), first);
    QCOMPARE(ring->nextBreak(first + 1, ring->count()), second);
    QCOMPARE(ring->nextBreak(second + 1, ring->count()), ring->count());
    QCOMPARE(ring->nextBreak(first + 1, second), second); // `to` is not searched
    QVERIFY(ring->followsBreak(second) && !ring->followsBreak(second - 1) && !ring->followsBreak(second + 1));
    ring->append(std::vector<float>(SampleRing::size - 70, 5.0f));
    QVERIFY(ring->followsBreak(second));
    ring->append(std::vector<float>(1, 6.0f)); // the slot of `second`, a ring later
    QCOMPARE(ring->nextBreak(ring->count() - SampleRing::size, ring->count()), ring->count());
}

void PressureDecoderTest::constructionQueuesThresholds()
{
    Rig rig;
    const auto commands = rig.decoder->pendingCommands();
    QCOMPARE(commandTypes(commands), (QList<uint>{DecoderCommand::PulseThreshold, DecoderCommand::PumpsThreshold}));
    // 30 psi as a current difference, 10 atm as an absolute current.
    QVERIFY(std::fabs(commands[0].argument.toDouble() - 30 * 6.89476 / 2500.0) < 1e-9);
    QVERIFY(std::fabs(commands[1].argument.toDouble() - (10 * 101.325 + 10000.0) / 2500.0) < 1e-9);
    QCOMPARE(rig.decoder->sampleRate(), 50u);
}

void PressureDecoderTest::queueKeepsNewest128()
{
    Rig rig;
    for (uint64_t i = 0; i < 130; ++i)
        rig.decoder->pushDecoderCommand(DecoderCommand::SamplingStarted, i);
    const auto commands = rig.decoder->pendingCommands();
    QCOMPARE(commands.size(), PressureDecoder::maxCommands);
    QCOMPARE(commands.front().position, Q_UINT64_C(2));
    QCOMPARE(commands.back().position, Q_UINT64_C(129));

    rig.decoder->start();
    QVERIFY(rig.waitUntilIdle());
    QVERIFY(rig.logger->infos().isEmpty()); // SamplingStarted changes nothing
    QVERIFY(rig.logger->decodedValues().empty());
}

void PressureDecoderTest::commandInFlightSurvivesFullQueue()
{
    Rig rig;
    std::atomic<bool> entered{false};
    std::atomic<bool> release{false};
    rig.logger->onInfo = [&](const QString&) {
        if (!entered.exchange(true))
            while (!release)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
    };
    rig.decoder->start();
    QVERIFY(rig.waitUntilIdle());
    rig.decoder->pushDecoderCommand(DecoderCommand::Resync);
    QVERIFY(QTest::qWaitFor([&] { return entered.load(); }));
    for (size_t i = 0; i < PressureDecoder::maxCommands; ++i)
        rig.decoder->pushDecoderCommand(DecoderCommand::Resync);
    release = true;
    QVERIFY(rig.waitUntilIdle());
    QVERIFY(QTest::qWaitFor([&] { return rig.logger->infos().size() == 129; }));
    QCOMPARE(rig.logger->infos().count("Resynchronization"), 129);
}

void PressureDecoderTest::reloadSettingsOrder()
{
    Rig rig;
    rig.decoder->reloadSettings();
    QCOMPARE(commandTypes(rig.decoder->pendingCommands()),
             (QList<uint>{DecoderCommand::PulseThreshold, DecoderCommand::PumpsThreshold, DecoderCommand::PulseThreshold,
                          DecoderCommand::PumpsThreshold, DecoderCommand::ToolConfiguration,
                          DecoderCommand::FilterSettings}));
}

void PressureDecoderTest::malformedSettingsGiveDefaults()
{
    auto logger = std::make_shared<RecordingLogger>();
    logger->setValue("tensor", QByteArray("\x01\xFF;;:PW1?{"), AbstractLogger::Raw);
    logger->setValue("filter", QVariant::fromValue(QJsonValue()), AbstractLogger::Json);
    logger->setValue("pressure", QVariant::fromValue(QJsonValue(QJsonArray{1, 2})), AbstractLogger::Json);
    PressureDecoder decoder(logger);

    const std::string configuration = decoder.toolConfiguration();
    QCOMPARE(std::count(configuration.begin(), configuration.end(), ';') >= 82, true);
    QVERIFY(configuration.find("PW1:1.5;") != std::string::npos);
    QCOMPARE(decoder.filterSettings(), DecoderFilterChain().settings());
    QCOMPARE(decoder.filterDelay(), Q_UINT64_C(548));
    QCOMPARE(decoder.pressureLevel(), 4.0);
    const auto commands = decoder.pendingCommands();
    QCOMPARE(commands.size(), size_t(2));
    QVERIFY(std::fabs(commands[1].argument.toDouble() - 4.40530) < 1e-5);
}

void PressureDecoderTest::pulseWidthReachesChainInDecoderThread()
{
    Rig rig;
    // The configuration read by the constructor (PW1 1.5 by default) does not reach the chain.
    QCOMPARE(rig.decoder->filterSettings().value("pw").toDouble(), 1.0);
    rig.decoder->start();
    rig.decoder->setToolConfiguration("PW1:2.0;NSyP:4");
    QCOMPARE(rig.logger->value("tensor", AbstractLogger::Raw).toByteArray(), QByteArray("PW1:2.0;NSyP:4"));
    QVERIFY(rig.waitUntilIdle());
    QVERIFY(QTest::qWaitFor([&] { return rig.decoder->filterSettings().value("pw").toDouble() == 2.0; }));
    QCOMPARE(rig.decoder->filterSettings().value("match_width").toDouble(), 4.0);
    QVERIFY(rig.decoder->toolConfiguration().find("NSyP:4;") != std::string::npos);
}

void PressureDecoderTest::pumpRules()
{
    Rig rig;
    rig.decoder->start();
    QVERIFY(rig.waitUntilIdle());
    struct Step {
        float level;
        bool on;
        int seconds;
    };
    // 600 samples settle the slow level; each chunk is one 800 ms pump test.
    const Step steps[] = {
        {10.0f, true, 0},  // the first test accepts a disagreement at once
        {4.0f, true, 0},   // 0.8 s after the change: too early
        {10.0f, true, 1},  // agrees again
        {4.0f, true, 2},   // 0.8 s of disagreement
        {4.0f, true, 3},   // 1.6 s
        {4.0f, false, 0},  // 2.4 s: accepted, seconds restart
        {4.0f, false, 0},
    };
    for (const Step& step : steps) {
        QVERIFY(rig.chunk(step.level, 600, 800));
        const auto report = rig.logger->pumpReports().back();
        QCOMPARE(report.on, step.on);
        QCOMPARE(report.seconds, step.seconds);
        QCOMPARE(rig.decoder->pumpsOn(), step.on);
    }
    QCOMPARE(rig.logger->infos(), (QStringList{"Pumps Up", "Pumps Down"}));
    QCOMPARE(rig.logger->pumpReports().size(), std::size(steps));
    QCOMPARE(rig.logger->pressures().size(), std::size(steps));
    QVERIFY(rig.logger->pressures().front() > 9.0);
    // Each pump change stops decoding and says so with "Sync" 0.
    const auto syncs = rig.logger->valuesNamed("Sync");
    QCOMPARE(syncs.size(), size_t(2));
    QCOMPARE(syncs[0].value, 0.0);
    QCOMPARE(syncs[0].startSample, UINT64_MAX);
}

void PressureDecoderTest::noReportsWithoutSamples()
{
    Rig rig;
    rig.decoder->start();
    QVERIFY(rig.chunk(4.0f, 10, 0)); // the first check reports at once
    QCOMPARE(rig.logger->pressures().size(), size_t(1));
    rig.clock->advanceMs(5000);
    QTest::qWait(200);
    QCOMPARE(rig.logger->pressures().size(), size_t(1));
    rig.append(4.0f, 9);
    QTest::qWait(200);
    QCOMPARE(rig.logger->pressures().size(), size_t(1));
    rig.append(4.0f, 1);
    QVERIFY(QTest::qWaitFor([&] { return rig.logger->pressures().size() == 2; }));
    // Within 200 ms of the last report only the samples are taken in.
    rig.append(4.0f, 50);
    QVERIFY(rig.waitUntilIdle());
    QTest::qWait(100);
    QCOMPARE(rig.logger->pressures().size(), size_t(2));
}

// A burst that ends within 200 ms of the last report is reported once the
// 200 ms are over, though no sample follows it.
void PressureDecoderTest::lastLevelReportedAfterBurst()
{
    Rig rig;
    rig.decoder->start();
    QVERIFY(rig.chunk(4.0f, 10, 0));
    rig.append(10.0f, 600);
    QVERIFY(rig.waitUntilIdle());
    QTest::qWait(100);
    QCOMPARE(rig.logger->pressures().size(), size_t(1));
    rig.clock->advanceMs(200);
    QVERIFY(QTest::qWaitFor([&] { return rig.logger->pressures().size() == 2; }));
    QVERIFY(rig.logger->pressures().back() > 9.5);
    QTest::qWait(100);
    QCOMPARE(rig.logger->pressures().size(), size_t(2));
}

// A replay arrives faster than real time: with the clock standing still, the
// signal's own 200 ms, 800 ms and 2 s rule the reports and the pumps.
void PressureDecoderTest::signalTimesReplayedSamples()
{
    Rig rig;
    rig.decoder->setTimedBySignal(true);
    rig.decoder->start();
    std::vector<float> samples(200, 4.0f);
    samples.resize(800, 10.0f);
    samples.resize(1800, 4.0f);
    rig.decoder->rawRing().append(samples);
    QVERIFY(rig.waitUntilIdle());
    QVERIFY(QTest::qWaitFor([&] { return rig.logger->pressures().size() == 180; }));
    QCOMPARE(rig.logger->pumpReports().size(), size_t(45));
    QCOMPARE(rig.logger->infos(), (QStringList{"Pumps Up", "Pumps Down"}));
    // On the clock again, the time goes on from the signal's, from the pass that takes
    // the first samples after it. A sample more is filtered only in a pass after that
    // one: the clock moved once it is filtered moves the decoder's time on.
    rig.decoder->setTimedBySignal(false);
    rig.append(4.0f, 10);
    QVERIFY(rig.waitUntilIdle());
    rig.append(4.0f, 1);
    QVERIFY(rig.waitUntilIdle());
    QCOMPARE(rig.logger->pressures().size(), size_t(180));
    rig.clock->advanceMs(200);
    QVERIFY(QTest::qWaitFor([&] { return rig.logger->pressures().size() == 181; }));
    QCOMPARE(rig.logger->pumpReports().size(), size_t(46)); // 800 ms after the last test at sample 1770
}

void PressureDecoderTest::filterSettingsRefilterRing_data()
{
    QTest::addColumn<int>("written");
    QTest::newRow("more than the ring") << 70000;
    QTest::newRow("less than the ring") << 1000;
}

void PressureDecoderTest::filterSettingsRefilterRing()
{
    QFETCH(int, written);
    Rig rig;
    rig.decoder->start();
    std::vector<float> samples(static_cast<size_t>(written));
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = float(i % 977) * 0.01f + 4.0f;
    rig.decoder->rawRing().append(samples);
    QVERIFY(rig.waitUntilIdle());
    QVERIFY(rig.decoder->filteredRing().at(uint64_t(written) - 1) != samples.back());

    const QJsonObject passThrough{{"dc_enable", false}, {"lp_enable", false}, {"match_enable", false}};
    rig.decoder->setFilterSettings(passThrough);
    QCOMPARE(rig.logger->value("filter", AbstractLogger::Json).toJsonObject(), passThrough);
    const uint64_t first = uint64_t(written) - std::min<uint64_t>(uint64_t(written), SampleRing::size);
    const SampleRing& filtered = rig.decoder->filteredRing();
    QVERIFY(QTest::qWaitFor([&] {
        for (uint64_t n = first; n < uint64_t(written); ++n)
            if (filtered.at(n) != samples[n])
                return false;
        return true;
    }));
    QCOMPARE(filtered.count(), uint64_t(written));
    QCOMPARE(rig.decoder->filterDelay(), Q_UINT64_C(0));
}

void PressureDecoderTest::resyncAndOverridePositions()
{
    Rig rig;
    rig.decoder->start();
    rig.append(4.0f, 1000);
    QVERIFY(rig.waitUntilIdle());

    rig.decoder->pushDecoderCommand(DecoderCommand::Resync, 5000);
    QVERIFY(rig.waitUntilIdle());
    QCOMPARE(rig.decoder->decodeCursor(), Q_UINT64_C(1000));
    QCOMPARE(rig.logger->infos(), QStringList{"Resynchronization"});

    rig.decoder->pushDecoderCommand(DecoderCommand::OverrideSync, 1000, 2); // not filtered yet
    QVERIFY(rig.waitUntilIdle());
    QCOMPARE(rig.logger->infos().size(), 1);

    rig.decoder->pushDecoderCommand(DecoderCommand::OverrideSync, 200, 2);
    QVERIFY(rig.waitUntilIdle());
    QCOMPARE(rig.logger->infos().mid(1, 2), (QStringList{"Override sync position for Seq #2", "Synchronized..."}));
    const auto syncs = rig.logger->valuesNamed("Sync");
    QCOMPARE(syncs.back().value, 1.0);
    QCOMPARE(syncs.back().startSample, Q_UINT64_C(200));
}

// A writer in its own thread, as the receiver link is, runs the ring round
// several times while the decoder filters behind it.
void PressureDecoderTest::writerThreadAcrossTheWrap()
{
    Rig rig;
    const QJsonObject passThrough{{"dc_enable", false}, {"lp_enable", false}, {"match_enable", false}};
    rig.decoder->setFilterSettings(passThrough);
    rig.decoder->start();
    constexpr uint64_t total = 4 * SampleRing::size + 1000;
    std::thread writer([&] {
        std::vector<float> chunk(63);
        for (uint64_t n = 0; n < total; n += chunk.size()) {
            // Never a ring ahead of the filter, as the link at 50 samples a second never is.
            while (n + chunk.size() - rig.decoder->filteredRing().count() > SampleRing::size - 1000)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            const size_t size = size_t(std::min<uint64_t>(chunk.size(), total - n));
            for (size_t i = 0; i < size; ++i)
                chunk[i] = float((n + i) % 1000);
            rig.decoder->rawRing().append(std::span<const float>(chunk.data(), size));
        }
    });
    writer.join();
    QVERIFY(rig.waitUntilIdle());
    const SampleRing& filtered = rig.decoder->filteredRing();
    QCOMPARE(filtered.count(), total);
    for (uint64_t n = total - SampleRing::size; n < total; ++n)
        QCOMPARE(filtered.at(n), float(n % 1000));
}

void PressureDecoderTest::destroyWhileRunning()
{
    Rig rig;
    rig.decoder->start();
    rig.append(10.0f, 30000);
    QElapsedTimer timer;
    timer.start();
    rig.decoder.reset();
    QVERIFY2(timer.elapsed() < 1000, qPrintable(QString::number(timer.elapsed())));
}

VELMORA_TEST_GUILESS_MAIN(PressureDecoderTest)
#include "tst_pressuredecoder.moc"
