// The depth load as the link's counter protocol runs it. Every order, up to a
// bound, in which the operator's loads, the link's polls, the unit's answers
// (of its count when polled or after a load since, on time or late), its own
// reports, the end of a run, Connect and the block's travel can come; after
// each, once the unit has answered again, the bit depth equals the block's
// true travel, or the operator was told why not. The whole space runs
// against the link's protocol object; named rows, the cases of the field
// report among them, run through the real link against the fake box on a
// pseudo-terminal. Time is the link's clock, moved by the test.
#include "base/Settings.h"
#include "comm/Biu03Connection.h"
#include "comm/BiuDevices.h"
#include "comm/BiuUnitCommands.h"
#include "comm/DepthCounterProtocol.h"
#include "session/DepthController.h"
#include "session/DepthSettings.h"
#include "session/DrawWorksBiu04.h"
#include "tests/support/FakeReceiverBox.h"
#include "tests/support/ManualLinkClock.h"
#include "tests/support/ManualSessionClock.h"
#include "tests/support/RecordingLogger.h"
#include "tests/support/TestMain.h"

#include <QSet>
#include <QSettings>
#include <QtTest>

#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

using depth::DepthController;
using depth::DrawworksLayers;
using namespace testsupport;

namespace {

// Sequences of up to this many events are run, every one of them.
constexpr int kSequenceBound = 5;
// The alphabet of the whole space: a lost line ends a run in the protocol as
// Disconnect does ('x' runs through the line only).
//   t  the block goes 1 m down, in 0.4 s
//   l  the operator loads a block height; the unit takes it
//   n  the same; the unit never takes it
//   p  time passes until the link polls
//   a  the answer to the last poll comes on time: the count when polled
//   b  the same with the count now (after a load or travel since the poll)
//   z  the answer comes late, after the poll's wait: the count when polled
//   y  the same with the count now
//   u  the unit reports its count unasked
//   d  Disconnect
//   x  the line is lost (the box unplugged; a new one is connected)
//   c  Connect, 3 s later
constexpr const char* kAlphabet = "tlnpabzyudc";

constexpr double kStartDepth = 1000.0;
constexpr double kStartHeight = 29.0;
constexpr double kCountsPerMetre = 1000.0;
constexpr int64_t kTravelMs = 400;
constexpr int64_t kLateMs = 800; // after the poll's wait (700 ms), before the next poll (1400 ms)
constexpr int64_t kAwayMs = 3000;
constexpr int64_t kPollWait = DepthCounterProtocol::pollWait;
// Loads in the whole space move the unit's count by 20 m (up below 30 m,
// down above): farther than the block travels before the load's answer, so
// that an answer shows whether the unit took it. (A load the unit ignores
// that lies within the block's reach of its count cannot be told from one it
// took.)
constexpr double kWideLoad = 20.0;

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

QString notConfirmed(uint32_t counter)
{
    return QStringLiteral("Counter %1 loaded into the depth-logging unit is not confirmed: the link ended before the "
                          "unit answered. Depth follows the unit's count from its next reading; check the block "
                          "height and load it again.")
        .arg(counter);
}

QString notUsed(uint32_t counter)
{
    return QStringLiteral("Drawworks counter %1 not used: it came when the link waited for no answer (late, or sent "
                          "by the unit unasked). Depth waits for an answer the link can tie to its request.")
        .arg(counter);
}

// The link's side of a sequence: the session's depth on it, the link's time,
// and the events that reach it. onPoll is told of each poll the link writes.
class LinkSide {
public:
    virtual ~LinkSide() = default;
    virtual bool connect() = 0;
    virtual bool disconnect() = 0;
    virtual bool loseLine() = 0;
    // Link time passes; a poll that falls due goes out.
    virtual bool advance(int64_t ms) = 0;
    // The operator loads the counter (Apply, Reset); false when refused.
    virtual bool apply(uint32_t counter) = 0;
    // A counter frame of the unit reaches the link now.
    virtual bool deliver(uint32_t counter) = 0;
    virtual int64_t now() const = 0;

    // What the link's protocol does with the same events at the same times.
    DepthCounterProtocol& protocol() { return *m_protocol; }
    DepthController& depth() { return *m_depth; }
    RecordingLogger& logger() { return *m_logger; }
    bool connected() const { return m_connected; }

    std::function<void()> onPoll;
    std::function<void(uint32_t counter)> onLoadWritten;

protected:
    void makeDepth(Biu03Connection* link, DepthCounterProtocol::Emit toDepth)
    {
        m_depth = std::make_unique<DepthController>(link, m_logger, manualSessionClock());
        m_protocol = std::make_unique<DepthCounterProtocol>(std::move(toDepth));
    }
    void setConnected(bool on) { m_connected = on; }

private:
    std::shared_ptr<RecordingLogger> m_logger = std::make_shared<RecordingLogger>();
    std::unique_ptr<DepthController> m_depth;
    std::unique_ptr<DepthCounterProtocol> m_protocol;
    bool m_connected = false;
};

// The protocol object alone, its events handed to the depth at once.
class ProtocolSide : public LinkSide {
public:
    ProtocolSide()
    {
        makeDepth(nullptr, [this](const CounterEvent& event) { depth().drawworks()->onCounterEvent(event); });
    }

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
    bool advance(int64_t ms) override
    {
        m_now += linkMilliseconds(ms);
        return step();
    }
    bool apply(uint32_t counter) override
    {
        protocol().loadRequested(counter);
        return step();
    }
    bool deliver(uint32_t counter) override
    {
        protocol().answer(counter, m_now);
        return step();
    }
    int64_t now() const override { return m_now; }

private:
    // The link's passes: silence told, then a load that may go, a poll due.
    bool step()
    {
        if (!connected())
            return true;
        protocol().checkSilence(m_now);
        if (const std::optional<uint32_t> load = protocol().loadToWrite(m_now)) {
            protocol().loadWritten(*load, m_now);
            if (onLoadWritten)
                onLoadWritten(*load);
        }
        if (protocol().pollDue(m_now)) {
            protocol().pollWritten(m_now);
            if (onPoll)
                onPoll();
        }
        return true;
    }

    int64_t m_now = 1'000'000'000'000;
};

// The real link on the fake box's line, its clock moved by the test. A
// shadow of its protocol, given the same events at the same times, says when
// the link must poll; the test then waits for that poll on the line. The box
// answers nothing by itself: every counter frame is one the test sends.
class LineSide : public LinkSide {
public:
    LineSide()
    {
        makeDepth(&m_link, [](const CounterEvent&) {});
        newBox();
        QObject::connect(&m_link, &Biu03Connection::onIccData, &m_context, [this] { ++m_framesRead; });
        QObject::connect(&m_link, &Biu03Connection::stateChanged, &m_context, [this](bool state) {
            m_running = state;
            ++m_stateChanges;
        });
    }
    ~LineSide() override { m_link.stop(); }

    bool isValid() const { return m_box->isValid(); }
    FakeReceiverBox& box() { return *m_box; }
    Biu03Connection& link() { return m_link; }

    bool connect() override
    {
        const int before = m_stateChanges;
        m_link.start(m_box->portPath());
        if (!QTest::qWaitFor([&] { return m_stateChanges > before; }, 15000) || !m_running)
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
        m_box->hangUp();
        if (!runEnded())
            return false;
        newBox();
        return true;
    }
    bool advance(int64_t ms) override
    {
        m_clock->advanceMs(ms);
        return step();
    }
    bool apply(uint32_t counter) override
    {
        if (!depth().drawworks()->setCounter(counter))
            return false;
        protocol().loadRequested(counter);
        return step();
    }
    bool deliver(uint32_t counter) override
    {
        const int before = m_framesRead;
        m_box->sendFrame(kBiuDepthLogging, kBiuCounterCommand, FakeReceiverBox::counterPayload(counter));
        if (!QTest::qWaitFor([&] { return m_framesRead > before; }, 15000))
            return false;
        protocol().answer(counter, now());
        return step();
    }
    int64_t now() const override { return m_clock->nanoseconds(); }

    // Every frame queued so far is on the line, and what the link handed
    // over before it has reached the window.
    bool lineSettled()
    {
        const size_t shown = m_box->framesTo(kBiuRemoteDisplay).size();
        if (!m_link.sendDisplayText("")
            || !QTest::qWaitFor([&] { return m_box->framesTo(kBiuRemoteDisplay).size() > shown; }, 15000))
            return false;
        QCoreApplication::sendPostedEvents();
        return true;
    }
    size_t pollsOnLine() const { return m_box->framesTo(kBiuDepthLogging, kBiuCounterCommand).size(); }
    size_t loadsOnLine() const { return m_box->framesTo(kBiuDepthLogging, kBiuCounterSettingsCommand).size(); }

private:
    void newBox()
    {
        m_box = std::make_unique<FakeReceiverBox>();
        m_box->addUnit(kBiuDepthLogging, 0x010000, 0x010200);
        m_pollsSeen = 0;
        m_loadsSeen = 0;
    }
    bool runEnded()
    {
        if (!QTest::qWaitFor([&] { return !m_running; }, 15000))
            return false;
        QCoreApplication::sendPostedEvents();
        setConnected(false);
        protocol().endRun(now());
        return true;
    }
    // The link's passes after an event: the load and the poll the protocol
    // calls for, and no others, are on the line.
    bool step()
    {
        if (!connected())
            return true;
        protocol().checkSilence(now());
        if (const std::optional<uint32_t> load = protocol().loadToWrite(now())) {
            if (!QTest::qWaitFor([&] { return loadsOnLine() > m_loadsSeen; }, 15000))
                return false;
            ++m_loadsSeen;
            protocol().loadWritten(*load, now());
            if (onLoadWritten)
                onLoadWritten(*load);
        }
        if (protocol().pollDue(now())) {
            if (!QTest::qWaitFor([&] { return pollsOnLine() > m_pollsSeen; }, 15000))
                return false;
            ++m_pollsSeen;
            protocol().pollWritten(now());
            if (onPoll)
                onPoll();
        }
        return lineSettled() && pollsOnLine() == m_pollsSeen && loadsOnLine() == m_loadsSeen;
    }

    std::shared_ptr<ManualLinkClock> m_clock = std::make_shared<ManualLinkClock>();
    Biu03Connection m_link{nullptr, m_clock};
    std::unique_ptr<FakeReceiverBox> m_box;
    QObject m_context;
    size_t m_pollsSeen = 0;
    size_t m_loadsSeen = 0;
    int m_framesRead = 0;
    int m_stateChanges = 0;
    bool m_running = false;
};

// One sequence: the block and the unit as they really are, the events
// applied to the link's side, and the rule checked at the end.
class Sequence {
public:
    // Load k puts the unit's count loadOffsets[k] m off the block's height;
    // with none, kWideLoad off the unit's count.
    Sequence(LinkSide& side, std::vector<double> loadOffsets)
        : m_side(side)
        , m_loadOffsets(std::move(loadOffsets))
    {
        m_side.onPoll = [this] {
            if (m_inTransit)
                m_irregular = true; // its answer never came
            m_inTransit = m_counter;
            m_polledAt = m_side.now();
        };
        m_side.onLoadWritten = [this](uint32_t loaded) {
            if (m_applied && m_applied->counter == loaded && m_applied->taken)
                m_counter = loaded;
            m_applied.reset();
        };
    }

    // Connected; the unit's first answer is the depth's base; bit at 1000 m, slips out.
    bool start()
    {
        if (!m_side.connect() || !apply('p') || !apply('a'))
            return false;
        m_side.depth().setBitDepth(kStartDepth);
        m_side.depth().setSlipsIn(false);
        return true;
    }

    bool canApply(char event) const
    {
        const bool connected = m_side.connected();
        const bool onTime = m_inTransit && m_side.now() - m_polledAt <= kPollWait;
        switch (event) {
        case 't': return true;
        case 'l':
        case 'n': return connected && !m_side.protocol().silent(); // else Apply is refused
        case 'p':
        case 'u':
        case 'd':
        case 'x': return connected;
        case 'a': return onTime;
        case 'b': return onTime && *m_inTransit != m_counter;
        // Late, yet before the link polls again: one that came after the next
        // poll went out could not be told from that poll's answer.
        case 'z': return m_inTransit && lateBeforeTheNextPoll();
        case 'y': return m_inTransit && lateBeforeTheNextPoll() && *m_inTransit != m_counter;
        case 'c': return !connected;
        default: return false;
        }
    }

    bool apply(char event)
    {
        switch (event) {
        case 't':
            m_counter -= uint32_t(kCountsPerMetre);
            m_height -= 1.0;
            m_travelDown += 1.0;
            return advance(kTravelMs);
        case 'l':
        case 'n': {
            const uint32_t loaded = m_loadOffsets.empty()
                ? counterAt(m_counter / kCountsPerMetre + (m_counter < counterAt(30.0) ? kWideLoad : -kWideLoad))
                : counterAt(m_height + m_loadOffsets[m_loads++ % m_loadOffsets.size()]);
            m_irregular |= event == 'n';
            m_applied = Applied{loaded, event == 'l'};
            return m_side.apply(loaded);
        }
        case 'p': {
            // The time to the poll can grow on the way: a unit told silent
            // on it is searched for less often.
            const std::optional<int64_t> polled = m_inTransit ? std::optional(m_polledAt) : std::nullopt;
            for (int wait = 0; wait < 3; ++wait) {
                const int64_t due = m_side.protocol().nextPollTime(m_side.now());
                if (!advance(std::max<int64_t>(0, (due - m_side.now() + 999'999) / 1'000'000)))
                    return false;
                if (m_inTransit && (!polled || m_polledAt != *polled))
                    return true; // a poll went out
            }
            return false;
        }
        case 'a':
        case 'b':
            return deliverAnswer(event == 'a' ? *m_inTransit : m_counter);
        case 'z':
        case 'y': {
            const uint32_t answer = event == 'z' ? *m_inTransit : m_counter;
            m_irregular = true;
            if (!advance(std::max<int64_t>(0, (m_polledAt + linkMilliseconds(kLateMs) - m_side.now()) / 1'000'000)))
                return false;
            return deliverAnswer(answer);
        }
        case 'u':
            m_irregular = true;
            return m_side.deliver(m_counter);
        case 'd':
        case 'x':
            m_irregular |= m_side.protocol().loadPending() || m_applied.has_value();
            m_applied.reset();
            m_inTransit.reset();
            return event == 'd' ? m_side.disconnect() : m_side.loseLine();
        case 'c':
            return m_side.advance(kAwayMs) && m_side.connect();
        default:
            return false;
        }
    }

    // Connected, and the unit answers the link's polls on time until the
    // depth has its count as it is now.
    bool settle()
    {
        if (!m_side.connected() && !apply('c'))
            return false;
        for (int round = 0; round < 6; ++round) {
            if (m_inTransit && m_side.now() - m_polledAt > kPollWait) {
                m_inTransit.reset();
                m_irregular = true;
            }
            if (!(m_inTransit ? deliverAnswer(m_counter) : apply('p')))
                return false;
        }
        return true;
    }

    // Empty when the bit stands at the block's true travel, with nothing
    // told unless something out of the ordinary came, or when it does not
    // and the operator was told.
    QString fault() const
    {
        const QStringList told = m_side.logger().errors();
        if (m_irregular ? exact() || !told.isEmpty() : exact() && told.isEmpty())
            return {};
        return QStringLiteral("bit at %1 m for %2 m of travel; told: %3")
            .arg(m_side.depth().bitDepth(), 0, 'f', 3)
            .arg(m_travelDown, 0, 'f', 3)
            .arg(told.isEmpty() ? QStringLiteral("nothing") : told.join(QStringLiteral(" | ")));
    }
    bool exact() const { return std::fabs(m_side.depth().bitDepth() - (kStartDepth + m_travelDown)) < 1e-6; }

private:
    bool lateBeforeTheNextPoll() const
    {
        return m_side.protocol().nextPollTime(m_side.now()) > m_polledAt + linkMilliseconds(kLateMs);
    }
    bool advance(int64_t ms)
    {
        if (m_inTransit && m_side.now() + linkMilliseconds(ms) - m_polledAt > kPollWait)
            m_irregular = true; // its answer will be late, or never come
        return m_side.advance(ms);
    }
    bool deliverAnswer(uint32_t counter)
    {
        m_inTransit.reset();
        return m_side.deliver(counter);
    }

    struct Applied {
        uint32_t counter;
        bool taken; // by the unit, once written
    };

    LinkSide& m_side;
    std::vector<double> m_loadOffsets;
    std::optional<Applied> m_applied; // the operator's load, not written yet
    uint32_t m_counter = counterAt(kStartHeight); // the unit's count
    double m_height = kStartHeight;               // the block's, in metres
    double m_travelDown = 0.0;
    size_t m_loads = 0;
    std::optional<uint32_t> m_inTransit; // the answer to the last poll, on its way
    int64_t m_polledAt = 0;
    bool m_irregular = false; // a late or lost answer, a load not taken, an unasked report, a load cut off
};

// The cases of the field report, by name, with the numbers it gave.
struct NamedSequence {
    const char* name;
    const char* events;
    std::vector<double> loadOffsets;
    bool exact;          // the bit ends at the block's true travel
    QStringList told;    // errors told, in order
};

const std::vector<NamedSequence>& namedSequences()
{
    static const std::vector<NamedSequence> named{
        {"19 m loaded at 29 m; Disconnect before its answer; never taken; 2 m down while away", "ndttc", {-10.0},
         true, {notConfirmed(19000)}},
        {"19 m loaded at 29 m; the line lost before its answer; never taken; 2 m down while away", "nxttc", {-10.0},
         true, {notConfirmed(19000)}},
        {"19 m loaded at 29 m; Disconnect before its answer; taken; 2 m down while away", "ldttc", {-10.0}, false,
         {notConfirmed(19000)}},
        {"second load applied between a poll and its answer: 29.3 m then 29.35 m", "lla", {0.3, 0.35}, true, {}},
        {"second load applied between a poll and its answer: 19 m then 21 m", "lla", {-10.0, -8.0}, true, {}},
        {"a load applied while the block travels, a poll waiting", "tttl", {-10.0}, true, {}},
        {"second load after the first one's answer", "lal", {0.3, 0.35}, true, {}},
        {"an answer after the poll's wait, the block travelling", "tptzt", {-10.0}, true, {notUsed(28000)}},
        {"an answer after the poll's wait, of a load's count", "lz", {-10.0}, true, {notUsed(19000)}},
        {"a load applied while a poll waits, its answer on time", "pla", {1.0}, true, {}},
        {"a load applied while a poll waits, its answer late", "plz", {1.0}, true, {notUsed(29000)}},
        {"the loaded count reported unasked, then the poll's answer", "lua", {1.0}, true, {notUsed(30000)}},
    };
    return named;
}

// Every sequence of the alphabet up to the bound, each run afresh from the start.
void forEverySequence(const QString& events, const std::function<void(const QString&, Sequence&, LinkSide&)>& check,
                      const std::function<bool()>& stop)
{
    QString next;
    {
        ProtocolSide side;
        Sequence sequence(side, {});
        bool applied = sequence.start();
        for (const QChar event : events)
            applied = applied && sequence.apply(event.toLatin1());
        if (!applied) {
            QTest::qFail(qPrintable(QStringLiteral("%1: an event could not be applied").arg(events)), __FILE__,
                         __LINE__);
            return;
        }
        for (const char* event = kAlphabet; *event; ++event)
            if (sequence.canApply(*event))
                next += QLatin1Char(*event);
        check(events, sequence, side);
    }
    if (events.size() >= kSequenceBound)
        return;
    for (const QChar event : next) {
        if (stop())
            return;
        forEverySequence(events + event, check, stop);
    }
}

} // namespace

class DepthLoadSequencesTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void everySequenceEndsAtTheTrueTravelOrIsTold();
    void namedSequencesThroughTheLine_data();
    void namedSequencesThroughTheLine();
    void aLoadGoesOutWhateverTheUnitsAnswerTime_data();
    void aLoadGoesOutWhateverTheUnitsAnswerTime();
};

void DepthLoadSequencesTest::init()
{
    QSettings().clear();
    depth::DepthSettings settings;
    settings.layers = straightCalibration();
    setSettingValue("depth", QString::fromUtf8(depth::depthSettingsText(settings)));
}

void DepthLoadSequencesTest::everySequenceEndsAtTheTrueTravelOrIsTold()
{
    QSet<QString> seen;
    QStringList faults;
    forEverySequence(
        QString(),
        [&](const QString& events, Sequence& sequence, LinkSide&) {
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
    qInfo("%lld sequences of up to %d events", qlonglong(seen.size()), kSequenceBound);
    for (const NamedSequence& named : namedSequences()) {
        QString events = QString::fromLatin1(named.events);
        events.replace(QLatin1Char('x'), QLatin1Char('d'));
        QVERIFY2(seen.contains(events), named.name);
    }
}

void DepthLoadSequencesTest::namedSequencesThroughTheLine_data()
{
    QTest::addColumn<int>("index");
    for (size_t i = 0; i < namedSequences().size(); ++i)
        QTest::newRow(namedSequences()[i].name) << int(i);
}

void DepthLoadSequencesTest::namedSequencesThroughTheLine()
{
    QFETCH(int, index);
    const NamedSequence& named = namedSequences()[size_t(index)];
    LineSide side;
    if (!side.isValid())
        QSKIP("no pseudo-terminal for the fake receiver box");
    Sequence sequence(side, named.loadOffsets);
    QVERIFY(sequence.start());
    for (const char* event = named.events; *event; ++event) {
        QVERIFY2(sequence.canApply(*event), qPrintable(QStringLiteral("event %1").arg(QLatin1Char(*event))));
        QVERIFY2(sequence.apply(*event), qPrintable(QStringLiteral("event %1").arg(QLatin1Char(*event))));
    }
    QVERIFY(sequence.settle());
    QVERIFY2(sequence.fault().isEmpty(), qPrintable(sequence.fault()));
    QCOMPARE(sequence.exact(), named.exact);
    QCOMPARE(side.logger().errors(), named.told);
}

void DepthLoadSequencesTest::aLoadGoesOutWhateverTheUnitsAnswerTime_data()
{
    QTest::addColumn<int>("answerMs"); // after each poll
    QTest::addColumn<int>("pollsBeforeTheLoad");
    QTest::newRow("at once") << 0 << 1;
    QTest::newRow("50 ms") << 50 << 1;
    QTest::newRow("51 ms: after three slow answers") << 51 << 3;
    QTest::newRow("600 ms: after three slow answers") << 600 << 3;
}

// A load waits for an answer read moments after its poll, so that the
// block's travel up to the load is read first; a unit that always answers
// more slowly still gets the load, right after its third slow answer, and the
// answer after it is the load's.
void DepthLoadSequencesTest::aLoadGoesOutWhateverTheUnitsAnswerTime()
{
    QFETCH(int, answerMs);
    QFETCH(int, pollsBeforeTheLoad);
    QList<CounterEvent> events;
    DepthCounterProtocol protocol([&](const CounterEvent& event) { events << event; });
    int64_t now = 0;
    std::optional<int64_t> loadedAt;
    int polls = 0;
    // The link's pass: a load that may go, else a poll due.
    const auto pass = [&] {
        if (const std::optional<uint32_t> load = protocol.loadToWrite(now)) {
            protocol.loadWritten(*load, now);
            loadedAt = now;
        }
        if (protocol.pollDue(now)) {
            protocol.pollWritten(now);
            ++polls;
            now += linkMilliseconds(answerMs);
            protocol.answer(loadedAt ? 500 : 100, now);
        }
    };
    protocol.beginRun(now);
    now += DepthCounterProtocol::searchPeriod;
    pass(); // the first answer
    now += linkMilliseconds(300);
    protocol.loadRequested(500); // asks for a fresh answer first
    polls = 0;
    for (int step = 0; step < 100 && !(loadedAt && protocol.loadPending() == false); ++step) {
        pass();
        now += linkMilliseconds(1);
    }
    QVERIFY(loadedAt.has_value());
    QCOMPARE(polls, pollsBeforeTheLoad + 1);
    QCOMPARE(events.last().kind, CounterEvent::Reading);
    QCOMPARE(events.last().counter, 500u);
    QCOMPARE(events.last().loaded, std::optional<uint32_t>(500));
    QCOMPARE(events.last().loadedAt, *loadedAt);
}

VELMORA_TEST_MAIN(DepthLoadSequencesTest)
#include "tst_depth_load_sequences.moc"
