/*
 * Drives a PsbSampler through its set-up and sampling states without hardware. Rig records every
 * command the sampler writes, as upper-case spaced hex, and every batch it hands to the sample
 * sink. A ManualLinkClock moves time only when a test advances it. Tests feed answer frames built
 * here through onFrame, then check state(), timeoutMs(), scale(), offset(), readPosition() and the
 * recorded commands. The expected order is an identity request, a calibration request on some
 * firmware, an acquisition set-up (plus a pulse-test set-up), a buffer-position query, then
 * repeated sample reads at a position that wraps at 4096.
 */
#include "comm/BiuFrame.h"
#include "comm/PsbSampler.h"
#include "tests/support/ManualLinkClock.h"
#include "tests/support/TestMain.h"

#include <QtTest>

#include <bit>
#include <cmath>
#include <limits>

using testsupport::ManualLinkClock;

namespace {

// A frame from the interface block as the link's parser hands it over.
std::string answer(uint8_t command, const QByteArray& payload)
{
    // The frame is two fixed header bytes, the command, a single payload-length byte, the payload,
    // then biuChecksum over everything before it. The single length byte limits a payload to 255
    // bytes.
    std::string frame{char(0xC6), char(0x4E), char(command), char(payload.size())};
    frame += payload.toStdString();
    frame += char(biuChecksum(frame));
    return frame;
}

// The software version is written as three big-endian bytes between fixed filler. Tests read
// 0x020309 as 2.3.9. The whole payload is 12 bytes, so left(9) cuts it short.
QByteArray identityPayload(uint32_t software)
{
    QByteArray payload = QByteArray::fromHex("000000" "010000");
    payload += char(software >> 16);
    payload += char((software >> 8) & 0xFF);
    payload += char(software & 0xFF);
    return payload + QByteArray::fromHex("123456");
}

QByteArray floatBytes(float value)
{
    // The float's IEEE bits are emitted low byte first.
    const auto bits = std::bit_cast<uint32_t>(value);
    QByteArray bytes;
    for (int i = 0; i < 4; ++i)
        bytes += char((bits >> (8 * i)) & 0xFF);
    return bytes;
}

QByteArray positionsPayload(uint16_t a, uint16_t b)
{
    // Two fixed bytes, then positions a and b, each as 16 bits low byte first, for 6 bytes in all.
    // left(5) cuts into b.
    return QByteArray::fromHex("0004") + char(a & 0xFF) + char(a >> 8) + char(b & 0xFF) + char(b >> 8);
}

// A sample answer at a position with the codes given.
QByteArray samplesPayload(uint32_t position, const std::vector<uint32_t>& codes)
{
    // A zero byte and the position as two big-endian bytes make a 3-byte head. Each sample then
    // adds three code bytes, low byte first, and a status byte. A count of n samples gives 3 + 4n
    // bytes, so 63 samples make 255.
    QByteArray payload;
    payload += '\0';
    payload += char(position >> 8);
    payload += char(position & 0xFF);
    for (const uint32_t code : codes) {
        payload += char(code & 0xFF);
        payload += char((code >> 8) & 0xFF);
        payload += char((code >> 16) & 0xFF);
        payload += char(0x5A);   // status, not used
    }
    return payload;
}

// The writer lambda records each command and reports success. The sink appends the samples and
// notes whether each batch follows a break. clock, written, sunk, sinkCalls and breaks are
// declared before sampler, so they are constructed first and are usable by the time the sampler's
// constructor and callbacks run.
struct Rig {
    Rig()
        : sampler([this](const void* data, size_t size) {
                      written << QByteArray(static_cast<const char*>(data), qsizetype(size)).toHex(' ').toUpper();
                      return true;
                  },
                  clock)
    {
        sampler.setSampleSink([this](std::span<const float> samples, bool afterBreak) {
            sunk.insert(sunk.end(), samples.begin(), samples.end());
            ++sinkCalls;
            breaks.push_back(afterBreak);
        });
        sampler.reset();
    }

    // Start sampling and answer the set-up up to the point where it reads samples at position 0.
    void setUpForSamples()
    {
        // Firmware 2.3.9 skips calibration, and positions 0 and 100 leave plenty to read. Clearing
        // written afterwards leaves only the commands that each test triggers itself.
        sampler.start(false);
        QVERIFY(sampler.onFrame(answer(0x00, identityPayload(0x020309))));
        QVERIFY(sampler.onFrame(answer(0x1F, QByteArray::fromHex("0001"))));
        QVERIFY(sampler.onFrame(answer(0x1F, positionsPayload(0, 100))));
        QCOMPARE(sampler.state(), uint32_t(PsbSampler::WaitSamples));
        written.clear();
    }

    std::shared_ptr<ManualLinkClock> clock = std::make_shared<ManualLinkClock>();
    QStringList written;
    std::vector<float> sunk;
    int sinkCalls = 0;
    std::vector<bool> breaks; // per sink call: the samples follow a break
    PsbSampler sampler;
};

// These are the exact commands expected in Rig::written, compared byte for byte.
const QString kIdentityRequest = "4E 46 00 00 08";
const QString kCalibrationRequest = "4E 46 A0 02 03 00 A9";
const QString kAcquisitionSetUp = "4E 46 1F 02 01 32 26";
const QString kPulseTestSetUp = "4E 46 1F 01 08 1E";
const QString kPositionQuery = "4E 46 1F 01 04 12";

// The expected sample-read command is fixed bytes, then the position's high and low bytes, then a
// last byte made by XORing the two position bytes with a fixed constant.
QString sampleRead(uint32_t position)
{
    const auto hi = char(position >> 8);
    const auto lo = char(position & 0xFF);
    return (QByteArray::fromHex("4E461902") + hi + lo + char(hi ^ lo ^ 0x13)).toHex(' ').toUpper();
}

} // namespace

class PsbSamplerTest : public QObject {
    Q_OBJECT
private slots:
    void setUpByFirmware_data();
    void setUpByFirmware();
    void calibrationAnswers_data();
    void calibrationAnswers();
    void bufferPositions_data();
    void bufferPositions();
    void sampleAnswers_data();
    void sampleAnswers();
    void readPositionWrapsAt4096();
    void fullScaleCode();
    void unfittingFramesAreNotTaken();
    void timeoutsRepeatTheCommand();
    void goIdleStopsWaiting();
    void eachAcquisitionFollowsABreak();
};

// 2.3.9 and 2.3.10 sit on either side of the firmware boundary for calibration. The newer one asks
// for calibration and takes the answered offset 0.25, while the older keeps offset 0. In
// pulse-test mode no calibration request is sent even on 3.0.0, and a pulse-test set-up follows
// the acquisition set-up. The offset becomes 1.8 there.
void PsbSamplerTest::setUpByFirmware_data()
{
    QTest::addColumn<bool>("pulseTest");
    QTest::addColumn<uint>("software");
    QTest::addColumn<QStringList>("commands");
    QTest::addColumn<float>("offset");

    QTest::newRow("2.3.9 skips calibration")
        << false << 0x020309u << QStringList{kIdentityRequest, kAcquisitionSetUp, kPositionQuery} << 0.0f;
    QTest::newRow("2.3.10 applies calibration")
        << false << 0x02030Au
        << QStringList{kIdentityRequest, kCalibrationRequest, kAcquisitionSetUp, kPositionQuery} << 0.25f;
    QTest::newRow("pulse test never calibrates")
        << true << 0x030000u << QStringList{kIdentityRequest, kAcquisitionSetUp, kPulseTestSetUp, kPositionQuery}
        << 1.8f;
}

void PsbSamplerTest::setUpByFirmware()
{
    QFETCH(bool, pulseTest);
    QFETCH(uint, software);
    QFETCH(QStringList, commands);
    QFETCH(float, offset);

    Rig rig;
    rig.sampler.start(pulseTest);
    // The wait is 100 ms for the identity answer and 30 ms once the set-up stage begins.
    QCOMPARE(rig.sampler.timeoutMs(), int64_t(100));
    QVERIFY(rig.sampler.onFrame(answer(0x00, identityPayload(software))));
    if (rig.sampler.state() == PsbSampler::WaitCalibration)
        QVERIFY(rig.sampler.onFrame(answer(0xA0, QByteArray::fromHex("000300") + floatBytes(2.5e-6f) + floatBytes(0.25f))));
    QCOMPARE(rig.sampler.timeoutMs(), int64_t(30));
    QVERIFY(rig.sampler.onFrame(answer(0x1F, QByteArray::fromHex("0001"))));
    if (pulseTest)
        QVERIFY(rig.sampler.onFrame(answer(0x1F, QByteArray::fromHex("0008"))));

    QCOMPARE(rig.written, commands);
    QCOMPARE(rig.sampler.state(), uint32_t(PsbSampler::WaitBufferPosition));
    QCOMPARE(rig.sampler.offset(), offset);
    // Only the calibrated row (offset 0.25) takes the answered scale. The others must keep
    // defaultScale, whose exact bit pattern is pinned on the next line.
    QCOMPARE(rig.sampler.scale(), offset == 0.25f ? 2.5e-6f : PsbSampler::defaultScale);
    QCOMPARE(std::bit_cast<uint32_t>(PsbSampler::defaultScale), 0x35A275CAu);
}

// A calibration answer that parses but holds NaN, an infinity, or a scale of zero or below is
// still taken and moves the state on. Both scale and offset then fall back together to
// defaultScale and 0, not just the bad one. A payload too short for the offset, or one for another
// parameter, is refused and leaves the sampler waiting for calibration.
void PsbSamplerTest::calibrationAnswers_data()
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<bool>("taken");
    QTest::addColumn<float>("scale");
    QTest::addColumn<float>("offset");

    const QByteArray head = QByteArray::fromHex("000300");
    const float d = PsbSampler::defaultScale;
    QTest::newRow("full answer") << head + floatBytes(3e-6f) + floatBytes(-0.5f) << true << 3e-6f << -0.5f;
    QTest::newRow("scale not a number") << head + floatBytes(nan) + floatBytes(0.5f) << true << d << 0.0f;
    QTest::newRow("offset infinite") << head + floatBytes(3e-6f) + floatBytes(inf) << true << d << 0.0f;
    QTest::newRow("scale zero") << head + floatBytes(0.0f) + floatBytes(0.5f) << true << d << 0.0f;
    QTest::newRow("scale negative") << head + floatBytes(-3e-6f) + floatBytes(0.5f) << true << d << 0.0f;
    // 8 to 10 bytes would leave the offset beyond the frame.
    QTest::newRow("offset cut short") << head + floatBytes(3e-6f) + QByteArray::fromHex("0000") << false << d << 0.0f;
    QTest::newRow("other parameter") << QByteArray::fromHex("000400") + floatBytes(3e-6f) + floatBytes(0.5f) << false << d << 0.0f;
}

void PsbSamplerTest::calibrationAnswers()
{
    QFETCH(QByteArray, payload);
    QFETCH(bool, taken);
    QFETCH(float, scale);
    QFETCH(float, offset);

    Rig rig;
    rig.sampler.start(false);
    // Firmware 2.4.0 is above the calibration boundary, so the sampler waits for a calibration
    // answer.
    QVERIFY(rig.sampler.onFrame(answer(0x00, identityPayload(0x020400))));
    QCOMPARE(rig.sampler.state(), uint32_t(PsbSampler::WaitCalibration));
    QCOMPARE(rig.sampler.onFrame(answer(0xA0, payload)), taken);
    QCOMPARE(rig.sampler.state(), uint32_t(taken ? PsbSampler::WaitAcquisitionSetUp : PsbSampler::WaitCalibration));
    QCOMPARE(rig.sampler.scale(), scale);
    QCOMPARE(rig.sampler.offset(), offset);
}

// Positions wrap at 4096, so 4090 to 2 spans 8 samples and 4090 to 3 spans 9. With 8 or fewer
// pending, the sampler rests Idle with an 80 ms wait. With 9 it asks for samples at once at
// position 0, the read position, not at a.
void PsbSamplerTest::bufferPositions_data()
{
    QTest::addColumn<int>("a");
    QTest::addColumn<int>("b");
    QTest::addColumn<bool>("reads");
    QTest::newRow("8 across the wrap") << 4090 << 2 << false;
    QTest::newRow("9 across the wrap") << 4090 << 3 << true;
    QTest::newRow("none") << 17 << 17 << false;
}

void PsbSamplerTest::bufferPositions()
{
    QFETCH(int, a);
    QFETCH(int, b);
    QFETCH(bool, reads);

    Rig rig;
    rig.sampler.start(false);
    QVERIFY(rig.sampler.onFrame(answer(0x00, identityPayload(0x020309))));
    QVERIFY(rig.sampler.onFrame(answer(0x1F, QByteArray::fromHex("0001"))));
    rig.written.clear();
    QVERIFY(rig.sampler.onFrame(answer(0x1F, positionsPayload(uint16_t(a), uint16_t(b)))));
    QCOMPARE(rig.sampler.state(), uint32_t(reads ? PsbSampler::WaitSamples : PsbSampler::Idle));
    QCOMPARE(rig.sampler.timeoutMs(), int64_t(reads ? 100 : 80));
    QCOMPARE(rig.written, reads ? QStringList{sampleRead(0)} : QStringList{});
}

// The same threshold applies to sample answers. A batch of 9 or more (63 is the most one frame
// holds) asks for the next position at once, while 8 or fewer rests with the 80 ms wait. An answer
// for a position other than the read position is dropped: nothing reaches the sink, the position
// does not move, and the 100 ms wait stays.
void PsbSamplerTest::sampleAnswers_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("readPosition");
    QTest::addColumn<QStringList>("written");
    QTest::addColumn<int>("timeout");

    QTest::newRow("63 samples read again at once") << 0 << 63 << 63 << QStringList{sampleRead(63)} << 100;
    QTest::newRow("9 samples read again at once") << 0 << 9 << 9 << QStringList{sampleRead(9)} << 100;
    QTest::newRow("8 samples rest") << 0 << 8 << 8 << QStringList{} << 80;
    QTest::newRow("no samples rest") << 0 << 0 << 0 << QStringList{} << 80;
    QTest::newRow("other position dropped") << 5 << 20 << 0 << QStringList{} << 100;
}

void PsbSamplerTest::sampleAnswers()
{
    QFETCH(int, position);
    QFETCH(int, count);
    QFETCH(int, readPosition);
    QFETCH(QStringList, written);
    QFETCH(int, timeout);

    Rig rig;
    rig.setUpForSamples();
    std::vector<uint32_t> codes;
    for (int i = 0; i < count; ++i)
        codes.push_back(uint32_t(i * 100'003 % 0x1000000));
    const QByteArray payload = samplesPayload(uint32_t(position), codes);
    QVERIFY(rig.sampler.onFrame(answer(0x19, payload)));

    QCOMPARE(rig.sampler.readPosition(), uint32_t(readPosition));
    QCOMPARE(rig.written, written);
    QCOMPARE(rig.sampler.timeoutMs(), int64_t(timeout));
    const bool accepted = position == 0;
    QCOMPARE(rig.sunk.size(), accepted ? codes.size() : size_t(0));
    for (size_t i = 0; i < rig.sunk.size(); ++i)
        QCOMPARE(rig.sunk[i], float(codes[i]) * PsbSampler::defaultScale + 0.0f);
    QCOMPARE(rig.sinkCalls, accepted && count > 0 ? 1 : 0);
    if (count == 63)
        QCOMPARE(payload.size(), 255);   // the most one length byte allows
}

// 409 answers of ten samples bring the read position to 4090. The next ten pass 4096 and leave it
// at 4100 - 4096 = 4, which is also where the next read is asked.
void PsbSamplerTest::readPositionWrapsAt4096()
{
    Rig rig;
    rig.setUpForSamples();
    const std::vector<uint32_t> ten(10, 0x400000);
    for (uint32_t position = 0; position < 4090; position += 10)
        QVERIFY(rig.sampler.onFrame(answer(0x19, samplesPayload(position, ten))));
    QCOMPARE(rig.sampler.readPosition(), 4090u);
    QVERIFY(rig.sampler.onFrame(answer(0x19, samplesPayload(4090, ten))));
    QCOMPARE(rig.sampler.readPosition(), 4u);
    QCOMPARE(rig.written.last(), sampleRead(4));
    QCOMPARE(rig.sunk.size(), size_t(4100));
}

void PsbSamplerTest::fullScaleCode()
{
    Rig rig;
    rig.setUpForSamples();
    // The largest 24-bit code, times defaultScale with a zero offset, must come out within 0.001
    // of 20.307.
    QVERIFY(rig.sampler.onFrame(answer(0x19, samplesPayload(0, {0xFFFFFF}))));
    QCOMPARE(rig.sunk.size(), size_t(1));
    QVERIFY(std::abs(rig.sunk[0] - 20.307f) < 0.001f);
}

// onFrame returns false and leaves the state alone for a frame while idle, for the wrong command,
// for the echo of another set-up, and for payloads too short. Only a fitting frame advances the
// state.
void PsbSamplerTest::unfittingFramesAreNotTaken()
{
    Rig rig;
    QVERIFY(!rig.sampler.onFrame(answer(0x00, identityPayload(0x020309))));   // idle
    rig.sampler.start(false);
    QVERIFY(!rig.sampler.onFrame(answer(0x1F, QByteArray::fromHex("0001"))));            // not the identity
    QVERIFY(!rig.sampler.onFrame(answer(0x00, identityPayload(0x020309).left(9))));       // too short
    QVERIFY(rig.sampler.onFrame(answer(0x00, identityPayload(0x020309))));
    QVERIFY(!rig.sampler.onFrame(answer(0x1F, QByteArray::fromHex("0008"))));            // other echo
    QVERIFY(!rig.sampler.onFrame(answer(0x1F, QByteArray::fromHex("00"))));              // too short
    QCOMPARE(rig.sampler.state(), uint32_t(PsbSampler::WaitAcquisitionSetUp));
    QVERIFY(rig.sampler.onFrame(answer(0x1F, QByteArray::fromHex("0001"))));
    QVERIFY(!rig.sampler.onFrame(answer(0x1F, positionsPayload(0, 100).left(5))));       // too short
    QCOMPARE(rig.sampler.state(), uint32_t(PsbSampler::WaitBufferPosition));
}

// The time-out passes at exactly 100 ms (99 ms is not enough). onTimeout then sends the same
// request again and restarts the wait.
void PsbSamplerTest::timeoutsRepeatTheCommand()
{
    Rig rig;
    rig.sampler.start(false);
    rig.clock->advanceMs(99);
    QVERIFY(!rig.sampler.timeoutPassed());
    rig.clock->advanceMs(1);
    QVERIFY(rig.sampler.timeoutPassed());
    rig.sampler.onTimeout();
    QCOMPARE(rig.written, (QStringList{kIdentityRequest, kIdentityRequest}));
    QVERIFY(!rig.sampler.timeoutPassed());

    // Resting after a short answer, the time-out reads at the next position.
    rig.setUpForSamples();
    // Five samples are below the threshold of 9, so the sampler rests. Its time-out then reads at
    // position 5.
    QVERIFY(rig.sampler.onFrame(answer(0x19, samplesPayload(0, std::vector<uint32_t>(5, 1)))));
    QVERIFY(rig.sampler.isIdle());
    rig.clock->advanceMs(79);
    QVERIFY(!rig.sampler.timeoutPassed());
    rig.clock->advanceMs(1);
    QVERIFY(rig.sampler.timeoutPassed());
    rig.sampler.onTimeout();
    QCOMPARE(rig.sampler.state(), uint32_t(PsbSampler::WaitSamples));
    QCOMPARE(rig.written, QStringList{sampleRead(5)});
}

// After goIdle the sampler refuses even an answer for its own read position, and nothing reaches
// the sink.
void PsbSamplerTest::goIdleStopsWaiting()
{
    Rig rig;
    rig.setUpForSamples();
    rig.sampler.goIdle();
    QVERIFY(rig.sampler.isIdle());
    // A late answer is no longer the sampler's.
    QVERIFY(!rig.sampler.onFrame(answer(0x19, samplesPayload(0, std::vector<uint32_t>(20, 1)))));
    QVERIFY(rig.sunk.empty());
}

// A set-up restarts the block's buffer: what it sampled before is lost, so
// the first samples of each acquisition do not go on from the last ones.
void PsbSamplerTest::eachAcquisitionFollowsABreak()
{
    // afterBreak is true for the first batch after each set-up and false for later ones. An empty
    // answer reaches no sink, so the mark carries over to the next non-empty batch. Here that
    // batch comes from the read sent by onTimeout.
    Rig rig;
    rig.setUpForSamples();
    const std::vector<uint32_t> ten(10, 0x400000);
    QVERIFY(rig.sampler.onFrame(answer(0x19, samplesPayload(0, ten))));
    QVERIFY(rig.sampler.onFrame(answer(0x19, samplesPayload(10, ten))));
    rig.setUpForSamples();
    QVERIFY(rig.sampler.onFrame(answer(0x19, samplesPayload(0, {}))));   // nothing to mark yet
    rig.sampler.onTimeout();
    QVERIFY(rig.sampler.onFrame(answer(0x19, samplesPayload(0, ten))));
    QCOMPARE(rig.breaks, (std::vector<bool>{true, false, true}));
}

// The test class is declared in this .cpp, so its moc output is included at the end.
VELMORA_TEST_GUILESS_MAIN(PsbSamplerTest)
#include "tst_psb_sampler.moc"
