// The live road of the standpipe signal: the receiver box samples it, the link
// thread brings it into the session's decoder, which decodes it as it does the
// same signal written into its ring directly.
#include "session/SessionManager.h"

#include "base/Settings.h"
#include "comm/Biu03Connection.h"
#include "decoder/PressureDecoder.h"
#include "tests/support/DecoderTestClocks.h"
#include "tests/support/RecordingLogger.h"
#include "tests/support/FakeReceiverBox.h"
#include "tests/support/MudPulseGenerator.h"
#include "tests/support/TestMain.h"
#include "tests/support/ToolWellSettings.h"

#include <QtTest>

#include <functional>

using namespace testsupport;

namespace {

constexpr uint8_t kInterfaceBlock = 0x4E;
constexpr uint32_t kCalibratedSoftware = 0x02030A;
constexpr float kScale = 1.5e-6f;
constexpr float kOffset = 0.125f;
constexpr double kSampleRate = 50.0;
constexpr double kLeadIn = 60.0;   // seconds of pumping before the first frame
constexpr size_t kChunk = 63;      // samples of a full answer

const MudPulseValues sentValues{
    {"Inc", {45.0}},  {"Azm", {180.0}}, {"DipA", {62.5}},
    {"Grav", {1.0}},  {"MagF", {0.55}}, {"Bat2", {1.0}},
    {"BatV", {27.0}}, {"aTFA", {10.0, 95.0, 200.0, 300.0, 355.0}}, {"Gama", {50.0, 120.0, 33.0}},
};

// Some twenty minutes of pumping: a quiet lead-in, then a survey and a round
// of tool faces. It fits the decoder's ring, which then holds all of it.
MudPulseGenerator liveSignal()
{
    MudPulseGenerator generator;
    generator.rampUp(1.0);
    generator.quiet(kLeadIn);
    generator.frame(sentValues, 1, true);
    generator.quiet(30.0);
    return generator;
}

bool caughtUp(const PressureDecoder& decoder, const SampleRing& raw, uint64_t count)
{
    return QTest::qWaitFor([&] { return raw.count() == count && decoder.filteredRing().count() == count; }, 120000);
}

// Live samples come at 50 per second, so the decoder sees the pumps come on
// within a chunk: until it does, each chunk waits for the decoder. From then
// on the pace does not change what it decodes.
// moreSamples sends the next chunk and returns how many have been sent in all.
bool untilPumpsOn(const PressureDecoder& decoder, const SampleRing& raw, const std::function<uint64_t()>& moreSamples)
{
    const auto leadIn = uint64_t(kLeadIn * kSampleRate);
    while (!decoder.pumpsOn()) {
        const uint64_t sent = moreSamples();
        if (sent > leadIn || !caughtUp(decoder, raw, sent))
            return false;
    }
    return true;
}

// The signal written straight into a running decoder's ring, in chunks of a sample answer.
std::vector<DecodedValue> decodedDirectly(const MudPulseTool& tool, const std::vector<float>& samples)
{
    auto logger = toolWellLogger(tool);
    auto clock = std::make_shared<SignalDecoderClock>();
    PressureDecoder decoder(logger, nullptr, clock);
    clock->follow(&decoder.filteredRing());
    decoder.start();
    SampleRing& ring = decoder.rawRing();
    size_t at = 0;
    const auto appendChunk = [&] {
        const size_t size = std::min<size_t>(kChunk, samples.size() - at);
        ring.append(std::span<const float>(samples.data() + at, size));
        at += size;
        return uint64_t(at);
    };
    if (!untilPumpsOn(decoder, ring, appendChunk))
        return {};
    while (at < samples.size())
        appendChunk();
    if (!caughtUp(decoder, ring, samples.size()))
        return {};
    return logger->completeWords();
}

QString describe(const DecodedValue& value)
{
    return QString("%1=%2@%3").arg(QString::fromStdString(value.name)).arg(value.value).arg(value.startSample);
}

QStringList describe(const std::vector<DecodedValue>& values)
{
    QStringList texts;
    for (const DecodedValue& value : values)
        texts << describe(value);
    return texts;
}

} // namespace

class LivePressureEndToEndTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { setSettingValue("qbus_network", R"({"mode":0})"); }
    void boxSignalDecodesAsFedDirectly();
};

void LivePressureEndToEndTest::boxSignalDecodesAsFedDirectly()
{
    const MudPulseGenerator generator = liveSignal();
    const std::vector<uint32_t> codes = codesForCurrents(generator.samples(), kScale, kOffset);
    std::vector<float> currents;
    for (const uint32_t code : codes)
        currents.push_back(float(code) * kScale + kOffset);
    QVERIFY(currents.size() >= size_t(10 * 60 * kSampleRate));
    QVERIFY(currents.size() <= SampleRing::size);

    const std::vector<DecodedValue> expected = decodedDirectly(generator.tool(), currents);
    QCOMPARE(expected.size(), generator.words().size());

    FakeReceiverBox box;
    box.addUnit(kInterfaceBlock, 0x010000, kCalibratedSoftware);
    box.setCalibrationPayload(FakeReceiverBox::calibrationPayload(kScale, kOffset));
    box.setSignal(codes);

    auto logger = toolWellLogger(generator.tool());
    auto clock = std::make_shared<SignalDecoderClock>();
    SessionManager session(logger, nullptr, clock);
    PressureDecoder& decoder = *session.pressureDecoder();
    clock->follow(&decoder.filteredRing());
    decoder.start();

    Biu03Connection& link = *session.biuConnection();
    link.start(box.portPath());
    link.devices()[kInterfaceBlock] = {0x010000, kCalibratedSoftware};
    box.setFreeRunning(false);
    QVERIFY(link.toggleMode(Biu03Connection::SamplingMode));
    QVERIFY(QTest::qWaitFor([&] { return box.framesTo(kInterfaceBlock, 0x19).size() > 0; }));
    const SampleRing& ring = decoder.rawRing();
    uint64_t produced = 0;
    QVERIFY(untilPumpsOn(decoder, ring, [&] {
        box.produce(kChunk);
        return produced += kChunk;
    }));
    box.setFreeRunning(true);   // the rest as fast as the link takes it
    QVERIFY(caughtUp(decoder, ring, currents.size()));
    QTest::qWait(200);   // the box has nothing more: no sample may come twice

    QCOMPARE(ring.count(), uint64_t(currents.size()));
    QCOMPARE(box.samplesServed(), uint64_t(currents.size()));
    for (size_t i = 0; i < currents.size(); ++i)
        QCOMPARE(ring.at(i), currents[i]);
    QCOMPARE(describe(logger->completeWords()), describe(expected));
}

VELMORA_TEST_GUILESS_MAIN(LivePressureEndToEndTest)
#include "tst_live_pressure_e2e.moc"
