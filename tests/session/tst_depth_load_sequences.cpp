// The depth load and the pairing of the unit's frames with the link's polls.
// Every order, up to a bound, in which the operator's loads (taken or
// ignored by the unit), the link's polls, the unit's answers (on time, late
// by 0.9 or 2.4 s, lost), its unasked reports, its box's copies, the end of a
// run, Connect and the block's travel can come; longer orders drawn at
// random add restarts of the unit. Each frame of the unit carries the travel
// its count stands for. Every move of the block the depth takes must be that
// travel; a base that drops travel must follow a line naming why (a load not
// confirmed, a bad reading, a load taken after a slow answer), and drops
// only the travel since the last reading; once the unit answers on time
// again the bit stands at the true travel less what those bases dropped. A
// line in red is itself explained by an event, or it is a fault. Only a
// restart, whose jump of count is within the block's reach or whose count
// comes back where it was, may move or drop depth untold: no frame can show
// it. The whole space runs against the link's protocol object, once with
// loads beyond the block's reach and once within it; named rows, the cases
// of the field report among them, run through the real link against the
// fake box's unit on a pseudo-terminal and through the protocol object, with
// the same outcome. Time is the link's clock, moved by the test.
#include "base/Settings.h"
#include "comm/Biu03Connection.h"
#include "comm/BiuDevices.h"
#include "comm/BiuUnitCommands.h"
#include "comm/DepthCounterProtocol.h"
#include "session/DepthController.h"
#include "session/DepthSettings.h"
#include "session/DrawWorksBiu04.h"
#include "tests/support/CounterUnit.h"
#include "tests/support/FakeReceiverBox.h"
#include "tests/support/ManualLinkClock.h"
#include "tests/support/ManualSessionClock.h"
#include "tests/support/RecordingLogger.h"
#include "tests/support/TestMain.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <QSettings>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

using depth::DepthController;
using depth::DrawworksLayers;
using namespace testsupport;

namespace {

// Sequences of up to this many events are run, every one of them: with
// loads beyond the block's reach, and (fewer) within it.
constexpr int kSequenceBound = 5;
constexpr int kNearLoadBound = 4;
// Longer orders, drawn at random (the same ones every run).
constexpr int kRandomSequences = 2000;
constexpr int kRandomLength = 16;
// The alphabet of the whole space ('x', a lost line, ends a run in the
// protocol as Disconnect does, and runs through the line only):
//   t  the block goes 1 m down, in 0.4 s
//   l  the operator loads a block height; the unit takes it
//   n  the same; the unit ignores it
//   p  time passes until the link polls
//   a  the oldest answer in flight comes on time (40 ms after its poll, or now)
//   z  it comes late, 0.9 s after its poll, with the count as it is then
//   w  it comes late, 2.4 s after its poll
//   o  it is lost
//   u  the unit reports its count unasked
//   r  the box sends the last frame again (each at most twice)
//   d  Disconnect
//   c  Connect, 3 s later
// Every answer but 'z' holds the count when polled. The longer orders draw
// from one more:
//   s  the unit restarts: its count is zero, its answers in flight lost
// and named rows one more pair, which the line alone tells from a lost answer:
//   k  the oldest answer comes on time, cut short after its header
//   e  it comes on time with a wrong check byte
constexpr const char* kAlphabet = "tlnpazwourdc";
constexpr const char* kLongerAlphabet = "tlnpazwourdcs";

constexpr double kStartDepth = 1000.0;
constexpr double kStartHeight = 29.0;
constexpr double kCountsPerMetre = 1000.0;
constexpr int64_t kMs = 1'000'000;
constexpr int64_t kTravelMs = 400;
constexpr int64_t kAnswerMs = 40;
constexpr int64_t kLateMs = 900;
constexpr int64_t kLaterMs = 2400;
// A copy comes within this of its frame (the link allows 1.4 s).
constexpr int64_t kCopyMs = 1300;
constexpr int64_t kAwayMs = 3000;
// Loads move the unit's count this far (up below 30 m, down above): beyond
// the block's reach when the answers come on time, within it after a wait of
// 3.7 s; and within it however quick the answers.
constexpr double kFarLoad = 18.3;
constexpr double kNearLoad = 0.3;

// One straight layer, 1 mm a count: counts and metres agree wherever a load
// puts the unit's count.
DrawworksLayers straightCalibration()
{
    return DrawworksLayers({{0, 0.0}, {60000, 60.0}});
}

uint32_t counterAt(double metres)
{
    return uint32_t(std::lround(metres * kCountsPerMetre));
}

QString notUsed(uint32_t counter)
{
    return QStringLiteral("Drawworks counter %1 not used: it came when the link waited for no answer (late, or sent "
                          "by the unit unasked). Depth waits for an answer the link can tie to its request.")
        .arg(counter);
}

QString notConfirmed(uint32_t counter, uint32_t reading)
{
    return QStringLiteral("Counter %1 loaded into the depth-logging unit is not confirmed: the unit's reading %2 does "
                          "not show whether it took it. Depth goes on from the unit's count without the block's "
                          "travel since its reading before the load; check the block height and load it again.")
        .arg(counter)
        .arg(reading);
}

QString notConfirmedYet(uint32_t counter)
{
    return QStringLiteral("Counter %1 loaded into the depth-logging unit is not confirmed yet: the link ended before "
                          "the unit answered. Its first reading after Connect will show whether it took the counter.")
        .arg(counter);
}

QString tookAfterASlowAnswer(uint32_t counter, int64_t answerMs)
{
    return QStringLiteral("The depth-logging unit took the counter %1 right after an answer that took %2 ms: the "
                          "block's travel in that time is not counted; check the bit depth.")
        .arg(counter)
        .arg(answerMs);
}

QString didNotTake(uint32_t counter, uint32_t reading)
{
    return QStringLiteral("The depth-logging unit did not take the counter %1 loaded into it: it reads %2. Depth "
                          "follows the unit's own count; load the block height again.")
        .arg(counter)
        .arg(reading);
}

const QString restartedFrom29 = QStringLiteral(
    "Drawworks counter 0 ignored: the block would have jumped from 29.00 m to 0.00 m, faster than 5 m/s. Depth stands "
    "still until the counter reads sane again.");

const QString kSilent = QStringLiteral("Depth not updated: the depth-logging unit does not answer the link's requests.");

// Waits, the window's events handled, until `done`: in steps of a
// millisecond (QTest::qWaitFor sleeps ten), since the line's rows wait for
// the link and the box hundreds of times.
bool waitBriskly(const std::function<bool()>& done)
{
    QDeadlineTimer deadline(15000);
    for (;;) {
        QCoreApplication::processEvents();
        if (done())
            return true;
        if (deadline.hasExpired())
            return false;
        QThread::msleep(1);
    }
}

// The link's side of a sequence: the session's depth on it, the link's time,
// and the unit behind it.
class LinkSide {
public:
    virtual ~LinkSide() = default;
    virtual bool connect() = 0;
    virtual bool disconnect() = 0;
    virtual bool loseLine() = 0;
    // The operator loads the counter (Apply, Reset); false when refused.
    virtual bool apply(uint32_t counter) = 0;
    virtual void unit(const std::function<void(CounterUnit&)>& use) = 0;
    virtual int64_t now() const = 0;

    // Link time passes to `at`: the unit's frames go out as their times
    // come, and the link acts as it will.
    bool advanceTo(int64_t at)
    {
        for (int guard = 0; guard < 1000; ++guard) {
            if (!deliverDue() || !step())
                return false;
            std::optional<int64_t> frame;
            unit([&](CounterUnit& u) { frame = u.nextSendTime(); });
            const int64_t action = connected() ? protocol().nextActionTime(now()) : at;
            int64_t next = at;
            if (action > now())
                next = std::min(next, action);
            if (frame)
                next = std::min(next, *frame);
            if (next <= now())
                return true;
            // A frame and an act of the link at one moment would race on the
            // line: the frame goes a millisecond later.
            if (frame && *frame == next && action == next) {
                unit([&](CounterUnit& u) { u.postpone(next, kMs); });
                continue;
            }
            if (!setClock(next))
                return false;
        }
        return false;
    }

    // The bit depth the drawworks moves, from 1000 m with the slips out.
    virtual double bitDepth() const = 0;
    virtual void startBit() = 0;
    virtual depth::DrawWorksBiu04& drawworks() = 0;

    // What the link's protocol does with the same events at the same times.
    DepthCounterProtocol& protocol() { return *m_protocol; }
    RecordingLogger& logger() { return *m_logger; }
    const std::shared_ptr<RecordingLogger>& sharedLogger() const { return m_logger; }
    bool connected() const { return m_connected; }
    int polls() const { return m_polls; }

    // The unit's frame the link is handing to the window now, if any.
    virtual std::optional<CounterUnit::Frame> frameInHand() const = 0;

    std::function<void(uint32_t counter)> onLoadWritten;

protected:
    void makeProtocol(DepthCounterProtocol::Emit toDepth)
    {
        m_protocol = std::make_unique<DepthCounterProtocol>(std::move(toDepth));
    }
    void setConnected(bool on) { m_connected = on; }
    void pollWritten() { ++m_polls; }
    virtual bool setClock(int64_t at) = 0;
    // The unit's frames due now reach the link, in order.
    virtual bool deliverDue() = 0;
    // The link's passes at this moment: silence told, the load and the poll
    // its protocol calls for.
    virtual bool step() = 0;

private:
    std::shared_ptr<RecordingLogger> m_logger = std::make_shared<RecordingLogger>();
    std::unique_ptr<DepthCounterProtocol> m_protocol;
    bool m_connected = false;
    int m_polls = 0;
};

// The protocol object alone, its events handed at once to the drawworks,
// whose heights move the bit as the depth controller does. (The controller
// reads its settings as it is made, which would cost the space more than all
// else: the named rows run the whole controller through the line.)
class ProtocolSide : public LinkSide {
public:
    ProtocolSide()
    {
        makeProtocol([this](const CounterEvent& event) { m_drawworks.onCounterEvent(event); });
        QObject::connect(&m_drawworks, &depth::DrawWorksBiu04::blockPosChanged, &m_drawworks, [this](double height) {
            m_bit += m_block - height;
            m_block = height;
        });
        QObject::connect(&m_drawworks, &depth::DrawWorksBiu04::blockPosRebased, &m_drawworks,
                         [this](double height) { m_block = height; });
    }

    double bitDepth() const override { return m_bit; }
    void startBit() override { m_bit = kStartDepth; }
    depth::DrawWorksBiu04& drawworks() override { return m_drawworks; }

    bool connect() override
    {
        setConnected(true);
        protocol().beginRun(m_now);
        return step();
    }
    bool disconnect() override
    {
        protocol().endRun(m_now);
        setConnected(false);
        return true;
    }
    bool loseLine() override { return disconnect(); }
    bool apply(uint32_t counter) override
    {
        protocol().loadRequested(counter);
        return step();
    }
    void unit(const std::function<void(CounterUnit&)>& use) override { use(m_unit); }
    int64_t now() const override { return m_now; }
    std::optional<CounterUnit::Frame> frameInHand() const override { return m_inHand; }

protected:
    bool setClock(int64_t at) override
    {
        m_now = at;
        return true;
    }
    bool deliverDue() override
    {
        while (const std::optional<CounterUnit::Frame> frame = m_unit.takeDue(m_now)) {
            if (!connected() || frame->line != CounterUnit::Line::Whole)
                continue;
            m_inHand = frame;
            protocol().answer(frame->counter, m_now);
            m_inHand.reset();
        }
        return true;
    }
    bool step() override
    {
        if (!connected())
            return true;
        protocol().checkSilence(m_now);
        if (const std::optional<uint32_t> load = protocol().loadToWrite(m_now)) {
            protocol().loadWritten(*load, m_now);
            m_unit.load(*load, m_now);
            if (onLoadWritten)
                onLoadWritten(*load);
        }
        if (protocol().pollDue(m_now)) {
            protocol().pollWritten(m_now);
            m_unit.poll(m_now);
            pollWritten();
        }
        return true;
    }

private:
    CounterUnit m_unit;
    std::optional<CounterUnit::Frame> m_inHand;
    int64_t m_now = 1'000'000'000'000;
    depth::DrawWorksBiu04 m_drawworks{nullptr, straightCalibration(), manualSessionClock(), sharedLogger(), nullptr};
    double m_bit = -999.25;
    double m_block = 0.0;
};

// The real link on the fake box's line, the box's unit answering it, both on
// the link's clock moved by the test. A shadow of the link's protocol, given
// the same events at the same times, says when the link must poll or load;
// the test waits for that on the line, and for each of the unit's frames to
// reach the link.
class LineSide : public LinkSide {
public:
    LineSide()
    {
        makeProtocol([](const CounterEvent&) {});
        newBox({});
        QObject::connect(&m_link, &Biu03Connection::onIccData, &m_context, [this] { ++m_framesRead; });
        QObject::connect(&m_link, &Biu03Connection::stateChanged, &m_context, [this](bool state) {
            m_running = state;
            ++m_stateChanges;
        });
    }
    ~LineSide() override { m_link.stop(); }

    bool isValid() const { return m_box->isValid(); }
    double bitDepth() const override { return m_depth.bitDepth(); }
    void startBit() override
    {
        m_depth.setBitDepth(kStartDepth);
        m_depth.setSlipsIn(false);
    }
    depth::DrawWorksBiu04& drawworks() override { return *m_depth.drawworks(); }

    bool connect() override
    {
        const int before = m_stateChanges;
        m_link.start(m_box->portPath());
        if (!waitBriskly([&] { return m_stateChanges > before; }) || !m_running)
            return false;
        m_link.devices()[kBiuDepthLogging] = {0x010000, 0x010200};
        if (!lineSettled())
            return false;
        setConnected(true);
        protocol().beginRun(now());
        return step();
    }
    bool disconnect() override
    {
        m_link.stop();
        return runEnded();
    }
    bool loseLine() override
    {
        CounterUnit kept;
        unit([&](CounterUnit& u) { kept = u; });
        m_box->hangUp();
        if (!runEnded())
            return false;
        newBox(kept);
        return true;
    }
    bool apply(uint32_t counter) override
    {
        if (!drawworks().setCounter(counter))
            return false;
        protocol().loadRequested(counter);
        return step();
    }
    void unit(const std::function<void(CounterUnit&)>& use) override { m_box->counterUnit(use); }
    int64_t now() const override { return m_clock->nanoseconds(); }
    // The link hands a frame's events to the window before it says it read
    // the frame: the frame in hand is the first the window has not seen read.
    std::optional<CounterUnit::Frame> frameInHand() const override
    {
        std::optional<CounterUnit::Frame> frame;
        m_box->counterUnit([&](CounterUnit& u) {
            int whole = 0;
            for (const CounterUnit::Frame& sent : u.sentFrames())
                if (sent.line == CounterUnit::Line::Whole && whole++ == m_framesRead) {
                    frame = sent;
                    return;
                }
        });
        return frame;
    }

protected:
    // A frame the line cut short is dropped once the link finds the line
    // idle after it: its passes at the new time, before the box sends more.
    bool setClock(int64_t at) override
    {
        m_clock->advanceNs(at - now());
        if (!std::exchange(m_frameCut, false) || !connected())
            return true;
        return lineSettled() && lineSettled();
    }
    bool deliverDue() override
    {
        // The box sends what is due as it sees the clock; each frame then
        // reaches the link, which acts on it before the next.
        std::vector<CounterUnit::Frame> sent;
        const bool sentAll = waitBriskly([&] {
            std::optional<int64_t> next;
            unit([&](CounterUnit& u) {
                next = u.nextSendTime();
                sent = u.sentFrames();
            });
            return (!next || *next > now()) && m_box->counterUnitFramesSent() + m_sentByOldBoxes == sent.size();
        });
        // A frame the line damaged never reaches the link; the next whole
        // one must. The link reads the damaged bytes at their time, before
        // the clock moves on: in the second of its passes from now, whose
        // read begins after they were all written.
        for (; sentAll && m_framesGiven < sent.size(); ++m_framesGiven) {
            if (sent[m_framesGiven].line != CounterUnit::Line::Whole) {
                if (!lineSettled() || !lineSettled())
                    return false;
                m_frameCut |= sent[m_framesGiven].line == CounterUnit::Line::CutShort;
                continue;
            }
            if (!waitBriskly([&] { return size_t(m_framesRead) > m_wholeGiven; }))
                return false;
            ++m_wholeGiven;
            if (connected())
                protocol().answer(sent[m_framesGiven].counter, now());
            m_unsettled = true;
            if (!step())
                return false;
        }
        return sentAll;
    }
    // The link's passes after an event: the load and the poll the protocol
    // calls for, and no others, are on the line.
    bool step() override
    {
        if (!connected())
            return true;
        const bool wasSilent = protocol().silent();
        protocol().checkSilence(now());
        m_unsettled |= protocol().silent() != wasSilent;
        if (const std::optional<uint32_t> load = protocol().loadToWrite(now())) {
            if (!waitBriskly([&] { return loadsOnLine() > m_loadsSeen; }))
                return false;
            ++m_loadsSeen;
            protocol().loadWritten(*load, now());
            if (onLoadWritten)
                onLoadWritten(*load);
            m_unsettled = true;
        }
        if (protocol().pollDue(now())) {
            if (!waitBriskly([&] { return pollsOnLine() > m_pollsSeen; }))
                return false;
            ++m_pollsSeen;
            protocol().pollWritten(now());
            pollWritten();
            m_unsettled = true;
        }
        // Where nothing happened, nothing needs to reach the window.
        if (!std::exchange(m_unsettled, false))
            return true;
        return lineSettled() && pollsOnLine() == m_pollsSeen && loadsOnLine() == m_loadsSeen;
    }

private:
    // The unit stays as it was; what was in flight is lost with the line.
    void newBox(const CounterUnit& kept)
    {
        m_box = std::make_unique<FakeReceiverBox>();
        m_box->addUnit(kBiuDepthLogging, 0x010000, 0x010200);
        m_box->useCounterUnit(m_clock);
        m_box->setCounterFramesInPieces(true);
        m_box->counterUnit([&](CounterUnit& u) {
            u = kept;
            u.lineDown();
        });
        m_sentByOldBoxes = kept.framesSent();
        m_pollsSeen = 0;
        m_loadsSeen = 0;
    }
    // Every frame queued so far is on the line, and what the link handed
    // over before it has reached the window.
    bool lineSettled()
    {
        const size_t shown = m_box->framesTo(kBiuRemoteDisplay).size();
        if (!m_link.sendDisplayText("")
            || !waitBriskly([&] { return m_box->framesTo(kBiuRemoteDisplay).size() > shown; }))
            return false;
        QCoreApplication::sendPostedEvents();
        return true;
    }
    size_t pollsOnLine() const { return m_box->framesTo(kBiuDepthLogging, kBiuCounterCommand).size(); }
    size_t loadsOnLine() const { return m_box->framesTo(kBiuDepthLogging, kBiuCounterSettingsCommand).size(); }
    bool runEnded()
    {
        if (!waitBriskly([&] { return !m_running; }))
            return false;
        QCoreApplication::sendPostedEvents();
        setConnected(false);
        protocol().endRun(now());
        return true;
    }

    std::shared_ptr<ManualLinkClock> m_clock = std::make_shared<ManualLinkClock>();
    Biu03Connection m_link{nullptr, m_clock};
    DepthController m_depth{&m_link, sharedLogger(), manualSessionClock()};
    std::unique_ptr<FakeReceiverBox> m_box;
    QObject m_context;
    size_t m_pollsSeen = 0;
    size_t m_loadsSeen = 0;
    size_t m_framesGiven = 0;    // the unit's frames given to the shadow
    size_t m_wholeGiven = 0;     // of them whole, which the link reads
    bool m_frameCut = false;     // the link holds a frame cut short
    size_t m_sentByOldBoxes = 0; // the unit's frames boxes before this one sent
    int m_framesRead = 0;
    int m_stateChanges = 0;
    bool m_running = false;
    bool m_unsettled = false; // the link acted since the window last caught up
};

// How the unit answers: as the events say, or by itself a fixed time after
// each poll (and then, when copyMs is set, once more that much later).
struct Answers {
    int64_t answerMs = 0; // 0: as the events say
    int64_t copyMs = 0;   // 0: no copy
};

// One sequence: the block and the unit as they really are, the events
// applied to the link's side, and the rule checked as the block moves and at
// the end. Each of the unit's frames carries the travel its count stands
// for: a move of the block must be that travel, and travel a base drops must
// be what a line told since the last reading names.
class Sequence {
public:
    // Load k puts the operator's height loadOffsets[k] m off the unit's
    // count; with none, kFarLoad (up below 30 m, down above).
    Sequence(LinkSide& side, std::vector<double> loadOffsets, Answers answers = {})
        : m_side(side)
        , m_loadOffsets(std::move(loadOffsets))
        , m_automatic(answers.answerMs > 0)
    {
        m_side.unit([&](CounterUnit& unit) {
            unit.setCount(counterAt(kStartHeight));
            if (answers.answerMs > 0)
                unit.answerAutomatically(answers.answerMs * kMs,
                                         answers.copyMs > 0 ? std::optional(answers.copyMs * kMs) : std::nullopt);
        });
        m_side.onLoadWritten = [this](uint32_t counter) {
            for (Load& load : m_loads)
                if (load.counter == counter && !load.movedWhenWritten) {
                    load.movedWhenWritten = unitMoved();
                    load.writtenAt = m_side.now();
                    m_side.unit([&](CounterUnit& unit) { load.restartsWhenWritten = unit.restarts(); });
                }
        };
        m_unasked = answers.copyMs > 0;
        QObject::connect(&m_side.drawworks(), &depth::DrawWorksBiu04::blockPosChanged, &m_context,
                         [this](double height) { blockMoved(height); });
        QObject::connect(&m_side.drawworks(), &depth::DrawWorksBiu04::blockPosRebased, &m_context,
                         [this](double height) { blockRebased(height); });
    }

    // Connected; the unit's first answer is the depth's base; bit at 1000 m, slips out.
    bool start()
    {
        if (!m_side.connect() || !apply('p') || (!m_automatic && !apply('a')))
            return false;
        m_side.startBit();
        m_travelDropped = 0.0;
        return true;
    }

    bool canApply(char event) const
    {
        const bool connected = m_side.connected();
        const std::optional<int64_t> polled = oldestUnplanned();
        const int64_t now = m_side.now();
        switch (event) {
        case 't': return true;
        case 'l':
        case 'n': return connected && !m_side.protocol().silent(); // else Apply is refused
        case 'p':
        case 'u':
        case 'd':
        case 'x': return connected;
        case 's': return true;
        case 'a':
        case 'k':
        case 'e': return polled && now <= *polled + DepthCounterProtocol::pollWait;
        case 'z': return polled && now < *polled + kLateMs * kMs;
        case 'w': return polled && now < *polled + kLaterMs * kMs;
        case 'o': return polled.has_value();
        case 'r': {
            std::optional<CounterUnit::Frame> last;
            m_side.unit([&](CounterUnit& unit) { last = unit.lastRepeatable(); });
            return connected && last && now - last->at <= kCopyMs * kMs;
        }
        case 'c': return !connected;
        default: return false;
        }
    }

    bool apply(char event)
    {
        const int64_t now = m_side.now();
        switch (event) {
        case 't':
            m_side.unit([](CounterUnit& unit) { unit.move(-int32_t(kCountsPerMetre)); });
            m_travelDown += 1.0;
            return advanceTo(now + kTravelMs * kMs);
        case 'l':
        case 'n': {
            // The unit's 32 bits are a signed count (below zero after a restart).
            const double count = double(int32_t(unitCount())) / kCountsPerMetre;
            const double offset = m_loadOffsets.empty() ? kFarLoad : m_loadOffsets[m_loads.size() % m_loadOffsets.size()];
            const uint32_t loaded = counterAt(std::max(0.0, count + (count < 30.0 ? offset : -offset)));
            m_side.unit([&](CounterUnit& unit) { unit.setTakesLoads(event == 'l'); });
            // It replaces one still waiting to go out.
            std::erase_if(m_loads, [](const Load& load) { return !load.movedWhenWritten; });
            m_loads.push_back({loaded, event == 'l', std::nullopt, false, 0, 0});
            return m_side.apply(loaded);
        }
        case 'p': {
            const int polls = m_side.polls();
            for (int wait = 0; wait < 20 && m_side.polls() == polls; ++wait) {
                const int64_t due = m_side.protocol().nextPollTime(m_side.now());
                if (!advanceTo(std::max(due, m_side.now() + kMs)))
                    return false;
            }
            return m_side.polls() > polls;
        }
        case 'a':
            return answerAt(std::max(now, *oldestUnplanned() + kAnswerMs * kMs));
        case 'k':
        case 'e':
            m_lost = true;
            return answerAt(std::max(now, *oldestUnplanned() + kAnswerMs * kMs), CounterUnit::Holds::CountWhenPolled,
                            event == 'k' ? CounterUnit::Line::CutShort : CounterUnit::Line::BadCheck);
        case 'z':
            return answerAt(*oldestUnplanned() + kLateMs * kMs, CounterUnit::Holds::CountWhenSent);
        case 'w':
            return answerAt(*oldestUnplanned() + kLaterMs * kMs);
        case 'o':
            m_side.unit([](CounterUnit& unit) { unit.loseOldest(); });
            m_lost = true;
            return true;
        case 'u':
            m_side.unit([&](CounterUnit& unit) { unit.report(now); });
            m_unasked = true;
            return advanceTo(now);
        case 'r':
            m_side.unit([&](CounterUnit& unit) { unit.repeatLast(now); });
            m_unasked = true;
            return advanceTo(now);
        case 's':
            m_side.unit([](CounterUnit& unit) { unit.restart(); });
            m_restarted = true;
            m_lost = true;
            for (Load& load : m_loads)
                load.lostToARestart = load.movedWhenWritten.has_value();
            return advanceTo(now + kTravelMs * kMs);
        case 'd':
        case 'x':
            m_runEnded = true;
            m_side.unit([](CounterUnit& unit) { unit.lineDown(); });
            return event == 'd' ? m_side.disconnect() : m_side.loseLine();
        case 'c':
            return advanceTo(now + kAwayMs * kMs) && m_side.connect();
        default:
            return false;
        }
    }

    // Connected, and the unit answers the link's polls on time until the
    // depth has its count as it is now.
    bool settle()
    {
        const int64_t until = m_side.now() + linkMilliseconds(90000);
        for (int round = 0; round < 200 && m_side.now() < until && !settled(); ++round) {
            if (!m_side.connected()) {
                if (!apply('c'))
                    return false;
                continue;
            }
            if (const std::optional<int64_t> polled = oldestUnplanned()) {
                if (m_side.now() <= *polled + DepthCounterProtocol::pollWait) {
                    if (!apply('a'))
                        return false;
                } else {
                    apply('o'); // its time is gone
                }
                continue;
            }
            if (!(m_automatic ? advanceTo(m_side.now() + DepthCounterProtocol::pollPeriod) : apply('p')))
                return false;
        }
        return settled();
    }

    // Empty when every move of the block was its true travel, every base
    // that dropped travel followed a line naming why, every line told names
    // what happened, and the bit stands at the true travel less what those
    // bases dropped.
    QString fault() const
    {
        const QStringList told = m_side.logger().errors();
        if (!m_moveFault.isEmpty())
            return m_moveFault + QStringLiteral("; told: ")
                + (told.isEmpty() ? QStringLiteral("nothing") : told.join(QStringLiteral(" | ")));
        for (const QString& line : told) {
            const QString why = unexplained(line);
            if (!why.isEmpty())
                return why + QStringLiteral(": ") + line;
        }
        const double off = m_side.bitDepth() - (kStartDepth + m_travelDown - m_travelDropped);
        if (std::fabs(off) < 1e-6)
            return {};
        // Travel the unit counted before a restart since the last reading,
        // its count back where that reading left it: no frame shows it.
        if (restartSinceReading() && m_readMoved
            && std::fabs(off - double(unitMoved() - *m_readMoved) / kCountsPerMetre) < 1e-6)
            return {};
        return QStringLiteral("bit at %1 m for %2 m of travel, %3 m of it dropped at bases told; told: %4")
            .arg(m_side.bitDepth(), 0, 'f', 3)
            .arg(m_travelDown, 0, 'f', 3)
            .arg(m_travelDropped, 0, 'f', 3)
            .arg(told.isEmpty() ? QStringLiteral("nothing") : told.join(QStringLiteral(" | ")));
    }
    bool exact() const { return std::fabs(m_side.bitDepth() - (kStartDepth + m_travelDown)) < 1e-6; }

private:
    struct Load {
        uint32_t counter;
        bool taken; // by the unit, once written
        std::optional<int64_t> movedWhenWritten; // the unit's travel then (CounterUnit::moved)
        bool lostToARestart = false;             // the unit restarted after it was written
        int64_t writtenAt = 0;
        int restartsWhenWritten = 0;
    };

    std::optional<int64_t> oldestUnplanned() const
    {
        std::optional<int64_t> polled;
        m_side.unit([&](CounterUnit& unit) { polled = unit.oldestUnplanned(); });
        return polled;
    }
    uint32_t unitCount() const
    {
        uint32_t count = 0;
        m_side.unit([&](CounterUnit& unit) { count = unit.count(); });
        return count;
    }
    int64_t unitMoved() const
    {
        int64_t moved = 0;
        m_side.unit([&](CounterUnit& unit) { moved = unit.moved(); });
        return moved;
    }
    bool answerAt(int64_t at, CounterUnit::Holds holds = CounterUnit::Holds::CountWhenPolled,
                  CounterUnit::Line line = CounterUnit::Line::Whole)
    {
        m_side.unit([&](CounterUnit& unit) { unit.answerOldestAt(at, holds, line); });
        return advanceTo(at);
    }

    // A reading moved the block: by the travel between the frames the two
    // readings came in, nothing else (not a load's jump, not a restart's).
    void blockMoved(double height)
    {
        const std::optional<CounterUnit::Frame> frame = m_side.frameInHand();
        if (!frame) {
            noteMoveFault(QStringLiteral("the block moved to %1 m with no frame in hand").arg(height));
        } else if (m_readMoved) {
            const double travelled = double(frame->moved - *m_readMoved) / kCountsPerMetre;
            const double moved = height - m_lastHeight;
            if (std::fabs(moved - travelled) > 1e-6) {
                if (!restartWithinReach(moved, frame->at))
                    noteMoveFault(QStringLiteral("the block moved %1 m on counter %2, yet travelled %3 m")
                                      .arg(moved, 0, 'f', 3)
                                      .arg(frame->counter)
                                      .arg(travelled, 0, 'f', 3));
                m_travelDropped += moved - travelled;
            }
        }
        if (frame) {
            m_readMoved = frame->moved;
            m_readAt = frame->at;
            m_readRestarts = frame->restarts;
        }
        m_lastHeight = height;
        m_errorsAtReading = m_side.logger().errors().size();
    }
    // A base: the block is at the height, counted from the frame that shows
    // it or from a load the unit took. Travel since the last reading is
    // dropped, which only a line told since may excuse.
    void blockRebased(double height)
    {
        std::optional<int64_t> moved;
        int64_t at = 0;
        int restarts = 0;
        const std::optional<CounterUnit::Frame> frame = m_side.frameInHand();
        if (frame && std::fabs(double(int32_t(frame->counter)) / kCountsPerMetre - height) < 1e-9) {
            moved = frame->moved;
            at = frame->at;
            restarts = frame->restarts;
        }
        // A load the unit took, and stood still since, shows the same: the
        // block was there from the load on.
        for (const Load& load : m_loads)
            if (load.movedWhenWritten && std::fabs(double(load.counter) / kCountsPerMetre - height) < 1e-9
                && (!moved || *moved == *load.movedWhenWritten)) {
                moved = load.movedWhenWritten;
                at = load.writtenAt;
                restarts = load.restartsWhenWritten;
                break;
            }
        if (!moved) {
            noteMoveFault(QStringLiteral("a base at %1 m, which no frame nor load shows").arg(height));
        } else if (m_readMoved && *moved != *m_readMoved) {
            const double dropped = -double(*moved - *m_readMoved) / kCountsPerMetre;
            // A restart since the last reading leaves no frame of the
            // travel the unit counted before it.
            if (!baseToldSinceReading() && !restartSinceReading())
                noteMoveFault(QStringLiteral("a base dropped %1 m of travel, no line telling why").arg(dropped));
            m_travelDropped += dropped;
        }
        if (moved) {
            m_readMoved = moved;
            m_readAt = at;
            m_readRestarts = restarts;
        }
        m_lastHeight = height;
        m_errorsAtReading = m_side.logger().errors().size();
    }
    // A line since the last reading says the next is a base: a load not
    // confirmed, a bad reading, a load taken after a slow answer.
    bool baseToldSinceReading() const
    {
        static const LineKinds kinds;
        const QStringList told = m_side.logger().errors();
        for (qsizetype i = m_errorsAtReading; i < told.size(); ++i)
            if (kinds.notConfirmed.match(told[i]).hasMatch() || kinds.badReading.match(told[i]).hasMatch()
                || kinds.tookAfterASlowAnswer.match(told[i]).hasMatch())
                return true;
        return false;
    }
    // A unit that restarted since the last reading, its count's jump within
    // the block's reach over the time between the two (and the wait of an
    // answer): no reading can tell the jump from travel.
    bool restartWithinReach(double moved, int64_t readAt) const
    {
        const double seconds = double(readAt - m_readAt + DepthCounterProtocol::answerLimit) / 1e9;
        return restartSinceReading()
            && std::fabs(moved) <= depth::BlockTravelCheck::fastestBlock * std::max(seconds, 0.7) + 1e-6;
    }
    // A bad reading told since the last reading: depth waits for a sane one.
    bool badReadingSinceReading() const
    {
        static const LineKinds kinds;
        const QStringList told = m_side.logger().errors();
        for (qsizetype i = m_errorsAtReading; i < told.size(); ++i)
            if (kinds.badReading.match(told[i]).hasMatch())
                return true;
        return false;
    }
    // The unit restarted after the count of the last reading was taken.
    bool restartSinceReading() const
    {
        int restarts = 0;
        m_side.unit([&](CounterUnit& unit) { restarts = unit.restarts(); });
        return restarts > m_readRestarts;
    }
    void noteMoveFault(const QString& fault)
    {
        if (m_moveFault.isEmpty())
            m_moveFault = fault;
    }
    // Time passes; an answer the unit has not sent by the latest it could
    // ('w') never comes.
    bool advanceTo(int64_t at)
    {
        const bool advanced = m_side.advanceTo(at);
        m_side.unit([&](CounterUnit& unit) {
            while (unit.oldestUnplanned() && *unit.oldestUnplanned() + kLaterMs * kMs < m_side.now()) {
                unit.loseOldest();
                m_lost = true;
            }
        });
        return advanced;
    }
    bool settled() const
    {
        // A unit that answers by itself always has a frame on its way.
        bool quiet = false;
        m_side.unit(
            [&](CounterUnit& unit) { quiet = !unit.oldestUnplanned() && (m_automatic || !unit.nextSendTime()); });
        return quiet && m_side.connected() && m_side.protocol().stage() == DepthCounterProtocol::Stage::Following
            && !m_side.protocol().loadWaiting() && m_side.drawworks().lastCounter() == unitCount()
            && !badReadingSinceReading();
    }
    // The first load of that counter written, or the first the unit took
    // (or ignored).
    const Load* loadOf(uint32_t counter, std::optional<bool> taken = std::nullopt) const
    {
        for (const Load& load : m_loads)
            if (load.counter == counter && load.movedWhenWritten && (!taken || load.taken == *taken))
                return &load;
        return nullptr;
    }

    // Why a line told cannot be; empty when an event explains it. What
    // travel a line excuses is judged at the base it announces.
    QString unexplained(const QString& line) const
    {
        static const LineKinds kinds;
        const auto counterIn = [&](const QRegularExpression& kind) -> std::optional<uint32_t> {
            const QRegularExpressionMatch match = kind.match(line);
            return match.hasMatch() ? std::optional(match.captured(1).toUInt()) : std::nullopt;
        };
        if (line == kSilent)
            return m_lost ? QString() : QStringLiteral("told silent, yet the unit answered every poll");
        if (counterIn(kinds.notUsed))
            return m_unasked ? QString() : QStringLiteral("a frame not used, yet the unit sent none unasked");
        if (counterIn(kinds.badReading))
            return m_restarted ? QString() : QStringLiteral("a bad reading, yet the unit never restarted");
        if (counterIn(kinds.notSentRunEnded))
            return m_runEnded ? QString() : QStringLiteral("a load not sent, yet no run ended");
        if (counterIn(kinds.notSentSilent))
            return m_lost ? QString() : QStringLiteral("a load not sent, yet the unit answered");
        if (counterIn(kinds.notConfirmedYet))
            return m_runEnded ? QString() : QStringLiteral("no run ended");
        if (const std::optional<uint32_t> counter = counterIn(kinds.didNotTake)) {
            const Load* taken = loadOf(*counter, true);
            return loadOf(*counter, false) || (taken && taken->lostToARestart)
                ? QString()
                : QStringLiteral("the unit took that load");
        }
        if (const std::optional<uint32_t> counter = counterIn(kinds.notConfirmed))
            return loadOf(*counter) ? QString() : QStringLiteral("no such load went out");
        if (const std::optional<uint32_t> counter = counterIn(kinds.tookAfterASlowAnswer))
            return loadOf(*counter, true) ? QString() : QStringLiteral("the unit did not take that load");
        return QStringLiteral("no event explains it");
    }

    // The lines a sequence may tell, each naming a counter.
    struct LineKinds {
        static QRegularExpression of(const QString& text)
        {
            QString pattern = QRegularExpression::escape(text);
            pattern.replace(QStringLiteral("111111111"), QStringLiteral("(\\d+)"))
                .replace(QStringLiteral("222222222"), QStringLiteral("\\d+"));
            return QRegularExpression(QLatin1Char('^') + pattern + QLatin1Char('$'));
        }
        QRegularExpression notUsed = of(::notUsed(111111111));
        QRegularExpression notSentRunEnded = of(QStringLiteral(
            "Counter 111111111 was not loaded into the depth-logging unit: the link ended before it was sent."));
        QRegularExpression notSentSilent = of(QStringLiteral(
            "Counter 111111111 was not loaded into the depth-logging unit: the unit does not answer."));
        QRegularExpression notConfirmedYet = of(::notConfirmedYet(111111111));
        QRegularExpression didNotTake = of(::didNotTake(111111111, 222222222));
        QRegularExpression notConfirmed = of(::notConfirmed(111111111, 222222222));
        QRegularExpression tookAfterASlowAnswer = of(::tookAfterASlowAnswer(111111111, 222222222));
        QRegularExpression badReading{QStringLiteral(
            "^Drawworks counter (\\d+) ignored: (it puts the block at|the block would have jumped from) .* Depth stands "
            "still until the counter reads sane again\\.$")};
    };

    LinkSide& m_side;
    std::vector<double> m_loadOffsets;
    bool m_automatic;
    std::vector<Load> m_loads;
    double m_travelDown = 0.0;
    bool m_lost = false;      // an answer never came
    bool m_runEnded = false;  // Disconnect, or a lost line
    bool m_unasked = false;   // a frame no poll asked for: a report, a copy
    bool m_restarted = false; // the unit's count went back to zero
    // The oracle's view of the depth: the travel of the frame of the last
    // reading, the block's height it gave, the travel bases dropped.
    std::optional<int64_t> m_readMoved;
    int64_t m_readAt = 0;        // when that frame went
    int m_readRestarts = 0;      // the unit's restarts before its count
    double m_lastHeight = 0.0;
    double m_travelDropped = 0.0;
    qsizetype m_errorsAtReading = 0;
    QString m_moveFault; // the first wrong move or base
    QObject m_context;
};

// The cases of the field report, by name, with the numbers it gave.
struct NamedSequence {
    const char* name;
    const char* events;
    std::vector<double> loadOffsets;
    Answers answers;
    bool exact;       // the bit ends at the block's true travel
    QStringList told; // errors told, in order
};

const std::vector<NamedSequence>& namedRows()
{
    // The unit's count starts at 29 m: counter 29000.
    static const std::vector<NamedSequence> named{
        // An extra frame while the poll before a load waits, taken for its
        // answer, let the load go; the poll's own answer (the count before
        // the load) was then taken for the load's.
        {"an unasked report while a poll waits, then its answer; 2 m loaded, then 1 m", "plula", {2.0, 1.0}, {},
         true, {}},
        {"an unasked report while a poll waits, then its answer; -0.5 m loaded, then 3 m", "plula", {-0.5, 3.0}, {},
         true, {}},
        {"a copy of the last answer while a poll waits, then its answer; 5 m loaded, its first answer lost",
         "plrapaopa", {5.0}, {}, true, {notConfirmed(34000, 34000)}},
        // The same right after the poll a waiting load goes after: the
        // report is that poll's answer, its own answer the count from
        // before the load.
        {"a load waiting; an unasked report right after the poll, then its answer; 2 m loaded", "tlpua", {2.0}, {},
         true, {}},
        {"a load waiting; an unasked report right after the poll, then its answer; -0.5 m loaded, then 3 m",
         "tlpula", {-0.5, 3.0}, {}, true, {}},
        {"a load waiting; an unasked report right after the poll, then its answer; -10 m loaded", "tlpua", {-10.0},
         {}, true, {}},
        {"an unasked report while a poll waits, then its answer; -10 m loaded, Disconnect, Connect", "pluadc",
         {-10.0}, {}, true, {QStringLiteral("Counter 19000 was not loaded into the depth-logging unit: the link ended "
                                            "before it was sent.")}},
        // Late answers tied to later polls.
        {"every answer 2,050 ms late, the block still; 5 m loaded", "l", {5.0}, {2050, 0}, true,
         {notConfirmed(34000, 34000)}},
        {"every answer 2,050 ms late, the block still; -4 m loaded", "l", {-4.0}, {2050, 0}, true,
         {notConfirmed(25000, 25000)}},
        {"every answer 900 ms late, the block going down; 20 m loaded", "tltt", {20.0}, {900, 0}, true,
         {tookAfterASlowAnswer(48000, 900)}},
        // An ignored load whose first answer is lost: the unit's own count
        // looked like travel. (A load applied right after the first answer,
        // one to a sure poll, goes at once.)
        {"a load of 5 m ignored, its first answer lost once", "nopa", {5.0}, {}, true,
         {notConfirmed(34000, 29000)}},
        {"a load of -12 m ignored, its first answer lost twice", "nopopa", {-12.0}, {}, true,
         {kSilent, notConfirmed(17000, 29000)}},
        {"a load of 3 m ignored, its answers on time", "naa", {3.0}, {}, true, {didNotTake(32000, 29000)}},
        // A load taken, or not, the run ending before its answer, 2 m of
        // travel while away: the first reading after cannot tell.
        {"10 m loaded and taken; Disconnect before its answer; 2 m down while away", "ldttc", {10.0}, {}, false,
         {notConfirmedYet(39000), notConfirmed(39000, 37000)}},
        {"10 m loaded and taken; the line lost before its answer; 2 m down while away", "lxttc", {10.0}, {}, false,
         {notConfirmedYet(39000), notConfirmed(39000, 37000)}},
        {"-10 m loaded and ignored; Disconnect before its answer; 2 m down while away", "ndttc", {-10.0}, {}, false,
         {notConfirmedYet(19000), notConfirmed(19000, 27000)}},
        // A box that repeats every answer.
        {"a box that repeats every answer 25 ms later; travel and a 20 m load", "ttlttt", {20.0}, {40, 25}, true, {}},
        {"a box that repeats every answer 750 ms later; travel and a 20 m load", "ttlttt", {20.0}, {40, 750}, true,
         {}},
        // The rows of the last round.
        {"second load applied between a poll and its answer: 29.3 m then 29.35 m", "plla", {0.3, 0.35}, {}, true,
         {notConfirmed(29350, 29350)}},
        {"a load applied while the block travels, a poll waiting", "tttl", {-10.0}, {}, true, {}},
        {"an answer after the poll's wait, the block travelling", "tptzt", {-10.0}, {}, true, {}},
        {"a load applied while a poll waits, its answer late", "plz", {1.0}, {}, true, {}},
        {"the loaded count reported unasked, then the poll's answer", "luaa", {18.3}, {}, true, {}},
        // A unit that restarts with the block still: its count, told bad
        // once, is the base at its next report, and the block's first travel
        // after moves the bit.
        {"the unit restarts, the block still, then goes 1 m down", "spapatpa", {}, {}, true, {restartedFrom29}},
        // Frames the line damages, all read in pieces: the link drops them
        // as lost answers (the unit's answer 3.4 s overdue is told) and
        // reads the next whole one, also after a frame cut short.
        {"an answer cut short, the block going 1 m down, then the next answer", "pktpa", {}, {}, true, {kSilent}},
        {"an answer with a wrong check byte, then a load of 5 m", "pelpa", {5.0}, {}, true,
         {kSilent, QStringLiteral("Counter 34000 was not loaded into the depth-logging unit: the unit does not answer.")}},
        {"an answer cut short, then the box's copy of it whole 0.4 s later", "pktrpa", {}, {}, true, {}},
        {"a load of 18.3 m, its first answer cut short", "lpakpa", {}, {}, true, {}},
    };
    return named;
}

// Every sequence of the alphabet up to the bound, each run afresh from the start.
void forEverySequence(const QString& events, const std::vector<double>& loadOffsets, int bound,
                      const std::function<void(const QString&, Sequence&)>& check, const std::function<bool()>& stop)
{
    QString next;
    {
        ProtocolSide side;
        Sequence sequence(side, loadOffsets);
        bool applied = sequence.start();
        for (const QChar event : events)
            applied = applied && sequence.canApply(event.toLatin1()) && sequence.apply(event.toLatin1());
        if (!applied) {
            QTest::qFail(qPrintable(QStringLiteral("%1: an event could not be applied").arg(events)), __FILE__,
                         __LINE__);
            return;
        }
        for (const char* event = kAlphabet; *event; ++event)
            if (sequence.canApply(*event))
                next += QLatin1Char(*event);
        check(events, sequence);
    }
    if (events.size() >= bound)
        return;
    for (const QChar event : next) {
        if (stop())
            return;
        forEverySequence(events + event, loadOffsets, bound, check, stop);
    }
}

// The named row run on a side: its outcome, or why it could not run.
QString runNamed(LinkSide& side, const NamedSequence& named, bool& exact)
{
    Sequence sequence(side, named.loadOffsets, named.answers);
    if (!sequence.start())
        return QStringLiteral("could not start");
    for (const char* event = named.events; *event; ++event)
        if (!sequence.canApply(*event) || !sequence.apply(*event))
            return QStringLiteral("event %1 could not be applied").arg(QLatin1Char(*event));
    if (!sequence.settle())
        return QStringLiteral("the unit's answers could not be taken");
    exact = sequence.exact();
    return sequence.fault();
}

} // namespace

class DepthLoadSequencesTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void everySequenceEndsAtTheTrueTravelOrIsTold_data();
    void everySequenceEndsAtTheTrueTravelOrIsTold();
    void randomLongerSequencesEndAtTheTrueTravelOrAreTold();
    void namedSequences_data();
    void namedSequences();
    void aLoadGoesOutWhateverTheUnitsAnswerTime_data();
    void aLoadGoesOutWhateverTheUnitsAnswerTime();
    void aUnitThatAnswersLateIsToldLateNotSilent_data();
    void aUnitThatAnswersLateIsToldLateNotSilent();
};

void DepthLoadSequencesTest::init()
{
    QSettings().clear();
    depth::DepthSettings settings;
    settings.layers = straightCalibration();
    setSettingValue("depth", QString::fromUtf8(depth::depthSettingsText(settings)));
}

void DepthLoadSequencesTest::everySequenceEndsAtTheTrueTravelOrIsTold_data()
{
    QTest::addColumn<double>("load");
    QTest::addColumn<int>("bound");
    QTest::newRow("loads of 18.3 m") << kFarLoad << kSequenceBound;
    QTest::newRow("loads of 0.3 m") << kNearLoad << kNearLoadBound;
}

void DepthLoadSequencesTest::everySequenceEndsAtTheTrueTravelOrIsTold()
{
    QFETCH(double, load);
    QFETCH(int, bound);
    QSet<QString> seen;
    QStringList faults;
    forEverySequence(
        QString(), {load}, bound,
        [&](const QString& events, Sequence& sequence) {
            seen.insert(events);
            if (!sequence.settle()) {
                faults << events + QStringLiteral(": the unit's answers could not be taken");
                return;
            }
            if (const QString fault = sequence.fault(); !fault.isEmpty())
                faults << events + QStringLiteral(": ") + fault;
        },
        [&] { return faults.size() >= 20 || QTest::currentTestFailed(); });
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
    qInfo("%lld sequences of up to %d events", qlonglong(seen.size()), bound);
    if (load != kFarLoad)
        return;
    // The named orders of events within the bound are in the space.
    for (const NamedSequence& named : namedRows()) {
        QString events = QString::fromLatin1(named.events);
        events.replace(QLatin1Char('x'), QLatin1Char('d'));
        const bool inAlphabet = std::all_of(events.begin(), events.end(),
                                            [](QChar event) { return std::strchr(kAlphabet, event.toLatin1()); });
        if (named.answers.answerMs == 0 && events.size() <= kSequenceBound && inAlphabet)
            QVERIFY2(seen.contains(events), named.name);
    }
}

// Beyond the bound: orders of 16 events drawn at random, restarts of the
// unit among them, loads of sizes within and beyond the block's reach drawn
// with them.
void DepthLoadSequencesTest::randomLongerSequencesEndAtTheTrueTravelOrAreTold()
{
    QRandomGenerator random(122);
    const std::vector<double> sizes{0.3, 2.7, 5.3, 12.7, 18.3};
    QStringList faults;
    for (int run = 0; run < kRandomSequences && faults.size() < 20; ++run) {
        std::vector<double> loads;
        for (int k = 0; k < 3; ++k)
            loads.push_back(sizes[random.bounded(qsizetype(sizes.size()))]);
        ProtocolSide side;
        Sequence sequence(side, loads);
        QString events;
        bool applied = sequence.start();
        for (int i = 0; applied && i < kRandomLength; ++i) {
            QString next;
            for (const char* event = kLongerAlphabet; *event; ++event)
                if (sequence.canApply(*event))
                    next += QLatin1Char(*event);
            events += next[random.bounded(next.size())];
            applied = sequence.apply(events.back().toLatin1());
        }
        const QString name = QStringLiteral("%1 (loads %2, %3, %4 m)").arg(events).arg(loads[0]).arg(loads[1]).arg(loads[2]);
        if (!applied || !sequence.settle())
            faults << name + QStringLiteral(": the unit's answers could not be taken");
        else if (const QString fault = sequence.fault(); !fault.isEmpty())
            faults << name + QStringLiteral(": ") + fault;
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
}

void DepthLoadSequencesTest::namedSequences_data()
{
    QTest::addColumn<int>("index");
    for (size_t i = 0; i < namedRows().size(); ++i)
        QTest::newRow(namedRows()[i].name) << int(i);
}

// Through the real link on the fake box's line, and through the protocol
// object alone: the same bit, the same lines.
void DepthLoadSequencesTest::namedSequences()
{
    QFETCH(int, index);
    const NamedSequence& named = namedRows()[size_t(index)];
    LineSide line;
    if (!line.isValid())
        QSKIP("no pseudo-terminal for the fake receiver box");
    bool exact = false;
    QString fault = runNamed(line, named, exact);
    QVERIFY2(fault.isEmpty(), qPrintable(QStringLiteral("through the line: ") + fault));
    QCOMPARE(exact, named.exact);
    QCOMPARE(line.logger().errors(), named.told);

    init();
    ProtocolSide alone;
    fault = runNamed(alone, named, exact);
    QVERIFY2(fault.isEmpty(), qPrintable(QStringLiteral("the protocol alone: ") + fault));
    QCOMPARE(exact, named.exact);
    QCOMPARE(alone.logger().errors(), named.told);
}

void DepthLoadSequencesTest::aLoadGoesOutWhateverTheUnitsAnswerTime_data()
{
    QTest::addColumn<int>("answerMs"); // after each poll
    QTest::addColumn<int>("answersBefore");
    QTest::addColumn<int>("pollsBeforeTheLoad");
    QTest::newRow("at once") << 0 << 1 << 1;
    QTest::newRow("50 ms") << 50 << 1 << 1;
    QTest::newRow("51 ms, one slow answer before") << 51 << 1 << 2;
    QTest::newRow("51 ms, three slow answers before") << 51 << 3 << 1;
    QTest::newRow("600 ms, one slow answer before") << 600 << 1 << 2;
}

// A load waits for an answer read moments after a sure poll, so that the
// block's travel up to the load is read first; a unit that always answers
// more slowly still gets the load, right after its third slow answer
// running, and the frames after it are the load's.
void DepthLoadSequencesTest::aLoadGoesOutWhateverTheUnitsAnswerTime()
{
    QFETCH(int, answerMs);
    QFETCH(int, answersBefore);
    QFETCH(int, pollsBeforeTheLoad);
    QList<CounterEvent> events;
    DepthCounterProtocol protocol([&](const CounterEvent& event) { events << event; });
    int64_t now = 0;
    std::optional<int64_t> loadedAt;
    int polls = 0;
    // The link's pass: a load that may go, a poll due, answered (the unit
    // takes the load).
    const auto pass = [&] {
        if (const std::optional<uint32_t> load = protocol.loadToWrite(now)) {
            protocol.loadWritten(*load, now);
            loadedAt = now;
        }
        if (protocol.pollDue(now)) {
            protocol.pollWritten(now);
            polls += !loadedAt;
            now += answerMs * kMs;
            protocol.answer(loadedAt ? 500 : 100, now);
        }
    };
    protocol.beginRun(now);
    for (int step = 0; step < 100000 && polls < answersBefore; ++step, now += kMs)
        pass();
    now += 300 * kMs;
    protocol.loadRequested(500);
    polls = 0;
    for (int step = 0; step < 100000 && !loadedAt; ++step, now += kMs)
        pass();
    QVERIFY(loadedAt.has_value());
    QCOMPARE(polls, pollsBeforeTheLoad);
    for (int step = 0; step < 100000 && events.last().kind != CounterEvent::LoadAnswered; ++step, now += kMs)
        pass();
    QCOMPARE(events.last().kind, CounterEvent::LoadAnswered);
    QCOMPARE(events.last().loaded, std::optional<uint32_t>(500));
    QCOMPARE(events.last().loadedAt, *loadedAt);
    QCOMPARE(events.last().before, 100u);
    QVERIFY(!events.last().samples.empty());
    for (const CounterSample& sample : events.last().samples)
        QCOMPARE(sample.counter, 500u);
}

void DepthLoadSequencesTest::aUnitThatAnswersLateIsToldLateNotSilent_data()
{
    QTest::addColumn<int>("answerMs"); // after each poll
    QTest::newRow("800 ms") << 800;
    QTest::newRow("1,000 ms") << 1000;
    QTest::newRow("2,100 ms") << 2100;
}

// Every answer comes late while the block travels and a load goes: the
// session log says once, in grey, that the unit answers late, never that it
// does not answer, and the bit follows the travel. Through the line and
// through the protocol alone.
void DepthLoadSequencesTest::aUnitThatAnswersLateIsToldLateNotSilent()
{
    QFETCH(int, answerMs);
    const auto run = [&](LinkSide& side) -> QString {
        Sequence sequence(side, {20.0}, {answerMs, 0});
        if (!sequence.start())
            return QStringLiteral("could not start");
        for (const char event : {'t', 't', 'l', 't', 't'})
            if (!sequence.canApply(event) || !sequence.apply(event))
                return QStringLiteral("event %1 could not be applied").arg(QLatin1Char(event));
        if (!sequence.settle())
            return QStringLiteral("the unit's answers could not be taken");
        if (side.logger().errors().contains(kSilent))
            return QStringLiteral("told silent: ") + side.logger().errors().join(QStringLiteral(" | "));
        static const QRegularExpression late(QStringLiteral(
            "^The depth-logging unit answers late, (\\d+) ms after the link's request: depth follows its answers all "
            "the same\\.$"));
        const QStringList told = side.logger().infos().filter(QStringLiteral("answers late"));
        if (told.size() != 1)
            return QStringLiteral("told late %1 times").arg(told.size());
        // A frame due as the link acts goes a millisecond later.
        const int toldMs = late.match(told.front()).captured(1).toInt();
        if (toldMs < answerMs || toldMs > answerMs + 5)
            return QStringLiteral("told: ") + told.front();
        return sequence.fault();
    };
    LineSide line;
    if (!line.isValid())
        QSKIP("no pseudo-terminal for the fake receiver box");
    QString fault = run(line);
    QVERIFY2(fault.isEmpty(), qPrintable(QStringLiteral("through the line: ") + fault));
    init();
    ProtocolSide alone;
    fault = run(alone);
    QVERIFY2(fault.isEmpty(), qPrintable(QStringLiteral("the protocol alone: ") + fault));
}

VELMORA_TEST_MAIN(DepthLoadSequencesTest)
#include "tst_depth_load_sequences.moc"
